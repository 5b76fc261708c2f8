// The application's notifiers driven from the shell: a starting state, a
// sequence of the notifier's own operations, the state afterwards, what each
// operation returned and how often listeners heard of a change.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tools/probe/probe_child.h"

namespace probe_notifier_runs_test {
namespace {

using pdv::test::expectProbeCalls;
using pdv::test::runProbeChild;

struct Case {
  std::vector<std::string> args;
  std::string out;
};

// Three tabs: a new order, a stored one and one opened from the inbox.
std::string threeTabs(const std::string& active) {
  return R"({"tabs":[{"id":"a"},{"id":"b","order_id":"o-b","label":"Pedido #12"},)"
         R"({"id":"c","origin":"/inbox"}],"active_id":")" +
         active + R"("})";
}

TEST(ProbeNotifierRuns, ClosingATabActivatesTheTabBeforeIt) {
  const std::string a = R"({"id":"a","label":"Novo Pedido"})";
  const std::string b = R"({"id":"b","order_id":"o-b","label":"Pedido #12"})";
  const std::string c = R"({"id":"c","label":"Novo Pedido","origin":"/inbox"})";
  const auto run = [](const std::string& tabs, const std::string& active,
                      const std::string& returns, int published) {
    return R"({"state":{"tabs":[)" + tabs + "]" +
           (active.empty() ? std::string() : R"(,"active_id":")" + active + "\"") +
           R"(},"returns":[)" + returns + R"(],"published":)" + std::to_string(published) + "}\n";
  };
  const Case cases[] = {
      // The active middle tab gives way to the one before it.
      {{"call", "OpenOrdersNotifier", threeTabs("b"), R"([["closeTab","b"]])"},
       run(a + "," + c, "a", a, 1)},
      // The active first tab gives way to the new first tab.
      {{"call", "OpenOrdersNotifier", threeTabs("a"), R"([["closeTab","a"]])"},
       run(b + "," + c, "b", b, 1)},
      // The active last tab gives way to the one before it.
      {{"call", "OpenOrdersNotifier", threeTabs("c"), R"([["closeTab","c"]])"},
       run(a + "," + b, "b", b, 1)},
      // Closing another tab keeps the active one and returns it.
      {{"call", "OpenOrdersNotifier", threeTabs("b"), R"([["closeTab","c"]])"},
       run(a + "," + b, "b", b, 1)},
      // An unknown id changes nothing.
      {{"call", "OpenOrdersNotifier", threeTabs("b"), R"([["closeTab","zz"]])"},
       run(a + "," + b + "," + c, "b", b, 0)},
      // The only tab leaves nothing active and nothing to return.
      {{"call", "OpenOrdersNotifier", R"({"tabs":[{"id":"a"}],"active_id":"a"})",
        R"([["closeTab","a"]])"},
       run("", "", "null", 1)},
      // Unknown ids are ignored by setActive too; two closings in a row.
      {{"call", "OpenOrdersNotifier", threeTabs("b"),
        R"([["setActive","zz"],["closeTab","b"],["closeTab","a"]])"},
       run(c, "c", "null," + a + "," + c, 2)},
      // A tab the route names is appended and made active.
      {{"call", "OpenOrdersNotifier", "null", R"([["ensureTab","t-9"],["ensureTab","t-9"]])"},
       run(R"({"id":"t-9","label":"Novo Pedido"})", "t-9", "null,null", 1)},
      // The editor host's destination after closing follows the same rule.
      {{"call", "OrderEditorHost._closeTabDestination", threeTabs("a"), R"("a")"},
       "\"/orders/o-b\"\n"},
  };
  expectProbeCalls(cases);
}

TEST(ProbeNotifierRuns, ANewTabGoesRightAfterTheActiveOne) {
  const auto r =
      runProbeChild({"call", "OpenOrdersNotifier", threeTabs("a"),
                     R"([["openNewTab",{"conversation_id":"conv-1","title":"Maria"},"/inbox"]])"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string id = r.out.substr(r.out.find(R"("returns":[")") + 12, 36);
  EXPECT_EQ(r.out, R"({"state":{"tabs":[{"id":"a","label":"Novo Pedido"},{"id":")" + id +
                       R"(","label":"Novo Pedido","origin":"/inbox","inbox_link":)"
                       R"({"conversation_id":"conv-1","title":"Maria"}},)"
                       R"({"id":"b","order_id":"o-b","label":"Pedido #12"},)"
                       R"({"id":"c","label":"Novo Pedido","origin":"/inbox"}],"active_id":")" +
                       id + R"("},"returns":[")" + id +
                       R"("],"published":1})"
                       "\n");
}

