#include "core/models/cashier/cashier_movement_model.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <unordered_map>

#include "core/models/json/json_format_error.h"
#include "core/models/json/json_text.h"

namespace pdv {
namespace cashier_movement_model_test {
namespace {

// The two things the movement asks of a payment method.
struct FakeMethod {
  std::string kind;
  std::string name;
  std::string displayName() const { return name; }
};

using Methods = std::map<std::string, FakeMethod>;

// Apart from Pix, the names differ from the labels of their kinds, so a result shows which source
// was used. Two kinds have two methods each, to tell a match by id from a match by kind.
const Methods kMethods{
    {"credit-a", {"credit_card", "Visa Crédito"}},
    {"credit-b", {"credit_card", "Master Crédito"}},
    {"cash", {"money", "Dinheiro do caixa"}},
    {"cash-2", {"money", "Troco"}},
    {"pix", {"pix", "Pix"}},
};

CashierMovementModel movement(std::optional<std::string> paymentId,
                              std::optional<std::string> paymentKind) {
  CashierMovementModel m;
  m.paymentId = std::move(paymentId);
  m.paymentKind = std::move(paymentKind);
  return m;
}

TEST(CashierMovementModelTest, PaymentNameUsesTheCashRegistersOwnLabels) {
  struct Case {
    std::optional<std::string> kind;
    const char* label;
  };
  // The comparison is case-sensitive, so "CREDIT_CARD" is unknown. Unknown, empty and missing
  // kinds share the label "Outro" with the real kind "other".
  const Case cases[] = {
      {"credit_card", "Cartão de Crédito"},
      {"debit_card", "Cartão de Débito"},
      {"money", "Dinheiro"},
      {"pix", "Pix"},
      {"qrcode", "QR Code"},
      {"food_voucher", "Vale Alimentação"},
      {"meal_voucher", "Vale Refeição"},
      {"other", "Outro"},
      {"CREDIT_CARD", "Outro"},
      {"", "Outro"},
      {std::nullopt, "Outro"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(movement(std::nullopt, c.kind).paymentName(), c.label) << c.kind.value_or("(none)");
  }
}

TEST(CashierMovementModelTest, DisplayNamePrefersTheKnownMethod) {
  // No id: the kind's label, whatever the map holds.
  EXPECT_EQ(movement(std::nullopt, "credit_card").displayName(kMethods), "Cartão de Crédito");
  // An id the map does not hold: the kind's label.
  EXPECT_EQ(movement("gone", "credit_card").displayName(kMethods), "Cartão de Crédito");
  // A known id: the method's own name.
  EXPECT_EQ(movement("credit-b", "credit_card").displayName(kMethods), "Master Crédito");
  // Without a kind the label would be "Outro", so "Pix" can only have come from the method in the
  // map.
  EXPECT_EQ(movement("pix", std::nullopt).displayName(kMethods), "Pix");
}

TEST(CashierMovementModelTest, DisplayNameAcceptsMapsOfPointers) {
  const FakeMethod method{"pix", "Pix da loja"};
  // The map only points at method, which must outlive it; byShared owns a copy of its own.
  const std::unordered_map<std::string, const FakeMethod*> byPointer{{"p", &method}};
  const std::map<std::string, std::shared_ptr<FakeMethod>> byShared{
      {"p", std::make_shared<FakeMethod>(method)}};
  EXPECT_EQ(movement("p", "pix").displayName(byPointer), "Pix da loja");
  EXPECT_EQ(movement("p", "pix").displayName(byShared), "Pix da loja");
  EXPECT_TRUE(movement(std::nullopt, "pix").matchesPaymentMethod("p", byPointer));
}

TEST(CashierMovementModelTest, MatchesPaymentMethodTable) {
  struct Case {
    const char* what;
    CashierMovementModel movement;
    const char* methodId;
    bool matches;
  };
  // When the movement has an id, that alone decides: credit-a does not match credit-b despite the
  // shared kind, and a deleted method still matches its own id without being in the map. Without
  // an id, the kind is compared with that of the method found in the map, so both must be known
  // for a match.
  const Case cases[] = {
      {"own id", movement("credit-a", "credit_card"), "credit-a", true},
      {"other id of the same kind", movement("credit-a", "credit_card"), "credit-b", false},
      {"own id of a method that no longer exists", movement("deleted", "credit_card"), "deleted",
       true},
      {"no id, method of its kind", movement(std::nullopt, "money"), "cash", true},
      {"no id, another method of its kind", movement(std::nullopt, "money"), "cash-2", true},
      {"no id, method of another kind", movement(std::nullopt, "money"), "pix", false},
      {"no id, method missing from the map", movement(std::nullopt, "money"), "nope", false},
      {"no id and no kind", movement(std::nullopt, std::nullopt), "cash", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.movement.matchesPaymentMethod(c.methodId, kMethods), c.matches) << c.what;
  }
}

TEST(CashierMovementModelTest, ReaderRequiresItsKeys) {
  // The sample has neither a payment id nor a payment kind and still has to parse, so those two
  // are optional.
  const char* full = R"({"id":"m","tenant_id":"t","store_id":"s","kind":"entry","operation":"sale",
    "description":"Venda","amount_cents":100,"user_id":"u","user_name":"Ana",
    "created_at":"2024-03-01T15:00:00Z","updated_at":"2024-03-01T15:00:00Z"})";
  EXPECT_NO_THROW(CashierMovementModel::fromJson(parseJsonText(full).as_object()));
  for (const char* key :
       {"user_name", "description", "amount_cents", "kind", "operation", "created_at"}) {
    boost::json::object json = parseJsonText(full).as_object();
    json.erase(key);
    EXPECT_THROW(CashierMovementModel::fromJson(json), JsonFormatError) << key;
  }
  boost::json::object json = parseJsonText(full).as_object();
  // The key is present but holds a text, and the amount is not converted from "100".
  json["amount_cents"] = "100";
  EXPECT_THROW(CashierMovementModel::fromJson(json), JsonFormatError);
}

}  // namespace
}  // namespace cashier_movement_model_test
}  // namespace pdv
