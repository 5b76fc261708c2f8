#pragma once
// The last step of route assembly: the service's plan of the chosen orders
// with its distance and time, the stops reordered by dragging their
// handles, the courier chosen among those at the store, and the dispatch.

#include <gtkmm.h>

#include <optional>
#include <string>
#include <vector>

#include "base/async/alive_token.h"
#include "base/async/task.h"
#include "base/providers/providers.h"
#include "core/models/courier_service/courier_shift_view.h"
#include "core/models/courier_service/route_plan.h"

namespace pdv {

class DispatchRouteSheet : public Gtk::Box {
 public:
  DispatchRouteSheet(ProviderContainer& container, std::vector<std::string> orderIds);
  ~DispatchRouteSheet() override;

  // Opens the sheet over `context`'s window; done when it closes.
  static Task<void> show(Gtk::Widget& context, ProviderContainer& container,
                         std::vector<std::string> orderIds);

  // Moves the stop at `from` so that it ends at `to` (as the list gives it).
  void reorder(std::size_t from, std::size_t to);
  void chooseCourier(const std::string& courierId);
  // Asks for the plan again (the "Tentar de novo" button).
  void loadPlan();

  const std::vector<std::string>& stopOrder() const { return order_; }
  // The distance line, or none while it is not shown.
  std::optional<std::string> distanceText() const;
  Gtk::Button* dispatchButton() { return dispatchButton_; }
  bool planArrived() const { return plan_.has_value(); }

 private:
  static Task<void> runPlan(DispatchRouteSheet* self, AliveToken::Guard guard, std::string storeId,
                            std::vector<std::string> ids);
  static Task<void> runDispatch(DispatchRouteSheet* self, AliveToken::Guard guard,
                                std::string storeId, std::string courierId,
                                std::vector<std::string> stops);
  bool stillShown(const AliveToken::Guard& guard);
  std::optional<CourierShiftView> chosenCourier(const std::vector<CourierShiftView>& atStore) const;
  void dispatch(const std::string& courierId);
  void rebuild();
  Gtk::Widget* stopRow(std::size_t index);

  ProviderContainer& container_;
  ProviderSubscriptionSet watches_;
  std::vector<std::string> given_;
  std::vector<std::string> order_;
  std::optional<std::string> courierId_;
  bool keepOrder_ = false;
  std::optional<std::int64_t> suggestedM_;
  std::optional<std::int64_t> suggestedS_;
  std::optional<RoutePlan> plan_;
  std::vector<std::string> planOrder_;
  std::optional<std::string> planError_;
  std::optional<std::string> dispatchError_;
  bool dispatching_ = false;
  Gtk::Box body_{Gtk::ORIENTATION_VERTICAL, 8};
  Gtk::Label* distance_ = nullptr;
  Gtk::Button* dispatchButton_ = nullptr;
  AliveToken alive_;
};

}  // namespace pdv
