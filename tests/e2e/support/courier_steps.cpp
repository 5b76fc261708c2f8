/*
 * Plays one iFood order and one ready delivery through the running program, from arrival to the
 * courier's settlement, by tapping its widgets and posting to the server. The steps share fixed
 * ids rather than objects: the two orders and Paulo are looked up again in the repository, the
 * board or the server. Each step leaves the state the next one starts from, so they run in order:
 * automatic acceptance off, accept, dispatch, finish, settle. Actions finish on the program's own
 * loop, so a tap or a post is followed by a wait for its effect. The last function needs no
 * running app and checks the server's records instead.
 */
#include "tests/e2e/support/courier_steps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <boost/json.hpp>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "core/constants/enums.h"
#include "core/models/order/order_model.h"
#include "core/models/order/status_history_factory.h"
#include "core/providers/repository_providers.h"
#include "core/repositories/order_repository.h"
#include "core/sync/server_clock.h"
#include "pdv/alerts/alert_providers.h"
#include "pdv/alerts/order_notification_service.h"
#include "pdv/board/route_selection.h"
#include "pdv/couriers/courier_board.h"
#include "pdv/couriers/courier_settlement.h"
#include "pdv/pages/board/dashboard_page.h"
#include "pdv/pages/board/order_card.h"
#include "pdv/pages/board/orders_kanban_view.h"
#include "pdv/pages/couriers/courier_conference_sheet.h"
#include "pdv/pages/couriers/courier_route_card.h"
#include "pdv/pages/couriers/courier_settlement_block.h"
#include "pdv/pages/couriers/courier_shift_strip.h"
#include "pdv/pages/couriers/dispatch_route_sheet.h"
#include "pdv/pages/couriers/route_assembly_bar.h"
#include "pdv/pages/order_editor/shared/editor_navigation.h"
#include "pdv/pages/settings/settings_page.h"
#include "pdv/router/pdv_routes.h"
#include "pdv/widgets/dialogs/open_cashier_dialog.h"
#include "tests/e2e/support/checkout_driver.h"
#include "tests/e2e/support/day_helpers.h"
#include "tests/e2e/support/standin_calls.h"

