/*
 * Gives the courier screens their shared state marker and one way to reach the orders, the clock
 * and the overlay check; the provider helpers read without subscribing, so a widget that must
 * follow changes has to watch the provider itself.
 */
#include "pdv/pages/couriers/courier_view_parts.h"

#include "core/models/order/order_model.h"
#include "core/providers/repository_providers.h"
#include "pdv/couriers/courier_board.h"
#include "ui/overlay/overlay_host.h"
#include "ui/widgets/widget_style.h"

namespace pdv {

Gtk::Widget* courierStateDot(CourierShiftState state) {
  // Grey is the fallback for every state other than atStore and onRoute, including busyElsewhere
  // and unknown.
  Argb colour = kCourierIdleGrey;
  if (state == CourierShiftState::atStore) {
    colour = kCourierAtStoreGreen;
  } else if (state == CourierShiftState::onRoute) {
    colour = kCourierOnRouteViolet;
  }
  auto* dot = Gtk::make_managed<Gtk::Box>();
  dot->set_size_request(8, 8);
  // Without centring, a taller row would stretch the dot into a bar.
  dot->set_valign(Gtk::ALIGN_CENTER);
  dot->set_name("courier-state-dot");
  setWidgetStyle(*dot,
                 "box { min-width: 8px; min-height: 8px; border-radius: 4px; "
                 "background-color: " +
                     argbToCss(colour) + "; }");
  return dot;
}

std::vector<std::shared_ptr<OrderModel>> courierBoardOrders(ProviderContainer& container) {
  const auto& stream = container.read(ordersStreamProvider);
  return stream.hasValue() ? stream.value() : std::vector<std::shared_ptr<OrderModel>>{};
}

CourierOrdersById courierOrdersById(ProviderContainer& container) {
  CourierOrdersById byId;
  for (const auto& order : courierBoardOrders(container)) {
    // Null entries are skipped, and if an id occurs twice the later order wins.
    if (order) {
      byId[order->id] = order;
    }
  }
  return byId;
}

UtcTime courierNow(ProviderContainer& container) {
  return std::chrono::time_point_cast<std::chrono::microseconds>(
      container.read(courierClockProvider)->nowUtc());
}

const date::time_zone* courierZone(ProviderContainer& container) {
  return container.read(courierClockProvider)->localZone();
}

bool courierScreenOpen(Gtk::Widget& widget) {
  // Tests attachment only: the widget itself must still be alive when this is called.
  return OverlayHost::of(widget) != nullptr;
}

}  // namespace pdv
