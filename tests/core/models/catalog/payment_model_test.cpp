/*
 * Checks how a payment method is named and typed, how a list of them is indexed by id, how a fee
 * is worked out, and which malformed records the reader refuses. Small records are built by a
 * helper from a few fields, while the failure cases each break one place in a copy of the golden
 * record.
 */
#include "core/models/catalog/payment_model.h"

#include <gtest/gtest.h>

#include "core/models/json/json_format_error.h"
#include "tests/core/models/catalog/catalog_fixture.h"

namespace pdv {
namespace payment_model_test {
namespace {

// `fields` goes in last, right before the closing brace, so it must not end with a comma. It has
// to supply "kind", which the reader requires.
PaymentModel method(const std::string& fields) {
  return PaymentModel::fromJson(testing::parseObject(
      R"({"id": "m", "tenant_id": "t", "is_active": true, "store_ids": [],
          "availability_ids": [], "availabilities": [],
          "created_at": "2024-01-01T00:00:00Z", "updated_at": "2024-01-01T00:00:00Z", )" +
      fields + "}"));
}

// A name that is not blank wins, trimmed. Next comes the label of a known kind. Anything else is
// "Outro" with a code in brackets: the internal code if it is not empty, otherwise the raw kind. A
// kind of "other" or an empty one adds no brackets by itself.
TEST(PaymentDisplayName, NameElseKindLabelElseInternalCode) {
  struct Case {
    const char* fields;
    const char* name;
    PaymentType type;
  } const cases[] = {
      {R"("kind": "pix", "name": "  Pix da loja ")", "Pix da loja", PaymentType::pix},
      {R"("kind": "pix", "name": " \t ")", "Pix", PaymentType::pix},
      {R"("kind": "credit_card")", "Crédito", PaymentType::creditCard},
      {R"("kind": "debit_card")", "Débito", PaymentType::debitCard},
      {R"("kind": "money")", "Dinheiro", PaymentType::money},
      {R"("kind": "qrcode")", "QR Code", PaymentType::qrcode},
      {R"("kind": "food_voucher")", "Vale Alimentação", PaymentType::foodVoucher},
      {R"("kind": "meal_voucher")", "Vale Refeição", PaymentType::mealVoucher},
      {R"("kind": "other")", "Outro", PaymentType::other},
      {R"("kind": "")", "Outro", PaymentType::other},
      {R"("kind": "other", "internal_code": "VR01")", "Outro (VR01)", PaymentType::other},
      {R"("kind": "boleto")", "Outro (boleto)", PaymentType::other},
      // The internal code is used untrimmed; an empty one does not count.
      {R"("kind": "boleto", "internal_code": " B ")", "Outro ( B )", PaymentType::other},
      {R"("kind": "boleto", "internal_code": "")", "Outro (boleto)", PaymentType::other},
      // Only exact kinds have labels.
      {R"("kind": "PIX")", "Outro (PIX)", PaymentType::other},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fields);
    const auto m = method(c.fields);
    EXPECT_EQ(m.displayName(), c.name);
    // The type follows the kind alone. A custom name leaves it unchanged, and an unknown kind such
    // as "boleto" becomes `other` while its text survives in the display name.
    EXPECT_EQ(m.paymentType(), c.type);
  }
}

TEST(PaymentModel, PaymentsByIdKeepsTheLaterOfTwoEqualIds) {
  EXPECT_TRUE(PaymentModel::paymentsById({}).empty());
  auto a = method(R"("kind": "pix", "name": "first")");
  auto b = method(R"("kind": "money")");
  b.id = "other";
  auto c = method(R"("kind": "pix", "name": "second")");
  // The first and third both keep the helper's id "m", so three methods give two entries, and the
  // order of the list decides which one stays.
  const auto byId = PaymentModel::paymentsById({a, b, c});
  ASSERT_EQ(byId.size(), 2U);
  EXPECT_EQ(byId.at("m").displayName(), "second");
  EXPECT_EQ(byId.at("other").displayName(), "Dinheiro");
}

// The percentage is taken on the base in basis points and rounded to a whole cent: 999 * 250 /
// 10000 = 24.975, so 25, plus 50 fixed gives 75. The fixed part is due even on a base of 0.
// Fractions in the JSON are cut off, not rounded: 150.7 is read as 150 and 0.9 as 0, which leaves
// no percentage.
TEST(PaymentFee, FixedPartAlwaysPercentOnlyFromOneBasisPoint) {
  struct Case {
    const char* fee;
    std::int64_t base;
    std::int64_t total;
  } const cases[] = {
      {R"({"amount_cents": 50, "percent_bps": 250})", 999, 75},  // 50 + 24.975 → 25
      {R"({"percent_bps": 250})", 999, 25},
      {R"({"amount_cents": 50, "percent_bps": 0})", 999, 50},
      {R"({"amount_cents": 50})", 0, 50},
      {R"({})", 1000, 0},
      {R"({"amount_cents": 150.7, "percent_bps": 0.9})", 1000, 150},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fee);
    EXPECT_EQ(PaymentFee::fromJson(testing::parseObject(c.fee)).calculateTotalCents(c.base),
              c.total);
  }
}

TEST(PaymentModel, ReaderFailures) {
  const auto golden = testing::catalogFixture("payment_model.json");
  // Works on a copy, so each bad record differs from the golden one in a single place.
  const auto mutate = [&](auto change) {
    auto json = golden;
    change(json);
    return json;
  };
  // The failures range from top-level keys to values nested inside a row's "fee" and "pix"; each
  // must fail the whole method. The order matters, because bad[5], the amount given as text, is
  // picked by position below.
  const boost::json::object bad[] = {
      mutate([](auto& j) { j.erase("kind"); }),
      mutate([](auto& j) { j["store_ids"] = boost::json::array{1}; }),
      mutate([](auto& j) { j["is_active"] = "true"; }),
      mutate([](auto& j) { j["availabilities"] = boost::json::array{"pa-1"}; }),
      mutate([](auto& j) { j["availabilities"].as_array()[0].as_object().erase("online"); }),
      mutate([](auto& j) {
        j["availabilities"].as_array()[0].as_object()["fee"].as_object()["amount_cents"] = "50";
      }),
      mutate([](auto& j) {
        j["availabilities"].as_array()[0].as_object()["pix"].as_object().erase("key");
      }),
  };
  for (const auto& json : bad) {
    EXPECT_THROW(PaymentModel::fromJson(json), JsonFormatError);
  }
  try {
    PaymentModel::fromJson(bad[5]);
    ADD_FAILURE();
  } catch (const JsonFormatError& e) {
    // The fault lies three levels down, so the message must name the inner key and not just the
    // list it was found in.
    EXPECT_NE(std::string(e.what()).find("amount_cents"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace payment_model_test
}  // namespace pdv
