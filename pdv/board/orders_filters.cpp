/*
 * Turns the operator's choices into new state values. A filter change copies the current
 * OrdersFilters through copyWith() with the touched fields replaced and passes the result to
 * setState(). The view and filter states are linked: choosing the kanban also edits the filters,
 * so a view change can alter which orders are shown.
 */
#include "pdv/board/orders_filters.h"

#include <algorithm>

namespace pdv {

namespace {

// Works on its own copy, leaving the current state alone until setState(). A value that is present
// is removed, an absent one goes to the end: [a, b] toggled with a gives [b], and toggled with a
// again gives [b, a].
template <class T>
std::vector<T> toggled(std::vector<T> values, T value) {
  const auto it = std::find(values.begin(), values.end(), value);
  if (it != values.end()) {
    values.erase(it);
  } else {
    values.push_back(value);
  }
  return values;
}

}  // namespace

// An absent field keeps its value, while a present but empty vector clears it; clearChipFilters()
// depends on that difference.
OrdersFilters OrdersFilters::copyWith(Changes changes) const {
  OrdersFilters next = *this;
  if (changes.statuses) {
    next.statuses = std::move(*changes.statuses);
  }
  if (changes.channels) {
    next.channels = std::move(*changes.channels);
  }
  if (changes.types) {
    next.types = std::move(*changes.types);
  }
  if (changes.paymentTypes) {
    next.paymentTypes = std::move(*changes.paymentTypes);
  }
  if (changes.searchQuery) {
    next.searchQuery = std::move(*changes.searchQuery);
  }
  return next;
}

// Counts sets, not chips: two statuses and one channel give 2.
int OrdersFilters::activeFilterCount() const {
  return static_cast<int>(!statuses.empty()) + static_cast<int>(!channels.empty()) +
         static_cast<int>(!types.empty()) + static_cast<int>(!paymentTypes.empty());
}

void OrdersFiltersNotifier::toggleStatus(OrderStatusValue status) {
  setState(state().copyWith({.statuses = toggled(state().statuses, status)}));
}

void OrdersFiltersNotifier::toggleChannel(SalesChannel channel) {
  setState(state().copyWith({.channels = toggled(state().channels, channel)}));
}

void OrdersFiltersNotifier::toggleType(OrderType type) {
  setState(state().copyWith({.types = toggled(state().types, type)}));
}

void OrdersFiltersNotifier::togglePaymentType(PaymentType paymentType) {
  setState(state().copyWith({.paymentTypes = toggled(state().paymentTypes, paymentType)}));
}

void OrdersFiltersNotifier::clearChipFilters() {
  setState(state().copyWith({.statuses = std::vector<OrderStatusValue>{},
                             .channels = std::vector<SalesChannel>{},
                             .types = std::vector<OrderType>{},
                             .paymentTypes = std::vector<PaymentType>{}}));
}

void OrdersFiltersNotifier::clearClosedStatuses() {
  std::vector<OrderStatusValue> statuses = state().statuses;
  std::erase_if(statuses, [](OrderStatusValue s) {
    return s == OrderStatusValue::finished || s == OrderStatusValue::canceled;
  });
  setState(state().copyWith({.statuses = std::move(statuses)}));
}

// The same text returns early, so no new state is set for it.
void OrdersFiltersNotifier::setSearchQuery(std::string text) {
  if (text == state().searchQuery) {
    return;
  }
  setState(state().copyWith({.searchQuery = std::move(text)}));
}

const NotifierProvider<OrdersFiltersNotifier> ordersFiltersProvider{"ordersFiltersProvider"};

std::string_view ordersViewModeName(OrdersViewMode mode) {
  switch (mode) {
    case OrdersViewMode::kanban:
      return "kanban";
    case OrdersViewMode::list:
      return "list";
    case OrdersViewMode::cards:
      return "cards";
  }
  // Reached just by a value outside the enum, as the switch handles all three modes.
  return "kanban";
}

std::string_view ordersSortModeName(OrdersSortMode mode) {
  return mode == OrdersSortMode::oldest ? "oldest" : "recent";
}

// The filters are cleaned before the mode changes, so whoever reacts to the new mode already finds
// them without closed statuses. With finished and ready chosen, ready remains.
void OrdersViewModeNotifier::set(OrdersViewMode mode) {
  if (mode == OrdersViewMode::kanban) {
    ref().read(ordersFiltersProvider.notifier()).clearClosedStatuses();
  }
  setState(mode);
}

// Returns the new mode so the caller need not read the state back.
OrdersSortMode OrdersSortModeNotifier::toggle() {
  const OrdersSortMode next =
      state() == OrdersSortMode::recent ? OrdersSortMode::oldest : OrdersSortMode::recent;
  setState(next);
  return next;
}

const NotifierProvider<OrdersViewModeNotifier> ordersViewModeProvider{"ordersViewModeProvider"};

// Uses watch, not read, so the value follows later changes of the selected mode.
const Provider<OrdersViewMode> effectiveOrdersViewModeProvider{
    "effectiveOrdersViewModeProvider", [](Ref& ref) { return ref.watch(ordersViewModeProvider); }};

const NotifierProvider<OrdersSortModeNotifier> ordersSortModeProvider{"ordersSortModeProvider"};

const ProviderFamily<Provider<bool>, MobileSearchBar> mobileSearchOpenProvider{
    "mobileSearchOpenProvider", [](Ref&, const MobileSearchBar&) { return false; }};

const ProviderFamily<NotifierProvider<ProductsSearchQueryNotifier>, std::string>
    productsSearchQueryProvider{"productsSearchQueryProvider", {.autoDispose = true}};

}  // namespace pdv
