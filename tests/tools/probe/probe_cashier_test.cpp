// The cash register's arithmetic through pdv-probe: records in, figures out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tools/probe/probe_child.h"

namespace pdv {
namespace probe_cashier_test {
namespace {

using test::runProbeChild;

// Feeds one small register through the balance and report rules and compares every figure printed.
// The helper here builds single movements, workedRegister joins five of them, and kMethods and
// kOrders supply the records that some reports look up. The rows share that one register, so
// changing an amount in it shifts the expected text of several rows at once. Amounts are whole
// cents.
std::string movement(const std::string& operation, const std::string& kind,
                     const std::string& paymentKind, int cents, const std::string& orderId = "",
                     const std::string& paymentId = "") {
  // Each movement gets the same id `m` and the same timestamps, so the expected figures hold only
  // while the rules count movements without merging them by id.
  std::string json = R"({"id":"m","tenant_id":"t","store_id":"s","cashier_id":"c","kind":")" +
                     kind + R"(","operation":")" + operation + R"(","payment_kind":")" +
                     paymentKind + R"(","description":"","amount_cents":)" + std::to_string(cents) +
                     R"(,"user_id":"u","user_name":"Ana","created_at":"2024-03-01T15:00:00Z",)"
                     R"("updated_at":"2024-03-01T15:00:00Z")";
  // An empty argument leaves the key out instead of writing an empty string. The opening and the
  // sangria have neither key.
  if (!orderId.empty()) {
    json += R"(,"order_id":")" + orderId + "\"";
  }
  if (!paymentId.empty()) {
    json += R"(,"payment_id":")" + paymentId + "\"";
  }
  return json + "}";
}

// The worked register: opening 10000, a money sale of 5000 with 1500 of
// change, a card sale of 3000, a sangria of 2000.
std::string workedRegister() {
  // The change repeats the order id of its sale, `o1`. That is why five movements give an
  // orderCount of 2 and not 3.
  return "[" + movement("cashier_opening", "entry", "money", 10000) + "," +
         movement("sale", "entry", "money", 5000, "o1") + "," +
         movement("change", "withdrawal", "money", 1500, "o1") + "," +
         movement("sale", "entry", "credit_card", 3000, "o2", "pm-card") + "," +
         movement("sangria", "withdrawal", "money", 2000) + "]";
}

const char* const kMethods =
    R"([{"id":"pm-card","tenant_id":"t","name":"Visa","kind":"credit_card","is_active":true,)"
    R"("store_ids":[],"availability_ids":[],"availabilities":[],)"
    R"("created_at":"2024-03-01T15:00:00Z","updated_at":"2024-03-01T15:00:00Z"}])";

// Only `o1` is listed. The card sale's `o2` is left out so that the order type report has an order
// it cannot find.
const char* const kOrders =
    R"([{"id":"o1","tenant_id":"t","store_id":"s","saleschannel":"pdv","type":"takeout",)"
    R"("items":[],"sub_total_cents":3000,"total_price_cents":3500,"discount_cents":200,)"
    R"("created_at":"2024-03-01T15:00:00Z","updated_at":"2024-03-01T15:00:00Z"}])";

TEST(PdvProbeCashier, ReportFiguresOfARegister) {
  struct Case {
    std::vector<std::string> args;
    std::string out;
  };
  // Expected cash is 10000 + 5000 - 1500 - 2000 = 11500; the card's 3000 stays out of it. Cash
  // sales are net of change, 5000 - 1500 = 3500, so total sales are 3500 + 3000 = 6500 and the
  // average over two orders is 3250. The money line has no payment id and is keyed by its kind,
  // while the card line takes its name from kMethods. The takeout order is reported under
  // `balcony`, and the absent `o2` makes the report incomplete.
  const Case cases[] = {
      {{"call", "calculateMoneyBalanceCents", workedRegister()}, "11500\n"},
      {{"call", "CashierReportService.calculateCashierReport", workedRegister()},
       R"({"openingCents":10000,"manualEntriesCents":0,"cashSalesCents":3500,)"
       R"("manualWithdrawalsCents":0,"sangriaCents":2000,"closingSangriaCents":0,)"
       R"("reversalsCents":0,"expectedCashCents":11500})"
       "\n"},
      {{"call", "CashierReportService.calculateSalesTotals", workedRegister()},
       R"({"totalCents":6500,"orderCount":2,"averageTicketCents":3250})"
       "\n"},
      {{"call", "CashierReportService.calculatePaymentSummary", workedRegister(), kMethods},
       R"([{"key":"money","name":"Dinheiro","type":"money","totalCents":3500},)"
       R"({"key":"pm-card","name":"Visa","type":"credit_card","totalCents":3000}])"
       "\n"},
      {{"call", "CashierReportService.calculateOrderTypeReport", workedRegister(), kOrders,
        kMethods},
       R"({"summaries":[{"type":"balcony","orderCount":1,"subtotalCents":3000,)"
       R"("deliveryFeeCents":0,"paymentFeeCents":0,"serviceFeeCents":0,"additionalFeeCents":0,)"
       R"("discountCents":200,"totalCents":3500,)"
       R"("payments":[{"key":"money","name":"Dinheiro","type":"money","totalCents":3500}]}],)"
       R"("missingOrderCount":1,"isComplete":false})"
       "\n"},
      {{"call", "CashierReportService.calculateCashierReport", "[]"},
       R"({"openingCents":0,"manualEntriesCents":0,"cashSalesCents":0,)"
       R"("manualWithdrawalsCents":0,"sangriaCents":0,"closingSangriaCents":0,)"
       R"("reversalsCents":0,"expectedCashCents":0})"
       "\n"},
  };
  test::expectProbeCalls(cases);

  // An empty list is valid input and gives zeros, as the last row shows. An object in its place is
  // refused with status 2, so this call is made apart from the table, whose rows must all exit
  // with 0.
  const test::ProbeOutcome bad =
      runProbeChild({"call", "CashierReportService.calculateSalesTotals", "{}"});
  EXPECT_EQ(bad.status, 2) << "a movement list is required";
}

}  // namespace
}  // namespace probe_cashier_test
}  // namespace pdv
