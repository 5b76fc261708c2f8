/*
 * Checks which orders the board lists and in what order, first on the plain list builder and then
 * through the providers. The BoardListTest cases pass orders, filters and settings straight to
 * buildBoardList() by way of listed(), or drive the search index by hand, so they need no
 * container. The BoardStateTest case stores orders in the fixture's container and follows the
 * published lists while filters, view and sort mode change. Its steps build on each other: each
 * expectation depends on the choices made before it.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "pdv/board/board_orders.h"
#include "pdv/board/status_columns.h"
#include "tests/pdv/board/board_fixture.h"

namespace pdv {
namespace board_list_test {
namespace {

using test::at;
using test::boardOrder;
using test::idsOf;

const date::time_zone* saoPaulo() {
  return date::locate_zone("America/Sao_Paulo");
}

// The list in the kanban at 15:30 of 2024-03-05 in São Paulo, day from midnight.
BoardListSettings settingsAt(const std::string& now = "2024-03-05T18:30:00Z") {
  BoardListSettings settings;
  settings.now = at(now);
  settings.zone = saoPaulo();
  return settings;
}

// Copies the orders into shared pointers and starts with a new search index on each call, so no
// folded text carries over from one case to the next.
std::vector<std::string> listed(const std::vector<OrderModel>& orders, const OrdersFilters& filters,
                                const BoardListSettings& settings) {
  BoardOrders shared;
  for (const OrderModel& order : orders) {
    shared.push_back(std::make_shared<OrderModel>(order));
  }
  OrdersSearchIndex index;
  return idsOf(buildBoardList(shared, filters, settings, index));
}

// For tests that care about which orders are listed and not about their rank. The expected lists
// must then be written in byte order, digits before letters.
std::vector<std::string> sorted(std::vector<std::string> ids) {
  std::sort(ids.begin(), ids.end());
  return ids;
}

// Moves the update time alone. The creation time stays at the builder's default, which keeps the
// effect of the day cut apart from that of the sort.
OrderModel updatedAt(OrderModel order, const std::string& iso) {
  order.updatedAt = at(iso);
  return order;
}

// The creation times run against the groups on purpose. "scheduled" is the oldest order and
// "finished" one of the newest, yet both keep their places near the end in either sort mode.
TEST(BoardListTest, RanksByStatusGroupThenCreationTime) {
  const std::vector<OrderModel> orders{
      boardOrder("ready", "ready", "balcony", "2024-03-05T18:00:00Z"),
      boardOrder("open-15", "open", "balcony", "2024-03-05T15:00:00Z"),
      boardOrder("finished", "finished", "balcony", "2024-03-05T17:00:00Z"),
      boardOrder("open-16", "open", "balcony", "2024-03-05T16:00:00Z"),
      boardOrder("scheduled", "scheduled", "balcony", "2024-03-05T11:00:00Z"),
      boardOrder("unknown", "draft", "balcony", "2024-03-05T12:00:00Z"),  // reads as pending
      boardOrder("delivery", "delivery", "balcony", "2024-03-05T14:00:00Z"),
  };
  BoardListSettings settings = settingsAt();
  // Newest first is the default. "ready" (18:00Z) and "delivery" (14:00Z) share a group, so the
  // time decides between them.
  EXPECT_EQ(listed(orders, {}, settings),
            (std::vector<std::string>{"open-16", "open-15", "unknown", "ready", "delivery",
                                      "scheduled", "finished"}));
  settings.sort = OrdersSortMode::oldest;
  // The sort mode turns the times around inside a group but leaves the groups in place: "delivery"
  // now precedes "ready", while "unknown", created at 12:00Z, before both open orders, still
  // follows them because pending is a group of its own.
  EXPECT_EQ(listed(orders, {}, settings),
            (std::vector<std::string>{"open-15", "open-16", "unknown", "delivery", "ready",
                                      "scheduled", "finished"}));
}

// The day cut goes by the update time, as the three orders share one creation time. It applies to
// the finished orders only: the paid one, last changed a week earlier, stays in each case without
// a status chip.
TEST(BoardListTest, ClosedOrdersStayForTheOperatingDayOnly) {
  const std::vector<OrderModel> orders{
      // 23:00 of the day before in São Paulo.
      updatedAt(boardOrder("finished-last-night", "finished"), "2024-03-05T02:00:00Z"),
      updatedAt(boardOrder("finished-today", "finished"), "2024-03-05T12:00:00Z"),
      updatedAt(boardOrder("paid-last-week", "paid"), "2024-02-27T12:00:00Z"),
  };
  OrderFilterSettings hiding;
  hiding.hideCompleted = true;
  OrderFilterSettings startsAtFour;
  startsAtFour.dayStartHour = 4;
  OrdersFilters finishedChip;
  finishedChip.statuses = {OrderStatusValue::finished};
  struct Case {
    const char* what;
    std::string now;
    std::optional<OrderFilterSettings> display;
    OrdersViewMode view;
    OrdersFilters filters;
    std::vector<std::string> shown;
  };
  // Midnight in São Paulo is 03:00Z, so the order finished at 02:00Z belongs to the day before and
  // drops out. With the day starting at 04:00, a clock at 02:00 on March 5 is still in the
  // operating day of March 4: the order finished at 23:00 counts, and the one finished at 09:00 on
  // March 5 lies past that day. Hiding completed orders has no effect in the kanban, and picking
  // the finished chip overrides it, though the day cut still holds.
  const Case cases[] = {
      {"day from midnight",
       "2024-03-05T18:30:00Z",
       std::nullopt,
       OrdersViewMode::kanban,
       {},
       {"paid-last-week", "finished-today"}},
      {"02:00 with the day starting at 04:00",
       "2024-03-05T05:00:00Z",
       startsAtFour,
       OrdersViewMode::kanban,
       {},
       {"paid-last-week", "finished-last-night"}},
      {"hidden completed still show in the kanban",
       "2024-03-05T18:30:00Z",
       hiding,
       OrdersViewMode::kanban,
       {},
       {"paid-last-week", "finished-today"}},
      {"hidden completed in the list",
       "2024-03-05T18:30:00Z",
       hiding,
       OrdersViewMode::list,
       {},
       {"paid-last-week"}},
      {"hidden completed with the finished chip",
       "2024-03-05T18:30:00Z",
       hiding,
       OrdersViewMode::cards,
       finishedChip,
       {"finished-today"}},
  };
  for (const Case& c : cases) {
    BoardListSettings settings = settingsAt(c.now);
    settings.display = c.display;
    settings.view = c.view;
    EXPECT_EQ(listed(orders, c.filters, settings), c.shown) << c.what;
  }
}

TEST(BoardListTest, ChipsAndStoreSwitchesNarrowTheList) {
  // Leaves payments unset when no kind is given, which gives the payment chips orders without any
  // payment to drop.
  const auto order = [](const std::string& id, const std::string& status, const std::string& type,
                        const std::string& channel = "pdv", const std::string& payment = "") {
    OrderModel o = boardOrder(id, status, type);
    o.saleschannel = channel;
    if (!payment.empty()) {
      OrderPayment p;
      p.paymentKind = payment;
      o.payments = std::vector<OrderPayment>{p};
    }
    return o;
  };
  // The closed orders are all of type table, so the balcony and pick-up cases see just the two
  // open orders. Each id names the trait its order is there for.
  const std::vector<OrderModel> orders{
      order("canceled", "canceled", "table"),
      order("refused", "refused", "table"),
      order("refunded", "refunded", "table"),
      order("canceling", "canceling", "table"),
      order("requested", "cancellation_requested", "table"),
      order("finished", "finished", "table"),
      order("takeout", "open", "takeout"),
      order("balcony", "open", "balcony", "pdv", "pix"),
      order("delivery", "ready", "delivery", "ifood", "credit_card"),
  };
  // Starts from empty filters and changes the named groups only, so each case shows the effect of
  // its own chips.
  const auto filters = [](OrdersFilters::Changes changes) {
    return OrdersFilters{}.copyWith(changes);
  };
  OrderFilterSettings noIfood;
  noIfood.enabled = true;
  noIfood.ifood = false;
  struct Case {
    const char* what;
    OrdersFilters filters;
    std::optional<OrderFilterSettings> display;
    std::vector<std::string> shown;
  };
  // Chips of one group widen the choice and groups narrow each other: finished or open, and table,
  // leaves "finished", because neither open order is at a table. The cancellation chip stands for
  // five statuses, and the balcony chip takes in pick-up orders, so the pick-up type finds nothing
  // by itself. The store's switch removes the single ifood order and keeps the other eight.
  const Case cases[] = {
      {"the canceled chip covers every cancellation",
       filters({.statuses = std::vector<OrderStatusValue>{OrderStatusValue::canceled}}),
       std::nullopt,
       {"canceled", "canceling", "refunded", "refused", "requested"}},
      {"balcony shows pick-up orders",
       filters({.types = std::vector<OrderType>{OrderType::balcony}}),
       std::nullopt,
       {"balcony", "takeout"}},
      {"pick-up itself matches nothing",
       filters({.types = std::vector<OrderType>{OrderType::takeout}}),
       std::nullopt,
       {}},
      {"channel",
       filters({.channels = std::vector<SalesChannel>{SalesChannel::ifood}}),
       std::nullopt,
       {"delivery"}},
      {"payment kinds; orders without payments drop",
       filters(
           {.paymentTypes = std::vector<PaymentType>{PaymentType::pix, PaymentType::creditCard}}),
       std::nullopt,
       {"balcony", "delivery"}},
      {"chips combine",
       filters({.statuses = std::vector<OrderStatusValue>{OrderStatusValue::finished,
                                                          OrderStatusValue::open},
                .types = std::vector<OrderType>{OrderType::table}}),
       std::nullopt,
       {"finished"}},
      {"the store's channel switch",
       {},
       noIfood,
       {"balcony", "canceled", "canceling", "finished", "refunded", "refused", "requested",
        "takeout"}},
  };
  for (const Case& c : cases) {
    BoardListSettings settings = settingsAt();
    settings.display = c.display;
    EXPECT_EQ(sorted(listed(orders, c.filters, settings)), c.shown) << c.what;
  }
}

// Each order carries its searchable text in a different field, and controls such as "7" or "9" are
// kept clear of the queries, so a hit shows which field matched.
TEST(BoardListTest, SearchMatchesControlNameTableOrPhone) {
  OrderModel named = boardOrder("named", "open");
  named.control = "7";
  named.customer = OrderCustomer{};
  named.customer->name = "  Açaí Ponto ";
  OrderModel atTable = boardOrder("table", "open", "table");
  atTable.control = "8";
  atTable.table = OrderTable{"t-12", 12, std::nullopt};
  OrderModel withPhone = boardOrder("phone", "open");
  withPhone.control = "9";
  withPhone.customer = OrderCustomer{};
  withPhone.customer->name = "Rui";
  withPhone.customer->phone = "(16) 99120-0000";
  OrderModel loose = boardOrder("loose", "open");
  loose.control = "5";
  loose.customerName = "Maria";
  std::vector<OrderModel> orders{
      boardOrder("12", "open"), boardOrder("0034", "open"), named, atTable, withPhone, loose};
  const std::vector<std::string> everyone{"0034", "12", "loose", "named", "phone", "table"};
  struct Case {
    std::string query;
    std::vector<std::string> shown;
  };
  // A number after "#" must equal the whole control, so "#12" skips table 12 and the phone with
  // 99120, which a plain "12" finds. A lone "#" or an empty query filters nothing, while a query
  // of blanks matches no order, even though one stored name begins with two spaces. Case and
  // accents are folded on both sides: "AÇAÍ P" finds "Açaí Ponto".
  const Case cases[] = {
      {"#12, #0034", {"0034", "12"}}, {"#", everyone},      {"", everyone},
      {"12", {"12", "phone", "table"}}, {"99120", {"phone"}}, {"acai", {"named"}},
      {"AÇAÍ P", {"named"}},          {"  ", {}},           {"mar", {"loose"}},
  };
  for (const Case& c : cases) {
    OrdersFilters filters;
    filters.searchQuery = c.query;
    EXPECT_EQ(sorted(listed(orders, filters, settingsAt())), c.shown) << '"' << c.query << '"';
  }
}

TEST(BoardListTest, SearchIndexRefoldsOnlyOrdersWhoseUpdateTimeMoved) {
  OrderModel order = boardOrder("o", "open");
  order.customerName = "João";
  auto stored = std::make_shared<OrderModel>(order);
  auto other = std::make_shared<OrderModel>(boardOrder("p", "open"));
  OrdersSearchIndex index;
  index.refresh({stored, other});
  const OrdersSearchIndex::Entry* entry = index.find("o");
  // Fatal on failure, because the next check reads through the pointer.
  ASSERT_NE(entry, nullptr);
  // The parts are folded and divided by line breaks: the control "o", then "João" without its
  // accent and capital.
  EXPECT_EQ(entry->searchText, "o\njoao\n");

  // The same update time: the folded text is kept, even if the name moved.
  stored->customerName = "Pedro";
  index.refresh({stored});
  // The same address shows that the entry was kept and not built again. The match below still
  // answers to the old name, since it reads the entry and not the order. Code that changes an
  // order must therefore move its update time for the search to notice.
  EXPECT_EQ(index.find("o"), entry);
  EXPECT_TRUE(index.matches(*stored, "joao", "joao"));
  EXPECT_EQ(index.size(), 1u);  // "p" left the list

  // One second is enough: the index looks at whether the update time differs, and then folds the
  // new name.
  stored->updatedAt += std::chrono::seconds(1);
  index.refresh({stored});
  EXPECT_EQ(index.find("o")->searchText, "o\npedro\n");
  // An order outside the index is folded on the spot.
  EXPECT_TRUE(index.matches(*other, "p", "p"));
}

class BoardStateTest : public test::BoardFixture {};

TEST_F(BoardStateTest, ListAndColumnsFollowTheStoreAndTheChoices) {
  // Collects each published list, so the last element is the current one. It is declared ahead of
  // the subscription, whose callback writes to it by reference.
  std::vector<std::vector<std::string>> lists;
  auto listening = container_.listen(
      filteredOrdersProvider, [&](const BoardOrders& now) { lists.push_back(idsOf(now)); }, true);
  // Listening with true delivers the current value at once, before the stores' reads have run;
  // settle() then lets them finish.
  ASSERT_EQ(lists.size(), 1u);
  settle();
  EXPECT_TRUE(lists.back().empty());

  // The two scheduled orders disagree on purpose: "sched-late" was created an hour after
  // "sched-early", and its delivery window also starts an hour later. Newest first puts
  // "sched-late" ahead, while sorting by window puts it behind.
  OrderModel late = boardOrder("sched-late", "scheduled", "delivery", "2024-03-05T11:00:00Z");
  late.scheduling = OrderScheduling{};
  late.scheduling->deliveryStartAt = at("2024-03-05T23:00:00Z");
  OrderModel early = boardOrder("sched-early", "scheduled", "delivery", "2024-03-05T10:00:00Z");
  early.scheduling = OrderScheduling{};
  early.scheduling->deliveryStartAt = at("2024-03-05T22:00:00Z");
  // Stored along with the others but for another store, so it must never reach the lists.
  OrderModel foreign = boardOrder("foreign", "open");
  foreign.storeId = "store-2";
  store({boardOrder("open", "open"), boardOrder("done", "finished"), boardOrder("gone", "canceled"),
         late, early, boardOrder("other", "open", "balcony", "2024-03-05T16:00:00Z"), foreign});
  // "other" (16:00Z) precedes "open" (15:00Z) in the first group, the scheduled orders follow, and
  // finished comes before canceled.
  EXPECT_EQ(lists.back(), (std::vector<std::string>{"other", "open", "sched-late", "sched-early",
                                                    "done", "gone"}));
  // The list keeps the creation order inside a rank; the column goes by window.
  EXPECT_EQ(idsOf(container_.read(groupedOrdersProvider).at(kScheduledColumn)),
            (std::vector<std::string>{"sched-early", "sched-late"}));

  OrdersFiltersNotifier& filters = container_.read(ordersFiltersProvider.notifier());
  // This subscription skips the initial value, so the count covers changes alone. Setting the same
  // query twice publishes once.
  int published = 0;
  auto filterChanges =
      container_.listen(ordersFiltersProvider, [&](const OrdersFilters&) { ++published; });
  filters.setSearchQuery("oth");
  filters.setSearchQuery("oth");
  EXPECT_EQ(published, 1);
  // Read without settle(): a filter change must reach the listener before the setter returns.
  EXPECT_EQ(lists.back(), (std::vector<std::string>{"other"}));
  filters.setSearchQuery("");

  // Leaves the kanban before picking closed statuses, because going back to it removes those
  // chips.
  container_.read(ordersViewModeProvider.notifier()).set(OrdersViewMode::list);
  filters.toggleStatus(OrderStatusValue::finished);
  filters.toggleStatus(OrderStatusValue::canceled);
  filters.toggleStatus(OrderStatusValue::open);
  filters.toggleChannel(SalesChannel::pdv);
  // Counts groups and not chips: three statuses and one channel make 2.
  EXPECT_EQ(container_.read(ordersFiltersProvider).activeFilterCount(), 2);
  EXPECT_EQ(lists.back(), (std::vector<std::string>{"other", "open", "done", "gone"}));

  // Back to the kanban: the closed chips go, the others stay.
  container_.read(ordersViewModeProvider.notifier()).set(OrdersViewMode::kanban);
  EXPECT_EQ(container_.read(ordersFiltersProvider).statuses,
            (std::vector<OrderStatusValue>{OrderStatusValue::open}));
  EXPECT_EQ(lists.back(), (std::vector<std::string>{"other", "open"}));

  // toggle() returns the mode it has just set. Oldest first now puts "open" (15:00Z) ahead of
  // "other" (16:00Z).
  EXPECT_EQ(container_.read(ordersSortModeProvider.notifier()).toggle(), OrdersSortMode::oldest);
  EXPECT_EQ(lists.back(), (std::vector<std::string>{"open", "other"}));

  filters.clearChipFilters();
  EXPECT_FALSE(container_.read(ordersFiltersProvider).hasActiveChipFilters());
}

}  // namespace
}  // namespace board_list_test
}  // namespace pdv
