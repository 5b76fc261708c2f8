/*
 * Turns the order stream, the filters and the settings into the list that is shown. The provider
 * gathers the inputs, and buildBoardList refreshes the search index, ranks and sorts, then drops
 * orders that fail a test. Filtering keeps the sorted sequence, so no second sort is needed. The
 * chip groups combine with AND, the values within a group with OR, and an empty group lets
 * everything through.
 */
#include "pdv/board/board_orders.h"

#include <algorithm>

#include "core/models/order/order_model.h"
#include "core/providers/repository_providers.h"
#include "core/providers/time_providers.h"
#include "core/utils/operating_day.h"
#include "core/utils/order_control_codes.h"
#include "core/utils/search_text.h"
#include "pdv/settings/settings_notifier.h"
#include "pdv/workflow/order_display_filter.h"

namespace pdv {

namespace {

template <class T>
bool contains(const std::vector<T>& values, T value) {
  return std::find(values.begin(), values.end(), value) != values.end();
}

// False for an empty chip list, so a caller that takes no chips to mean no filter must test for
// that itself.
bool anyChipMatches(const std::vector<OrderStatusValue>& chips, OrderStatusValue status) {
  return std::any_of(chips.begin(), chips.end(),
                     [status](OrderStatusValue chip) { return statusChipMatches(chip, status); });
}

// Points at the caller's shared pointer, so sorting moves small records and leaves reference
// counts alone. The input vector must stay unchanged until the list is built.
struct Ranked {
  const std::shared_ptr<OrderModel>* order;
  OrderStatusValue status;
  int rank;
};

// The search step: control codes ("#12, #34") select by control number,
// any other text matches the search index.
class SearchStep {
 public:
  SearchStep(const std::string& query, const OrdersSearchIndex& index)
      : raw_(query), index_(index), codes_(orderControlCodes(query)) {
    if (!codes_ && !query.empty()) {
      normalised_ = OrdersSearchIndex::normalise(query);
    }
  }

  bool keeps(const OrderModel& order) const {
    // An engaged but empty code list keeps all orders. Otherwise the lowercased control must equal
    // a code in full: 12 doesn't select 123.
    if (codes_) {
      return codes_->empty() || contains(*codes_, lowerText(order.control));
    }
    return !normalised_ || index_.matches(order, *normalised_, raw_);
  }