TEST(ProbeNotifierRuns, BoardFilters) {
  const auto filters = [](const std::string& statuses, const std::string& channels,
                          const std::string& search) {
    return R"({"statuses":[)" + statuses + R"(],"channels":[)" + channels +
           R"(],"types":[],"paymentTypes":[],"searchQuery":")" + search + "\"}";
  };
  const auto run = [](const std::string& state, const std::string& returns, int published) {
    return R"({"state":)" + state + R"(,"returns":[)" + returns + R"(],"published":)" +
           std::to_string(published) + "}\n";
  };
  const std::string closedAndOpen =
      R"({"statuses":["finished","ready","canceled"],"channels":["ifood"],"searchQuery":"ana"})";
  const Case cases[] = {
      // The same search text twice is published once.
      {{"call", "OrdersFiltersNotifier", "null",
        R"([["setSearchQuery","ana"],["setSearchQuery","ana"]])"},
       run(filters("", "", "ana"), "null,null", 1)},
      // A chip chosen twice is dropped; the others keep the order they were
      // chosen in.
      {{"call", "OrdersFiltersNotifier", "null",
        R"([["toggleStatus","finished"],["toggleStatus","pending"],)"
        R"(["toggleStatus","finished"],["toggleStatus","ready"],["toggleChannel","ifood"]])"},
       run(filters(R"("pending","ready")", R"("ifood")", ""), "null,null,null,null,null", 5)},
      // Clearing the chips keeps the search text.
      {{"call", "OrdersFiltersNotifier", closedAndOpen, R"([["clearChipFilters"]])"},
       run(filters("", "", "ana"), "null", 1)},
      {{"call", "OrdersFiltersNotifier", closedAndOpen, R"([["clearClosedStatuses"]])"},
       run(filters(R"("ready")", R"("ifood")", "ana"), "null", 1)},
      // Switching to the kanban drops the closed status chips only.
      {{"call", "OrdersViewModeNotifier", R"({"mode":"list","filters":)" + closedAndOpen + "}",
        R"([["set","kanban"]])"},
       run(R"({"mode":"kanban","filters":)" + filters(R"("ready")", R"("ifood")", "ana") + "}",
           "null", 1)},
      // Already on the kanban: no new mode, but the chips go all the same.
      {{"call", "OrdersViewModeNotifier", R"({"filters":)" + closedAndOpen + "}",
        R"([["set","kanban"]])"},
       run(R"({"mode":"kanban","filters":)" + filters(R"("ready")", R"("ifood")", "ana") + "}",
           "null", 0)},
      // The list and the cards keep every chip.
      {{"call", "OrdersViewModeNotifier", R"({"filters":)" + closedAndOpen + "}",
        R"([["set","list"],["set","cards"]])"},
       run(R"({"mode":"cards","filters":)" +
               filters(R"("finished","ready","canceled")", R"("ifood")", "ana") + "}",
           "null,null", 2)},
      // Sets that are not empty count; the search text does not.
      {{"call", "OrdersFilters.activeFilterCount",
        R"({"statuses":["pending","ready"],"channels":["ifood"],"searchQuery":"ana"})"},
       "2\n"},
      {{"call", "OrdersFilters.activeFilterCount", R"({"searchQuery":"ana"})"}, "0\n"},
      {{"call", "OrdersFilters.activeFilterCount",
        R"({"statuses":["pending"],"channels":["pdv"],"types":["delivery"],)"
        R"("paymentTypes":["money"]})"},
       "4\n"},
  };
  expectProbeCalls(cases);
}

TEST(ProbeNotifierRuns, RefusesUnknownOperations) {
  const auto unknown =
      runProbeChild({"call", "OrdersFiltersNotifier", "null", R"([["setSearchQuery","a"],["x"]])"});
  EXPECT_EQ(unknown.status, 2);
  EXPECT_NE(unknown.err.find("operation 2: unknown operation x"), std::string::npos) << unknown.err;
  const auto shape = runProbeChild({"call", "OpenOrdersNotifier", "null", R"(["closeTab"])"});
  EXPECT_EQ(shape.status, 2);
  EXPECT_NE(shape.err.find("expected [NAME, ARG...]"), std::string::npos) << shape.err;
}

// A print configuration with two printers; the first stores a paper wider
// margin than the editor offers, no column count and its own feed.
const std::string kPrintConfig =
    R"({"version":"1.0.0","lastModified":"2026-03-01T10:00:00.000Z","settings":{},)"
    R"("printers":[{"id":"p1","branch":"s-1","name":"Caixa",)"
    R"("paperSize":{"width":58,"charsPerLine":0,"leftMargin":9},)"
    R"("style":{"trailingFeed":8,"dotLeaders":false},)"
    R"("prints":[{"type":"order"},{"type":"production"},{"type":"order","quantity":2}]},)"
    R"({"id":"p2","branch":"s-1","name":"Cozinha","paperSize":{"width":80},)"
    R"("prints":[{"type":"production"}]}]})";

