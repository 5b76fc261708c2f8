// The order editor's pure rules through pdv-probe.
#include <gtest/gtest.h>

#include <string>

#include "tests/tools/probe/probe_child.h"

namespace pdv {
namespace probe_order_workflow_test {
namespace {

using test::runProbeChild;

// Builds cart lines and orders as JSON text, hands them to the probe child and compares what it
// prints with literal answers. This builder serves both tests: the first joins two lines into an
// array that several calls share, the second sets one line inside an order. The extra text goes in
// raw after the product's price, so it must be empty or begin with a comma.
std::string lineJson(const std::string& id, const std::string& product, std::int64_t quantity,
                     const std::string& extra = "") {
  return R"({"id":")" + id + R"(","product":{"product_id":")" + product + R"(","name":"Produto )" +
         product + R"(","price_cents":1000)" + extra + R"(},"quantity":)" +
         std::to_string(quantity) + R"(,"sub_total_cents":)" + std::to_string(quantity * 1000) +
         R"(,"total_price_cents":)" + std::to_string(quantity * 1000) +
         R"(,"created_at":"2024-03-01T15:00:00Z","updated_at":"2024-03-01T15:00:00Z"})";
}

TEST(PdvProbeOrderWorkflow, CartAndSchedulingRules) {
  const std::string lines =
      "[" + lineJson("a", "B", 2) + "," + lineJson("b", "A", 500, R"(,"un":"KG")") + "]";
  struct Case {
    std::vector<std::string> args;
    std::string out;
  };
  // The load is 3 because the KG line counts as one item whatever its quantity: 2 + 1, not 2 +
  // 500. Product ids come back sorted, B before A in the cart but A first in the answer. The
  // schedule stands while its slotProductIds match the cart's products, and asks for a new pick
  // when that list is absent.
  const Case cases[] = {
      {{"call", "cartItemLoad", lines}, "3\n"},
      {{"call", "cartProductIds", lines}, "[\"A\",\"B\"]\n"},
      {{"call", "cartLineCount", lines}, "2\n"},
      {{"call", "schedulingKindFor", "\"table\""}, "null\n"},
      {{"call", "scheduleNeedsRepick",
        R"({"delivery_start_at":"2024-03-05T22:00:00Z","delivery_end_at":"2024-03-05T22:30:00Z",)"
        R"("slotProductIds":["A","B"]})",
        lines},
       "false\n"},
      {{"call", "scheduleNeedsRepick",
        R"({"delivery_start_at":"2024-03-05T22:00:00Z","delivery_end_at":"2024-03-05T22:30:00Z"})",
        lines},
       "true\n"},
      {{"call", "OrderTab.routeLocation", "\"t1\"", "\"o1\""}, "\"/orders/o1\"\n"},
      {{"call", "SchedulingSlot.fromJson",
        R"({"start":"2024-03-05T19:00:00-03:00","end":"2024-03-05T19:30:00-03:00",)"
        R"("release_at":"2024-03-05T18:20:00-03:00","remaining_items":3.0})"},
       R"({"start":"2024-03-05T22:00:00.000Z","end":"2024-03-05T22:30:00.000Z",)"
       R"("release_at":"2024-03-05T21:20:00.000Z","remaining_items":3})"
       "\n"},
  };
  test::expectProbeCalls(cases);
}

TEST(PdvProbeOrderWorkflow, ServiceChargeOfATableOrder) {
  const std::string order =
      R"({"id":"o","tenant_id":"t","store_id":"s","saleschannel":"pdv","type":"table",)"
      R"("items":[)" +
      lineJson("a", "A", 1) +
      R"(],"service_charge":{"is_permitted":true,"percent_bps":1000},)"
      R"("sub_total_cents":0,"total_price_cents":0,)"
      R"("created_at":"2024-03-01T15:00:00Z","updated_at":"2024-03-01T15:00:00Z"})";
  // The order's own totals are 0, so the fee has to come from its item: 1000 cents at 1000 basis
  // points, or 10%, gives 100. It must show up both inside the service_charge block and as the
  // order's service_charge_cents.
  const test::ProbeOutcome r =
      runProbeChild({"call", "OrderPriceCalculator.recalculateServiceCharge", order});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(
      r.out.find(R"("service_charge":{"is_permitted":true,"fee_cents":100,"percent_bps":1000})"),
      std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find(R"("service_charge_cents":100)"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace probe_order_workflow_test
}  // namespace pdv
