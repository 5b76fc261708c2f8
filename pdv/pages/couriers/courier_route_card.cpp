/*
 * Builds and drives the card that stands for one courier route on the board. The state lives in
 * fields, and rebuild() throws away the widgets inside content_ and makes them anew from those
 * fields; setRoute(), setBusy(), toggle() and a finished position query store their values and
 * then rebuild. Button handlers start detached coroutines that take the card as a plain pointer
 * together with a liveness guard, because the board may remove the card while they wait. Adding
 * and removing stops both go through edit(), which blocks the buttons meanwhile and turns a
 * refusal into a toast. The route a service call returns is dropped, so the card shows a change
 * only once setRoute() brings it.
 */
#include "pdv/pages/couriers/courier_route_card.h"

#include <algorithm>

#include "core/logging/logger.h"
#include "core/models/order/order_model.h"
#include "core/models/store/store_model.h"
#include "core/providers/repository_providers.h"
#include "pdv/board/route_selection.h"
#include "pdv/couriers/courier_board.h"
#include "pdv/couriers/courier_map_link.h"
#include "pdv/couriers/courier_stop_texts.h"
#include "pdv/display/date_time_display.h"
#include "pdv/pages/board/board_style.h"
#include "pdv/pages/board/order_card.h"
#include "pdv/pages/couriers/add_route_orders_dialog.h"
#include "pdv/pages/couriers/courier_route_map.h"
#include "pdv/pages/couriers/courier_view_parts.h"
#include "pdv/store_status/store_clock.h"
#include "pdv/widgets/dialogs/dialog_parts.h"
#include "pdv/widgets/kit/two_wheeler_icon.h"
#include "ui/app/ui_providers.h"
#include "ui/dialog/dialog_button_row.h"
#include "ui/widgets/accessible_name.h"
#include "ui/widgets/widget_disposal.h"
#include "ui/widgets/widget_style.h"
#include "ui/widgets/widget_walk.h"