namespace pdv::test {
// A named namespace: the test sources may be compiled as one unit.
namespace courier_steps {

using namespace std::chrono_literals;

constexpr const char* kArrivingId = kArrivingOrderId;
// The board shows this as "#301", and the route card's stop text is matched against the same form.
constexpr const char* kArrivingControl = "301";
constexpr const char* kKitchenDelivery = "0e0e0e0e-0000-4000-8000-000000000009";
constexpr const char* kReadyDelivery = kReadyDeliveryId;
constexpr const char* kPaulo = kPauloId;
constexpr std::int64_t kArrivingTotal = kArrivingTotalCents;
// The customer's note, in cents. Against a total of 4380 it leaves 620 of change, so the amount
// handed over and the amount kept differ and a mix-up between them shows.
constexpr std::int64_t kArrivingNote = 5000;
constexpr const char* kCashMethod = "88888888-0000-4000-8000-000000000001";
constexpr const char* kPauloName = "Paulo Souza";
constexpr const char* kTokenVariable = kStandinTokenVariable;

// Returns the first mapped widget of that name which is also a W, or null. A match of another type
// leaves `found` null and the search goes on. Asking for mapped widgets skips those of the same
// name that are built but not on screen.
template <class W>
W* namedIn(Gtk::Widget& root, const std::string& name) {
  W* found = nullptr;
  RunningApp::visit(root, [&](Gtk::Widget& widget) {
    if (found == nullptr && widget.get_name() == name && widget.get_mapped()) {
      found = dynamic_cast<W*>(&widget);
    }
  });
  return found;
}

// Compares whole texts, not parts: a label "2 pedidos finalizados" does not count as "2 pedidos".
bool shows(RunningApp& app, const std::string& text) {
  for (const std::string& shown : app.shownTexts()) {
    if (shown == text) {
      return true;
    }
  }
  return false;
}

// What the scenario calls on the server's process.
test::StandinAnswer callServer(const std::string& method, const std::string& path,
                               const std::optional<boost::json::value>& body = std::nullopt) {
  // The variables are read at each call. A missing one is recorded as a non-fatal failure and
  // gives a default answer, before a null pointer is passed on, so callers still have to check the
  // status.
  const char* base = std::getenv("PDV_API_BASE_URL");
  const char* token = std::getenv(kTokenVariable);
  EXPECT_TRUE(base != nullptr && token != nullptr);
  if (base == nullptr || token == nullptr) {
    return {};
  }
  return test::callStandin(base, token, method, path, body);
}

// An operator's tap on a card: a press and a release of the first button in
// its middle, delivered through GTK's event handling the way the X server's
// would be (the card takes a tap only from a click that went down and came
// up on it).
void tapCard(OrderCard& card) {
  // The window GTK hands the card's clicks from: its own, or the input-only
  // window a card without a visible window keeps over its allocation. Both
  // start at the card's top left corner.
  GdkWindow* target = nullptr;
  GdkWindow* parent = gtk_widget_get_window(GTK_WIDGET(card.gobj()));
  // For a widget without a window of its own, GTK returns the parent's window here, whose children
  // also belong to other widgets. The user data of a GdkWindow names the widget that gets its
  // events, which is how the card's own is told apart.
  for (GList* child = parent != nullptr ? gdk_window_peek_children(parent) : nullptr;
       child != nullptr && target == nullptr; child = child->next) {
    gpointer owner = nullptr;
    gdk_window_get_user_data(GDK_WINDOW(child->data), &owner);
    if (owner == card.gobj()) {
      target = GDK_WINDOW(child->data);
    }
  }
  // No child window belongs to the card, so its own window takes the click. Without this check a
  // card lacking a window would send the click to its parent.
  if (target == nullptr && card.get_has_window()) {
    target = parent;
  }
  Gtk::Widget* top = card.get_toplevel();
  // A fatal assertion leaves just this function; the caller goes on and fails at its next wait,
  // since the tap had no effect.
  ASSERT_TRUE(target != nullptr && top != nullptr && top->get_window());
  // Event coordinates are relative to the card, root ones to the screen. A 200x100 card at (30,
  // 40) in a window at (500, 300) is pressed at (100, 50), which is (130, 90) in the window and
  // (630, 390) on the screen.
  const int x = card.get_allocated_width() / 2;
  const int y = card.get_allocated_height() / 2;
  int inTopX = 0;
  int inTopY = 0;
  ASSERT_TRUE(card.translate_coordinates(*top, x, y, inTopX, inTopY));
  int originX = 0;
  int originY = 0;
  top->get_window()->get_origin(originX, originY);
  GdkDisplay* display = gdk_window_get_display(target);
  GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(display));
  for (const GdkEventType type : {GDK_BUTTON_PRESS, GDK_BUTTON_RELEASE}) {
    GdkEvent* event = gdk_event_new(type);
    // gdk_event_free drops a reference on the event's window, so each event takes one of its own;
    // without it the second free would release a window the card still uses.
    event->button.window = GDK_WINDOW(g_object_ref(target));
    event->button.send_event = TRUE;
    event->button.time = GDK_CURRENT_TIME;
    event->button.x = x;
    event->button.y = y;
    event->button.x_root = originX + inTopX;
    event->button.y_root = originY + inTopY;
    event->button.button = 1;
    if (type == GDK_BUTTON_RELEASE) {
      // The state tells what was held just before the event: nothing for the press, the first
      // button for the release.
      event->button.state = GDK_BUTTON1_MASK;
    }
    // GTK expects a device on pointer events and consults it for grabs while delivering, so a
    // hand-made event has to carry the seat's real pointer.
    gdk_event_set_device(event, pointer);
    gtk_main_do_event(event);
    gdk_event_free(event);
  }
}

// Waits for the board to show the order's card. The page is fetched again at each poll, since it
// may not exist yet or may be replaced meanwhile.
DashboardPage* boardWithCard(RunningApp& app, const std::string& orderId) {
  DashboardPage* page = nullptr;
  app.waitUntil([&] {
    page = app.shown<DashboardPage>();
    return page != nullptr && page->kanban() != nullptr &&
           page->kanban()->cardFor(orderId) != nullptr;
  });
  // After a timeout `page` may be a board without the card, so the condition is tested once more
  // and callers get null instead.
  return page != nullptr && page->kanban() != nullptr && page->kanban()->cardFor(orderId) != nullptr
             ? page
             : nullptr;
}

bool alerting(RunningApp& app, const std::string& orderId) {
  const auto service = app.container().read(orderNotificationServiceProvider);
  const std::vector<std::string>& ids = service->alertingOrderIds();
  return std::find(ids.begin(), ids.end(), orderId) != ids.end();
}

// The iFood order as the marketplace relay hands it to the server: a
// delivery of the demo menu just placed, waiting for the store.
boost::json::object arrivingOrder(RunningApp& app) {
  // The kitchen delivery has to be in the repository already, so the board must have loaded before
  // this is called. An empty object tells the caller that it was not.
  const auto base = app.container().read(orderRepositoryProvider)->getById(kKitchenDelivery);
  EXPECT_NE(base, nullptr) << "the demo day's delivery in the kitchen";
  if (!base) {
    return {};
  }
  OrderModel order = base->copy();
  // One instant serves the history entry and both timestamps, so the order cannot look updated
  // before it was placed.
  const UtcTime now = ServerClock::now();
  order.id = kArrivingId;
  order.control = kArrivingControl;
  order.saleschannel = SalesChannel(SalesChannel::ifood).wire();
  order.statusCurrent = OrderStatusValue(OrderStatusValue::open).wire();
  // The history is replaced, not extended: the kitchen order's earlier steps would contradict an
  // order that is just open.
  order.statusHistory =
      std::vector<StatusHistory>{StatusHistoryFactory::create(order.statusCurrent, now)};
  order.createdAt = now;
  order.updatedAt = now;
  int index = 0;
  for (OrderItem& item : order.items) {
    char id[64];
    // Items get ids of their own so they do not clash with those of the copied order. The first
    // becomes 0d0d0d0d-0000-4000-8000-000301000001, 36 characters, well within the buffer.
    std::snprintf(id, sizeof id, "0d0d0d0d-0000-4000-8000-000301%06d", ++index);
    item.id = id;
  }
  // The total comes from the demo order's items, while later steps compare against the constant. A
  // change in the demo data is reported here, near its cause, rather than first at the settlement.
  EXPECT_EQ(order.totalPriceCents, kArrivingTotal);
  OrderPayment cash;
  cash.id = "0f0f0f0f-0000-4000-8000-000301000099";
  cash.paymentId = kCashMethod;
  cash.paymentKind = "money";
  cash.paymentName = "Dinheiro";
  cash.amountRequestCents = order.totalPriceCents;
  cash.amountPaidCents = kArrivingNote;
  order.payments = std::vector<OrderPayment>{cash};
  return order.toWireJson();
}

}  // namespace courier_steps

