// The board's view rules through pdv-probe.
#include <gtest/gtest.h>

#include <string>

#include "tests/tools/probe/probe_child.h"

namespace pdv {
namespace probe_board_cards_test {
namespace {

using test::runProbeChild;

// The id doubles as the control, so a card that shows either prints the same text. A non-empty
// extra must end with a comma, since it is pasted right before created_at.
std::string cardOrder(const std::string& id, const std::string& status, const std::string& type,
                      const std::string& extra = "") {
  return R"({"id":")" + id + R"(","tenant_id":"t","store_id":"s","saleschannel":"pdv","type":")" +
         type + R"(","control":")" + id + R"(","status_current":")" + status +
         R"(","items":[],"sub_total_cents":0,"total_price_cents":0,)" + extra +
         R"("created_at":"2024-03-01T15:00:00Z","updated_at":"2024-03-01T15:00:00Z"})";
}

TEST(PdvProbeBoardCards, CardTextsKanbanEntriesAndGrid) {
  // Created at 15:00 with a limit of 20 minutes, this order is due at 15:20; asked at 15:21, its
  // card says it is one minute late.
  const std::string late = cardOrder("a", "pending", "balcony", R"("balcony":{"time_max":20},)");
  struct Case {
    std::vector<std::string> args;
    std::string out;
  };
  // The two duration labels differ in form: 3900 seconds gives 1h 5min, while 4500 gives 1h 15m. A
  // table is 7 on the card but 07 in the completed subtitle, and the card keeps just the first
  // word of the observation. A paid order counts as finished. In the kanban column the takeout
  // group precedes the delivery group although the delivery order comes first in the input. At
  // width 1101, four cards of 261.25 take 1045 and leave 56 for the space between and around them.
  // The late card needs the x delimiter because its text contains a parenthesis followed by a
  // quote.
  const Case cases[] = {
      {{"call", "orderDurationLabel", "3900"}, "\"1h 5min\"\n"},
      {{"call", "orderOverageLabel", "4500"}, "\"1h 15m\"\n"},
      {{"call", "orderCardTime", late, "\"2024-03-01T15:21:00Z\""},
       R"x({"kind":"late","text":"Atrasado (1m)","warn":false})x"
       "\n"},
      {{"call", "orderCardDisplayName",
        cardOrder("t", "pending", "table",
                  R"("table":{"table_id":"x","number":7,"observation":"janela fundo"},)")},
       "\"Mesa 7 · janela\"\n"},
      {{"call", "orderRowDisplayName", cardOrder("b", "pending", "balcony")},
       "\"Pedido Balcão\"\n"},
      {{"call", "orderCompletedSubtitle",
        cardOrder("t", "finished", "table", R"("table":{"table_id":"x","number":7},)")},
       "\"Mesa 07\"\n"},
      {{"call", "closedOrderCounts",
        "[" + cardOrder("c", "canceled", "balcony") + "," + cardOrder("p", "paid", "balcony") +
            "]"},
       R"({"finished":1,"cancelled":1})"
       "\n"},
      {{"call", "kanbanColumnEntries", "3",
        "[" + cardOrder("d", "ready", "delivery") + "," + cardOrder("k", "ready", "takeout") + "]"},
       R"(["Para retirar · 1","k","Aguardando motoboy · 1","d"])"
       "\n"},
      {{"call", "cardDragStarts", "19"}, "true\n"},
      {{"call", "cardDragStarts", "10"}, "false\n"},
      {{"call", "dropHintText", "\"finish\""}, "\"Solte para finalizar\"\n"},
      {{"call", "cardsPerRow", "1101"}, "4\n"},
      {{"call", "cardsViewCardWidth", "1101"}, "261.25\n"},
      {{"call", "filterPanelSubtitle", "2"}, "\"2 grupos ativos\"\n"},
  };
  // The checks do not stop the loop, so one run reports all the cases that differ, by the rule's
  // name in args[1].
  for (const Case& c : cases) {
    const test::ProbeOutcome r = runProbeChild(c.args);
    EXPECT_EQ(r.status, 0) << c.args.at(1) << ": " << r.err;
    EXPECT_EQ(r.out, c.out) << c.args.at(1);
  }
}

}  // namespace
}  // namespace probe_board_cards_test
}  // namespace pdv
