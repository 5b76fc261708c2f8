// The orders board's pure rules through pdv-probe.
#include <gtest/gtest.h>

#include <string>

#include "tests/tools/probe/probe_child.h"

namespace pdv {
namespace probe_board_test {
namespace {

using test::runProbeChild;

// Callers pass extra with a trailing comma, as it lands between two fields. Id and control are the
// same text, which is why the search entry below begins with the id.
std::string order(const std::string& id, const std::string& status,
                  const std::string& type = "balcony", const std::string& extra = "") {
  return R"({"id":")" + id + R"(","tenant_id":"t","store_id":"s","saleschannel":"pdv","type":")" +
         type + R"(","control":")" + id + R"(","status_current":")" + status +
         R"(","items":[],"sub_total_cents":0,"total_price_cents":0,)" + extra +
         R"("created_at":"2024-03-01T15:00:00Z","updated_at":"2024-03-01T15:00:00Z"})";
}

TEST(PdvProbeBoard, ColumnsGroupingRankingAndSearch) {
  // The status alone would put this order in column 3, where the grouping case puts ready orders;
  // the open dispute moves it to column 5.
  const std::string disputed =
      order("d", "ready", "delivery", R"("ifood":{"handshake":{"dispute_id":"x"}},)");
  // The accents are there for the search cases: the name is indexed as acai ponto, so a query
  // typed without accents finds it.
  const std::string named = order("n", "open", "balcony", R"("customer_name":"Açaí Ponto",)");
  struct Case {
    std::vector<std::string> args;
    std::string out;
  };
  // Column lookup ignores case, and a draft has no column, so grouping drops order c yet still
  // lists the empty columns. For the kanban, column 1 appears because it holds an order, while 6
  // stays out because its list is empty. An order is dispatchable when its id is not in the list
  // given, here x against y. From the selected ids, z is dropped because its order is already in
  // delivery. With one table but two occupied, free is 0, not -1. In the search entry the raw
  // string holds JSON escapes, and the separate "\n" is the real line end.
  const Case cases[] = {
      {{"call", "statusColumnIndex", "\"OPEN\""}, "0\n"},
      {{"call", "statusColumnIndex", "\"draft\""}, "null\n"},
      {{"call", "orderStatusColumnIndex", disputed}, "5\n"},
      {{"call", "groupOrdersByStatusColumn",
        "[" + order("a", "open") + "," + order("b", "ready") + "," + order("c", "draft") + "]"},
       R"({"0":["a"],"1":[],"2":[],"3":["b"],"4":[],"5":[],"6":[],"7":[]})"
       "\n"},
      {{"call", "visibleStatusColumnIndexes", "{}"}, "[0,2,3,4,7]\n"},
      {{"call", "kanbanColumnIndexes", R"({"1":[{}],"6":[]})"}, "[0,1,2,3,4]\n"},
      {{"call", "boardRank", "\"paid\""}, "3\n"},
      {{"call", "statusChipMatches", "\"canceled\"", "\"cancellation_requested\""}, "true\n"},
      {{"call", "filteredOrders", "[" + order("r", "ready") + "," + named + "]",
        R"({"searchQuery":"acai"})", R"({"now":"2024-03-01T18:00:00Z"})"},
       "[\"n\"]\n"},
      {{"call", "filteredOrders", "[" + order("r", "ready") + "," + order("o", "open") + "]",
        R"({"statuses":["ready"]})", R"({"sort":"oldest","view":"list"})"},
       "[\"r\"]\n"},
      {{"call", "OrdersSearchIndex.entryFor", named},
       R"({"searchText":"n\nacai ponto\n","phoneText":""})"
       "\n"},
      {{"call", "OrdersSearchIndex.matches", named, "\"ponto\"", "\"ponto\""}, "true\n"},
      {{"call", "RouteSelection.isDispatchable", order("x", "ready", "delivery"), "[\"y\"]"},
       "true\n"},
      {{"call", "dispatchableIds", R"(["x","z"])",
        "[" + order("x", "pending", "delivery") + "," + order("z", "delivery", "delivery") + "]",
        "[]"},
       "[\"x\"]\n"},
      {{"call", "computeTableStats", "1",
        "[" + order("t", "open", "table", R"("table":{"table_id":"t1","number":1},)") + "," +
            order("u", "open", "table", R"("table":{"table_id":"t9","number":9},)") + "]"},
       R"({"total":1,"occupied":2,"free":0,"openOrders":2})"
       "\n"},
  };
  test::expectProbeCalls(cases);
}

}  // namespace
}  // namespace probe_board_test
}  // namespace pdv
