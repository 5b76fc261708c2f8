/*
 * Checks the arithmetic behind the register's reports: cash expected in the drawer, sales totals,
 * sums per payment method and sums per order type. Short literal rows are turned into movement
 * models and passed straight to the calculation functions, with no storage, clock or providers
 * involved. Amounts are whole cents, and the direction of a movement comes from its kind, not from
 * a sign. One worked example feeds three of the case tables, so changing a row of it moves the
 * expected figures in all three.
 */
#include "pdv/cashier/cashier_report_service.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "core/exceptions/app_exception.h"

namespace pdv {
namespace cashier_report_service_test {
namespace {

// One movement in literal form. The two ids default to empty so that rows without an order or a
// payment method can stop early.
struct Mv {
  const char* operation;
  const char* kind;
  const char* paymentKind;  // "" for none
  std::int64_t cents;
  const char* orderId = "";
  const char* paymentId = "";
};

// Ids run m1, m2 and so on in row order. No time is set, so where a test speaks of what came first
// it means the position in the list.
CashierMovementList movements(const std::vector<Mv>& rows) {
  CashierMovementList out;
  int n = 0;
  for (const Mv& row : rows) {
    auto m = std::make_shared<CashierMovementModel>();
    m->id = "m" + std::to_string(++n);
    m->operation = row.operation;
    m->kind = row.kind;
    m->amountCents = row.cents;
    // An empty literal leaves the model's field unset instead of storing an empty string. The
    // first character is read directly, so these pointers must not be null.
    if (*row.paymentKind != '\0') {
      m->paymentKind = row.paymentKind;
    }
    if (*row.orderId != '\0') {
      m->orderId = row.orderId;
    }
    if (*row.paymentId != '\0') {
      m->paymentId = row.paymentId;
    }
    out.push_back(std::move(m));
  }
  return out;
}

// Only the card and pix methods are known here. pm-money is left out, so rows with that id have to
// take their label from the payment kind.
PaymentMethodsById methods() {
  PaymentModel card;
  card.id = "pm-card";
  card.kind = "credit_card";
  card.name = "Visa Crédito";
  PaymentModel pix;
  pix.id = "pm-pix";
  pix.kind = "pix";
  pix.name = "  ";  // blank: the method's own fallback label
  return PaymentModel::paymentsById({card, pix});
}

// The register of the worked example: opening 10000, a money sale of 5000
// with 1500 of change, a card sale of 3000 and a sangria of 2000.
const std::vector<Mv> kWorkedExample = {
    {"cashier_opening", "entry", "money", 10000},
    {"sale", "entry", "money", 5000, "o1", "pm-money"},
    {"change", "withdrawal", "money", 1500, "o1", "pm-money"},
    {"sale", "entry", "credit_card", 3000, "o2", "pm-card"},
    {"sangria", "withdrawal", "money", 2000},
};

// The expected reports are filled by position, in the order in which the loop below compares the
// fields. Withdrawals and sangrias are held as positive figures and subtracted for the expected
// cash, while reversals carry their own sign. In the worked example cash sales are 5000 - 1500 =
// 3500, and 10000 + 3500 - 2000 gives 11500.
TEST(CashierReportTest, EachOperationLandsInItsFieldAndTheExpectedCash) {
  struct Case {
    const char* why;
    std::vector<Mv> movements;
    CashierReport report;
  };
  // A reversal does not reduce cash sales: the cancelled sale keeps 10000 there and -10000 under
  // reversals, which meet at 0 in the expected cash. In the closing case the 3000 is reported in
  // its own field, yet neither it nor the 1000 is taken off the 10000.
  const Case cases[] = {
      {"no movements", {}, {}},
      {"the worked example", kWorkedExample, {10000, 0, 3500, 0, 2000, 0, 0, 11500}},
      {"a money sale reversed on cancellation",
       {{"sale", "entry", "money", 10000, "o1"}, {"reversal", "withdrawal", "money", 10000, "o1"}},
       {0, 0, 10000, 0, 0, 0, -10000, 0}},
      {"a reversed card sale touches no cash field",
       {{"sale", "entry", "pix", 10000, "o1"}, {"reversal", "withdrawal", "pix", 10000, "o1"}},
       {}},
      {"a reversed change gives the change back",
       {{"reversal", "entry", "money", 700, "o1"}},
       {0, 0, 0, 0, 0, 0, 700, 700}},
      {"change paid for a card sale still leaves the drawer",
       {{"change", "withdrawal", "credit_card", 300, "o1"}},
       {0, 0, -300, 0, 0, 0, 0, -300}},
      {"manual entries: by card nowhere, in money counted",
       {{"others", "entry", "credit_card", 4000}, {"others", "entry", "money", 2500}},
       {0, 2500, 0, 0, 0, 0, 0, 2500}},
      {"a courier paid from the drawer is a manual withdrawal",
       {{"cashier_opening", "entry", "money", 5000}, {"others", "withdrawal", "money", 1200}},
       {5000, 0, 0, 1200, 0, 0, 0, 3800}},
      {"an unknown operation reads as others, an unknown kind as entry",
       {{"ajuste", "transfer", "money", 900}},
       {0, 900, 0, 0, 0, 0, 0, 900}},
      {"closing movements leave the expected cash as it was before closing",
       {{"cashier_opening", "entry", "money", 10000},
        {"closing_sangria", "withdrawal", "money", 3000},
        {"cashier_closing", "withdrawal", "money", 1000}},
       {10000, 0, 0, 0, 0, 3000, 0, 10000}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const CashierMovementList list = movements(c.movements);
    const CashierReport report = CashierReportService::calculateCashierReport(list);
    // Compared field by field, so a failure names the figure that is off.
    EXPECT_EQ(report.openingCents, c.report.openingCents);
    EXPECT_EQ(report.manualEntriesCents, c.report.manualEntriesCents);
    EXPECT_EQ(report.cashSalesCents, c.report.cashSalesCents);
    EXPECT_EQ(report.manualWithdrawalsCents, c.report.manualWithdrawalsCents);
    EXPECT_EQ(report.sangriaCents, c.report.sangriaCents);
    EXPECT_EQ(report.closingSangriaCents, c.report.closingSangriaCents);
    EXPECT_EQ(report.reversalsCents, c.report.reversalsCents);
    EXPECT_EQ(report.expectedCashCents, c.report.expectedCashCents);
  }
}

// Two separate calculations must agree on one list that holds no closing rows: 10000 + 5000 - 1500
// - 2000 - 2500 + 300 - 800 = 8500. The pix, voucher and debit rows stay out, and so does the sale
// without a payment kind.
TEST(CashierReportTest, ExpectedCashOfAnOpenRegisterIsItsMoneyBalance) {
  // Everything an open register can hold; only money counts, every
  // operation of it.
  const CashierMovementList list = movements({
      {"cashier_opening", "entry", "money", 10000},
      {"sale", "entry", "money", 5000, "o1", "pm-money"},
      {"change", "withdrawal", "money", 1500, "o1", "pm-money"},
      {"sale", "entry", "pix", 4000, "o2", "pm-pix"},
      {"sale", "entry", "food_voucher", 900, "o3"},
      {"reversal", "withdrawal", "money", 2000, "o4"},
      {"sangria", "withdrawal", "money", 2500},
      {"others", "entry", "money", 300},
      {"others", "withdrawal", "money", 800},
      {"others", "entry", "debit_card", 600},
      {"sale", "entry", "", 100, "o5"},
  });
  EXPECT_EQ(calculateMoneyBalanceCents(list), 8500);
  EXPECT_EQ(CashierReportService::calculateCashierReport(list).expectedCashCents, 8500);
}

// Expected totals read as total, order count, average ticket. Movements are netted per order
// before counting, and with no counted order the average is 0 rather than a division by zero.
TEST(CashierReportTest, SalesTotalsCountOrdersNetOfChangeAndReversals) {
  struct Case {
    const char* why;
    std::vector<Mv> movements;
    CashierSalesTotals totals;
  };
  // In the one-cent case a nets 1001 - 1000 = 1 and b nets 1002 - 1000 = 2. Only b counts as sold,
  // but the total keeps both, so the average is 3 over 1 order. Rounding: 1000 / 3 = 333.33 gives
  // 333, 1001 / 2 = 500.5 gives 501.
  const Case cases[] = {
      {"no movements", {}, {0, 0, 0}},
      {"the worked example", kWorkedExample, {6500, 2, 3250}},
      {"paid and cancelled: not sold",
       {{"sale", "entry", "money", 10000, "o1"}, {"reversal", "withdrawal", "money", 10000, "o1"}},
       {0, 0, 0}},
      {"1000 over 3 orders",
       {{"sale", "entry", "pix", 334, "a"},
        {"sale", "entry", "pix", 333, "b"},
        {"sale", "entry", "pix", 333, "c"}},
       {1000, 3, 333}},
      {"1001 over 2 rounds half away from zero",
       {{"sale", "entry", "pix", 500, "a"}, {"sale", "entry", "pix", 501, "b"}},
       {1001, 2, 501}},
      {"a net of one cent is not a sold order, but its cent counts",
       {{"sale", "entry", "money", 1001, "a"},
        {"change", "withdrawal", "money", 1000, "a"},
        {"sale", "entry", "money", 1002, "b"},
        {"change", "withdrawal", "money", 1000, "b"}},
       {3, 1, 3}},
      {"sales without an order count in the total only",
       {{"sale", "entry", "money", 700}},
       {700, 0, 0}},
      {"a reversed withdrawal gives the order back its net",
       {{"sale", "entry", "money", 2000, "a"}, {"reversal", "entry", "money", 500, "a"}},
       {2500, 1, 2500}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(CashierReportService::calculateSalesTotals(movements(c.movements)), c.totals);
  }
}

// A row is keyed by the payment id, or by the payment kind when there is no id, and reads as key,
// label, kind, cents. Change and reversals lower the row that shares their key, and only a sale
// can create one.
TEST(CashierReportTest, PaymentSummaryRowsPerMethodLargestFirst) {
  using Rows = std::vector<CashierPaymentSummary>;
  struct Case {
    const char* why;
    std::vector<Mv> movements;
    Rows rows;
  };
  // The change in the worked example carries pm-money, so that row is 5000 - 1500 = 3500. On equal
  // totals the sort must be stable: pix and debit_card both hold 500 and pix was seen first.
  const Case cases[] = {
      {"no movements", {}, {}},
      {"the worked example: a known method by its name, an unknown id by its kind",
       kWorkedExample,
       {{"pm-money", "Dinheiro", "money", 3500}, {"pm-card", "Visa Crédito", "credit_card", 3000}}},
      {"a method without a name, and a sale keyed by its kind alone",
       {{"sale", "entry", "pix", 1200, "a", "pm-pix"},
        {"sale", "entry", "meal_voucher", 1500, "b"}},
       {{"meal_voucher", "Vale Refeição", "meal_voucher", 1500}, {"pm-pix", "Pix", "pix", 1200}}},
      {"an entirely reversed method stays listed at zero",
       {{"sale", "entry", "money", 10000, "a"},
        {"reversal", "withdrawal", "money", 10000, "a"},
        {"sale", "entry", "pix", 100, "b"}},
       {{"pix", "Pix", "pix", 100}, {"money", "Dinheiro", "money", 0}}},
      {"equal totals keep the order their keys first appeared in",
       {{"sale", "entry", "pix", 500, "a"},
        {"sale", "entry", "money", 900, "b"},
        {"sale", "entry", "debit_card", 500, "c"}},
       {{"money", "Dinheiro", "money", 900},
        {"pix", "Pix", "pix", 500},
        {"debit_card", "Cartão de Débito", "debit_card", 500}}},
      {"change and reversals without a sale of their key are ignored; no key, no row",
       {{"change", "withdrawal", "money", 300, "a"},
        {"reversal", "withdrawal", "pix", 200, "a"},
        {"sale", "entry", "", 400, "a"},
        {"sale", "entry", "weird", 100, "b"}},
       {{"weird", "Outro", "weird", 100}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(CashierReportService::calculatePaymentSummary(movements(c.movements), methods()),
              c.rows);
  }
}

// The fee and discount fields are left as the model sets them.
std::shared_ptr<OrderModel> order(const std::string& id, const std::string& type,
                                  std::int64_t subtotal, std::int64_t total) {
  auto o = std::make_shared<OrderModel>();
  o->id = id;
  o->type = type;
  o->subTotalCents = subtotal;
  o->totalPriceCents = total;
  return o;
}

TEST(CashierReportTest, OrderTypeReportSumsEachTypesSoldOrders) {
  CashierOrdersById orders;
  // Delivery with every fee block.
  auto d1 = order("d1", "delivery", 5000, 6150);
  // The parts add up to the order's total: 5000 + 800 freight + 150 payment fee - 300 discount +
  // 299 + 201 = 6150.
  d1->freight = OrderFreight{};
  d1->freight->priceCents = 800;
  d1->paymentFeeCents = 150;
  d1->discountCents = 300;
  d1->ifood = OrderIfood{};
  d1->ifood->totalAdditionalFeeCents = 299;
  d1->food99 = OrderFood99{};
  d1->food99->totalAdditionalFeeCents = 201;
  orders["d1"] = d1;
  // Delivery without freight or fee values.
  orders["d2"] = order("d2", "delivery", 2000, 2000);
  // Table with a permitted service charge; another whose charge is not.
  auto t1 = order("t1", "table", 10000, 11000);
  // The flag decides whether the second value, the charge in cents, is counted: 1000 here, while
  // the 400 on t2 is not.
  t1->serviceCharge = OrderServiceCharge{true, 1000, 1000};
  orders["t1"] = t1;
  auto t2 = order("t2", "table", 4000, 4000);
  t2->serviceCharge = OrderServiceCharge{false, 400, 1000};
  orders["t2"] = t2;
  // Takeout and an unreadable type are both balcony.
  orders["k1"] = order("k1", "takeout", 1500, 1500);
  orders["b1"] = order("b1", "drive-thru", 700, 700);
  // Cancelled: not sold, so it takes no part even though it is known.
  orders["x1"] = order("x1", "command", 9999, 9999);

  // The movements decide which orders are looked up. x1 nets to zero and is passed over; "gone"
  // nets 3000 but has no entry in the map, so it is the one missing order.
  const CashierMovementList list = movements({
      {"cashier_opening", "entry", "money", 10000},
      {"sale", "entry", "pix", 6150, "d1", "pm-pix"},
      {"sale", "entry", "money", 2500, "d2"},
      {"change", "withdrawal", "money", 500, "d2"},
      {"sale", "entry", "credit_card", 11000, "t1", "pm-card"},
      {"sale", "entry", "money", 4000, "t2"},
      {"sale", "entry", "money", 1500, "k1"},
      {"sale", "entry", "pix", 700, "b1", "pm-pix"},
      {"sale", "entry", "money", 9999, "x1"},
      {"reversal", "withdrawal", "money", 9999, "x1"},
      {"sale", "entry", "money", 3000, "gone"},
  });
  const CashierOrderTypeReport report =
      CashierReportService::calculateOrderTypeReport(list, orders, methods());

  EXPECT_EQ(report.missingOrderCount, 1);
  EXPECT_FALSE(report.isComplete());
  // Summaries follow a fixed type order, not size: balcony comes first with the smallest total.
  ASSERT_EQ(report.summaries.size(), 3u) << "balcony, delivery, table; no command sold";
  const CashierOrderTypeSummary& balcony = report.summaries[0];
  EXPECT_EQ(balcony.type, OrderType::balcony);
  EXPECT_EQ(balcony.orderCount, 2);
  EXPECT_EQ(balcony.subtotalCents, 2200);
  EXPECT_EQ(balcony.totalCents, 2200);
  EXPECT_EQ(balcony.payments,
            (std::vector<CashierPaymentSummary>{{"money", "Dinheiro", "money", 1500},
                                                {"pm-pix", "Pix", "pix", 700}}));

  const CashierOrderTypeSummary& delivery = report.summaries[1];
  // By position after the count: subtotal 5000 + 2000, freight, payment fee, service fee,
  // additional fees 299 + 201, discount, total 6150 + 2000, then the payments net of change.
  EXPECT_EQ(delivery, (CashierOrderTypeSummary{
                          OrderType::delivery,
                          2,
                          7000,
                          800,
                          150,
                          0,
                          500,
                          300,
                          8150,
                          {{"pm-pix", "Pix", "pix", 6150}, {"money", "Dinheiro", "money", 2000}}}));

  const CashierOrderTypeSummary& table = report.summaries[2];
  EXPECT_EQ(table.type, OrderType::table);
  EXPECT_EQ(table.orderCount, 2);
  EXPECT_EQ(table.serviceFeeCents, 1000) << "only the permitted charge";
  EXPECT_EQ(table.totalCents, 15000);

  // The missing order's sale still counts everywhere else.
  EXPECT_EQ(CashierReportService::calculateSalesTotals(list).totalCents, 28350);
  // Money is 2000 + 4000 + 1500 + 3000 = 10500, the last part being the missing order's sale.
  EXPECT_EQ(CashierReportService::calculatePaymentSummary(list, methods()),
            (std::vector<CashierPaymentSummary>{{"pm-card", "Visa Crédito", "credit_card", 11000},
                                                {"money", "Dinheiro", "money", 10500},
                                                {"pm-pix", "Pix", "pix", 6850}}));

  // Known orders alone produce nothing; without movements there is no sale to look up.
  const CashierOrderTypeReport empty =
      CashierReportService::calculateOrderTypeReport({}, orders, methods());
  EXPECT_TRUE(empty.summaries.empty());
  EXPECT_EQ(empty.missingOrderCount, 0);
  EXPECT_TRUE(empty.isComplete());
}

// Each amount fits on its own and only their sum overflows. Signed overflow is undefined in C++,
// so the addition has to be checked and end in an exception instead of a wrapped total.
TEST(CashierReportTest, SumsBeyondSixtyFourBitsAreRefused) {
  const std::int64_t huge = std::numeric_limits<std::int64_t>::max();
  const CashierMovementList list =
      movements({{"sale", "entry", "money", huge, "a"}, {"sale", "entry", "money", huge, "b"}});
  // Caught by hand because the error code is checked too, not just the type.
  try {
    CashierReportService::calculateSalesTotals(list);
    ADD_FAILURE() << "no error";
  } catch (const AppException& e) {
    EXPECT_EQ(e.code(), "MONEY_OUT_OF_RANGE");
  }
  EXPECT_THROW(calculateMoneyBalanceCents(list), AppException);
}

}  // namespace
}  // namespace cashier_report_service_test
}  // namespace pdv