using namespace courier_steps;

void switchOffAutomaticAcceptance(RunningApp& app, const std::string& shot) {
  app.container().read(appRouterProvider)->go("/settings").detach();
  SettingsPage* page = nullptr;
  // Navigation is started and not awaited, so both the page and the switch inside it have to be
  // waited for.
  ASSERT_TRUE(app.waitUntil([&] {
    page = app.shown<SettingsPage>();
    return page != nullptr && namedIn<Gtk::Switch>(*page, "auto-accept") != nullptr;
  })) << app.location();
  auto* automatic = namedIn<Gtk::Switch>(*page, "auto-accept");
  // Setting a GtkSwitch to the value it already has notifies nobody, so the step proves something
  // only when it starts from on.
  ASSERT_TRUE(automatic->get_active()) << "on by default";
  automatic->set_active(false);
  ASSERT_TRUE(app.waitUntil([&] {
    return namedIn<Gtk::Widget>(*page, "auto-print-order") == nullptr;
  })) << "the print chips go with automatic acceptance";
  app.screenshot(shot + "_0_settings");
  app.container().read(appRouterProvider)->go("/dashboard").detach();
  ASSERT_TRUE(app.waitForLocation("/dashboard"));
}

// 1. The iFood order arrives, alerts, and is accepted from its screen.
void acceptTheArrivingOrder(RunningApp& app, const std::string& shot) {
  // The ready delivery's card is the sign that the demo orders are loaded, which arrivingOrder()
  // depends on for its base.
  ASSERT_NE(boardWithCard(app, kReadyDelivery), nullptr) << "the demo day on the board";
  const boost::json::object order = arrivingOrder(app);
  ASSERT_FALSE(order.empty());
  const test::StandinAnswer pushed = callServer("POST", "/standin/order-arrivals", order);
  ASSERT_EQ(pushed.status, 200u) << boost::json::serialize(pushed.body);

  DashboardPage* page = boardWithCard(app, kArrivingId);
  ASSERT_NE(page, nullptr) << "the arriving order reaches the board";
  EXPECT_TRUE(app.waitUntil([&] { return alerting(app, kArrivingId); }))
      << "the arriving order alerts";
  // Holds only with automatic acceptance already switched off; otherwise the order could be
  // pending by now.
  EXPECT_EQ(storedOrderStatus(app, kArrivingId), "open") << "nothing accepted it on its own";
  EXPECT_TRUE(shows(app, "#" + std::string(kArrivingControl)));
  app.screenshot(shot + "_1_arrived");
  step("arrived");

  tapCard(*page->kanban()->cardFor(kArrivingId));
  ASSERT_TRUE(app.waitForLocation("/orders/" + std::string(kArrivingId))) << app.location();
  Gtk::Button* accept = nullptr;
  ASSERT_TRUE(app.waitUntil([&] {
    accept = app.buttonWithText("Aceitar Pedido");
    return accept != nullptr && accept->get_sensitive();
  })) << test::shownTextLine(app);
  app.screenshot(shot + "_2_order");
  accept = app.buttonWithText("Aceitar Pedido");
  ASSERT_NE(accept, nullptr);
  accept->clicked();
  // The acceptance offers to print the order; not now.
  ASSERT_TRUE(app.waitUntil([&] {
    // The status is tested first, then the prompt. Answering the prompt still returns false, so
    // the wait ends on a later poll that finds the order pending and the prompt gone, and nothing
    // covers the board afterwards.
    if (storedOrderStatus(app, kArrivingId) != "pending") {
      return false;
    }
    if (shows(app, "Imprimir pedido?")) {
      if (Gtk::Button* no = app.buttonWithText("Não")) {
        app.screenshot(shot + "_3_print_prompt");
        no->clicked();
      }
      return false;
    }
    return true;
  })) << test::shownTextLine(app);
  // The terminal's own status changed above; this waits separately for the server's confirmation,
  // as the two do not happen at once.
  ASSERT_TRUE(app.waitUntil([&] { return test::syncedOrderStatus(app, kArrivingId) == "pending"; }))
      << "the acceptance reaches the server";
  EXPECT_FALSE(alerting(app, kArrivingId)) << "the accepted order stops alerting";
  // Accepting may leave the program on the order's screen or back on the board; the next step
  // needs the board.
  if (app.location() != "/dashboard") {
    goToLocation(app.container(), "/dashboard");
    ASSERT_TRUE(app.waitForLocation("/dashboard"));
  }
  app.screenshot(shot + "_4_accepted");
  step("accepted");
}

