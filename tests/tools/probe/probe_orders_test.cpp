// The order entries of pdv-probe, run as a child process the way scripts use
// them.
#include <gtest/gtest.h>

#include <string>

#include "core/models/json/json_text.h"
#include "core/models/order/order_model.h"
#include "core/utils/order_model_totals.h"
#include "tests/support/fixtures.h"
#include "tests/tools/probe/probe_child.h"

namespace pdv {
namespace probe_orders_test {
namespace {

using test::runProbeChild;

// Checks the probe's order commands from outside: a child process gets an order on stdin or values
// as arguments, and its exit status, stdout and stderr are compared with literals or with what the
// linked library computes in this process. Reading, wire conversion and totals lean on the library
// comparison, while block types and single calls use small literal inputs. In this order the first
// payment has a payment_id and the second has none, which the wire form refuses and the stored
// form accepts.
const std::string kOrderWithoutMethod =
    R"({"id":"o","tenant_id":"t","store_id":"s","saleschannel":"pdv","type":"balcony",)"
    R"("items":[],"payments":[{"payment_id":"pm","type":"pix"},)"
    R"({"type":"money","payment_name":" Caixa "}],"sub_total_cents":0,"total_price_cents":0,)"
    R"("created_at":"2024-03-01T15:00:00Z","updated_at":"2024-03-01T15:00:00Z"})";

TEST(PdvProbeOrders, WireValidationFailureExitsTwoWithTheExactMessage) {
  const test::ProbeOutcome r =
      runProbeChild({"read", "OrderModel", "--to-wire"}, kOrderWithoutMethod);
  EXPECT_EQ(r.status, 2);
  // The name is stored as \" Caixa \" with spaces and must appear trimmed in the message.
  const std::string message =
      "O pagamento \"Caixa\" está sem forma de pagamento cadastrada. Remova e lance o pagamento "
      "novamente antes de enviar o pedido.";
  // Stdout carries the error as a JSON object, so the quotes around the payment's name are escaped
  // there, while stderr has the same sentence as plain text. That is why the text is spelled
  // twice.
  EXPECT_EQ(r.out, R"({"code":"ORDER_WIRE_INVALID","message":")" +
                       std::string("O pagamento \\\"Caixa\\\" está sem forma de pagamento "
                                   "cadastrada. Remova e lance o pagamento novamente antes de "
                                   "enviar o pedido.") +
                       "\"}\n");
  EXPECT_EQ(r.err, message + "\n");

  // The stored form of the same order is fine.
  const test::ProbeOutcome stored = runProbeChild({"read", "OrderModel"}, kOrderWithoutMethod);
  EXPECT_EQ(stored.status, 0) << stored.err;
}

TEST(PdvProbeOrders, StoredAndWireFormsMatchTheLibrary) {
  const std::string input = test::readFixture("order/model/full.json");
  const OrderModel order = OrderModel::fromJson(test::parseJson(input).as_object());
  // Each expected text comes from the library in this process, so the cases follow the fixture
  // when it changes. In the last one the child reads the raw fixture as wire input while the
  // library side reads the model's toJson output, so the two agree only as long as that round trip
  // changes nothing the wire reader keeps.
  const struct {
    std::vector<std::string> args;
    std::string expected;
  } cases[] = {
      {{"read", "OrderModel"}, toJsonText(order.toJson())},
      {{"read", "OrderModel", "--to-wire"}, toJsonText(order.toWireJson())},
      {{"read", "OrderModel", "--from-wire"},
       toJsonText(OrderModel::fromWireJson(order.toJson()).toJson())},
  };
  for (const auto& c : cases) {
    const test::ProbeOutcome r = runProbeChild(c.args, input);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, c.expected + "\n") << c.args.back();
  }
}

TEST(PdvProbeOrders, TotalsRecomputesTheStoredOrder) {
  boost::json::object json =
      test::parseJson(test::readFixture("order/model/full.json")).as_object();
  // Spoils two stored amounts, so the right values can appear in the output only if they were
  // computed again.
  json["total_price_cents"] = 1;
  json["discount_cents"] = nullptr;
  OrderModel expected = OrderModel::fromJson(json);
  recalculateOrderTotals(expected);
  const test::ProbeOutcome r = runProbeChild({"totals"}, toJsonText(json));
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, toJsonText(expected.toJson()) + "\n");
  // The comparison above would still hold if the library and the probe shared a wrong result, so
  // these two literals pin the amounts: the null discount becomes 350 and the total of 1 becomes
  // 5120.
  EXPECT_NE(r.out.find(R"("discount_cents":350)"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(R"("total_price_cents":5120)"), std::string::npos) << r.out;

  // An order with nothing but an id fails on the next required key, and the error names both the
  // model and that key.
  const test::ProbeOutcome bad = runProbeChild({"totals"}, R"({"id":"o"})");
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.err.find("OrderModel: key \"tenant_id\""), std::string::npos) << bad.err;
  EXPECT_EQ(runProbeChild({"totals", "extra"}, "{}").status, 2);
}

