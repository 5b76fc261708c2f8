/*
 * Checks the rules behind an order's type: what may still be changed, which types are offered,
 * when a freight is picked automatically, which tables are taken and how delivery slots are
 * described and selected. Each test builds its orders in memory, passes them straight to the rule
 * functions and compares what they return, so the tests share no state and can run in any order.
 * Schedule times are built in the machine's local zone, which lets the expected day names and
 * hours hold wherever the tests run.
 */
#include <date/tz.h>
#include <gtest/gtest.h>

#include "core/utils/local_time_zone.h"
#include "pdv/editor/order_type_rules.h"
#include "pdv/order/scheduling_rules.h"

namespace pdv {
namespace order_type_rules_test {
namespace {

// Turns a local wall-clock time into the UTC instant the models store. The date library throws for
// a local time that a clock change skips or repeats, so new cases should avoid such hours.
UtcTime localAt(int year, int month, int day, int hour, int minute = 0) {
  const auto local = date::local_days{date::year{year} / month / day} +
                     std::chrono::hours{hour} + std::chrono::minutes{minute};
  return std::chrono::time_point_cast<UtcTime::duration>(
      date::make_zoned(&localTimeZone(), local).get_sys_time());
}

// An empty id makes the order an unsaved draft, which several rules treat differently from a saved
// one.
OrderModel orderOf(const std::string& channel, const std::string& id, const std::string& status) {
  OrderModel order;
  order.saleschannel = channel;
  order.id = id;
  order.statusCurrent = status;
  return order;
}

TEST(OrderTypeRules, WhatTheOperatorMayChange) {
  OrderModel food99Store = orderOf("food99", "o", "delivery");
  food99Store.food99.emplace();
  food99Store.food99->deliveryType = 2;
  // The copy is taken before its delivery type changes, so the two orders differ in that field
  // alone.
  OrderModel food99Courier = food99Store;
  food99Courier.food99->deliveryType = 1;
  // The status set here is canceling, whatever the variable's name suggests; it shows that the
  // store's own delivery stops being editable once the order leaves the delivery status.
  OrderModel food99StoreFinished = food99Store;
  food99StoreFinished.statusCurrent = "canceling";
  // A pdv order is locked while open, processing, new_items or scheduled, and fully editable as a
  // draft or when ready. The two flags differ only for marketplace orders in delivery, and for
  // 99Food that also takes delivery type 2.
  const struct {
    const char* name;
    OrderModel order;
    OrderTypeEditability expected;
  } cases[] = {
      {"a new pdv draft", orderOf("pdv", "", ""), {true, true}},
      {"a saved open order", orderOf("pdv", "o", "open"), {false, false}},
      {"a saved order in preparation", orderOf("pdv", "o", "processing"), {false, false}},
      {"a saved order with new items", orderOf("pdv", "o", "new_items"), {false, false}},
      {"a saved scheduled order", orderOf("pdv", "o", "scheduled"), {false, false}},
      {"a saved ready order", orderOf("pdv", "o", "ready"), {true, true}},
      {"an iFood order on its way", orderOf("ifood", "o", "delivery"), {false, true}},
      {"a finished iFood order", orderOf("ifood", "o", "finished"), {false, false}},
      {"a 99Food order the store delivers", food99Store, {false, true}},
      {"a 99Food order its courier delivers", food99Courier, {false, false}},
      {"a 99Food order being canceled", food99StoreFinished, {false, false}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(orderTypeEditability(c.order), c.expected) << c.name;
  }
}

TEST(OrderTypeRules, OfferedTypesAndHowTheirChipsShareTheRow) {
  // Without a store configuration, just the two types that need no setting are offered.
  EXPECT_EQ(offeredOrderTypes(std::nullopt),
            (std::vector<OrderType>{OrderType::balcony, OrderType::delivery}));
  StoreConfig config;
  EXPECT_EQ(offeredOrderTypes(config).size(), 2u);
  config.table.enable = true;
  config.command.enable = true;
  const std::vector<OrderType> all = offeredOrderTypes(config);
  // Enabled types are added after the two fixed ones, so those keep their places in the row.
  EXPECT_EQ(all, (std::vector<OrderType>{OrderType::balcony, OrderType::delivery,
                                         OrderType::table, OrderType::command}));
  // For four chips the limit is 400, inclusive. A count of zero never fills the row, even at that
  // width.
  EXPECT_FALSE(orderTypeChipsFillRow(399, all.size()));
  EXPECT_TRUE(orderTypeChipsFillRow(400, all.size()));
  EXPECT_FALSE(orderTypeChipsFillRow(400, 0));
}

TEST(OrderTypeRules, TheFreightIsChosenByItselfUnlessAnOutsideOrderBroughtOne) {
  OrderModel site = orderOf("site", "", "");
  EXPECT_TRUE(shouldAutoSelectFreight(site));
  // An empty freight block already counts as one brought along. On the pdv order below the same
  // block does not stop the automatic choice.
  site.freight = OrderFreight{};
  EXPECT_FALSE(shouldAutoSelectFreight(site));
  OrderModel pdv = orderOf("pdv", "", "");
  pdv.freight = OrderFreight{};
  EXPECT_TRUE(shouldAutoSelectFreight(pdv));
}

TEST(OrderTypeRules, TableOccupancyAndLayout) {
  auto tableOrder = [](const std::string& id, const std::string& type, const std::string& table) {
    auto order = std::make_shared<OrderModel>();
    order->id = id;
    order->type = type;
    order->table = OrderTable{};
    order->table->id = table;
    return order;
  };
  // This order has the table type but no table block, so the rule must skip it rather than read a
  // table id.
  auto noTable = std::make_shared<OrderModel>();
  noTable->type = "table";
  // Type matching ignores case, so "TABLE" and "table" both occupy t1. The delivery order keeps
  // its table block for t2 but does not take that table.
  const TableOccupancy occupancy =
      tableOccupancy({tableOrder("a", "TABLE", "t1"), tableOrder("b", "delivery", "t2"),
                      tableOrder("c", "table", "t1"), noTable});
  ASSERT_EQ(occupancy.size(), 1u) << "another type's table block and a table order without one "
                                     "leave tables free";
  EXPECT_EQ(occupancy[0].first, "t1");
  // The size is asserted before the second element is read. Orders of one table keep the sequence
  // they were given in, so "c" follows "a".
  ASSERT_EQ(tableOrdersOf(occupancy, "t1").size(), 2u);
  EXPECT_EQ(tableOrdersOf(occupancy, "t1")[1]->id, "c");
  EXPECT_TRUE(tableOrdersOf(occupancy, "t2").empty());

  EXPECT_TRUE(tableSelectorUsesGrid(900));
  EXPECT_FALSE(tableSelectorUsesGrid(899));
  // The widths sit on both sides of each limit: above 900 gives five columns, above 600 four,
  // above 360 three, and anything narrower two. At exactly 900 the grid is used with four.
  const std::pair<int, int> columns[] = {{901, 5}, {900, 4}, {601, 4}, {600, 3},
                                         {361, 3}, {360, 2}, {100, 2}};
  for (auto [width, count] : columns) {
    EXPECT_EQ(tableGridColumns(width), count) << width;
  }
}

TEST(OrderTypeRules, TheScheduleRowBySituation) {
  OrderModel draft = orderOf("pdv", "", "");
  draft.type = "delivery";
  // The slot list is empty in both outcomes, so the row depends on the flag and not on how many
  // slots were returned.
  const SchedulingSlotsOutcome on = SlotsLoaded{true, {}};
  const SchedulingSlotsOutcome off = SlotsLoaded{false, {}};
  const SchedulingSlotsOutcome down = SlotsUnavailable{};

  EXPECT_EQ(scheduleRowState(draft, true, true, std::nullopt).kind, ScheduleRowKind::none)
      << "nothing while the first lookup runs";
  EXPECT_EQ(scheduleRowState(draft, true, true, off).kind, ScheduleRowKind::none);
  // A false second argument hides the row, while a false third one, tried further down, keeps it
  // and only disables its action.
  EXPECT_EQ(scheduleRowState(draft, false, true, on).kind, ScheduleRowKind::none);

  const ScheduleRowState available = scheduleRowState(draft, true, true, on);
  EXPECT_EQ(available.kind, ScheduleRowKind::available);
  EXPECT_EQ(available.value, "Para agora");
  EXPECT_EQ(available.actions, std::vector<std::string>{"Agendar"});
  EXPECT_TRUE(available.actionsEnabled);
  EXPECT_FALSE(scheduleRowState(draft, true, false, on).actionsEnabled);

  const ScheduleRowState offline = scheduleRowState(draft, true, true, down);
  EXPECT_EQ(offline.kind, ScheduleRowKind::offline);
  EXPECT_FALSE(offline.actionsEnabled) << "never usable without the server";
  EXPECT_EQ(offline.note, std::string(kScheduleOfflineNote));

  draft.schedule = OrderScheduleWindow{};
  draft.schedule->deliveryStartAt = localAt(2026, 3, 5, 19, 30);
  draft.schedule->deliveryEndAt = localAt(2026, 3, 5, 20);
  // The order's own scheduling repeats the window, so the draft carries the chosen time in both of
  // its blocks.
  draft.scheduling = OrderScheduling{draft.schedule->deliveryStartAt,
                                     draft.schedule->deliveryEndAt, {}, std::nullopt, 1};
  const ScheduleRowState chosen = scheduleRowState(draft, true, true, down);
  EXPECT_EQ(chosen.kind, ScheduleRowKind::chosen) << "a chosen window needs no lookup";
  // Both ends fall on the same day, so the date is written once, and an en dash joins the hours.
  EXPECT_EQ(chosen.value, "05/03 19:30\u201320:00");
  EXPECT_EQ(chosen.actions, (std::vector<std::string>{"Trocar", "Remover"}));

  // The window is still set, but an id makes this a saved order, and the row is for drafts only.
  OrderModel saved = draft;
  saved.id = "o-1";
  EXPECT_EQ(scheduleRowState(saved, true, true, on).kind, ScheduleRowKind::none);
  // Scheduling belongs to the delivery type here, so a table draft shows no row even when slots
  // are on.
  OrderModel table = orderOf("pdv", "", "");
  table.type = "table";
  EXPECT_EQ(scheduleRowState(table, true, true, on).kind, ScheduleRowKind::none);
}

TEST(OrderTypeRules, DayHeadingsGroupsAndWhichSlotsFit) {
  // New Year's Eve makes day, month and year all change overnight. 00:30 is only nine and a half
  // hours ahead and still "Amanhã", so the label must compare calendar dates, not elapsed hours.
  const UtcTime newYearsEve = localAt(2025, 12, 31, 15);
  EXPECT_EQ(scheduleDayLabel(localAt(2025, 12, 31, 23, 30), newYearsEve), "Hoje");
  EXPECT_EQ(scheduleDayLabel(localAt(2026, 1, 1, 0, 30), newYearsEve), "Amanhã");
  EXPECT_EQ(scheduleDayLabel(localAt(2026, 1, 2, 10), newYearsEve), "sex 02/01");
  EXPECT_EQ(scheduleDayLabel(localAt(2025, 12, 30, 10), newYearsEve), "ter 30/12")
      << "a day before today is never \"Hoje\"";
  EXPECT_EQ(scheduleDayLabel(localAt(2026, 3, 14, 10), localAt(2026, 3, 1, 10)), "sáb 14/03");

  auto slot = [](UtcTime start, std::optional<std::int64_t> remaining) {
    SchedulingSlot s;
    s.start = start;
    s.end = start + std::chrono::minutes{30};
    s.remainingItems = remaining;
    return s;
  };
  const UtcTime now = localAt(2026, 3, 10, 8);
  // The slots arrive as 11, 10 and 11 March. The third joins the first group although another day
  // came between them, and the groups are not sorted, so "Amanhã" precedes "Hoje".
  const std::vector<SlotDayGroup> groups =
      groupSlotsByDay({slot(localAt(2026, 3, 11, 10), 3), slot(localAt(2026, 3, 10, 9), 1),
                       slot(localAt(2026, 3, 11, 11), std::nullopt)},
                      now);
  ASSERT_EQ(groups.size(), 2u) << "days in the order they first come";
  EXPECT_EQ(groups[0].label, "Amanhã");
  ASSERT_EQ(groups[0].slots.size(), 2u);
  EXPECT_EQ(slotStartLabel(groups[0].slots[0]), "10:00");
  EXPECT_EQ(slotStartLabel(groups[0].slots[1]), "11:00");
  EXPECT_EQ(groups[1].label, "Hoje");

  // A load equal to what remains still fits. A slot with nothing left is refused even for a load
  // of 0, and one without a stated limit takes any load.
  const struct {
    std::optional<std::int64_t> remaining;
    std::int64_t load;
    bool fits;
  } fits[] = {{3, 4, false}, {3, 3, true},         {0, 0, false},
              {1, 0, true},  {std::nullopt, 99, true}, {2, 3, false}};
  for (const auto& f : fits) {
    EXPECT_EQ(slotSelectable(slot(now, f.remaining), f.load), f.fits)
        << f.remaining.value_or(-1) << " left for " << f.load;
  }
}

}  // namespace
}  // namespace order_type_rules_test
}  // namespace pdv