 private:
  const std::string& raw_;
  const OrdersSearchIndex& index_;
  std::optional<std::vector<std::string>> codes_;
  std::optional<std::string> normalised_;
};

// An order without payments never matches; one with two kinds of payment matches if either is
// chosen.
bool hasSelectedPayment(const OrderModel& order, const std::vector<PaymentType>& kinds) {
  if (!order.payments) {
    return false;
  }
  return std::any_of(order.payments->begin(), order.payments->end(), [&](const auto& payment) {
    return contains(kinds, PaymentType::fromString(payment.paymentKind));
  });
}

}  // namespace

int boardRank(OrderStatusValue status) {
  switch (status) {
    case OrderStatusValue::open:
    case OrderStatusValue::newItems:
      return 0;
    case OrderStatusValue::pending:
    case OrderStatusValue::processing:
      return 1;
    case OrderStatusValue::ready:
    case OrderStatusValue::delivery:
      return 2;
    case OrderStatusValue::finished:
    case OrderStatusValue::canceled:
    case OrderStatusValue::refused:
    case OrderStatusValue::refunded:
      return 4;
    // Canceling and cancellationRequested land here, so they don't count as closed and the day
    // limit doesn't touch them, although the canceled chip shows them.
    default:
      return 3;
  }
}

bool isClosedBoardStatus(OrderStatusValue status) {
  return boardRank(status) == 4;
}

// The match is one-way: the canceled chip shows a refused order, but the refused chip doesn't show
// a canceled one.
bool statusChipMatches(OrderStatusValue chip, OrderStatusValue status) {
  if (chip == status) {
    return true;
  }
  if (chip != OrderStatusValue::canceled) {
    return false;
  }
  return status == OrderStatusValue::refused || status == OrderStatusValue::refunded ||
         status == OrderStatusValue::canceling || status == OrderStatusValue::cancellationRequested;
}

BoardOrders buildBoardList(const BoardOrders& orders, const OrdersFilters& filters,
                           const BoardListSettings& settings, OrdersSearchIndex& index) {
  index.refresh(orders);

  std::vector<Ranked> ranked;
  ranked.reserve(orders.size());
  for (const std::shared_ptr<OrderModel>& order : orders) {
    const OrderStatusValue status = OrderStatusValue::fromString(order->statusCurrent);
    ranked.push_back({&order, status, boardRank(status)});
  }
  const bool newestFirst = settings.sort == OrdersSortMode::recent;
  // The sort mode only turns the time order within a rank. Orders with equal rank and time keep
  // their incoming order because the sort is stable.
  std::stable_sort(ranked.begin(), ranked.end(), [newestFirst](const Ranked& a, const Ranked& b) {
    if (a.rank != b.rank) {
      return a.rank < b.rank;
    }
    const UtcTime ta = (*a.order)->createdAt;
    const UtcTime tb = (*b.order)->createdAt;
    return newestFirst ? tb < ta : ta < tb;
  });

  const std::int64_t startHour = settings.display ? settings.display->dayStartHour : 0;
  // An out-of-range start hour is pulled to the nearest valid one: 30 becomes 23 and -2 becomes 0.
  const OperatingDayWindow day = OperatingDay::windowFor(
      settings.now, static_cast<int>(std::clamp<std::int64_t>(startHour, 0, 23)), *settings.zone);
  const bool hideClosed = settings.view != OrdersViewMode::kanban && settings.display &&
                          settings.display->hideCompleted;
  const SearchStep search(filters.searchQuery, index);

  BoardOrders out;
  out.reserve(ranked.size());
  for (const Ranked& entry : ranked) {
    const OrderModel& order = **entry.order;
    if (!orderPassesDisplayFilter(order, settings.display)) {
      continue;
    }
    if (isClosedBoardStatus(entry.status)) {
      // A chosen chip overrides hideCompleted: picking the finished chip brings finished orders
      // back, though the day limit below still applies.
      if (hideClosed && !anyChipMatches(filters.statuses, entry.status)) {
        continue;
      }
      // Goes by the last update, not creation, so an order created yesterday and finished today
      // stays. The end is exclusive: if the window ends at 05:00, an update at exactly 05:00 is
      // out.
      if (order.updatedAt < day.start || !(order.updatedAt < day.end)) {
        continue;
      }
    }
    if (!filters.statuses.empty() && !anyChipMatches(filters.statuses, entry.status)) {
      continue;
    }
    if (!filters.channels.empty() &&
        !contains(filters.channels, SalesChannel::fromString(order.saleschannel))) {
      continue;
    }
    if (!filters.types.empty()) {
      OrderType type = OrderType::fromString(order.type);
      // Takeout orders count as balcony, so the balcony chip finds both.
      if (type == OrderType::takeout) {
        type = OrderType::balcony;
      }
      if (!contains(filters.types, type)) {
        continue;
      }
    }
    if (!filters.paymentTypes.empty() && !hasSelectedPayment(order, filters.paymentTypes)) {
      continue;
    }
    if (!search.keeps(order)) {
      continue;
    }
    out.push_back(*entry.order);
  }
  return out;
}

const Provider<BoardOrders> filteredOrdersProvider{
    "filteredOrdersProvider",
    [](Ref& ref) {
      const AsyncValue<BoardOrders>& orders = ref.watch(ordersStreamProvider);
      const OrdersFilters& filters = ref.watch(ordersFiltersProvider);
      BoardListSettings settings;
      settings.sort = ref.watch(ordersSortModeProvider);
      settings.display = ref.watch(filterSettingsProvider);
      settings.view = ref.watch(effectiveOrdersViewModeProvider);
      std::shared_ptr<OrdersSearchIndex> index = ref.watch(ordersSearchIndexProvider);
      std::shared_ptr<Clock> clock = ref.watch(clockProvider);
      // Checked after the watches, so the dependencies on filters, settings and clock are
      // registered even while there are no orders to show.
      if (!orders.hasValue()) {
        return BoardOrders{};
      }
      settings.now = std::chrono::floor<std::chrono::microseconds>(clock->nowUtc());
      settings.zone = clock->localZone();
      return buildBoardList(orders.value(), filters, settings, *index);
    },
    {.autoDispose = true}};

}  // namespace pdv