namespace pdv {

namespace {

// Sorts a copy, so the route itself keeps its order. The stable sort leaves stops with equal
// positions as they came: positions 2, 1, 2 become 1, then the first 2, then the second.
std::vector<CourierRouteStop> routeCardStops(const CourierRoute& route) {
  std::vector<CourierRouteStop> stops = route.stops;
  std::stable_sort(stops.begin(), stops.end(),
                   [](const auto& a, const auto& b) { return a.position < b.position; });
  return stops;
}

// The text label sits inside a container that makeButton() put in the button, so it is reached
// through that container's direct children. When the button's child is no container the cast gives
// null, and the button is returned without wrapping.
Gtk::Button* routeCardButton(const std::string& label, const std::string& style, bool enabled) {
  Gtk::Button* button = makeButton(label, style);
  button->set_halign(Gtk::ALIGN_START);
  button->set_sensitive(enabled);
  // In the narrowest column the text breaks between its words rather than
  // widen the column, and with it every column of the board and the window.
  if (auto* content = dynamic_cast<Gtk::Container*>(button->get_child())) {
    for (Gtk::Widget* child : content->get_children()) {
      if (auto* text = dynamic_cast<Gtk::Label*>(child)) {
        text->set_line_wrap(true);
        text->set_line_wrap_mode(Pango::WRAP_WORD);
        text->set_justify(Gtk::JUSTIFY_CENTER);
      }
    }
  }
  return button;
}

// A text of the card that wraps in a narrow column; a word too long for the
// column (a courier's name) is broken rather than widen it.
void wrapRouteCardText(Gtk::Label& label) {
  label.set_line_wrap(true);
  label.set_line_wrap_mode(Pango::WRAP_WORD_CHAR);
}

}  // namespace

CourierRouteCard::CourierRouteCard(ProviderContainer& container, CourierRoute route,
                                   std::vector<std::shared_ptr<OrderModel>> orders,
                                   CourierOrdersById ordersById, BoardCallbacks callbacks)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      container_(container),
      watches_(container, [this] { rebuild(); }),
      route_(std::move(route)),
      orders_(std::move(orders)),
      ordersById_(std::move(ordersById)),
      callbacks_(std::move(callbacks)) {
  set_name("route-" + route_.id);
  // content_ stays packed for the card's whole life; rebuild() swaps only its children.
  pack_start(content_, false, false);
  rebuild();
}

CourierRouteCard::~CourierRouteCard() = default;

// Takes the route, its orders and the lookup map together, so that a rebuild does not pair stops
// of one copy with orders of another. The opened state, the busy flag and the last position are
// kept.
void CourierRouteCard::setRoute(CourierRoute route, std::vector<std::shared_ptr<OrderModel>> orders,
                                CourierOrdersById ordersById) {
  route_ = std::move(route);
  orders_ = std::move(orders);
  ordersById_ = std::move(ordersById);
  // The position line is shown for an active route only, so polling ends here even when the card
  // stays open.
  if (route_.status != CourierRouteStatus::active) {
    positionTimer_.cancel();
  }
  rebuild();
}

// Tells whether a coroutine may go on with the card after a dialog: it must still exist and still
// sit in a parent. The guard is tested first, so the parent is looked up only for a living card.
bool CourierRouteCard::shown(const AliveToken::Guard& guard) const {
  return guard.alive() && get_parent() != nullptr;
}

// The courier's name without surrounding blanks, or a general word when the name is blank. For "
// Ana " the first letter is at 2 and the last at 4, so 4 - 2 + 1 = 3 characters are taken.
std::string CourierRouteCard::courier() const {
  const auto begin = route_.courierName.find_first_not_of(" \t\n\r");
  if (begin == std::string::npos) {
    return "motoboy";
  }
  return route_.courierName.substr(begin,
                                   route_.courierName.find_last_not_of(" \t\n\r") - begin + 1);
}

// The buttons get their sensitivity when they are made, so the flag shows only after a rebuild.
void CourierRouteCard::setBusy(bool busy) {
  busy_ = busy;
  rebuild();
}

// Subscribes to the store clock only while some order waits to be finished, since only then does
// passing time change the card. Each rebuild calls this; a subscription that already exists is
// kept rather than made again.
void CourierRouteCard::followClock(bool follow) {
  if (!follow) {
    clockWatch_.reset();
  } else if (!clockWatch_) {
    // The store clock's ticks turn a delivered order overdue.
    clockWatch_ = std::make_unique<ProviderSubscriptionSet>(container_, [this] { rebuild(); });
    clockWatch_->watch(storeStatusClockProvider);
  }
}

void CourierRouteCard::rebuild() {
  // A rebuild may run while a button among these children is still handling its click (runFinish()
  // sets the busy flag from there), so the old widgets are discarded later instead of being
  // deleted on the spot.
  for (Gtk::Widget* child : content_.get_children()) {
    discardWidgetLater(child);
  }
  // These plain pointers refer to labels of the widgets just discarded, so they are cleared before
  // new ones are stored. positionLabel_ stays null unless an open, active route gets a position
  // line below.
  stopLabels_.clear();
  positionLabel_ = nullptr;
  // Watching, rather than reading, makes the card rebuild when order selection starts or ends.
  // While it is on, the buttons that change the route are left out.
  const bool assembling = watches_.watch(routeSelectionProvider).active;
  const bool active = route_.status == CourierRouteStatus::active;
  // Stops can be added or removed only until the courier leaves; a departure time ends that even
  // though the route is still active.
  const bool editable = active && !route_.departedAt;
  const std::vector<CourierRouteStop> stops = routeCardStops(route_);
  const std::vector<std::shared_ptr<OrderModel>> toFinish =
      routeOrdersToFinish(route_, ordersById_);
  followClock(!toFinish.empty());
  // Overdue orders are picked from those waiting to be finished, by the current time. A single one
  // is enough for the thick amber border.
  const std::vector<std::string> overdue =
      routeOverdueIds(toFinish, route_, courierNow(container_));
  overdue_ = !overdue.empty();
  setWidgetStyle(*this,
                 "box { border-radius: 12px; border: " +
                     std::string(overdue_ ? "2px solid " + argbToCss(kCourierOverdueAmber)
                                          : "1px solid " + argbToCss(kCourierRouteLavender, 50)) +
                     "; background-color: " + boardTheme(container_).card + "; }");

  auto* header = Gtk::make_managed<Gtk::EventBox>();
  header->set_name("route-card-header");
  auto* headerRow = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  headerRow->set_border_width(10);
  headerRow->pack_start(*Gtk::make_managed<TwoWheelerIcon>(kCourierRouteLavender), false, false);
  Gtk::Label* title =
      boardLabel("Rota · " + courier() + " · " + std::to_string(route_.deliveredCount()) + " de " +
                     std::to_string(route_.stops.size()) + " entregues",
                 {"title-small", "bold"});
  wrapRouteCardText(*title);
  headerRow->pack_start(*title, true, true);
  headerRow->pack_start(*boardIcon(expanded_ ? "pan-up-symbolic" : "pan-down-symbolic", 16), false,
                        false);
  header->add(*headerRow);
  setWidgetStyle(*header, "eventbox { background-color: " + argbToCss(kCourierRouteLavender, 10) +
                              "; border-radius: 11px 11px 0 0; }");
  header->signal_button_release_event().connect([this](GdkEventButton*) {
    // Toggling rebuilds the card and discards the very header that is reporting this event, so it
    // waits for the idle loop. track_obj drops the pending call if the card is destroyed first.
    Glib::signal_idle().connect_once(sigc::track_obj([this] { toggle(); }, *this));
    return true;
  });
  content_.pack_start(*header, false, false);

  auto* body = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  body->set_border_width(10);
  for (const CourierRouteStop& stop : stops) {
    const auto found = ordersById_.find(stop.orderId);
    // An order the map does not hold gives null, and the line is then built from the stop alone.
    const OrderModel* order = found == ordersById_.end() ? nullptr : found->second.get();
    const bool late = std::find(overdue.begin(), overdue.end(), stop.orderId) != overdue.end();
    std::string colour;
    // Overdue is tested before failed, so it decides the colour when both apply.
    if (late) {
      colour = "color: " + argbToCss(kCourierOverdueAmber) + "; font-weight: 600;";
    } else if (stop.status == CourierStopStatus::failed) {
      colour = "color: " + argbToCss(kCourierFailedRed) + "; font-weight: 600;";
    }
    auto* line = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
    Gtk::Label* label = boardLabel(
        courierStopLabel(stop, order, courierZone(container_)) + (late ? " · falta finalizar" : ""),
        {"body-small"}, colour);
    wrapRouteCardText(*label);
    stopLabels_.push_back(label);
    line->pack_start(*label, true, true);
    // Only a pending stop can be taken off; a delivered or failed one keeps its line without a
    // button.
    if (editable && !assembling && stop.status == CourierStopStatus::pending) {
      auto* remove = Gtk::make_managed<Gtk::Button>();
      remove->set_image(*boardIcon("window-close-symbolic", 14));
      remove->set_relief(Gtk::RELIEF_NONE);
      setIconTooltip(*remove, "Remover da rota");
      remove->set_name("route-remove-" + stop.id);
      remove->set_sensitive(!busy_);
      // The handler keeps its own copy of the stop, because the sorted list ends with this call.
      remove->signal_clicked().connect(
          [this, stop] { runRemoveStop(this, alive_.guard(), stop).detach(); });
      line->pack_start(*remove, false, false);
    }
    body->pack_start(*line, false, false);
  }
  if (editable && !assembling) {
    Gtk::Button* add = routeCardButton("Adicionar pedido", "pdv-outlined", !busy_);
    add->signal_clicked().connect([this] { runAddOrders(this, alive_.guard()).detach(); });
    body->pack_start(*add, false, false, 2);
  }
  if (!toFinish.empty() && !assembling) {
    Gtk::Button* finish = routeCardButton("Finalizar entregues", "pdv-filled", !busy_);
    // The handler holds copies of the orders, so a click finishes exactly those that were waiting
    // when this button was made.
    std::vector<OrderModel> finishing;
    for (const auto& order : toFinish) {
      finishing.push_back(*order);
    }
    finish->signal_clicked().connect(
        [this, finishing] { runFinish(this, alive_.guard(), finishing).detach(); });
    body->pack_start(*finish, false, false, 2);
  }
  if (expanded_) {
    if (active) {
      body->pack_start(*Gtk::make_managed<Gtk::Separator>(), false, false, 4);
      // There are three texts: no answer yet, an answer with a position, and an answer without
      // one. positionFetched_ tells the first from the last, since position_ is empty in both.
      std::string where = "Buscando posição…";
      if (positionFetched_) {
        where = position_ ? "Posição às " + DateTimeDisplayExtensions::localTime(
                                                position_->at, courierZone(container_))
                          : std::string("Sem posição recente");
      }
      positionLabel_ =
          boardLabel(where, {"body-small"}, "color: " + boardTheme(container_).textSecondary + ";");
      wrapRouteCardText(*positionLabel_);
      body->pack_start(*positionLabel_, false, false);
      // The buttons go onto a second line rather than widen the column.
      auto* actions = Gtk::make_managed<DialogButtonRow>(Gtk::ALIGN_START, 8);
      Gtk::Button* map = routeCardButton("Ver no mapa", "pdv-text", true);
      map->signal_clicked().connect([this] { openMap().detach(); });
      actions->add(*map);
      if (!assembling) {
        Gtk::Button* cancel = routeCardButton("Cancelar rota", "pdv-outlined", !busy_);
        setWidgetStyle(*cancel, "button { color: " + argbToCss(kCourierFailedRed) +
                                    "; border-color: " + argbToCss(kCourierFailedRed) + "; }");
        cancel->signal_clicked().connect([this] { runCancel(this, alive_.guard()).detach(); });
        actions->add(*cancel);
      }
      body->pack_start(*actions, false, false);
    }
    // The order cards follow for an opened route of any status, while the position and the map and
    // cancel buttons above need an active one.
    for (const auto& order : orders_) {
      OrderCardOptions options;
      // The tap handler gets its own copy of the order and does nothing when the board gave no tap
      // callback.
      const OrderModel tapped = *order;
      options.onTap = [this, tapped] {
        if (callbacks_.onOrderTap) {
          callbacks_.onOrderTap(tapped);
        }
      };
      options.onQuickAction = callbacks_.onQuickAction;
      auto* card = Gtk::make_managed<OrderCard>(container_, *order, std::move(options));
      card->set_name("order-card-" + order->id);
      body->pack_start(*card, false, false);
    }
  }
  content_.pack_start(*body, false, false);
  // New GTK widgets start hidden, so the rebuilt tree has to be shown each time.
  content_.show_all();
}

std::vector<std::string> CourierRouteCard::stopTexts() const {
  std::vector<std::string> texts;
  for (const Gtk::Label* label : stopLabels_) {
    texts.push_back(label->get_text());
  }
  return texts;
}

// Nothing while the card is closed or the route is not active, because rebuild() then makes no
// position label.
std::optional<std::string> CourierRouteCard::positionText() const {
  if (positionLabel_ == nullptr) {
    return std::nullopt;
  }
  return positionLabel_->get_text();
}

Gtk::Button* CourierRouteCard::button(const std::string& label) {
  // Buttons carry their text in a label of their own, or as a tooltip.
  auto says = [&label](Gtk::Button& button) {
    return button.get_tooltip_text() == label ||
           findWidget<Gtk::Label>(button, [&label](Gtk::Label& text) {
             return text.get_text() == label;
           }) != nullptr;
  };
  // The walk stops only at a widget that passed the cast to a button, which is what makes the
  // static cast valid. It does not look for further buttons inside a button whose text differs.
  return static_cast<Gtk::Button*>(walkWidgets(content_, [&says](Gtk::Widget& widget) {
    auto* button = dynamic_cast<Gtk::Button*>(&widget);
    if (button == nullptr) {
      return WidgetWalk::descend;
    }
    return says(*button) ? WidgetWalk::stop : WidgetWalk::skipBelow;
  }));
}

// Opening an active route asks for the position at once and then every kPositionPoll; closing
// stops the timer. The last answer is kept, so a card opened again shows the earlier position
// until the new one arrives.
void CourierRouteCard::toggle() {
  expanded_ = !expanded_;
  if (expanded_ && route_.status == CourierRouteStatus::active) {
    fetchPosition();
    positionTimer_ =
        container_.read(uiSchedulerProvider)->every(kPositionPoll, [this] { fetchPosition(); });
  } else {
    positionTimer_.cancel();
  }
  rebuild();
}

void CourierRouteCard::fetchPosition() {
  runPosition(this, alive_.guard(), route_.id).detach();
}

// Asks the service for the position and rebuilds the card with the answer. A failure is logged and
// stored like an answer without a position, so it replaces an earlier one on screen.
Task<void> CourierRouteCard::runPosition(CourierRouteCard* self, AliveToken::Guard guard,
                                         std::string routeId) {
  std::shared_ptr<CourierAppService> service = self->container_.read(courierAppServiceProvider);
  std::optional<CourierPositionFix> fix;
  try {
    fix = co_await service->position(routeId);
  } catch (const std::exception& e) {
    createLogger("CourierRouteCard")->warn("Courier position failed: {}", e.what());
  }
  // The card may have been destroyed during the wait; from here on self may be used only if the
  // guard is alive.
  if (!guard.alive()) {
    co_return;
  }
  self->position_ = fix;
  self->positionFetched_ = true;
  self->rebuild();
}

Task<void> CourierRouteCard::openMap() {
  // The store point: the active store's address location, when known.
  std::optional<MapPoint> store;
  const AsyncValue<std::optional<StoreModel>> config = container_.read(activeStoreConfigProvider);
  // The outer optional is empty while the configuration has no value, the inner one when there is
  // no active store. In both cases, and when the store has no point, the map opens without a store
  // marker.
  if (const std::optional<std::optional<StoreModel>>& loaded = config.valueIfAny();
      loaded && *loaded) {
    if (const std::optional<GeoPoint> point = (*loaded)->point()) {
      store = MapPoint{point->lat, point->lng};
    }
  }
  co_await CourierRouteMap::show(*this, container_, route_, store);
}

Task<void> CourierRouteCard::runCancel(CourierRouteCard* self, AliveToken::Guard guard) {
  // Copied before the wait, because the toast at the end names the courier even if the card is
  // gone by then.
  const std::string courier = self->courier();
  Task<std::optional<bool>> asked = AppDialog::confirm(
      *self, "Cancelar rota",
      "Cancelar a rota de " + courier + "? Os pedidos ainda não entregues voltam para Prontos.",
      "Cancelar rota", "Voltar", nullptr, true);
  const std::optional<bool> confirmed = co_await std::move(asked);
  // A dialog closed without an answer gives an empty value, which also differs from true, so only
  // an explicit yes goes on.
  if (confirmed != true || !self->shown(guard)) {
    co_return;
  }
  // Taken from the card while it is known to exist; after the service call the toasts use this
  // reference instead of self.
  ProviderContainer& container = self->container_;
  self->setBusy(true);
  std::shared_ptr<CourierAppService> service = container.read(courierAppServiceProvider);
  std::optional<std::string> failure;
  try {
    CourierRoute canceled = co_await service->cancel(self->route_.id);
    (void)canceled;
    toastsOf(container).success("Rota de " + courier + " cancelada");
  } catch (const CourierAppException& e) {
    failure = e.message();
  }
  if (failure) {
    toastsOf(container).error(*failure);
  }
  // The toasts appear whether or not the card survived; only the busy flag needs it.
  if (guard.alive()) {
    self->setBusy(false);
  }
}

Task<void> CourierRouteCard::runFinish(CourierRouteCard* self, AliveToken::Guard guard,
                                       std::vector<OrderModel> orders) {
  // Without a callback there is nothing to run, so the method leaves before the busy flag is set.
  if (!self->callbacks_.onFinishDelivered) {
    co_return;
  }
  self->setBusy(true);
  std::exception_ptr error;
  try {
    co_await self->callbacks_.onFinishDelivered(std::move(orders));
  } catch (...) {
    // Held back until the busy flag is cleared and then thrown on; thrown at once, it would leave
    // the card's buttons disabled.
    error = std::current_exception();
  }
  if (guard.alive()) {
    self->setBusy(false);
  }
  if (error) {
    std::rethrow_exception(error);
  }
}

Task<void> CourierRouteCard::runAddOrders(CourierRouteCard* self, AliveToken::Guard guard) {
  ProviderContainer& container = self->container_;
  // Collects the orders that must not be offered: those on any route the board knows, then this
  // route's own stops. An id can be entered twice.
  std::vector<std::string> taken;
  for (const auto& [orderId, stop] : container.read(courierBoardProvider).stopsByOrderId) {
    taken.push_back(orderId);
  }
  for (const CourierRouteStop& stop : self->route_.stops) {
    taken.push_back(stop.orderId);
  }
  std::vector<std::shared_ptr<OrderModel>> all;
  for (const auto& [id, order] : self->ordersById_) {
    all.push_back(order);
  }
  Task<std::optional<std::vector<std::string>>> picked =
      AddRouteOrdersDialog::show(*self, container, routeAddCandidates(all, taken));
  const std::optional<std::vector<std::string>> ids = co_await std::move(picked);
  // A closed dialog, an empty choice or a card that left the board all end here, before any
  // request is made.
  if (!ids || ids->empty() || !self->shown(guard)) {
    co_return;
  }
  std::shared_ptr<CourierAppService> service = container.read(courierAppServiceProvider);
  co_await edit(self, guard, service->addStops(self->route_.id, *ids));
}

Task<void> CourierRouteCard::runRemoveStop(CourierRouteCard* self, AliveToken::Guard guard,
                                           CourierRouteStop stop) {
  const auto found = self->ordersById_.find(stop.orderId);
  const OrderModel* order = found == self->ordersById_.end() ? nullptr : found->second.get();
  Task<std::optional<bool>> asked = AppDialog::confirm(
      *self, "Remover da rota", routeRemoveStopMessage(self->route_, stop.id, order), "Remover",
      "Voltar", nullptr, true);
  const std::optional<bool> confirmed = co_await std::move(asked);
  if (confirmed != true || !self->shown(guard)) {
    co_return;
  }
  ProviderContainer& container = self->container_;
  std::shared_ptr<CourierAppService> service = container.read(courierAppServiceProvider);
  // The success toast depends on this result: after a refusal edit() has already shown its own
  // toast, and any other error leaves through the exception.
  const bool removed = co_await edit(self, guard, service->removeStop(self->route_.id, stop.id));
  if (removed) {
    toastsOf(container).success("Removido da rota");
  }
}

Task<bool> CourierRouteCard::edit(CourierRouteCard* self, AliveToken::Guard guard,
                                  Task<CourierRoute> change) {
  ProviderContainer& container = self->container_;
  self->setBusy(true);
  // The outer optional says that the service refused, the inner one carries its code, which may be
  // absent. A refusal without a code thus still shows a toast and returns false.
  std::optional<std::optional<std::string>> refusedCode;
  std::exception_ptr error;
  try {
    CourierRoute changed = co_await std::move(change);
    (void)changed;
  } catch (const CourierAppException& e) {
    refusedCode = e.code();
  } catch (...) {
    // Errors other than a refusal are kept until the buttons are enabled again and then passed to
    // the caller.
    error = std::current_exception();
  }
  if (refusedCode) {
    toastsOf(container).error(routeEditErrorText(*refusedCode));
  }
  if (guard.alive()) {
    self->setBusy(false);
  }
  if (error) {
    std::rethrow_exception(error);
  }
  co_return !refusedCode.has_value();
}

}  // namespace pdv
