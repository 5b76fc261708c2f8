// The tables page, the order history, the customers page and the profile
// page: search filters, widths, columns and their texts. Tables and orders
// travel in their stored forms; days as "AAAA-MM-DD".

#include <date/date.h>

#include <boost/json.hpp>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "base/time/virtual_time.h"
#include "core/models/order/order_model.h"
#include "core/models/table/table_model.h"
#include "pdv/board/customers_list.h"
#include "pdv/chrome/sidebar_destination.h"
#include "pdv/history/order_history.h"
#include "pdv/session/profile_texts.h"
#include "pdv/tables/tables_page_rules.h"
#include "pdv/workflow/table_orders_map.h"
#include "tools/probe/probe_areas.h"
#include "tools/probe/probe_record_args.h"
#include "tools/probe/probe_registry.h"
#include "tools/probe/probe_zone_arg.h"

namespace pdv::probe {

namespace {

using boost::json::array;
using boost::json::value;

// Writes a day as four-digit year, month and day, so 5 March 2024 gives "2024-03-05". The
// conversion to sys_days gives the formatter a point in time it can print.
std::string pagesIsoDay(const date::year_month_day& day) {
  return date::format("%F", date::sys_days{day});
}

// Reads a day argument or throws UsageError. The result is an optional by type but holds a value
// whenever the function returns, which is what lets a caller dereference it without a test.
std::optional<date::year_month_day> pagesDayArg(const std::string& text) {
  std::istringstream in(text);
  date::year_month_day day{};
  in >> date::parse("%F", day);
  // Refuses both a text that does not parse and a day missing from the calendar: "2024-02-29" is
  // accepted, while "2023-02-29" is not.
  if (in.fail() || !day.ok()) {
    throw UsageError("expected a day as AAAA-MM-DD: " + text);
  }
  return day;
}

// Builds the table-to-orders map the tables page works from. The grouping takes shared pointers,
// so each order read from the argument is moved into one of its own instead of being copied.
TableOrdersMap pagesOrdersMap(const value& orders) {
  std::vector<std::shared_ptr<OrderModel>> active;
  for (OrderModel& order : recordsArg<OrderModel>(orders)) {
    active.push_back(std::make_shared<OrderModel>(std::move(order)));
  }
  return groupTableOrders(active);
}

}  // namespace

void registerSecondaryPagesEntries(ProbeRegistry& registry) {
  // Tables, like the orders, are wrapped in shared pointers because the filter works on such a
  // list. The kept tables are printed whole and in the order the filter returns them.
  registry.addFunction("filterTablesBySearch", [](value tables, value orders, std::string search) {
    std::vector<std::shared_ptr<TableModel>> list;
    for (TableModel& table : recordsArg<TableModel>(tables)) {
      list.push_back(std::make_shared<TableModel>(std::move(table)));
    }
    array out;
    for (const auto& kept : filterTablesBySearch(list, pagesOrdersMap(orders), search)) {
      out.emplace_back(kept->toJson());
    }
    return value(std::move(out));
  });
  // Filters the orders of one table. Unlike the entry above, the rule takes plain orders, so they
  // go in directly with no pointers and no grouping.
  registry.addFunction("TableOrdersPanel.applySearch",
                       [](boost::json::object table, value orders, std::string search) {
                         array out;
                         for (const OrderModel& kept :
                              tableOrdersBySearch(TableModel::fromJson(table),
                                                  recordsArg<OrderModel>(orders), search)) {
                           out.emplace_back(kept.toJson());
                         }
                         return value(std::move(out));
                       });
  // Widths arrive as 64-bit integers and the page rules take an int, so callers should stay within
  // the range of int. The results that are numbers are widened again for printing.
  registry.addFunction("TablesPage.isWide",
                       [](std::int64_t width) { return tablesPageIsWide(static_cast<int>(width)); });
  registry.addFunction("TablesPage.panelWidth", [](std::int64_t width) {
    return static_cast<std::int64_t>(tablesPanelWidth(static_cast<int>(width)));
  });
  registry.addFunction("TableMapView.columns", [](std::int64_t width) {
    return static_cast<std::int64_t>(tablesPageGridColumns(static_cast<int>(width)));
  });
  registry.addFunction("TablePanelHeader.countText", [](std::int64_t count) {
    // The clamp has to come before the cast. A count of -1 turned directly into an unsigned size
    // would become a huge number; here it reads as 0.
    return tablePanelCountText(static_cast<std::size_t>(std::max<std::int64_t>(0, count)));
  });

  // A text the rule cannot take as a date prints null and raises no error, because refusing input
  // is one of the results this entry is meant to show.
  registry.addFunction("parseDateInput", [](std::string text) -> value {
    const auto day = parseDateInput(text);
    return day ? value(pagesIsoDay(*day)) : value(nullptr);
  });
  // Dereferenced without a test because pagesDayArg throws when it has no day to return.
  registry.addFunction("formatDateInput",
                       [](std::string day) { return formatDateInput(*pagesDayArg(day)); });
  registry.addFunction("OrderHistoryPage.draftRange",
                       [](std::string from, std::string to) -> value {
                         // The two texts go to the rule as they were typed, not through
                         // pagesDayArg, so input that gives no range comes back as null and not as
                         // a UsageError.
                         const auto range = historyDraftRange(from, to);
                         if (!range) {
                           return nullptr;
                         }
                         return boost::json::object{{"start", pagesIsoDay(range->start)},
                                                    {"end", pagesIsoDay(range->end)}};
                       });

  // The range the first visit opens with when the clock reads `now` in
  // `zone` (null: TZ's zone).
  registry.addFunction("OrderHistoryNotifier._defaultRange",
                       [](UtcTime now, std::optional<std::string> zone) -> value {
                         VirtualTime clock(now);
                         // The zone has to be set before the range is taken, since the local day
                         // depends on it: 02:00 UTC on 10 May is still 9 May at three hours behind
                         // UTC.
                         clock.setLocalZone(probeZoneArg(zone));
                         const HistoryDateRange range = historyDefaultRange(clock);
                         return boost::json::object{{"start", pagesIsoDay(range.start)},
                                                    {"end", pagesIsoDay(range.end)}};
                       });
  // Lets a caller leave out the zone and pass only the time. The name must be the same as in the
  // registration above for the setting to reach that entry.
  registry.setRequiredArity("OrderHistoryNotifier._defaultRange", 1);
  registry.addFunction("CustomersPage.countLine", [](bool searching, std::int64_t count) {
    return customersCountLine(searching, static_cast<std::size_t>(std::max<std::int64_t>(0, count)));
  });
  registry.addFunction("ProfilePage.initialsFor", [](std::optional<std::string> name) {
    return operatorInitials(name);
  });
  // Negative store counts are raised to 0 before the cast to an unsigned size, as for the other
  // counts on these pages.
  registry.addFunction("ProfilePage.storeCount", [](std::int64_t stores) {
    return profileStoreCount(static_cast<std::size_t>(std::max<std::int64_t>(0, stores)));
  });
  // The pending count is passed on as a signed number with no clamp, so a negative value reaches
  // the message rule unchanged.
  registry.addFunction("ProfilePage.logoutMessage",
                       [](std::int64_t pending) { return profileLogoutMessage(pending); });
}

}  // namespace pdv::probe
