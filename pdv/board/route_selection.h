#pragma once
// Route assembly on the orders board: while it is active, tapping an order
// adds or removes it instead of opening it, and the courier route bar
// dispatches the selection. The selection keeps itself valid while orders
// and routes change elsewhere.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/providers/providers.h"
#include "core/models/order/order_model.h"

namespace pdv {

struct RouteSelectionState {
  bool active = false;
  std::vector<std::string> orderIds;  // in the order they were added
  std::optional<std::string> suggestedCourierId;
  std::optional<std::int64_t> suggestedPlannedM;
  std::optional<std::int64_t> suggestedPlannedS;

  bool operator==(const RouteSelectionState&) const = default;
};

// What route assembly starts with: nothing from the "Montar rota" button,
// the first suggested route from "Sugerir".
struct RouteSelectionStart {
  std::vector<std::string> orderIds = {};
  std::optional<std::string> suggestedCourierId = std::nullopt;
  std::optional<std::int64_t> suggestedPlannedM = std::nullopt;
  std::optional<std::int64_t> suggestedPlannedS = std::nullopt;
};

class RouteSelection : public Notifier<RouteSelectionState> {
 public:
  // Turns assembly on with exactly these values (ids are not checked).
  RouteSelectionState start(RouteSelectionStart values = {});
  // Only while active: removes a selected order, or adds one that may be
  // dispatched. Either way the suggestion's courier and plan are dropped.
  void toggle(const OrderModel& order);
  RouteSelectionState clear();

  // A delivery order in pending, processing or ready that is no stop of an
  // active route; type and status compared exactly.
  static bool isDispatchable(const OrderModel& order, const std::vector<std::string>& routedIds);

 protected:
  RouteSelectionState build(Ref& ref) override;

 private:
  void prune();
};

// Gone when nothing watches it; a change of the active store starts idle.
extern const NotifierProvider<RouteSelection> routeSelectionProvider;

// The ids of `ids`, in their order, whose order is known and may be dispatched.
std::vector<std::string> dispatchableIds(
    const std::vector<std::string>& ids,
    const std::map<std::string, std::shared_ptr<OrderModel>>& ordersById,
    const std::vector<std::string>& routedIds);

}  // namespace pdv
