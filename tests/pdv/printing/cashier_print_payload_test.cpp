/*
 * Checks the JSON payloads printed for a cash register: the closing report and the receipt of a
 * single movement. Helpers build one small working day as movements and matching orders, in cents,
 * and the builders turn them into amounts with decimals. Most results are compared as JSON text,
 * so the order of the keys and the number format count too. Other checks cover keys that must be
 * left out when the count or an order is absent.
 */
#include "pdv/printing/cashier_print_payload.h"

#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "core/models/json/json_text.h"
#include "core/models/json/utc_date_time_converter.h"
#include "tests/pdv/printing/print_test_records.h"

namespace pdv {
namespace cashier_print_payload_test {
namespace {

using boost::json::object;

using test::printCashier;
using test::printMovement;

// Holds the card alone. Money has no entry and still comes out as "Dinheiro", while the card takes
// the name given here instead of one derived from its kind.
PaymentMethodsById methods() {
  PaymentModel card;
  card.id = "pm-card";
  card.name = "Cartão da casa";
  card.kind = "credit_card";
  return PaymentModel::paymentsById({card});
}

// Opening 100.00; order o-1 pays 50.00 in money with 15.00 change; order
// o-2 pays 30.00 by card; a sangria of 20.00.
std::vector<CashierMovementModel> workedDay() {
  // Change is a separate withdrawal on the same order, so the money sale nets 5000 - 1500 = 3500
  // cents.
  return {
      printMovement("cashier_opening", "entry", 10000, "money"),
      printMovement("sale", "entry", 5000, "money", "o-1"),
      printMovement("change", "withdrawal", 1500, "money", "o-1"),
      printMovement("sale", "entry", 3000, "credit_card", "o-2", "pm-card"),
      printMovement("sangria", "withdrawal", 2000, "money"),
  };
}

// The totals agree with workedDay(): 3500 is the money sale less its change, and 2500 plus 500
// freight is the 3000 paid by card. Change both helpers together, or the breakdown by type will no
// longer match the payments.
OrdersById ordersOfTheDay() {
  OrdersById orders;
  OrderModel counter = test::printOrderWith({{"l-1", "done"}}, "o-1", "takeout");
  counter.subTotalCents = 3500;
  counter.totalPriceCents = 3500;
  orders.emplace("o-1", counter);
  OrderModel delivery = test::printOrderWith({{"l-2", "done"}}, "o-2", "delivery");
  delivery.subTotalCents = 2500;
  // The freight is optional and has to be given a value before its price can be set.
  delivery.freight = OrderFreight{};
  delivery.freight->priceCents = 500;
  delivery.totalPriceCents = 3000;
  orders.emplace("o-2", delivery);
  return orders;
}

TEST(CashierPrintPayloadTest, ReportOfAWorkedDay) {
  CashierModel closed = printCashier();
  closed.closeDate = UtcDateTimeConverter::fromJson("2026-12-14T20:00:00Z");
  std::vector<CashierMovementModel> day = workedDay();
  // Added just for this test, as workedDay() is also used for a register that is still open.
  day.push_back(printMovement("closing_sangria", "withdrawal", 4000, "money"));

  // 11000 is the counted money in cents. The close value is what remains after the closing
  // sangria: 110.00 - 40.00 = 70.00.
  const object payload =
      buildLegacyCashierPrintPayload(closed, day, 11000, ordersOfTheDay(), methods(), "Loja 1");
  EXPECT_EQ(toJsonText(payload.at("cashier")),
            R"({"branch":{"name":"Loja 1"},"user":{"name":"Ana"},"openValue":100.0,)"
            R"("openDate":"2026-12-14T11:00:00.000Z","closeDate":"2026-12-14T20:00:00.000Z",)"
            R"("closeValue":70.0})");
  const object& resume = payload.at("resume").as_object();
  // The expected total is 100 opening + 35 net cash sales - 20 sangria = 115; the card sale and
  // the closing sangria stay out of it. The count of 110 then gives a difference of -5.
  EXPECT_EQ(toJsonText(resume.at("cashier")),
            R"({"cashierOpening":100.0,"manualEntries":0.0,"cashSales":35.0,)"
            R"("manualWithdrawals":0.0,"sangria":20.0,"totalCashier":115.0,)"
            R"("closingSangria":40.0,"reversal":0.0,"toldByTheShopkeeper":110.0,)"
            R"("difference":-5.0})");
  EXPECT_EQ(toJsonText(resume.at("paymentsByType")),
            R"([{"type":"money","name":"Dinheiro","value":35.0},)"
            R"({"type":"credit_card","name":"Cartão da casa","value":30.0}])");
  // 35 in money and 30 by card over two orders: 65 / 2 = 32.5.
  EXPECT_EQ(toJsonText(resume.at("totals")), R"({"total":65.0,"count":2,"averageTicket":32.5})");
  // The takeout order counts as balcony; the types keep the report's order.
  EXPECT_EQ(toJsonText(resume.at("ordersByType")),
            R"([{"type":"balcony","products":35.0,"freight":0.0,"serviceCharge":0.0,)"
            R"("paymentFee":0.0,"discount":0.0,"totalAdditionalFee":0.0,"total":35.0,"count":1},)"
            R"({"type":"delivery","products":25.0,"freight":5.0,"serviceCharge":0.0,)"
            R"("paymentFee":0.0,"discount":0.0,"totalAdditionalFee":0.0,"total":30.0,"count":1}])");
  EXPECT_EQ(toJsonText(resume.at("paymentsByOrderType")),
            R"([{"type":"balcony","name":"Dinheiro","value":35.0},)"
            R"({"type":"delivery","name":"Cartão da casa","value":30.0}])");
}

// An open register without a count, one sold order missing from the given
// orders: no count, no difference and no breakdown by type at all.
TEST(CashierPrintPayloadTest, MissingCountAndMissingOrdersLeaveTheirKeysOut) {
  OrdersById someOrders = ordersOfTheDay();
  // The movements still hold the card sale of this order, so it counts as sold while its type
  // cannot be looked up.
  someOrders.erase("o-2");
  const object payload = buildLegacyCashierPrintPayload(printCashier(), workedDay(), std::nullopt,
                                                        someOrders, methods(), "");
  const object& head = payload.at("cashier").as_object();
  // The key is absent and not null, whereas the close value stays present as zero.
  EXPECT_FALSE(head.contains("closeDate"));
  EXPECT_EQ(head.at("closeValue"), 0.0);
  const object& resume = payload.at("resume").as_object();
  EXPECT_FALSE(resume.at("cashier").as_object().contains("toldByTheShopkeeper"));
  EXPECT_FALSE(resume.at("cashier").as_object().contains("difference"));
  EXPECT_FALSE(resume.contains("ordersByType"));
  EXPECT_FALSE(resume.contains("paymentsByOrderType"));
  // A fully reversed sale is not a sold order.
  std::vector<CashierMovementModel> reversed = workedDay();
  // Takes back the full 3000 of "o-2", which leaves "o-1" as the one sold order: total 35, count
  // 1, average 35.
  reversed.push_back(
      printMovement("reversal", "withdrawal", 3000, "credit_card", "o-2", "pm-card"));
  const object after = buildLegacyCashierPrintPayload(printCashier(), reversed, std::nullopt,
                                                      someOrders, methods(), "");
  EXPECT_EQ(toJsonText(after.at("resume").at("totals")),
            R"({"total":35.0,"count":1,"averageTicket":35.0})");
  // The order that is still absent from the map is no longer sold, so the breakdown can be built
  // again.
  EXPECT_TRUE(after.at("resume").as_object().contains("ordersByType"));
}

TEST(CashierPrintPayloadTest, MovementReceipt) {
  CashierModel anonymous = printCashier();
  // Without a name the register's user is written as null, while the movement keeps its own user,
  // "Ana".
  anonymous.userName.reset();
  // A movement without a payment type prints as "Outro" with a null type, and 1234 cents become
  // 12.34.
  const CashierMovementModel withdrawal =
      printMovement("sangria", "withdrawal", 1234, std::nullopt);
  EXPECT_EQ(toJsonText(
                buildLegacyCashierMovementPrintPayload(anonymous, withdrawal, methods(), "Loja 1")),
            R"({"cashier":{"branch":{"name":"Loja 1"},"user":{"name":null}},)"
            R"("movimentation":{"description":"Troco inicial","operation":"sangria",)"
            R"("type":"withdrawal","value":12.34,"createdAt":"2026-12-14T12:00:00.000Z",)"
            R"("payment":{"name":"Outro","type":null},"user":{"name":"Ana"}}})");
  // The payment id leads to the name configured in methods(), so the receipt shows "Cartão da
  // casa" beside the plain type.
  const CashierMovementModel byCard =
      printMovement("others", "entry", 100, "credit_card", std::nullopt, "pm-card");
  EXPECT_EQ(toJsonText(buildLegacyCashierMovementPrintPayload(printCashier(), byCard, methods(), "")
                           .at("movimentation")
                           .at("payment")),
            R"({"name":"Cartão da casa","type":"credit_card"})");
}

}  // namespace
}  // namespace cashier_print_payload_test
}  // namespace pdv
