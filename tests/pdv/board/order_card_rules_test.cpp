/*
 * Checks the functions that turn an order into the texts and warnings on its card, its list row
 * and its closed line. The current time and the time zone are passed in as arguments, so the tests
 * fix both and the labels do not depend on the machine's clock. Helpers build orders whose age is
 * counted back from that fixed time. Larger sets of cases are tables run in a loop, with a text or
 * type streamed so that a failure names its row.
 */
#include "pdv/board/order_card_rules.h"

#include <date/tz.h>
#include <gtest/gtest.h>

#include "core/models/order/status_history_factory.h"
#include "tests/pdv/board/board_fixture.h"

namespace pdv {
namespace order_card_rules_test {
namespace {

using namespace std::chrono_literals;
using test::at;
using test::boardOrder;

const UtcTime kCardNow = at("2024-03-05T18:30:00Z");  // 15:30 in São Paulo

const date::time_zone* saoPaulo() {
  return date::locate_zone("America/Sao_Paulo");
}

OrderModel balconyWithLimit(const std::string& status, std::chrono::seconds age,
                            std::int64_t limit = 20) {
  OrderModel order = boardOrder("o1", status);
  order.createdAt = kCardNow - age;
  order.balcony = OrderBalcony{};
  order.balcony->timeMax = limit;
  return order;
}

OrderModel readySince(const std::string& type, std::chrono::seconds wait) {
  OrderModel order = boardOrder("o2", "ready", type);
  // The pending entry is an hour old, so a wait measured from the wrong entry would show. The
  // ready entry comes last, and the courier test edits it through back().
  order.statusHistory =
      std::vector<StatusHistory>{StatusHistoryFactory::create("pending", kCardNow - 1h),
                                 StatusHistoryFactory::create("ready", kCardNow - wait)};
  return order;
}

TEST(OrderCardRulesTest, DurationAndOverageLabels) {
  // Below one minute, and for a negative span, the label is agora. Zero minutes are left out: 120
  // min gives 2h, while 65 min gives 1h 5min.
  const std::pair<std::chrono::seconds, const char*> durations[] = {
      {30s, "agora"}, {59min, "59min"}, {120min, "2h"}, {65min, "1h 5min"}, {-5min, "agora"}};
  for (const auto& [duration, text] : durations) {
    EXPECT_EQ(orderDurationLabel(duration), text) << text;
  }
  // Seconds are cut, not rounded: 59 min 59 s gives 59m and 20 s gives 0m.
  const std::pair<std::chrono::seconds, const char*> overages[] = {
      {1min, "1m"}, {59min + 59s, "59m"}, {60min, "1h"}, {75min, "1h 15m"}, {20s, "0m"}};
  for (const auto& [duration, text] : overages) {
    EXPECT_EQ(orderOverageLabel(duration), text) << text;
  }
}

TEST(OrderCardRulesTest, TheTimeElementShowsDelayOnlyForPendingOrdersPastTheirLimit) {
  struct Case {
    OrderModel order;
    OrderCardTime expected;
  };
  OrderModel noLimitTable = boardOrder("t", "pending", "table");
  noLimitTable.createdAt = kCardNow - 3h;
  OrderModel lateDelivery = boardOrder("d", "pending", "delivery");
  lateDelivery.createdAt = kCardNow - 75min;
  lateDelivery.freight = OrderFreight{"fr", "Zona", 0, 0, 0};
  // Zero is a real limit, not a missing one: the full 75 minutes count as delay, giving 1h 15m.
  // The table order above has no limit and keeps its creation time even after 3 hours.
  lateDelivery.freight->timeMax = 0;
  // Delay is age minus limit in whole minutes, so 21 against 20 gives 1m. An order in processing
  // keeps its creation time even at 90 minutes: 15:30 less 1h 30min is 14:00. A ready order counts
  // from its ready entry, and the flag at the end turns true at 10 minutes, not at 9.
  const Case cases[] = {
      // 20 min 59 s against 20: not late yet (whole minutes).
      {balconyWithLimit("pending", 20min + 59s),
       {OrderCardTime::Kind::created, "15:09 · 20min", false}},
      {balconyWithLimit("pending", 21min), {OrderCardTime::Kind::late, "Atrasado (1m)", false}},
      {balconyWithLimit("processing", 90min),
       {OrderCardTime::Kind::created, "14:00 · 1h 30min", false}},
      {noLimitTable, {OrderCardTime::Kind::created, "12:30 · 3h", false}},
      {lateDelivery, {OrderCardTime::Kind::late, "Atrasado (1h 15m)", false}},
      {readySince("delivery", 9min), {OrderCardTime::Kind::readyWait, "pronto há 9min", false}},
      {readySince("delivery", 10min), {OrderCardTime::Kind::readyWait, "pronto há 10min", true}},
      {readySince("balcony", 10min), {OrderCardTime::Kind::readyWait, "esperando há 10min", true}},
      {readySince("balcony", 20s), {OrderCardTime::Kind::readyWait, "pronto agora", false}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(orderCardTime(c.order, kCardNow, saoPaulo()), c.expected) << c.expected.text;
  }
}

TEST(OrderCardRulesTest, WarningsForCourierFailureAndDeliveredOrdersLeftOpen) {
  OrderModel failed = readySince("delivery", 5min);
  // The failure is read from the code of the last history entry while the order itself is still
  // ready.
  failed.statusHistory->back().code = "courier_failed";
  EXPECT_EQ(orderCourierFailure(failed), "Não entregue");
  failed.statusHistory->back().observation = "  cliente ausente ";
  EXPECT_EQ(orderCourierFailure(failed), "Não entregue: cliente ausente");
  // Once the order is out again the warning goes away, though the failed entry is still last in
  // the history.
  failed.statusCurrent = "delivery";
  EXPECT_EQ(orderCourierFailure(failed), std::nullopt);

  OrderModel delivered = boardOrder("d", "delivery", "delivery");
  delivered.deliveredAt = kCardNow - 30min;
  // The limit is exclusive: exactly 30 minutes gives nothing, 31 gives the elapsed time.
  EXPECT_EQ(orderDeliveredOverdue(delivered, kCardNow), std::nullopt);
  ASSERT_EQ(orderDeliveredOverdue(delivered, kCardNow + 1min), 31min);
  EXPECT_EQ(orderDeliveredOverdueText(31min), "Entregue há 31min · falta finalizar");
  delivered.statusCurrent = "finished";
  EXPECT_EQ(orderDeliveredOverdue(delivered, kCardNow + 1h), std::nullopt);
}

TEST(OrderCardRulesTest, NamesByTypeWhenThereIsNoCustomer) {
  struct Case {
    std::string type;
    std::optional<OrderTable> table;
    std::string card;
    std::string row;
  };
  // The card writes Balcao without the accent and adds the table's place, cut to janela, while the
  // row stops at the number. A blank place adds no separator, and an unknown type falls back to
  // the balcony name.
  const Case cases[] = {
      {"balcony", std::nullopt, "Pedido Balcao", "Pedido Balcão"},
      {"table", OrderTable{"t7", 7, "  janela  fundo "}, "Mesa 7 · janela", "Pedido Mesa 7"},
      {"table", OrderTable{"t7", 7, "   "}, "Mesa 7", "Pedido Mesa 7"},
      {"table", std::nullopt, "Mesa", "Pedido Mesa"},
      {"command", std::nullopt, "Pedido Comanda", "Pedido Comanda"},
      {"delivery", std::nullopt, "Pedido Delivery", "Pedido Delivery"},
      {"takeout", std::nullopt, "Pedido Para Viagem", "Pedido Para Viagem"},
      {"unknown-kind", std::nullopt, "Pedido Balcao", "Pedido Balcão"},
  };
  for (const Case& c : cases) {
    OrderModel order = boardOrder("o", "pending", c.type);
    order.table = c.table;
    EXPECT_EQ(orderCardDisplayName(order), c.card) << c.type;
    EXPECT_EQ(orderRowDisplayName(order), c.row) << c.type;
  }
  OrderModel named = boardOrder("o", "pending", "table");
  // A customer name wins over the name made from the type.
  named.customerName = "Joana";
  EXPECT_EQ(orderCardDisplayName(named), "Joana");
}

TEST(OrderCardRulesTest, PreviewShowsTwoLinesAndCountsTheRest) {
  OrderModel order = boardOrder("o", "pending");
  auto line = [](const std::string& id, const std::string& name,
                 std::optional<std::string> status) {
    OrderItem item;
    item.id = id;
    item.product.id = "p-" + id;
    item.product.name = name;
    item.quantity = 2;
    item.statusCurrent = std::move(status);
    return item;
  };
  order.items = {line("a", "X-Burguer", "processing"), line("b", "Suco", "processing"),
                 line("c", "Pudim", "new")};
  // The new line is stored last but shown first, and the line that does not fit is counted: 3
  // items less 2 shown is 1.
  OrderCardPreview preview = orderCardPreview(order);
  ASSERT_EQ(preview.lines.size(), 2U);
  EXPECT_EQ(orderCardLineText(preview.lines[0]), "2x Pudim");  // new lines first
  EXPECT_TRUE(preview.lines[0].isNew);
  EXPECT_EQ(preview.more, "+1 item");
  // Lines are counted, not units: the new line has quantity 2 and still counts as 1.
  EXPECT_EQ(orderNewItemCount(order), 1);
  EXPECT_EQ(orderNewItemsText(1), "1 item novo");
  EXPECT_EQ(orderNewItemsText(3), "3 itens novos");
  order.items.push_back(line("d", "Água", "processing"));
  order.items.push_back(line("e", "Café", "processing"));
  EXPECT_EQ(orderCardPreview(order).more, "+3 itens");
  order.items.resize(2);
  EXPECT_EQ(orderCardPreview(order).more, std::nullopt);
}

TEST(OrderCardRulesTest, CompletedLinesNameTheOrderAndWhenItClosed) {
  struct Case {
    std::string type;
    std::function<void(OrderModel&)> shape;
    std::string subtitle;
  };
  // Table numbers are padded to two digits here, unlike on the card. A customer's name is cut to
  // the first word and the initial of the last, so Ana Maria de Souza becomes Ana S. The Élida
  // case needs the whole first character: É takes two bytes in UTF-8, and one byte alone would be
  // broken text.
  const Case cases[] = {
      {"balcony", [](OrderModel&) {}, "Balcão"},
      {"table",
       [](OrderModel& o) {
         o.table = OrderTable{"t", 7, std::nullopt};
       },
       "Mesa 07"},
      {"table",
       [](OrderModel& o) {
         o.table = OrderTable{"t", 12, std::nullopt};
       },
       "Mesa 12"},
      {"command", [](OrderModel& o) { o.command = OrderCommand{"42"}; }, "Comanda 42"},
      {"command", [](OrderModel&) {}, "Comanda"},
      {"delivery",
       [](OrderModel& o) {
         o.customer = OrderCustomer{"c", " Ana  Maria de Souza ", "", {}};
       },
       "Delivery · Ana S."},
      {"delivery",
       [](OrderModel& o) {
         o.customer = OrderCustomer{"c", "Ana", "", {}};
       },
       "Delivery · Ana"},
      {"delivery",
       [](OrderModel& o) {
         o.customer = OrderCustomer{"c", "Ana Élida", "", {}};
       },
       "Delivery · Ana É."},
      {"delivery", [](OrderModel&) {}, "Delivery"},
      {"takeout", [](OrderModel&) {}, "Para viagem"},
  };
  for (const Case& c : cases) {
    OrderModel order = boardOrder("o", "finished", c.type);
    c.shape(order);
    EXPECT_EQ(orderCompletedSubtitle(order), c.subtitle) << c.subtitle;
  }

  OrderModel refunded = boardOrder("r", "refunded", "table");
  refunded.control = "7";
  refunded.table = OrderTable{"t", 7, std::nullopt};
  // The history has no refunded entry, so the closing time comes from updatedAt: 17:05 UTC is
  // 14:05 in São Paulo. The finished entry at 16:00 UTC must not be used.
  refunded.updatedAt = at("2024-03-05T17:05:00Z");
  refunded.statusHistory = std::vector<StatusHistory>{
      StatusHistoryFactory::create("finished", at("2024-03-05T16:00:00Z"))};
  EXPECT_EQ(orderCompletedHead(refunded), "#7 · Mesa 07 · ");
  EXPECT_EQ(orderCompletedWhen(refunded, false, kCardNow, saoPaulo()), "Cancelado às 14:05");
  // With the flag set the day is named too; the order closed on the same local day as kCardNow,
  // hence Hoje.
  EXPECT_EQ(orderCompletedWhen(refunded, true, kCardNow, saoPaulo()), "Cancelado em Hoje, 14:05");

  OrderModel finished = boardOrder("f", "finished");
  finished.statusHistory = std::vector<StatusHistory>{
      StatusHistoryFactory::create("finished", at("2024-03-05T15:00:00Z")),
      StatusHistoryFactory::create("finished", at("2024-03-05T16:10:00Z"))};
  // Of two finished entries the later one counts: 16:10 UTC, shown as 13:10.
  EXPECT_EQ(orderCompletedAt(finished), at("2024-03-05T16:10:00Z"));
  EXPECT_EQ(orderCompletedWhen(finished, false, kCardNow, saoPaulo()), "Finalizado às 13:10");
}

}  // namespace
}  // namespace order_card_rules_test
}  // namespace pdv
