// The tables, history, customers and profile pages' rules through
// pdv-probe.
#include <gtest/gtest.h>

#include <string>

#include "tests/tools/probe/probe_child.h"

namespace pdv {
namespace probe_pages_test {
namespace {

// Runs the page rules twice over: a table of calls with literal answers, then one table search
// whose output is only searched for ids. The search needs two lists built here, three tables and
// one order, because the text it looks for stands in the order and not in the table.
TEST(PdvProbePages, SearchesDatesAndTexts) {
  struct Case {
    std::vector<std::string> args;
    std::string out;
  };
  auto table = [](const std::string& id, int number) {
    return R"({"id":")" + id + R"(","tenant_id":"t","store_id":"s","number":)" +
           std::to_string(number) +
           R"(,"is_active":true,"created_at":"2024-01-10T12:00:00Z","updated_at":"2024-01-10T12:00:00Z"})";
  };
  const std::string tables = "[" + table("t1", 1) + "," + table("t10", 10) + "," + table("t2", 2) + "]";
  // The link is table_id t2. Its observation has an accent and the search text below has none, so
  // a match shows that accents are ignored.
  const std::string orders =
      R"([{"id":"o1","tenant_id":"t","store_id":"s","saleschannel":"pdv","type":"table",)"
      R"("control":"77","status_current":"open","items":[],"sub_total_cents":0,)"
      R"("total_price_cents":0,"table":{"table_id":"t2","number":2,"observation":"Aniversário"},)"
      R"("created_at":"2024-03-01T15:00:00Z","updated_at":"2024-03-01T15:00:00Z"}])";
  // Dates must exist in the calendar: 29/02/2024 falls in a leap year, while April has no 31st and
  // gives null. A range that starts after it ends is null too. Initials take the first and last
  // words, so the middle name is skipped, and a blank name gives a question mark.
  const Case cases[] = {
      {{"call", "TablesPage.panelWidth", "1279"}, "380\n"},
      {{"call", "TableMapView.columns", "601"}, "4\n"},
      {{"call", "TablePanelHeader.countText", "1"}, "\"1 pedido ativo\"\n"},
      {{"call", "parseDateInput", "\"29/02/2024\""}, "\"2024-02-29\"\n"},
      {{"call", "parseDateInput", "\"31/04/2025\""}, "null\n"},
      {{"call", "formatDateInput", "\"2025-03-05\""}, "\"05/03/2025\"\n"},
      {{"call", "OrderHistoryPage.draftRange", "\"13/03/2025\"", "\"12/03/2025\""}, "null\n"},
      {{"call", "CustomersPage.countLine", "true", "0"}, "\"0 clientes encontrados\"\n"},
      {{"call", "ProfilePage.initialsFor", "\"ana clara souza\""}, "\"AS\"\n"},
      {{"call", "ProfilePage.initialsFor", "\"   \""}, "\"?\"\n"},
      {{"call", "ProfilePage.storeCount", "0"}, "\"0 lojas\"\n"},
  };
  test::expectProbeCalls(cases);
  const std::string kept =
      test::runProbeChild({"call", "filterTablesBySearch", tables, orders, "\"aniversario\""}).out;
  EXPECT_NE(kept.find("\"t2\""), std::string::npos) << kept;
  EXPECT_EQ(kept.find("\"t10\""), std::string::npos) << kept;
}

}  // namespace
}  // namespace probe_pages_test
}  // namespace pdv