std::string comandaSettings(int width, int cols, int feed, int margin, bool dotLeaders,
                            const std::string& model = "null") {
  return R"({"layout":{},"model":)" + model + R"(,"width":)" + std::to_string(width) +
         R"(,"cols":)" + std::to_string(cols) + R"(,"trailingFeed":)" + std::to_string(feed) +
         R"(,"charset":null,"leftMargin":)" + std::to_string(margin) + R"(,"dotLeaders":)" +
         (dotLeaders ? "true" : "false") + "}";
}

TEST(ProbeNotifierRuns, TicketLayoutEditorLoadsAndClampsTheDesktopPrinter) {
  // Loaded: no columns stored on 58 mm paper gives 32; the margin is
  // brought into 0..4; the feed and dot leaders come from the style.
  const std::string loaded = comandaSettings(58, 32, 8, 4, false);
  const Case cases[] = {
      {{"call", "ComandaEditorNotifier", R"("p1")", kPrintConfig, "[]"},
       R"({"state":{"bluetooth":false,"name":"Caixa","vias":["order","production"],)"
       R"("sources":[{"id":"p2","name":"Cozinha"}],"saved":)" +
           loaded + R"(,"draft":)" + loaded +
           R"(,"dirty":false,"focusVia":null,"focusBlock":null,"saving":false},)"
           R"("returns":[],"published":0})"
           "\n"},
  };
  expectProbeCalls(cases);

  struct Clamp {
    std::string ops;
    std::string draft;
  };
  const Clamp clamps[] = {
      {R"([["setCols",100],["setTrailingFeed",2],["setLeftMargin",-3]])",
       comandaSettings(58, 64, 3, 0, false)},
      {R"([["setCols",10],["setTrailingFeed",11],["setLeftMargin",5]])",
       comandaSettings(58, 24, 10, 4, false)},
      {R"([["setCols",24],["setTrailingFeed",3],["setLeftMargin",0]])",
       comandaSettings(58, 24, 3, 0, false)},
      {R"([["setCols",64],["setTrailingFeed",10],["setLeftMargin",4],["setDotLeaders",true]])",
       comandaSettings(58, 64, 10, 4, true)},
  };
  for (const Clamp& c : clamps) {
    SCOPED_TRACE(c.ops);
    const auto r = runProbeChild({"call", "ComandaEditorNotifier", R"("p1")", kPrintConfig, c.ops});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find(R"("saved":)" + loaded + R"(,"draft":)" + c.draft + R"(,"dirty":true)"),
              std::string::npos)
        << r.out;
  }
}

TEST(ProbeNotifierRuns, TicketLayoutEditorLoadsTheBluetoothPrinter) {
  const Case cases[] = {
      // A stored margin beyond 4 is clamped; the stored columns win over the
      // model's; the style brings the feed and the dot leaders.
      {{"call", "ComandaEditorNotifier", R"("bluetooth")",
        R"({"comanda":{"leftMargin":7,"charsPerLine":40},)"
        R"("style":{"trailingFeed":9,"dotLeaders":false}})",
        R"([["setLeftMargin",6]])"},
       R"({"state":{"bluetooth":true,"name":"Impressora Bluetooth","vias":["order","production"],)"
       R"("sources":[],"saved":)" +
           comandaSettings(58, 40, 9, 4, false, R"("xprinter-58")") + R"(,"draft":)" +
           comandaSettings(58, 40, 9, 4, false, R"("xprinter-58")") +
           R"(,"dirty":false,"focusVia":null,"focusBlock":null,"saving":false},)"
           R"("returns":[null],"published":0})"
           "\n"},
  };
  expectProbeCalls(cases);
  // Without a stored style the feed is 5 and dot leaders are on.
  const auto bare = runProbeChild({"call", "ComandaEditorNotifier", R"("bluetooth")", "{}", "[]"});
  ASSERT_EQ(bare.status, 0) << bare.err;
  EXPECT_NE(bare.out.find(R"("trailingFeed":5,"charset":null,"leftMargin":0,"dotLeaders":true)"),
            std::string::npos)
      << bare.out;
}

TEST(ProbeNotifierRuns, TicketLayoutEditorOfAPrinterGoneFails) {
  const auto gone = runProbeChild({"call", "ComandaEditorNotifier", R"("p9")", kPrintConfig, "[]"});
  EXPECT_EQ(gone.status, 3);
  EXPECT_EQ(gone.out,
            R"({"code":"ComandaPrinterNotFound","message":"Esta impressora não existe mais."})"
            "\n");
}

}  // namespace
}  // namespace probe_notifier_runs_test
