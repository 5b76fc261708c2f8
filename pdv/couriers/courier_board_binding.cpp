/*
 * Supplies other modules' courier ports from the live courier board and the courier app service.
 * Two of the overrides hand out adapters that keep the provider container and read it at each
 * call, so a replaced board or service needs no new adapter. The other two watch the board and
 * derive plain lists of ids, which are computed afresh when the board changes.
 */
#include "pdv/couriers/courier_board_binding.h"

#include <algorithm>

#include "pdv/board/board_courier_port.h"
#include "pdv/couriers/courier_app_service.h"
#include "pdv/couriers/courier_board.h"
#include "pdv/workflow/ports/courier_board_port.h"

namespace pdv {

namespace {

class LiveCourierBoardPort final : public CourierBoardPort {
 public:
  explicit LiveCourierBoardPort(ProviderContainer& container) : container_(container) {}

  CourierBoardState board() const override { return container_.read(courierBoardProvider); }

 private:
  // Held by reference, so the container must outlive the port.
  ProviderContainer& container_;
};

// The service is read when the hint asks, so a store change or a new sign-in
// that replaces it is followed.
class LiveRouteSuggestionService final : public RouteSuggestionService {
 public:
  explicit LiveRouteSuggestionService(ProviderContainer& container) : container_(container) {}

  Task<RouteSuggestion> suggestRoutes(std::string storeId) override {
    // The local pointer shares ownership of the service while the call is made.
    std::shared_ptr<CourierAppService> service = container_.read(courierAppServiceProvider);
    return service->suggestRoutes(std::move(storeId));
  }

 private:
  ProviderContainer& container_;
};

}  // namespace

Override courierBoardPortOverride() {
  return overrideWith(courierBoardPortProvider, [](Ref& ref) -> std::shared_ptr<CourierBoardPort> {
    return std::make_shared<LiveCourierBoardPort>(ref.container());
  });
}

std::vector<Override> courierRoutePortOverrides() {
  std::vector<Override> overrides;
  overrides.push_back(
      overrideWith(routedOrderIdsProvider, [](Ref& ref) -> std::vector<std::string> {
        // Watched rather than read: a plain read would leave the list as it was when first built.
        const CourierBoardState& board = ref.watch(courierBoardProvider);
        std::vector<std::string> ids;
        ids.reserve(board.stopsByOrderId.size());
        for (const auto& entry : board.stopsByOrderId) {
          ids.push_back(entry.first);  // the map keeps them ascending
        }
        return ids;
      }));
  overrides.push_back(
      overrideWith(couriersAtStoreProvider, [](Ref& ref) -> std::vector<std::string> {
        const CourierBoardState& board = ref.watch(courierBoardProvider);
        std::vector<std::string> ids;
        for (const CourierShiftView& shift : board.shifts) {
          // Couriers in another state are left out, even though their shift is on the board.
          if (shift.state == CourierShiftState::atStore) {
            ids.push_back(shift.courierId);
          }
        }
        // std::unique drops only neighbouring duplicates, so the sort has to come first: shifts of
        // c2, c1, c2 give c1, c2.
        std::sort(ids.begin(), ids.end());
        ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
        return ids;
      }));
  overrides.push_back(overrideWith(
      routeSuggestionServiceProvider, [](Ref& ref) -> std::shared_ptr<RouteSuggestionService> {
        return std::make_shared<LiveRouteSuggestionService>(ref.container());
      }));
  return overrides;
}

}  // namespace pdv
