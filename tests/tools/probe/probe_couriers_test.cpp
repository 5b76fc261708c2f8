// The route cards' rules through pdv-probe.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/scoped_env.h"
#include "tests/tools/probe/probe_child.h"

namespace pdv {
namespace probe_couriers_test {
namespace {

using test::runProbeChild;

// Checks how orders are grouped under courier routes, and the stop, collection, failure and map
// texts shown with them. The order builder varies only the id and status, so a grouping result can
// be traced to the status. The zone is fixed first because the delivered label prints a local
// time. After the table of good calls, one malformed call checks the exit status for bad input.
TEST(PdvProbeCouriers, GroupingStopTextsAndMapLink) {
  test::ScopedEnv zone("TZ", "America/Sao_Paulo");
  const auto order = [](const std::string& id, const std::string& status) {
    return R"({"id":")" + id +
           R"(","tenant_id":"t","store_id":"s","saleschannel":"pdv","type":"delivery",)"
           R"("control":"7","status_current":")" +
           status +
           R"(","items":[],"sub_total_cents":0,"total_price_cents":4500,)"
           R"("payments":[{"type":"money"}],)"
           R"("created_at":"2024-03-01T15:00:00Z","updated_at":"2024-03-01T15:00:00Z"})";
  };
  // Both stops are delivered, so the stop status cannot decide the grouping. It is the order
  // status that does: o-1, still in delivery, stays under r-1, and o-2, finished, goes to the
  // rest.
  const std::string route = R"({"id":"r-1","store_id":"s","courier_id":"c","status":"finished",)"
                            R"("created_at":"2024-03-01T15:00:00Z","stops":[)"
                            R"({"id":"x","order_id":"o-1","position":1,"status":"delivered"},)"
                            R"({"id":"y","order_id":"o-2","position":2,"status":"delivered"}]})";
  // Resolved at 16:05Z, which the label shows as 13:05 local time. The far_from_address flag adds
  // the closing remark.
  const std::string delivered =
      R"({"id":"x","order_id":"o-1","status":"delivered","resolved_at":"2024-03-01T16:05:00Z",)"
      R"("far_from_address":true})";
  struct Case {
    std::vector<std::string> args;
    std::string out;
  };
  // A stop whose order is null still gets a label, with a question mark for the number. The map
  // link prints coordinates as decimals, so -23 becomes -23.0.
  const Case cases[] = {
      {{"call", "groupOrdersByCourierRoute",
        "[" + order("o-1", "delivery") + "," + order("o-2", "finished") + "]",
        R"({"r-1":)" + route + "}"},
       R"({"groups":[{"route":"r-1","orders":["o-1"]}],"rest":["o-2"]})"
       "\n"},
      {{"call", "courierStopLabel", delivered, order("o-1", "delivery")},
       "\"#7 Entregue às 13:05 (receber R$\xC2\xA0"
       "45,00 em dinheiro) · longe do endereço\"\n"},
      {{"call", "courierStopLabel", R"({"id":"x","order_id":"o-1","status":"pending"})", "null"},
       "\"#? a caminho\"\n"},
      {{"call", "courierCollectLabel", order("o-1", "delivery")},
       "\"receber R$\xC2\xA0"
       "45,00 em dinheiro\"\n"},
      {{"call", "_collectPart", R"({"type":"credit_card"})", "1990"},
       "\"maquininha R$\xC2\xA0"
       "19,90\"\n"},
      {{"call", "_failureText", R"({"id":"x","order_id":"o","failure_reason":"refused"})"},
       "\"Cliente recusou\"\n"},
      {{"call", "courierPositionUri", "-23", "-46.5"},
       "\"https://www.google.com/maps/search/?api=1&query=-23.0,-46.5\"\n"},
  };
  test::expectProbeCalls(cases);
  // A stop without its required fields is bad input.
  EXPECT_EQ(runProbeChild({"call", "_failureText", "{}"}).status, 2);
}

}  // namespace
}  // namespace probe_couriers_test
}  // namespace pdv
