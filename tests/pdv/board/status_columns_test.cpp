/*
 * Checks how the board spreads orders over its eight status columns. One test ties the column list
 * to the status enumeration, and the others follow an order from its column index through grouping
 * to the choice of columns shown and the sorting of scheduled orders. The tested functions get
 * their orders as arguments, so no container or clock is involved. Columns are named by index,
 * which makes the tests depend on the order of the column list.
 */
#include "pdv/board/status_columns.h"

#include <gtest/gtest.h>

#include "core/constants/enums.h"
#include "core/models/order/order_handshake.h"
#include "core/models/order/order_ifood.h"
#include "tests/pdv/board/board_fixture.h"

namespace pdv {
namespace status_columns_test {
namespace {

using test::boardOrder;
using test::idsOf;

std::shared_ptr<OrderModel> shared(OrderModel order) {
  return std::make_shared<OrderModel>(std::move(order));
}

TEST(StatusColumnsTest, EveryStatusLivesInExactlyOneColumn) {
  // Goes through the enumeration, not the columns, so a status added there without a column gives
  // 0 holders and fails, and one listed in two columns gives 2.
  for (OrderStatusValue status : OrderStatusValue::kValues) {
    int holders = 0;
    for (const KanbanColumn& column : orderStatusColumns()) {
      holders += static_cast<int>(
          std::count(column.statuses.begin(), column.statuses.end(), std::string(status.wire())));
    }
    EXPECT_EQ(holders, 1) << status.wire();
  }
  ASSERT_EQ(orderStatusColumns().size(), 8u);
  EXPECT_EQ(orderStatusColumns()[5].color, orderStatusColumns()[6].color);
  EXPECT_TRUE(orderStatusColumns()[7].closed);
  EXPECT_EQ(orderStatusColumns()[7].title, "Finalizado/Cancelado");
}

TEST(StatusColumnsTest, PlacesAnOrderByItsEffectiveStatus) {
  // Builds a ready iFood order with a dispute on it. By its status alone it would be in column 3,
  // so landing in column 5 shows that the dispute took precedence.
  const auto disputed = [](std::optional<std::string> disputeStatus) {
    OrderModel order = boardOrder("o", "ready", "delivery");
    order.saleschannel = "ifood";
    OrderHandshake handshake;
    handshake.disputeId = "d1";
    handshake.status = std::move(disputeStatus);
    order.ifood = OrderIfood{};
    order.ifood->handshake = handshake;
    return order;
  };
  // Has the iFood block but no handshake, to show that the block alone does not move an order to
  // the dispute column.
  OrderModel ifoodWithoutHandshake = boardOrder("o", "ready", "delivery");
  ifoodWithoutHandshake.ifood = OrderIfood{};
  struct Case {
    const char* what;
    OrderModel order;
    std::optional<int> column;
  };
  // A dispute with no status or an empty one counts as open and goes to column 5; once answered,
  // the order returns to the column of its own status. Status text is matched without regard to
  // case, so "OPEN" finds column 0. An unknown status gives no index at all instead of a default
  // column.
  const Case cases[] = {
      {"processing", boardOrder("o", "processing"), 2},
      {"new items", boardOrder("o", "new_items"), 0},
      {"paid is closed here", boardOrder("o", "paid"), 7},
      {"upper case", boardOrder("o", "OPEN"), 0},
      {"refused", boardOrder("o", "refused"), 7},
      {"unknown status", boardOrder("o", "draft"), std::nullopt},
      {"open dispute", disputed(std::nullopt), 5},
      {"dispute with an empty status", disputed(""), 5},
      {"answered dispute", disputed("ACCEPTED"), 3},
      {"iFood block without dispute", ifoodWithoutHandshake, 3},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(orderStatusColumnIndex(c.order), c.column) << c.what;
  }
}

TEST(StatusColumnsTest, GroupingKeepsInputOrderAndEveryKey) {
  const BoardOrders orders{shared(boardOrder("a", "open")), shared(boardOrder("b", "ready")),
                           shared(boardOrder("c", "draft")), shared(boardOrder("d", "new_items"))};
  const GroupedOrders grouped = groupOrdersByStatusColumn(orders);
  // Columns without orders have a key too, so the at() calls below find theirs.
  ASSERT_EQ(grouped.size(), 8u);
  EXPECT_EQ(idsOf(grouped.at(0)), (std::vector<std::string>{"a", "d"}));
  EXPECT_EQ(idsOf(grouped.at(3)), (std::vector<std::string>{"b"}));
  std::size_t placed = 0;
  // Column 0 holds "a" and "d" and column 3 holds "b", which makes 3 of the 4 orders. Counting
  // over the whole map also shows that "c" was not put in some other column.
  for (const auto& [column, members] : grouped) {
    placed += members.size();
  }
  EXPECT_EQ(placed, 3u);  // the unknown status is in no column
}

TEST(StatusColumnsTest, ColumnsHiddenWhenEmptyShowOnlyWithOrders) {
  struct Case {
    const char* what;
    GroupedOrders grouped;
    std::vector<int> visible;
    std::vector<int> kanban;
  };
  const auto one = [] { return BoardOrders{shared(boardOrder("x", "scheduled"))}; };
  // Columns 1, 5 and 6 show up just when they hold orders; the rest are visible even when empty.
  // The kanban list is the visible list without column 7, the closed one. A map without keys must
  // give the same result as one with empty lists.
  const Case cases[] = {
      {"empty map", {}, {0, 2, 3, 4, 7}, {0, 2, 3, 4}},
      {"empty lists", groupOrdersByStatusColumn({}), {0, 2, 3, 4, 7}, {0, 2, 3, 4}},
      {"a scheduled order", {{1, one()}}, {0, 1, 2, 3, 4, 7}, {0, 1, 2, 3, 4}},
      {"cancellation columns", {{5, one()}, {6, one()}}, {0, 2, 3, 4, 5, 6, 7}, {0, 2, 3, 4, 5, 6}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(visibleStatusColumnIndexes(c.grouped), c.visible) << c.what;
    EXPECT_EQ(kanbanColumnIndexes(c.grouped), c.kanban) << c.what;
  }
}

TEST(StatusColumnsTest, ScheduledColumnFollowsTheDeliveryWindow) {
  const auto scheduled = [](const std::string& id, const std::string& created,
                            std::optional<std::string> start, bool viaIfood = false) {
    OrderModel order = boardOrder(id, "scheduled", "delivery", created);
    // The window start can sit in the iFood schedule or in the order's own scheduling block. Each
    // order here fills one of them at most, so both sources are tested.
    if (start && viaIfood) {
      order.ifood = OrderIfood{};
      order.ifood->schedule = OrderSchedule{};
      order.ifood->schedule->deliveryStartAt = test::at(*start);
    } else if (start) {
      order.scheduling = OrderScheduling{};
      order.scheduling->deliveryStartAt = test::at(*start);
    }
    return shared(order);
  };
  const BoardOrders orders{
      scheduled("none-late", "2024-03-05T14:00:00Z", std::nullopt),
      scheduled("at-20", "2024-03-05T10:00:00Z", "2024-03-05T23:00:00Z"),
      scheduled("none-early", "2024-03-05T09:00:00Z", std::nullopt),
      scheduled("at-19-ifood", "2024-03-05T13:00:00Z", "2024-03-05T22:00:00Z", true),
      scheduled("at-20-second", "2024-03-05T08:00:00Z", "2024-03-05T23:00:00Z"),
  };
  // Orders with a window come first, by its start: 22:00 before 23:00. The two at 23:00 keep their
  // input order, although "at-20-second" was created earlier. Orders without a window follow,
  // sorted by creation time, 09:00 before 14:00.
  EXPECT_EQ(idsOf(sortScheduledByWindow(orders)),
            (std::vector<std::string>{"at-19-ifood", "at-20", "at-20-second", "none-early",
                                      "none-late"}));
}

}  // namespace
}  // namespace status_columns_test
}  // namespace pdv