// Gives a pointer to an element of the board's list, not a copy, so anything needed from it should
// be taken before the program runs on. The steps below just compare it with null.
const CourierShiftView* openShiftOf(RunningApp& app, const std::string& courierId) {
  for (const CourierShiftView& shift : app.container().read(courierBoardProvider).shifts) {
    if (shift.courierId == courierId) {
      return &shift;
    }
  }
  return nullptr;
}

// 2. A route of the accepted order and the delivery on the counter, with
// Paulo.
std::string dispatchARoute(RunningApp& app, const std::string& shot) {
  DashboardPage* page = boardWithCard(app, kArrivingId);
  // Google Test's fatal assertions need a function returning void, so this one records failures
  // with ADD_FAILURE and returns an empty id.
  if (page == nullptr) {
    ADD_FAILURE() << "the accepted order is on the board";
    return {};
  }
  CourierShiftStrip& strip = page->courierStrip();
  if (!app.waitUntil([&] {
        return strip.get_visible() && strip.routeButton().get_visible() &&
               openShiftOf(app, kPaulo) != nullptr;
      })) {
    ADD_FAILURE() << "the couriers on shift reach the board";
    return {};
  }
  strip.routeButton().button().clicked();
  RouteSelectionBar& bar = page->routeBar();
  if (!app.waitUntil([&] { return bar.get_visible(); })) {
    ADD_FAILURE() << "route assembly starts";
    return {};
  }
  // The order of the taps becomes the order of the stops, which the sheet and the server's records
  // are checked against: the iFood order first, the ready delivery second.
  for (const char* id : {kArrivingId, kReadyDelivery}) {
    OrderCard* card = page->kanban() != nullptr ? page->kanban()->cardFor(id) : nullptr;
    if (card == nullptr) {
      ADD_FAILURE() << "no card for " << id;
      return {};
    }
    tapCard(*card);
    // Lets the program handle the first tap before the next card is looked up, as selecting may
    // change the board.
    app.settle();
  }
  if (!app.waitUntil([&] {
        // The exact count shows that both taps were taken; a lost one would leave the bar at
        // another text and stop the step here.
        return bar.count().get_text() == "2 pedidos" && bar.dispatchButton().get_sensitive();
      })) {
    ADD_FAILURE() << bar.count().get_text();
    return {};
  }
  app.screenshot(shot + "_5_route_assembly");
  bar.dispatchButton().clicked();
  DispatchRouteSheet* sheet = nullptr;
  if (!app.waitUntil([&] {
        sheet = app.shown<DispatchRouteSheet>();
        return sheet != nullptr && sheet->planArrived();
      })) {
    ADD_FAILURE() << "the dispatch sheet and its plan";
    return {};
  }
  sheet->chooseCourier(kPaulo);
  if (!app.waitUntil([&] {
        // The button's text has to name Paulo as well as be enabled, so the route cannot leave
        // with a courier suggested by the plan.
        return sheet->dispatchButton() != nullptr && sheet->dispatchButton()->get_sensitive() &&
               app.buttonWithText(std::string("Despachar com ") + kPauloName) != nullptr;
      })) {
    ADD_FAILURE() << "Paulo is chosen: " << test::shownTextLine(app);
    return {};
  }
  EXPECT_EQ(sheet->stopOrder(), (std::vector<std::string>{kArrivingId, kReadyDelivery}));
  app.screenshot(shot + "_6_dispatch_sheet");
  sheet->dispatchButton()->clicked();
  std::string routeId;
  if (!app.waitUntil([&] {
        if (app.shown<DispatchRouteSheet>() != nullptr) {
          return false;
        }
        // Takes the last of Paulo's routes on the board, so he must have no other route open when
        // this step starts.
        for (const CourierRoute& route : app.container().read(courierBoardProvider).routes) {
          if (route.courierId == kPaulo) {
            routeId = route.id;
          }
        }
        return !routeId.empty();
      })) {
    ADD_FAILURE() << "the route comes back to the board: " << test::shownTextLine(app);
    return {};
  }
  EXPECT_FALSE(app.container().read(routeSelectionProvider).active);
  // The server sends both orders out for delivery with Paulo as their
  // courier (still so once his phone has delivered them).
  EXPECT_TRUE(app.waitUntil([&] {
    for (const char* id : {kArrivingId, kReadyDelivery}) {
      const auto order = app.container().read(orderRepositoryProvider)->getById(id);
      if (!order || order->statusCurrent != "delivery" || order->courierId() != kPaulo) {
        return false;
      }
    }
    return true;
  })) << "the orders go out with Paulo";
  app.screenshot(shot + "_7_dispatched");
  return routeId;
}

