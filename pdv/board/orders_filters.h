#pragma once
// The operator's choices on the orders board: chip filters and search text,
// view and time order, and the small page flags. They live in memory only
// and last until the application ends (sign-out keeps them).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/providers/providers.h"
#include "core/constants/enums.h"

namespace pdv {

// Each set keeps its values in the order they were chosen.
struct OrdersFilters {
  std::vector<OrderStatusValue> statuses;
  std::vector<SalesChannel> channels;
  std::vector<OrderType> types;
  std::vector<PaymentType> paymentTypes;
  std::string searchQuery;  // as typed

  struct Changes {
    std::optional<std::vector<OrderStatusValue>> statuses = std::nullopt;
    std::optional<std::vector<SalesChannel>> channels = std::nullopt;
    std::optional<std::vector<OrderType>> types = std::nullopt;
    std::optional<std::vector<PaymentType>> paymentTypes = std::nullopt;
    std::optional<std::string> searchQuery = std::nullopt;
  };
  OrdersFilters copyWith(Changes changes) const;

  bool hasActiveChipFilters() const { return activeFilterCount() > 0; }
  // How many of the four chip sets are not empty; the search text does not count.
  int activeFilterCount() const;

  bool operator==(const OrdersFilters&) const = default;
};

class OrdersFiltersNotifier : public Notifier<OrdersFilters> {
 public:
  void toggleStatus(OrderStatusValue status);
  void toggleChannel(SalesChannel channel);
  void toggleType(OrderType type);
  void togglePaymentType(PaymentType paymentType);
  // Empties the four sets and keeps the search text.
  void clearChipFilters();
  // Drops the finished and canceled chips, which the kanban does not offer.
  void clearClosedStatuses();
  void setSearchQuery(std::string text);

 protected:
  OrdersFilters build(Ref&) override { return {}; }
};

extern const NotifierProvider<OrdersFiltersNotifier> ordersFiltersProvider;

enum class OrdersViewMode { kanban, list, cards };
enum class OrdersSortMode { recent, oldest };  // newest first / oldest first
// The pages with a collapsible search bar on narrow screens.
enum class MobileSearchBar { dashboard, customers, tables };

std::string_view ordersViewModeName(OrdersViewMode mode);
std::string_view ordersSortModeName(OrdersSortMode mode);

class OrdersViewModeNotifier : public Notifier<OrdersViewMode> {
 public:
  // Choosing the kanban also drops the closed status chips.
  void set(OrdersViewMode mode);

 protected:
  OrdersViewMode build(Ref&) override { return OrdersViewMode::kanban; }
};

class OrdersSortModeNotifier : public Notifier<OrdersSortMode> {
 public:
  OrdersSortMode toggle();

 protected:
  OrdersSortMode build(Ref&) override { return OrdersSortMode::recent; }
};

extern const NotifierProvider<OrdersViewModeNotifier> ordersViewModeProvider;
// The view the board draws: the selected one.
extern const Provider<OrdersViewMode> effectiveOrdersViewModeProvider;
extern const NotifierProvider<OrdersSortModeNotifier> ordersSortModeProvider;

// Whether a page's narrow-screen search bar is open; nothing opens it yet.
extern const ProviderFamily<Provider<bool>, MobileSearchBar> mobileSearchOpenProvider;

// The catalog search text of one order tab.
class ProductsSearchQueryNotifier : public Notifier<std::string> {
 public:
  explicit ProductsSearchQueryNotifier(const std::string& /*tabId*/) {}
  void set(std::string text) { setState(std::move(text)); }
  void clear() { setState(std::string()); }

 protected:
  std::string build(Ref&) override { return {}; }
};

// Keyed by order tab id; gone when no screen reads it.
extern const ProviderFamily<NotifierProvider<ProductsSearchQueryNotifier>, std::string>
    productsSearchQueryProvider;

}  // namespace pdv
