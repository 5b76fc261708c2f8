// The order history over the real order store: the days it covers in São
// Paulo time, the closed statuses, the search, the 50-order pages, "Buscar"
// reading again, and the history starting over for another store.
#include "pdv/history/order_history.h"

#include <gtest/gtest.h>

#include "tests/pdv/board/board_fixture.h"

namespace pdv {
namespace order_history_test {
namespace {

using test::at;
using test::boardOrder;

// Drives the order history through its provider, with orders seeded by the fixture's store() and a
// virtual clock set to a known day. Each fixture test seeds orders, calls history() to create the
// state and let its first page arrive, then acts through notifier() and compares ids. The
// container is shared by these steps, so every change acts on the state the previous step left.
// The date input functions are checked separately, without a container.
date::year_month_day historyDay(int y, unsigned m, unsigned d) {
  return date::year{y} / date::month{m} / date::day{d};
}

// Day and month need two digits and the year four, split by slashes. 31/12/1999 is a real day and
// still refused, while the next day, 01/01/2000, is taken, so the lower bound lies between them.
TEST(HistoryDateInput, ParsesOnlyRealDaysTypedInFull) {
  struct Case {
    const char* text;
    std::optional<date::year_month_day> day;
  };
  const Case cases[] = {
      {"05/03/2025", historyDay(2025, 3, 5)},
      {"29/02/2024", historyDay(2024, 2, 29)},
      {"01/01/2000", historyDay(2000, 1, 1)},
      {"31/04/2025", std::nullopt},  // rolls over into May
      {"29/02/2025", std::nullopt},
      {"31/12/1999", std::nullopt},
      {"01/03/20", std::nullopt},
      {"1/3/2025", std::nullopt},
      {"00/03/2025", std::nullopt},
      {"05/13/2025", std::nullopt},
      {"05-03-2025", std::nullopt},
      {"05/03/202a", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(parseDateInput(c.text), c.day) << c.text;
  }
  EXPECT_EQ(formatDateInput(historyDay(2025, 3, 5)), "05/03/2025");
  // Both ends are inclusive, so a single day is a valid range. Reversed ends, or an end that is no
  // real day, give no range.
  EXPECT_TRUE(historyDraftRange("12/03/2025", "12/03/2025"));
  EXPECT_FALSE(historyDraftRange("13/03/2025", "12/03/2025"));
  EXPECT_FALSE(historyDraftRange("31/04/2025", "12/05/2025"));
}

class OrderHistoryTest : public test::BoardFixture {
 protected:
  // 15:00 UTC is noon in São Paulo, so "today" is 12/03/2025 in both zones and the default seven
  // days run from 06/03 to 12/03.
  OrderHistoryTest() { time_.setNowUtc(at("2025-03-12T15:00:00Z")); }

  // The first read creates the state, the zero-length advance and settle() let its pending read
  // finish, and the second read returns the result. Later calls also serve to settle work started
  // by notifier().
  const OrderHistoryState& history() {
    container_.read(orderHistoryProvider);
    // The first page is read right after the state is made.
    time_.advance(std::chrono::milliseconds(0));
    settle();
    return container_.read(orderHistoryProvider);
  }
  OrderHistoryNotifier& notifier() { return container_.read(orderHistoryProvider.notifier()); }

  // Sets just the update time and leaves the rest to boardOrder, so the days and the order
  // expected below follow from updatedAt.
  static OrderModel closed(const std::string& id, const std::string& updatedAt,
                           const std::string& status = "finished") {
    OrderModel order = boardOrder(id, status);
    order.updatedAt = at(updatedAt);
    return order;
  }

  // Reads the state as it stands, without settling. Calling it straight after applyFilters
  // therefore expects the new result to be there when that call returns.
  std::vector<std::string> ids() { return test::idsOf(container_.read(orderHistoryProvider).orders); }
};

// In UTC the window runs from 06/03 03:00:00, included, to 13/03 03:00:00, excluded. "day-before"
// misses it by one second and "next-day" falls exactly on the excluded end. "on-the-road" is
// inside the window but its status is not a closed one.
TEST_F(OrderHistoryTest, TheLastSevenLocalDaysOfClosedOrdersNewestFirst) {
  store({
      // 12/03 23:59 and 13/03 00:00 in São Paulo (UTC-3).
      closed("last-minute", "2025-03-13T02:59:00Z"),
      closed("next-day", "2025-03-13T03:00:00Z"),
      closed("first-minute", "2025-03-06T03:00:00Z"),
      closed("day-before", "2025-03-06T02:59:59Z"),
      closed("paid", "2025-03-10T12:00:00Z", "paid"),
      closed("canceled", "2025-03-09T12:00:00Z", "canceled"),
      closed("on-the-road", "2025-03-11T12:00:00Z", "delivery"),
  });
  const OrderHistoryState& state = history();
  EXPECT_EQ(formatDateInput(state.range.start), "06/03/2025");
  EXPECT_EQ(formatDateInput(state.range.end), "12/03/2025");
  EXPECT_FALSE(state.isLoading);
  EXPECT_EQ(ids(), (std::vector<std::string>{"last-minute", "paid", "canceled", "first-minute"}));
}

// Exactly fifty orders is the edge case: a full first page cannot tell whether more follow, so
// hasMore stays true. The next page comes back empty, which counts as short and ends the paging
// with the list unchanged.
TEST_F(OrderHistoryTest, PagesOfFiftyUntilAShortPage) {
  std::vector<OrderModel> orders;
  for (int i = 0; i < 50; ++i) {
    // Hides the at() helper inside the loop, which is harmless here because closed() takes the
    // text and converts it itself. The minutes run from 00 to 49, so every time is valid and
    // distinct.
    char at[32];
    std::snprintf(at, sizeof at, "2025-03-10T12:%02d:00Z", i);
    orders.push_back(closed("o" + std::to_string(i), at));
  }
  store(orders);
  EXPECT_TRUE(history().hasMore);
  EXPECT_EQ(history().orders.size(), 50u);
  notifier().loadMore();
  EXPECT_EQ(history().orders.size(), 50u);
  EXPECT_FALSE(history().hasMore);
  EXPECT_FALSE(history().isLoadingMore);
  // Nothing further is read once the last page was short.
  notifier().loadMore();
  EXPECT_EQ(history().orders.size(), 50u);
}

TEST_F(OrderHistoryTest, SearchAndBuscarAlwaysReadAgain) {
  OrderModel twelve = closed("a", "2025-03-10T12:00:00Z");
  twelve.control = "12";
  OrderModel fifteen = closed("b", "2025-03-10T13:00:00Z");
  fifteen.control = "15";
  OrderModel table = closed("c", "2025-03-10T14:00:00Z");
  table.control = "7";
  // The table has to exist before its number can be written through the arrow.
  table.table = OrderTable{};
  table.table->number = 112;
  store({twelve, fifteen, table});
  history();
  // A copy, so the range stays the same while applyFilters replaces the state it came from.
  const HistoryDateRange range = history().range;

  // With "#" the search finds the orders numbered 12 and 15 and leaves out table 112. The plain
  // "12" below also matches inside longer numbers, so it finds table 112 and later control 120.
  notifier().applyFilters(range, "#12, #15");
  EXPECT_EQ(ids(), (std::vector<std::string>{"b", "a"}));
  notifier().applyFilters(range, "12");
  EXPECT_EQ(ids(), (std::vector<std::string>{"c", "a"}));

  // The same range and search again still read the store as it is now.
  OrderModel late = closed("d", "2025-03-11T12:00:00Z");
  late.control = "120";
  // Adds to the orders already stored: the search below still finds "c" and "a" next to the new
  // one.
  store({late});
  notifier().applyFilters(range, "12");
  EXPECT_EQ(ids(), (std::vector<std::string>{"d", "c", "a"}));
}

TEST_F(OrderHistoryTest, AnotherStoreStartsTheHistoryAgainAndNoStoreIsAnError) {
  store({closed("mine", "2025-03-10T12:00:00Z")});
  history();
  // Moves both the range and the search away from their defaults, so that the checks after the
  // store change can tell a fresh state from a kept one.
  notifier().applyFilters({historyDay(2025, 3, 1), historyDay(2025, 3, 12)}, "mine");
  ASSERT_EQ(ids(), std::vector<std::string>{"mine"});

  container_.read(test::testStoreId.notifier()).set("store-2");
  const OrderHistoryState& other = history();
  EXPECT_TRUE(other.orders.empty());
  EXPECT_EQ(other.searchQuery, "");
  EXPECT_EQ(formatDateInput(other.range.start), "06/03/2025");

  // With no store selected the state carries an error text for the user.
  container_.read(test::testStoreId.notifier()).set(std::nullopt);
  EXPECT_EQ(history().error, std::optional<std::string>("Nenhuma loja selecionada"));
}

}  // namespace
}  // namespace order_history_test
}  // namespace pdv