// A delivered order keeps the status "delivery" and gains a delivery time; it becomes "finished"
// when the operator finishes it.
bool deliveredOnTheTerminal(RunningApp& app, const std::string& orderId) {
  const auto order = app.container().read(orderRepositoryProvider)->getById(orderId);
  return order && order->statusCurrent == "delivery" && order->deliveredAt.has_value();
}

// 3. Paulo's phone marks the stops delivered one after the other; the
// operator finishes the delivered orders from the route's card on the board.
void deliverAndFinish(RunningApp& app, const std::string& routeId, const std::string& shot) {
  CourierRouteCard* card = nullptr;
  ASSERT_TRUE(app.waitUntil([&] {
    // The orders and the card are updated separately, so both are waited for, and the card is
    // tested for null before its route is read.
    card = app.shown<CourierRouteCard>();
    return deliveredOnTheTerminal(app, kArrivingId) &&
           deliveredOnTheTerminal(app, kReadyDelivery) && card != nullptr &&
           card->route().id == routeId && card->route().deliveredCount() == 2 &&
           card->button("Finalizar entregues") != nullptr;
  })) << "the delivered route reaches the board: "
      << test::shownTextLine(app);
  const std::vector<std::string> stops = card->stopTexts();
  ASSERT_EQ(stops.size(), 2u);
  EXPECT_NE(stops.front().find("#" + std::string(kArrivingControl) + " Entregue"),
            std::string::npos)
      << stops.front();
  // The space after R$ is a no-break one and has to match. The card names the total, 4380 cents,
  // not the 5000 of the note.
  EXPECT_NE(stops.front().find("receber R$\u00A043,80 em dinheiro"), std::string::npos)
      << "what Paulo collects at the door: " << stops.front();
  app.screenshot(shot + "_8_delivered");

  // The card is rebuilt as the board changes: the button is looked up again.
  card = app.shown<CourierRouteCard>();
  ASSERT_TRUE(card != nullptr && card->button("Finalizar entregues") != nullptr);
  // Finishing writes the payments into the register: without one open it
  // asks for one first.
  const bool openBefore = registerOpen(app);
  card->button("Finalizar entregues")->clicked();
  bool registerOpened = false;
  ASSERT_TRUE(app.waitUntil([&] {
    // The flag makes sure the dialog is filled in and confirmed once, even if it is still on
    // screen at the next poll. The digits are cents: 10000 is R$ 100,00.
    if (!registerOpened) {
      if (OpenCashierDialog* opening = app.shown<OpenCashierDialog>()) {
        app.type(opening->amountField(), "10000");
        app.screenshot(shot + "_9_open_register");
        opening->actions().confirmButton().clicked();
        registerOpened = true;
      }
    }
    return storedOrderStatus(app, kArrivingId) == "finished" &&
           storedOrderStatus(app, kReadyDelivery) == "finished";
  })) << test::shownTextLine(app);
  // Exactly one of the two must be true: a register that was open already, or one opened through
  // the dialog.
  EXPECT_EQ(registerOpened, !openBefore) << "finishing asks for a register only without one";
  ASSERT_TRUE(app.waitUntil([&] {
    return test::syncedOrderStatus(app, kArrivingId) == "finished" &&
           test::syncedOrderStatus(app, kReadyDelivery) == "finished";
  })) << "the finished orders reach the server";
  EXPECT_TRUE(app.waitUntil([&] { return shows(app, "2 pedidos finalizados"); }))
      << test::shownTextLine(app);
  app.screenshot(shot + "_10_finished");
  step("finished");
}

