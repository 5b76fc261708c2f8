/*
 * Pins the texts, positions and fallbacks of the enumeration classes, and the unit arithmetic that
 * turns quantities and prices into whole numbers. An unknown text yields a fallback member instead
 * of an error, so a changed wire text would silently read as something else; the tables here make
 * such a change visible. Some classes fold the case of the text before matching and others compare
 * it exactly. Amounts behave the other way round from texts: what does not fit throws.
 */
#include "core/constants/enums.h"

#include <gtest/gtest.h>

#include "core/exceptions/app_exception.h"

namespace pdv {
namespace enums_test {
namespace {

TEST(OrderTypeTest, MatchesLowerCasedTextAndFallsBackToBalcony) {
  struct Case {
    const char* text;
    OrderType expected;
  };
  // Only case is folded: a blank on either side is not trimmed, so " delivery" becomes balcony.
  // The last row needs Unicode lower-casing, because the Kelvin sign is several bytes in UTF-8 and
  // a byte-wise ASCII conversion would leave it unmatched.
  const Case cases[] = {
      {"balcony", OrderType::balcony},
      {"table", OrderType::table},
      {"command", OrderType::command},
      {"delivery", OrderType::delivery},
      {"DELIVERY", OrderType::delivery},
      {"TakeOut", OrderType::takeout},
      {"", OrderType::balcony},
      {" delivery", OrderType::balcony},
      {"delivery ", OrderType::balcony},
      {"entrega", OrderType::balcony},
      // The Kelvin sign lower-cases to "k".
      {"ta\u212Aeout", OrderType::takeout},
  };
  // The quotes in the message make a leading or trailing blank visible when a case fails.
  for (const auto& c : cases) {
    EXPECT_EQ(OrderType::fromString(c.text), c.expected) << '"' << c.text << '"';
  }
}

TEST(OrderTypeTest, MembersCarryPositionWireAndLabel) {
  // Both arrays follow the order of kValues and must stay as long as it, since the loop below
  // indexes them by its positions.
  const char* wires[] = {"balcony", "table", "command", "delivery", "takeout"};
  const char* labels[] = {"Retirada", "Mesa", "Comanda", "Entrega", "Para viagem"};
  for (std::size_t i = 0; i < OrderType::kValues.size(); ++i) {
    const OrderType t = OrderType::kValues[i];
    EXPECT_EQ(t.position(), static_cast<int>(i));
    EXPECT_EQ(t.wire(), wires[i]);
    EXPECT_EQ(t.label(), labels[i]);
    EXPECT_EQ(OrderType::fromString(t.wire()), t);
  }
  EXPECT_EQ(OrderType(OrderType::delivery).toString(), "OrderType.delivery");
}

TEST(OrderStatusValueTest, TableOfMembers) {
  struct Row {
    OrderStatusValue member;
    const char* wire;
    const char* label;
    const char* stage;
  };
  // The rows stand in declaration order, as the loop compares the index with position(). Only
  // pending has a stage label that differs from its label: it is shown as "Pendente" but belongs
  // to the stage "Preparando".
  const Row rows[] = {
      {OrderStatusValue::processing, "processing", "Preparando", "Preparando"},
      {OrderStatusValue::refused, "refused", "Recusado", "Recusado"},
      {OrderStatusValue::refunded, "refunded", "Estornado", "Estornado"},
      {OrderStatusValue::paid, "paid", "Pago", "Pago"},
      {OrderStatusValue::open, "open", "Novo", "Novo"},
      {OrderStatusValue::scheduled, "scheduled", "Agendado", "Agendado"},
      {OrderStatusValue::pending, "pending", "Pendente", "Preparando"},
      {OrderStatusValue::ready, "ready", "Pronto", "Pronto"},
      {OrderStatusValue::delivery, "delivery", "Em entrega", "Em entrega"},
      {OrderStatusValue::finished, "finished", "Finalizado", "Finalizado"},
      {OrderStatusValue::canceling, "canceling", "Cancelando", "Cancelando"},
      {OrderStatusValue::canceled, "canceled", "Cancelado", "Cancelado"},
      {OrderStatusValue::cancellationRequested, "cancellation_requested", "Cancelamento solicitado",
       "Cancelamento solicitado"},
      {OrderStatusValue::newItems, "new_items", "Novos Itens", "Novos Itens"},
  };
  // Stops the test on a mismatch, so the loop cannot index past kValues, and a member added
  // without a row here is reported.
  ASSERT_EQ(std::size(rows), OrderStatusValue::kValues.size());
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    const auto& r = rows[i];
    EXPECT_EQ(r.member.position(), static_cast<int>(i));
    EXPECT_EQ(OrderStatusValue::kValues[i], r.member);
    EXPECT_EQ(r.member.wire(), r.wire);
    EXPECT_EQ(r.member.label(), r.label);
    EXPECT_EQ(r.member.stageLabel(), r.stage);
    EXPECT_EQ(OrderStatusValue::fromString(r.wire), r.member);
  }
}

TEST(OrderStatusValueTest, UnknownTextsIncludingDraftReadAsPending) {
  EXPECT_EQ(OrderStatusValue::fromString("NEW_ITEMS"), OrderStatusValue::newItems);
  EXPECT_EQ(OrderStatusValue::fromString("Cancellation_Requested"),
            OrderStatusValue::cancellationRequested);
  // "newItems" lower-cases to "newitems", which lacks the underscore of the wire text "new_items",
  // so it is as unknown as the hyphenated form.
  for (const char* text : {"draft", "", "new-items", "newItems", " ready"}) {
    EXPECT_EQ(OrderStatusValue::fromString(text), OrderStatusValue::pending) << text;
  }
  // Once parsed, a draft cannot be told from a real pending order: it carries both of that
  // member's labels.
  const OrderStatusValue draft = OrderStatusValue::fromString("draft");
  EXPECT_EQ(draft.label(), "Pendente");
  EXPECT_EQ(draft.stageLabel(), "Preparando");
}

// Each class has its own fallback: other for payments, pdv for sales channels, others for cashier
// operations and tcp for printer connections.
TEST(ExactEnumerationsTest, MatchCaseSensitivelyWithTheirFallbacks) {
  EXPECT_EQ(PaymentType::fromString("credit_card"), PaymentType::creditCard);
  EXPECT_EQ(PaymentType::fromString("CREDIT_CARD"), PaymentType::other);
  EXPECT_EQ(PaymentType::fromString(""), PaymentType::other);
  EXPECT_EQ(PaymentType::fromString("meal_voucher"), PaymentType::mealVoucher);
  EXPECT_EQ(PaymentType::fromString("pix "), PaymentType::other);

  EXPECT_EQ(SalesChannel::fromString("querana_food"), SalesChannel::queranafood);
  EXPECT_EQ(SalesChannel::fromString("iFood"), SalesChannel::pdv);
  EXPECT_EQ(SalesChannel::fromString("IFOOD"), SalesChannel::pdv);
  EXPECT_EQ(SalesChannel::fromString(""), SalesChannel::pdv);
  EXPECT_EQ(SalesChannel::fromString("food99"), SalesChannel::food99);

  EXPECT_EQ(CashierMovementOperation::fromString("closing_sangria"),
            CashierMovementOperation::closingSangria);
  EXPECT_EQ(CashierMovementOperation::fromString("Sale"), CashierMovementOperation::others);
  EXPECT_EQ(CashierMovementOperation::fromString(""), CashierMovementOperation::others);

  // The wire texts of this class have capitals, so the lower-case "serial" is unknown and turns
  // into a tcp connection.
  EXPECT_EQ(PrinterConnectionType::fromString("Serial"), PrinterConnectionType::serial);
  EXPECT_EQ(PrinterConnectionType::fromString("serial"), PrinterConnectionType::tcp);
  EXPECT_EQ(PrinterConnectionType::fromString("USB"), PrinterConnectionType::usb);
}

TEST(LowerCasedEnumerationsTest, CashMovementAndPrintType) {
  EXPECT_EQ(CashierMovementType::fromString("WITHDRAWAL"), CashierMovementType::withdrawal);
  // An unknown word counts as an entry, so a withdrawal sent under another name would change
  // direction.
  EXPECT_EQ(CashierMovementType::fromString("saida"), CashierMovementType::entry);
  EXPECT_EQ(PrintType::fromString("NFCe"), PrintType::nfce);
  EXPECT_EQ(PrintType::fromString("kitchen"), PrintType::order);
  EXPECT_EQ(PrintType(PrintType::production).label(), "Ordem de Produção");
  EXPECT_EQ(PrintType(PrintType::nfce).label(), "Nota Fiscal");
}

TEST(SalesChannelTest, LabelsAndLogos) {
  EXPECT_EQ(SalesChannel(SalesChannel::food99).label(), "99Food");
  EXPECT_EQ(SalesChannel(SalesChannel::queranafood).label(), "Querana Food");
  // A channel without a logo gives no value rather than an empty path, so callers have to check
  // before loading an image.
  EXPECT_EQ(SalesChannel(SalesChannel::pdv).logoAsset(), std::nullopt);
  EXPECT_EQ(SalesChannel(SalesChannel::site).logoAsset(), std::nullopt);
  EXPECT_EQ(SalesChannel(SalesChannel::ifood).logoAsset(),
            "assets/images/sales_channels/ifood.png");
  EXPECT_EQ(SalesChannel(SalesChannel::queranafood).logoAsset(),
            "assets/images/sales_channels/querana_food.png");
}

TEST(UnitTypeTest, CodesUpperCaseTheTextAndNothingIsUnit) {
  EXPECT_EQ(UnitType::fromCode(std::nullopt), UnitType::un);
  for (const char* text : {"kg", "KG", "Kg", "kG"}) {
    EXPECT_EQ(UnitType::fromCode(text), UnitType::kg) << text;
  }
  EXPECT_EQ(UnitType::fromCode(" KG"), UnitType::un);
  EXPECT_EQ(UnitType::fromCode(""), UnitType::un);
  EXPECT_EQ(UnitType::fromCode("ml"), UnitType::ml);
  // "lt" is not an alias of l. It falls back to un, whose factor is 1 instead of 1000.
  EXPECT_EQ(UnitType::fromCode("lt"), UnitType::un);

  struct Row {
    UnitType unit;
    const char* code;
    const char* label;
    std::int64_t factor;
    int decimals;
  };
  // In each row the factor is ten to the power of decimals: 3 decimals go with 1000 and 0 with 1.
  // Changing one without the other would make stored quantities disagree with the digits shown for
  // them.
  const Row rows[] = {{UnitType::un, "UN", "un", 1, 0},
                      {UnitType::kg, "KG", "kg", 1000, 3},
                      {UnitType::g, "G", "g", 1, 0},
                      {UnitType::l, "L", "L", 1000, 3},
                      {UnitType::ml, "ML", "ml", 1, 0}};
  for (const auto& r : rows) {
    EXPECT_EQ(r.unit.code(), r.code);
    EXPECT_EQ(r.unit.label(), r.label);
    EXPECT_EQ(r.unit.factor(), r.factor);
    EXPECT_EQ(r.unit.decimals(), r.decimals);
  }
}

TEST(UnitTypeTest, QuantityAndLineTotalRoundHalfAwayFromZero) {
  const UnitType kg = UnitType::kg;
  const UnitType un = UnitType::un;
  // The amount is multiplied by the factor and then rounded: 1.0015 kg gives 1001.5, hence 1002.
  // Rounding half to even would also give 1002 here, but 0 for the next line and 2 for the 2.5
  // units below.
  EXPECT_EQ(kg.quantityOf(1.0015), 1002);
  EXPECT_EQ(kg.quantityOf(0.0005), 1);
  EXPECT_EQ(kg.quantityOf(-0.0005), -1);
  EXPECT_EQ(un.quantityOf(2.5), 3);
  // The product is divided by the factor and rounded once at the end: 999 * 1255 = 1253745, and
  // 1253.745 becomes 1254. The next three lines sit around the half: 0.5 gives 1, -0.5 gives -1
  // and 0.499 gives 0.
  EXPECT_EQ(kg.lineTotalCents(999, 1255), 1254);
  EXPECT_EQ(kg.lineTotalCents(1, 500), 1);
  EXPECT_EQ(kg.lineTotalCents(-1, 500), -1);
  EXPECT_EQ(kg.lineTotalCents(1, 499), 0);
  EXPECT_EQ(un.lineTotalCents(1999, 3), 5997);
  EXPECT_EQ(UnitType(UnitType::g).lineTotalCents(7, 333), 2331);
}

TEST(UnitTypeTest, OverflowAndNonFiniteAmountsFailLoudly) {
  const UnitType kg = UnitType::kg;
  // Divided by 1000 this total would fit in 64 bits, yet it throws, so the limit applies to the
  // product before the division.
  EXPECT_THROW(kg.lineTotalCents(INT64_MAX, 2), AppException);
  // Negating INT64_MIN gives one more than INT64_MAX, an overflow that a check on large positive
  // factors alone would miss.
  EXPECT_THROW(UnitType(UnitType::un).lineTotalCents(INT64_MIN, -1), AppException);
  EXPECT_THROW(kg.quantityOf(1e300), AppException);
  // NaN compares false with both ends of a range, so it needs a test of its own or a check written
  // to accept only values inside.
  EXPECT_THROW(kg.quantityOf(NAN), AppException);
  try {
    kg.lineTotalCents(INT64_MAX, INT64_MAX);
    // Without this, a call that did not throw would skip the handler and the test would pass
    // without checking the code.
    FAIL();
  } catch (const AppException& e) {
    EXPECT_EQ(e.code(), "MONEY_OUT_OF_RANGE");
  }
}

TEST(ProductDetailStepTest, OrderAndNames) {
  EXPECT_EQ(ProductDetailStep(ProductDetailStep::initial).position(), 0);
  EXPECT_EQ(ProductDetailStep(ProductDetailStep::final_).position(), 3);
  EXPECT_EQ(ProductDetailStep(ProductDetailStep::compositionGroups).toString(),
            "ProductDetailStep.compositionGroups");
}

TEST(EnumerationsTest, SwitchesOverMembers) {
  // The switch compiles only because the class converts implicitly to an integral or enumeration
  // type and its members are constant expressions; making that conversion explicit would break
  // such callers.
  const auto describe = [](OrderType t) {
    switch (t) {
      case OrderType::delivery:
        return "address";
      case OrderType::table:
        return "table";
      default:
        return "none";
    }
  };
  EXPECT_STREQ(describe(OrderType::fromString("Delivery")), "address");
  EXPECT_STREQ(describe(OrderType::fromString("x")), "none");
}

}  // namespace
}  // namespace enums_test
}  // namespace pdv