TEST(PdvProbeOrders, EveryBlockTypeIsReadable) {
  const test::ProbeOutcome list = runProbeChild({"list"});
  // Stops here on failure, since without the list each name below would be reported as absent.
  ASSERT_EQ(list.status, 0);
  for (const char* type :
       {"OrderModel",           "StatusHistory",      "OrderTable",
        "OrderCommand",         "OrderCustomer",      "OrderShippingAddress",
        "OrderAddressPlace",    "OrderFreight",       "OrderCourier",
        "OrderBalcony",         "OrderServiceCharge", "OrderScheduling",
        "OrderScheduleWindow",  "OrderIfood",         "OrderTakeout",
        "OrderSchedule",        "OrderDelivery",      "OrderBenefit",
        "OrderSponsorship",     "OrderAdditionalFee", "OrderHandshake",
        "HandshakeItem",        "HandshakeGarnish",   "HandshakeEvidence",
        "HandshakeAlternative", "OrderFood99",        "OrderFood99CancelApply",
        "OrderFood99Fee",       "OrderQueranaFood",   "OrderQueranaFoodCoupon"}) {
    // The quotes on both sides matter: OrderFood99 is also the start of OrderFood99Fee, and a bare
    // search would find it there.
    EXPECT_NE(list.out.find(std::string("\"") + type + "\""), std::string::npos) << type;
  }
  // The input uses the keys store_table_id and table_number, yet the output has table_id and
  // number, and 4.9 is cut to 4 rather than rounded to 5.
  const test::ProbeOutcome table =
      runProbeChild({"read", "OrderTable"}, R"({"store_table_id":"t","table_number":4.9})");
  EXPECT_EQ(table.out, "{\"table_id\":\"t\",\"number\":4}\n");
  const test::ProbeOutcome rows = runProbeChild({"call", "MarketplaceRows.queranaFoodCouponLabel",
                                                 R"({"name":" Semana ","provider":"store"})"});
  EXPECT_EQ(rows.out, "\"Desconto Semana (loja)\"\n");
}

TEST(PdvProbeOrders, ConversionsAndSearchCodes) {
  struct Case {
    std::vector<std::string> args;
    std::string out;
  };
  // A comma makes the search a list of codes, each stripped of spaces and its # sign; a lone code
  // gives null. Noon at -03:00 is written as 15:00 UTC, and the two null arguments leave no keys
  // behind. Coordinates go in as latitude, longitude but come out in GeoJSON order, longitude
  // first.
  const Case cases[] = {
      {{"call", "orderControlCodes", R"(" # 15 , #16")"}, R"(["15","16"])"},
      {{"call", "orderControlCodes", R"("15")"}, "null"},
      {{"call", "StatusHistoryFactory.create", R"("ready")", R"("2024-03-01T12:00:00-03:00")",
        "null", "null"},
       R"({"status":"ready","created_at":"2024-03-01T15:00:00.000Z"})"},
      {{"call", "OrderShippingAddress.setCoordinates", R"({"street":"R","city":"C"})", "-21.12",
        "-47.81"},
       R"({"street":"R","city":"C","location":{"type":"Point","coordinates":[-47.81,-21.12]}})"},
  };
  for (const Case& c : cases) {
    const test::ProbeOutcome r = runProbeChild(c.args);
    EXPECT_EQ(r.status, 0) << c.args[1] << ": " << r.err;
    EXPECT_EQ(r.out, c.out + "\n") << c.args[1];
  }
}

}  // namespace
}  // namespace probe_orders_test
}  // namespace pdv