// 4. Back at the store with no route left, Paulo's phone ends the shift;
// the store settles it with the cash he collected.
void settleTheShift(RunningApp& app, const std::string& shiftId, const std::string& shot) {
  DashboardPage* page = app.shown<DashboardPage>();
  ASSERT_NE(page, nullptr);
  Gtk::Button* recent = nullptr;
  ASSERT_TRUE(app.waitUntil([&] {
    bool endedShown = false;
    // An ended shift moves from the board's open shifts to its recent ones, so both sides of the
    // move are waited for, along with the chip.
    for (const CourierShiftView& shift : app.container().read(courierBoardProvider).recentShifts) {
      endedShown = endedShown || shift.shiftId == shiftId;
    }
    recent = namedIn<Gtk::Button>(page->courierStrip(), "courier-chip-recent");
    return endedShown && openShiftOf(app, kPaulo) == nullptr && recent != nullptr;
  })) << "the ended shift reaches the strip";
  app.screenshot(shot + "_11_shift_ended");
  // The strip rebuilds its chips as the board changes: the chip is looked
  // up again at the moment it is tapped.
  recent = namedIn<Gtk::Button>(page->courierStrip(), "courier-chip-recent");
  ASSERT_NE(recent, nullptr);
  recent->clicked();
  Gtk::Button* row = nullptr;
  ASSERT_TRUE(app.waitUntil([&] {
    auto* sheet = namedIn<Gtk::Box>(app.window(), "all-couriers-sheet");
    row = sheet != nullptr ? namedIn<Gtk::Button>(*sheet, "all-couriers-row-" + shiftId) : nullptr;
    return row != nullptr;
  })) << "the couriers' sheet lists the ended shift";
  app.screenshot(shot + "_12_couriers");
  auto* sheet = namedIn<Gtk::Box>(app.window(), "all-couriers-sheet");
  ASSERT_NE(sheet, nullptr);
  row = namedIn<Gtk::Button>(*sheet, "all-couriers-row-" + shiftId);
  ASSERT_NE(row, nullptr);
  row->clicked();
  CourierConferenceSheet* conference = nullptr;
  CourierSettlementBlock* block = nullptr;
  ASSERT_TRUE(app.waitUntil([&] {
    conference = app.shown<CourierConferenceSheet>();
    // The block is looked for once the conference has loaded; until then it stays null and the
    // wait goes on.
    block = conference != nullptr && conference->loaded() ? app.shown<CourierSettlementBlock>()
                                                          : nullptr;
    return block != nullptr && block->model().view() == CourierSettlementModel::View::edit &&
           block->confirmButton() != nullptr;
  })) << "the conference of the ended shift: "
      << test::shownTextLine(app);
  // The courier hands over the cash he collected, and the card machine
  // checks.
  CourierSettlementModel& model = block->model();
  // The ready delivery was paid by Pix and adds nothing: 4380 from the iFood order plus 0.
  EXPECT_EQ(model.expectedCashCents(), kArrivingTotal) << "the iFood order's cash";
  // Nothing has been typed as received, so zero means the block starts from the full expected
  // amount.
  EXPECT_EQ(model.differenceCents(), 0) << model.cashText();
  auto* cardSwitch = namedIn<Gtk::Switch>(*block, "settlement-card");
  ASSERT_NE(cardSwitch, nullptr);
  cardSwitch->set_active(true);
  ASSERT_TRUE(model.cardChecked()) << "the operator's switch reaches the settlement";
  ASSERT_TRUE(app.waitUntil([&] {
    return block->confirmButton() != nullptr && block->confirmButton()->get_sensitive();
  }));
  app.screenshot(shot + "_13_settlement");
  block = app.shown<CourierSettlementBlock>();
  ASSERT_TRUE(block != nullptr && block->confirmButton() != nullptr);
  block->confirmButton()->clicked();
  CourierSettlementModel& confirming = block->model();
  ASSERT_TRUE(app.waitUntil([&] {
    // The confirmed view alone is not enough: the model must also have finished its request before
    // the step ends.
    return confirming.view() == CourierSettlementModel::View::confirmed && !confirming.busy();
  })) << test::shownTextLine(app);
  EXPECT_TRUE(app.waitUntil([&] { return shows(app, "Reabrir"); }));
  app.screenshot(shot + "_14_settled");
  step("settled");
}

