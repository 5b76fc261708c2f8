/*
 * Decides how the order editor's tabs react to a requested route, what their chips say, where
 * closing one leads and whether closing loses work. The functions only read what they are given
 * and return a decision or a text; acting on it is left to the caller. The chip's title and
 * subtitle are put together from the smaller name, elapsed-time and format helpers. The closing
 * check compares the draft with the order as it was loaded.
 */
#include "pdv/editor/order_tab_rules.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "core/utils/currency_utils.h"
#include "pdv/display/order_badge_texts.h"
#include "pdv/order/cart_line.h"

namespace pdv {

namespace {

// Tests the six ASCII spaces directly; std::isspace depends on the locale and is undefined for the
// negative char values that UTF-8 bytes can have.
bool isTabNameSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

}  // namespace

const char* routeTabActionName(RouteTabAction action) {
  switch (action) {
    case RouteTabAction::none:
      return "none";
    case RouteTabAction::activate:
      return "activate";
    case RouteTabAction::openNew:
      return "openNew";
    case RouteTabAction::openSeeded:
      return "openSeeded";
    case RouteTabAction::openForOrder:
      return "openForOrder";
  }
  return "none";
}

RouteTabAction reconcileRequestedRoute(const OpenOrdersState& open,
                                       const std::optional<std::string>& requestedTabId,
                                       const std::optional<std::string>& orderId,
                                       const std::optional<std::string>& passedOrderId) {
  if (!requestedTabId || requestedTabId->empty()) {
    return RouteTabAction::none;
  }
  // Checked before the order ids, so a tab that is already open wins over any order passed along.
  const bool isOpen = std::any_of(open.tabs.begin(), open.tabs.end(),
                                  [&](const OrderTab& tab) { return tab.id == *requestedTabId; });
  if (isOpen) {
    return open.activeId == requestedTabId ? RouteTabAction::none : RouteTabAction::activate;
  }
  if (!orderId) {
    return RouteTabAction::openNew;
  }
  if (passedOrderId && *passedOrderId == *orderId) {
    return RouteTabAction::openSeeded;
  }
  return RouteTabAction::openForOrder;
}

std::string tabChipName(const OrderModel& order) {
  const std::optional<std::string> name = order.displayCustomerName();
  if (name) {
    // "  Maria Silva" gives "Maria". For a name of spaces alone both iterators end at name->end(),
    // and the type's label is used.
    const auto begin = std::find_if_not(name->begin(), name->end(), isTabNameSpace);
    const auto end = std::find_if(begin, name->end(), isTabNameSpace);
    if (begin != end) {
      return std::string(begin, end);
    }
  }
  return std::string(orderTypeLabel(OrderType::fromString(order.type)));
}

std::string tabChipTitle(const OrderModel& order, const std::string& tabLabel) {
  const std::string& control = order.control.empty() ? tabLabel : order.control;
  return "#" + control + " \u00B7 " + tabChipName(order);
}

std::chrono::seconds tabElapsed(const OrderModel& order, UtcTime now) {
  UtcTime end = now;
  if (order.isComplete()) {
    if (!order.statusHistory || order.statusHistory->empty()) {
      return std::chrono::seconds(0);
    }
    // Takes the last entry as the latest change, so this relies on the history being stored oldest
    // first.
    end = order.statusHistory->back().createdAt;
  }
  const auto elapsed = std::chrono::floor<std::chrono::seconds>(end - order.createdAt);
  return std::max(elapsed, std::chrono::seconds(0));
}

std::string formatHoursMinutes(std::chrono::seconds elapsed) {
  // Negative input counts as zero. 93900 seconds give 26 hours and 300 left over, 5 minutes, so
  // "26:05"; leftover seconds are dropped.
  const long long total = std::max<long long>(elapsed.count(), 0);
  const long long hours = total / 3600;
  const long long minutes = (total % 3600) / 60;
  char text[32];
  std::snprintf(text, sizeof text, "%02lld:%02lld", hours, minutes);
  return text;
}

std::string tabChipSubtitle(const OrderModel& order, UtcTime now) {
  return formatHoursMinutes(tabElapsed(order, now)) + " \u00B7 " +
         CurrencyUtils::format(order.totalPriceCents);
}

std::string closedTabDestination(const std::optional<OrderTab>& activeAfter,
                                 const std::optional<std::string>& closedOrigin) {
  if (activeAfter) {
    return activeAfter->routeLocation();
  }
  return closedOrigin.value_or("/dashboard");
}

bool closingDiscardsLines(const OrderModel& draft, const std::optional<OrderModel>& loaded) {
  // Without an id or a loaded order there is nothing to compare with, so any line at all counts as
  // unsaved.
  if (draft.id.empty() || !loaded) {
    return !draft.items.empty();
  }
  std::set<std::string> loadedIds;
  for (const OrderItem& line : loaded->items) {
    loadedIds.insert(line.id);
  }
  // Lines are matched by id, so one removed and added again under a new id counts as added.
  // Removed or reduced lines are left to orderEditRemovesItems.
  const bool added =
      std::any_of(draft.items.begin(), draft.items.end(),
                  [&](const OrderItem& line) { return !loadedIds.contains(line.id); });
  return added || orderEditRemovesItems(*loaded, draft);
}

bool closingDiscardsLines(const DraftOrderNotifier& draft) {
  return closingDiscardsLines(draft.state(), draft.loadedOrder());
}

}  // namespace pdv
