#pragma once
// One courier route on the orders board, in place of the cards of its
// orders: the courier, the delivered count, a line per stop and, opened,
// the courier's last position and the route's order cards. Changes go to
// the courier service; the changed route comes back through the board.

#include <gtkmm.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/async/alive_token.h"
#include "base/async/task.h"
#include "base/providers/providers.h"
#include "base/time/timer.h"
#include "pdv/couriers/courier_app_service.h"
#include "pdv/couriers/courier_screen_texts.h"
#include "pdv/pages/board/orders_kanban_view.h"

namespace pdv {

class CourierRouteCard : public Gtk::Box {
 public:
  static constexpr std::chrono::seconds kPositionPoll{60};

  CourierRouteCard(ProviderContainer& container, CourierRoute route,
                   std::vector<std::shared_ptr<OrderModel>> orders, CourierOrdersById ordersById,
                   BoardCallbacks callbacks);
  ~CourierRouteCard() override;

  // The board's newer copy of the route and its orders.
  void setRoute(CourierRoute route, std::vector<std::shared_ptr<OrderModel>> orders,
                CourierOrdersById ordersById);
  const CourierRoute& route() const { return route_; }

  void toggle();
  bool expanded() const { return expanded_; }
  bool busy() const { return busy_; }
  // What the card shows, for tests.
  std::vector<std::string> stopTexts() const;
  std::optional<std::string> positionText() const;
  bool overdueBorder() const { return overdue_; }
  // The first button with this label or tooltip, or null when none is shown.
  Gtk::Button* button(const std::string& label);

 private:
  void rebuild();
  void followClock(bool follow);
  void fetchPosition();
  static Task<void> runPosition(CourierRouteCard* self, AliveToken::Guard guard,
                                std::string routeId);
  Task<void> openMap();
  static Task<void> runCancel(CourierRouteCard* self, AliveToken::Guard guard);
  static Task<void> runFinish(CourierRouteCard* self, AliveToken::Guard guard,
                              std::vector<OrderModel> orders);
  static Task<void> runAddOrders(CourierRouteCard* self, AliveToken::Guard guard);
  static Task<void> runRemoveStop(CourierRouteCard* self, AliveToken::Guard guard,
                                  CourierRouteStop stop);
  // Runs one route change: false (after an error toast) when the service
  // refused it.
  static Task<bool> edit(CourierRouteCard* self, AliveToken::Guard guard,
                         Task<CourierRoute> change);
  bool shown(const AliveToken::Guard& guard) const;
  void setBusy(bool busy);
  std::string courier() const;

  ProviderContainer& container_;
  ProviderSubscriptionSet watches_;
  std::unique_ptr<ProviderSubscriptionSet> clockWatch_;
  CourierRoute route_;
  std::vector<std::shared_ptr<OrderModel>> orders_;
  CourierOrdersById ordersById_;
  BoardCallbacks callbacks_;
  bool expanded_ = false;
  bool busy_ = false;
  bool positionFetched_ = false;
  std::optional<CourierPositionFix> position_;
  bool overdue_ = false;
  Timer positionTimer_;
  Gtk::Box content_{Gtk::ORIENTATION_VERTICAL, 6};
  Gtk::Label* positionLabel_ = nullptr;
  std::vector<Gtk::Label*> stopLabels_;
  AliveToken alive_;
};

}  // namespace pdv