void expectRouteAndSettlementKeptOnce(const std::string& baseUrl, const std::string& token,
                                      const std::string& shiftId) {
  // What the courier service received, from the server's own records.
  const StandinAnswer kept = callStandin(baseUrl, token, "GET", "/standin/courier-requests");
  ASSERT_EQ(kept.status, 200u);
  ASSERT_TRUE(kept.body.is_array());
  int routes = 0;
  int settlements = 0;
  // The list holds the service's other requests too. The two kinds of interest are counted rather
  // than searched for, so a request sent twice shows as 2 and fails the check below.
  for (const boost::json::value& entry : kept.body.as_array()) {
    const boost::json::object& request = entry.as_object();
    const std::string method = jsonText(request, "method");
    const std::string path = jsonText(request, "path");
    if (method == "POST" && path == "/courier-routes") {
      ++routes;
      const boost::json::object& body = request.at("body").as_object();
      EXPECT_EQ(jsonText(body, "courier_id"), kPaulo);
      // Comparing the serialized arrays checks the ids and their order together, so swapped stops
      // fail.
      EXPECT_EQ(boost::json::serialize(body.at("order_ids")),
                boost::json::serialize(boost::json::array{kArrivingId, kReadyDelivery}));
    }
    if (method == "PUT" && path == "/courier-shifts/" + shiftId + "/settlement") {
      ++settlements;
      const boost::json::object& body = request.at("body").as_object();
      EXPECT_TRUE(body.at("card_checked").as_bool());
      EXPECT_EQ(body.at("cash_received_cents").to_number<std::int64_t>(), kArrivingTotal)
          << "the cash Paulo collected";
    }
  }
  EXPECT_EQ(routes, 1) << "the route is dispatched once";
  EXPECT_EQ(settlements, 1) << "the shift is settled once";
  // The settlement the service keeps: the cash expected came in whole.
  const StandinAnswer settled =
      callStandin(baseUrl, token, "GET", "/courier-shifts/" + shiftId + "/settlement");
  ASSERT_EQ(settled.status, 200u);
  // The at() and as_...() calls throw when the answer has another shape, which Google Test reports
  // as a failure of the test.
  const boost::json::object& preview = settled.body.at("items").as_array().at(0).as_object();
  EXPECT_EQ(preview.at("summary").at("cash_cents").to_number<std::int64_t>(), kArrivingTotal);
  // Both orders count as delivered although the cash above comes from one of them.
  EXPECT_EQ(preview.at("summary").at("delivered").to_number<std::int64_t>(), 2);
  EXPECT_EQ(jsonText(preview, "status"), "confirmed");
  EXPECT_EQ(preview.at("settlement").at("cash_difference_cents").to_number<std::int64_t>(), 0);
}

}  // namespace pdv::test
