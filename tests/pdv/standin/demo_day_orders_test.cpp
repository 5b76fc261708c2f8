// The demo store's day of orders as the stand-in server serves it: its times
// moved to end at the moment the server starts and kept inside today, every
// row readable as an order, and the board's columns all populated.

#include "tools/standin-server/demo_day_orders.h"

#include <date/tz.h>
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <map>

#include "core/models/json/iso_date_time.h"
#include "core/models/order/order_model.h"
#include "pdv/board/status_columns.h"
#include "tests/support/build_paths.h"

namespace pdv {
namespace demo_day_orders_test {
namespace {

using namespace std::chrono_literals;
using standin::demoDayAnchor;
using standin::demoDayOfOrders;

// Builds the demo day for chosen instants and checks it twice: as raw JSON, where each time is
// paired by position with the same time in a baseline built at the anchor, and as order models
// sorted into the board's columns. The current instant and the time zone are passed in, so the
// results do not depend on the hour at which the tests run.
const std::filesystem::path kDemoOrders =
    pdv::test::sourceDir() / "tools/standin-server/demo/demo-day-orders.json";
constexpr const char* kCentro = "22222222-2222-4222-8222-222222222222";

const date::time_zone& saoPaulo() {
  return *date::locate_zone("America/Sao_Paulo");
}

UtcTime localInstant(date::local_seconds wallClock) {
  // Where the clocks go back, a wall time can occur twice; choosing the earliest settles it
  // instead of throwing.
  return saoPaulo().to_sys(wallClock, date::choose::earliest);
}

// Every "..._at" time of the rows, per order in file order.
std::vector<std::vector<UtcTime>> timesOf(const boost::json::array& rows) {
  std::vector<std::vector<UtcTime>> out;
  // A named std::function captured by reference, because the lambda has to call itself to descend
  // into nested objects and arrays.
  std::function<void(const boost::json::value&, std::vector<UtcTime>&)> walk =
      [&](const boost::json::value& value, std::vector<UtcTime>& into) {
        if (const auto* object = value.if_object()) {
          for (const auto& [key, field] : *object) {
            // A null "_at" field takes the other branch, where the walk ignores it, so only times
            // actually present are collected.
            if (key.ends_with("_at") && field.is_string()) {
              into.push_back(IsoDateTime::parse(field.as_string()).toUtc());
            } else {
              walk(field, into);
            }
          }
        } else if (const auto* array = value.if_array()) {
          for (const auto& item : *array) {
            walk(item, into);
          }
        }
      };
  for (const auto& row : rows) {
    // Each row gets its own list, even an empty one, so index i stays the same order in both runs.
    walk(row, out.emplace_back());
  }
  return out;
}

UtcTime historyTime(const boost::json::value& entry) {
  return IsoDateTime::parse(entry.at("created_at").as_string()).toUtc();
}

TEST(DemoDayOrders, TimesEndAtTheStartAndStayInsideToday) {
  using date::days;
  const date::local_days today{date::year{2026} / 12 / 15};
  // The baseline: built with the anchor as the current instant, it gives the distances the other
  // runs are measured against.
  const boost::json::array original = demoDayOfOrders(kDemoOrders, demoDayAnchor(), saoPaulo());
  const auto originalTimes = timesOf(original);
  struct Case {
    const char* name;
    UtcTime now;
    bool keepsSpacing;
  };
  // At 15:00 the day so far is long enough to keep the original spacing. At 00:20 it is not: a
  // time two hours before the anchor would land at 22:20 yesterday, so it must be brought between
  // 00:00 and 00:20, and only those bounds are checked.
  const Case cases[] = {
      {"afternoon", localInstant(today + 15h), true},
      {"twenty past midnight", localInstant(today + 20min), false},
      {"just after midnight", localInstant(today + 30s), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int ahead = 0;
    const boost::json::array rows = demoDayOfOrders(kDemoOrders, c.now, saoPaulo());
    const UtcTime midnight = localInstant(today);
    const auto times = timesOf(rows);
    // Sizes are asserted before the loops because both sets of lists are indexed with the same i
    // and j.
    ASSERT_EQ(times.size(), originalTimes.size());
    for (std::size_t i = 0; i < times.size(); ++i) {
      ASSERT_EQ(times[i].size(), originalTimes[i].size());
      for (std::size_t j = 0; j < times[i].size(); ++j) {
        if (originalTimes[i][j] > demoDayAnchor()) {
          // A deadline still to come stays as far ahead at any hour.
          EXPECT_EQ(times[i][j] - c.now, originalTimes[i][j] - demoDayAnchor());
          ++ahead;
          continue;
        }
        EXPECT_LE(times[i][j], c.now);
        EXPECT_GE(times[i][j], midnight);
        if (c.keepsSpacing) {
          EXPECT_EQ(c.now - times[i][j], demoDayAnchor() - originalTimes[i][j]);
        }
      }
    }
    EXPECT_EQ(ahead, 1) << "the open dispute's deadline";
    // The story of each order still reads forwards.
    for (const auto& row : rows) {
      const auto& history = row.at("status_history").as_array();
      // Starts at 1 to compare neighbours. Equal times are accepted, so entries may coincide but
      // never run backwards.
      for (std::size_t k = 1; k < history.size(); ++k) {
        EXPECT_LE(historyTime(history[k - 1]), historyTime(history[k])) << row.at("control");
      }
      EXPECT_LE(IsoDateTime::parse(row.at("created_at").as_string()).toUtc(),
                IsoDateTime::parse(row.at("updated_at").as_string()).toUtc());
    }
  }
}

TEST(DemoDayOrders, EveryOrderReadsAndTheBoardHasWorkInEachStage) {
  const boost::json::array rows = demoDayOfOrders(
      kDemoOrders, localInstant(date::local_days{date::year{2026} / 12 / 15} + 13h), saoPaulo());
  BoardOrders orders;
  for (const auto& row : rows) {
    OrderModel order = OrderModel::fromWireJson(row.as_object());
    EXPECT_EQ(order.storeId, kCentro);
    EXPECT_FALSE(order.items.empty()) << order.control;
    std::int64_t lines = 0;
    for (const OrderItem& item : order.items) {
      // Summed in whole cents, so the comparisons are exact. Lines of 3000 and 1500 require a
      // subtotal of 4500 and, with freight of 500, a total of 5000.
      lines += item.totalPriceCents;
    }
    EXPECT_EQ(order.subTotalCents, lines) << order.control;
    EXPECT_EQ(order.totalPriceCents, lines + order.freightPriceCents()) << order.control;
    // Orders with no payment list, or an empty one, are not judged here.
    if (order.payments && !order.payments->empty()) {
      EXPECT_TRUE(order.isPaid()) << order.control;
    }
    // The order is moved from, so this has to come after every check on it.
    orders.push_back(std::make_shared<OrderModel>(std::move(order)));
  }
  const GroupedOrders grouped = groupOrdersByStatusColumn(orders);
  std::map<std::string, std::size_t> perColumn;
  for (const auto& [index, inColumn] : grouped) {
    // Empty columns are left out of the map, so the comparison below also fails if a column not
    // listed there receives an order.
    if (!inColumn.empty()) {
      perColumn[orderStatusColumns()[index].title] = inColumn.size();
    }
  }
  EXPECT_EQ(perColumn, (std::map<std::string, std::size_t>{{"Novos", 2},
                                                           {"Em preparo", 3},
                                                           {"Prontos", 2},
                                                           {"Em entrega", 1},
                                                           {"Cancelamento Solicitado", 1},
                                                           {"Finalizado/Cancelado", 5}}));
}

}  // namespace
}  // namespace demo_day_orders_test
}  // namespace pdv
