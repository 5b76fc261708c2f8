// Every page, dialog, side panel and sheet a store uses, in the real program
// against the stand-in server, measured in the light theme, in the dark one
// and in the light one again (support/theme_audit.h): what reads in the
// light theme reads in the dark one, nothing stays a light patch there, and
// the light theme is whole again after the trip. From the sign-in and the
// store choice to the board and its drawers, an opened order, the cash
// register with its "Sangria", the customer and address forms, the
// settings with the printing pages, the profile, a sale with its NFC-e
// dialogs and the update screen. Each screen is measured once it shows
// only itself: no toast, tooltip or transition over it.
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "core/providers/core_providers.h"
#include "core/store/preferences_service.h"
#include "pdv/app/pdv_app.h"
#include "pdv/board/orders_filters.h"
#include "pdv/pages/auth/login_screen.h"
#include "pdv/pages/board/dashboard_page.h"
#include "pdv/pages/board/handshake_dispute_drawer.h"
#include "pdv/pages/board/order_card.h"
#include "pdv/pages/board/orders_kanban_view.h"
#include "pdv/pages/cashier/cashier_movement_dialogs.h"
#include "pdv/pages/cashier/cashier_page.h"
#include "pdv/pages/couriers/courier_conference_sheet.h"
#include "pdv/pages/couriers/courier_shift_strip.h"
#include "pdv/pages/couriers/dispatch_route_sheet.h"
#include "pdv/pages/couriers/route_assembly_bar.h"
#include "pdv/pages/customers/customers_page.h"
#include "pdv/pages/developer/realtime_logs_screen.h"
#include "pdv/pages/history/order_history_page.h"
#include "pdv/pages/order_editor/checkout/checkout_layouts.h"
#include "pdv/pages/order_editor/checkout/payment_pieces.h"
#include "pdv/pages/order_editor/checkout_screen.h"
#include "pdv/pages/order_editor/details/order_details_bar.h"
#include "pdv/pages/order_editor/products/product_card.h"
#include "pdv/pages/order_editor/products_page.h"
#include "pdv/pages/order_editor/widgets/cart_dialogs.h"
#include "pdv/pages/order_editor/widgets/cart_panel.h"
#include "pdv/pages/printing/comanda_page.h"
#include "pdv/pages/printing/printer_edit_dialog.h"
#include "pdv/pages/printing/printers_card.h"
#include "pdv/pages/profile/profile_page.h"
#include "pdv/pages/settings/settings_cards.h"
#include "pdv/pages/settings/settings_page.h"
#include "pdv/pages/tables/tables_page.h"
#include "pdv/pages/workspace/workspace_selection_screen.h"
#include "pdv/router/pdv_routes.h"
#include "pdv/shell/app_sidebar.h"
#include "pdv/shell/app_top_bar.h"
#include "pdv/shell/mandatory_update_screen.h"
#include "pdv/shell/status_sidebar.h"
#include "pdv/shell/store_status_dialog.h"
#include "pdv/update/update_controller.h"
#include "pdv/widgets/dialogs/fiscal_emission_dialog.h"
#include "pdv/widgets/dialogs/open_cashier_dialog.h"
#include "pdv/widgets/forms/address_dialog.h"
#include "pdv/widgets/forms/cancellation_reason_drawer.h"
#include "pdv/widgets/forms/customer_dialog.h"
#include "tests/e2e/support/checkout_driver.h"
#include "tests/e2e/support/child_scenario.h"
#include "tests/e2e/support/counter_steps.h"
#include "tests/e2e/support/courier_steps.h"
#include "tests/e2e/support/day_helpers.h"
#include "tests/e2e/support/demo_sign_in.h"
#include "tests/e2e/support/editor_driver.h"
#include "tests/e2e/support/fiscal_steps.h"
#include "tests/e2e/support/running_app.h"
#include "tests/e2e/support/screen_calm.h"
#include "tests/e2e/support/standin_process.h"
#include "tests/e2e/support/theme_audit.h"
#include "tests/support/temp_home.h"
#include "tests/support/xtest_pointer.h"
#include "ui/app/ui_providers.h"
#include "ui/overlay/overlay_host.h"
#include "ui/theme/theme_mode.h"
#include "ui/widgets/split_action_button.h"

namespace pdv {
namespace dark_theme_e2e_test {
namespace {

using test::RunningApp;
using test::step;
using test::ThemeAudit;

// The product the sale is made with. A single press on its card is expected to reach the cart,
// whereas the combo audited before it opens a panel of its own first.
constexpr const char* kMistoQuente = "66666666-0000-4000-8000-000000000002";
constexpr const char* kDemoStoreId = "22222222-2222-4222-8222-222222222222";
// The company's other store: the profile offers a switch to it (none to the
// store in use).
constexpr const char* kOtherDemoStoreId = "22222222-2222-4222-8222-222222222223";
// The demo day's delivery in the kitchen (#9) and iFood's disputed one (#14).
constexpr const char* kKitchenDelivery = "0e0e0e0e-0000-4000-8000-000000000009";
constexpr const char* kDisputedOrder = "0e0e0e0e-0000-4000-8000-000000000014";
// Goes into the printer configuration written before the program starts. The screens are not
// searched for this id: the printing pages take the one row of the printers card.
constexpr const char* kPrinterId = "cozinha-1";

// Presses `widget` with the real pointer, in its middle.
void press(Gtk::Widget& widget) {
  // The point is taken from the allocated size, so the widget must already be laid out: a button
  // of 120 by 40 is clicked at (60, 20) of its own coordinates. Cards are not pressed this way in
  // the board and history steps, which aim near the top edge instead.
  test::clickAt(widget, widget.get_allocated_width() / 2, widget.get_allocated_height() / 2);
}

// Nothing of the window moves any more (a dialog that closed has left, a
// page has come in): the next press lands where it aims.
void awaitStillWindow(RunningApp& app) {
  // What still moves doubles as the failure message. The expectation is not fatal, so a window
  // that never comes to rest is recorded as a failure and the tour goes on from there.
  EXPECT_TRUE(app.waitUntil([&] { return test::movingIn(app.window()).empty(); }))
      << test::movingIn(app.window());
  app.settle();
}

void closeTopWithEscape(RunningApp& app) {
  // Remembered before the key, because closing is noticed as a change of the topmost overlay: with
  // one dialog it becomes null, with two it becomes the one beneath. The old pointer is compared
  // and never dereferenced. Called with nothing open, the topmost stays null and the expectation
  // fails once the wait runs out.
  Gtk::Widget* top = app.root().overlays().topmost();
  app.pressKey(GDK_KEY_Escape);
  EXPECT_TRUE(app.waitUntil([&] { return app.root().overlays().topmost() != top; }))
      << "Escape closes the top dialog";
  awaitStillWindow(app);
}

// Waits until a widget of type W is shown and returns it. GoogleTest's ASSERT macros need a
// function returning void, so a timeout is a non-fatal failure here and the result is null:
// callers check it with ASSERT_NE before they use it.
template <class W>
W* awaitShown(RunningApp& app) {
  W* shown = nullptr;
  EXPECT_TRUE(app.waitUntil([&] { return (shown = app.shown<W>()) != nullptr; }));
  return shown;
}

// ---- The gate: sign-in and store choice ----

void auditTheGate(RunningApp& app, ThemeAudit& audit) {
  // An ASSERT that fails leaves just the function it stands in. The part returns early, and its
  // caller has to ask HasFatalFailure() before it goes on to steps that need this one's outcome.
  ASSERT_TRUE(app.waitForLocation("/login")) << app.location();
  LoginScreen* login = test::signInScreen(app);
  ASSERT_NE(login, nullptr);
  audit.screen("sign_in", audit.page());
  // Looked up again after the audit, which takes the page through both themes: the pointer found
  // before is not carried across it. The same pattern returns in the later parts wherever a widget
  // is needed after a measurement.
  login = app.shown<LoginScreen>();
  ASSERT_NE(login, nullptr);
  app.type(login->emailField().entry(), test::kDemoOperatorEmail);
  app.type(login->passwordField().entry(), test::passwordFromParent());
  app.pressKey(login->passwordField().entry(), GDK_KEY_Return);
  ASSERT_TRUE(app.waitForLocation("/workspace-selection")) << app.location();
  WorkspaceSelectionScreen* workspace = nullptr;
  // The location changes before the screen is ready to be used. The store step, both cards and the
  // end of the busy state are awaited together, so the measurement shows the choice itself and the
  // press that follows finds an idle screen.
  ASSERT_TRUE(app.waitUntil([&] {
    workspace = app.shown<WorkspaceSelectionScreen>();
    return workspace != nullptr && workspace->step() == WorkspaceSelectionScreen::Step::store &&
           workspace->storeCards().size() == 2 && !workspace->busy();
  })) << "the two demo stores are offered";
  audit.screen("store_choice", audit.page());
  Gtk::Button* store = app.buttonWithText(test::kDemoStoreName);
  ASSERT_NE(store, nullptr);
  press(*store);
  ASSERT_TRUE(app.waitForLocation("/dashboard")) << app.location();
}

// ---- The board, its sheets and drawers ----

DashboardPage* shownBoard(RunningApp& app) {
  // The page alone is not enough: kanban() can be null, and its columns may still be without the
  // day's orders. The ready delivery's card stands for loaded data, and the parts that start here
  // look their cards up in the same kanban.
  DashboardPage* board = nullptr;
  EXPECT_TRUE(app.waitUntil([&] {
    board = app.shown<DashboardPage>();
    return board != nullptr && board->kanban() != nullptr &&
           board->kanban()->cardFor(test::kReadyDeliveryId) != nullptr;
  })) << "the board with the demo day";
  return board;
}

void auditTheBoardViews(RunningApp& app, ThemeAudit& audit) {
  // Stricter than shownBoard(): the couriers' strip and its route button must be visible too,
  // since they belong to the measured picture and the route sheets press them right after this
  // part.
  DashboardPage* board = nullptr;
  ASSERT_TRUE(app.waitUntil([&] {
    board = app.shown<DashboardPage>();
    return board != nullptr && board->kanban() != nullptr &&
           board->kanban()->cardFor(test::kReadyDeliveryId) != nullptr &&
           board->courierStrip().get_visible() &&
           board->courierStrip().routeButton().get_visible();
  })) << "the demo day and its couriers on the board";
  audit.screen("board_kanban", audit.page());

  // The labels on the view buttons, pressed in turn. The kanban was measured above as the view the
  // board starts in, so it is not in the list.
  for (const char* view : {"Lista", "Cards"}) {
    Gtk::Button* button = app.buttonWithText(view);
    ASSERT_NE(button, nullptr) << view;
    press(*button);
    // With two labels in the loop, whatever is not "Lista" means the cards. A third view added to
    // the loop needs a mapping of its own here, or the wait below would expect the wrong mode.
    const OrdersViewMode wanted =
        std::string(view) == "Lista" ? OrdersViewMode::list : OrdersViewMode::cards;
    // The mode is read from the provider and not from the button, so the measurement waits until
    // the switch has taken effect.
    ASSERT_TRUE(app.waitUntil(
        [&] { return app.container().read(effectiveOrdersViewModeProvider) == wanted; }));
    audit.screen(std::string("board_") + view, audit.page());
  }
  // Back to the kanban before leaving: the route sheets and the opened order find their cards
  // through kanban()->cardFor().
  press(*app.buttonWithText("Kanban"));
  ASSERT_NE(shownBoard(app), nullptr);
}

void auditTheRouteSheets(RunningApp& app, ThemeAudit& audit) {
  // Starts from the kanban the previous part left on screen; in the table of parts this one does
  // not ask to be brought to the board.
  DashboardPage* board = shownBoard(app);
  ASSERT_NE(board, nullptr);
  // "Montar rota": the bar under the board and its count.
  press(board->courierStrip().routeButton().button());
  // The bar comes in under the board and can shift what lies above it, so the card is clicked
  // after the bar is visible and the window is still.
  ASSERT_TRUE(app.waitUntil([&] { return board->routeBar().get_visible(); }));
  awaitStillWindow(app);
  // Pressed near its top edge, where the card has no buttons of its own.
  OrderCard* card = board->kanban()->cardFor(test::kReadyDeliveryId);
  test::clickAt(*card, card->get_allocated_width() / 2, 10);
  // While a route is being assembled, a click on a card picks it instead of opening the order. The
  // exact text "1 pedido" proves that the click picked one order, which the dispatch below needs.
  ASSERT_TRUE(app.waitUntil([&] { return board->routeBar().count().get_text() == "1 pedido"; }))
      << board->routeBar().count().get_text();
  audit.screen("route_assembly", audit.page());

  board = app.shown<DashboardPage>();
  ASSERT_NE(board, nullptr);
  press(board->routeBar().dispatchButton());
  DispatchRouteSheet* sheet = nullptr;
  // The sheet is on screen before its plan. Without planArrived() the audit could measure the
  // waiting state in one theme and the finished plan in the other.
  ASSERT_TRUE(app.waitUntil([&] {
    sheet = app.shown<DispatchRouteSheet>();
    return sheet != nullptr && sheet->planArrived();
  })) << "the dispatch sheet and its plan";
  audit.screen("dispatch_sheet", audit.topmost());
  closeTopWithEscape(app);
  board = app.shown<DashboardPage>();
  ASSERT_NE(board, nullptr);
  // Leaving the sheet may or may not end the assembly, so both outcomes are accepted. If the bar
  // is still there it is cancelled: otherwise the next click on a card, in the opened order part,
  // would pick it for the route instead of opening it.
  if (board->routeBar().get_visible()) {
    press(board->routeBar().cancelButton());
    ASSERT_TRUE(app.waitUntil([&] { return !board->routeBar().get_visible(); }));
    awaitStillWindow(app);
  }

  // A courier's conference of the shift.
  const std::vector<Gtk::Button*> chips = board->courierStrip().lineButtons();
  // front() on an empty vector is undefined, so a strip without couriers has to stop the part
  // here.
  ASSERT_FALSE(chips.empty()) << "a courier on the strip";
  press(*chips.front());
  ASSERT_TRUE(app.waitUntil([&] { return app.shown<CourierConferenceSheet>() != nullptr; }));
  audit.screen("conference_sheet", audit.topmost());
  closeTopWithEscape(app);
}

// The top bar's indicators: the terminal status sheet (a drawer) and the
// store status panel.
void auditTheTopBarPanels(RunningApp& app, ThemeAudit& audit) {
  AppTopBar* bar = awaitShown<AppTopBar>(app);
  ASSERT_NE(bar, nullptr);
  press(bar->syncIndicator());
  ASSERT_NE(awaitShown<StatusSidebar>(app), nullptr) << "the terminal status sheet";
  audit.screen("status_sheet", audit.topmost());
  closeTopWithEscape(app);

  // Fetched anew after the status sheet's audit, like the other widgets that are used after a
  // measurement.
  bar = awaitShown<AppTopBar>(app);
  ASSERT_NE(bar, nullptr);
  // The bar being shown does not mean the store's status is in it yet. Only a mapped indicator has
  // a place on screen for the pointer to hit.
  ASSERT_TRUE(app.waitUntil([&] { return bar->storeIndicator().get_mapped(); }))
      << "the store's status in the top bar";
  press(bar->storeIndicator());
  ASSERT_NE(awaitShown<StoreStatusDialog>(app), nullptr) << "the store status panel";
  audit.screen("store_status", audit.topmost());
  closeTopWithEscape(app);
}

// An order of the board opened, its status history and the cancellation
// drawer (left with Escape, nothing cancelled).
void auditAnOpenedOrder(RunningApp& app, ThemeAudit& audit) {
  DashboardPage* board = shownBoard(app);
  ASSERT_NE(board, nullptr);
  OrderCard* card = board->kanban()->cardFor(kKitchenDelivery);
  ASSERT_NE(card, nullptr) << "#9 on the board";
  // The same click near the top edge as in the route assembly, but with no assembly running it
  // opens the order.
  test::clickAt(*card, card->get_allocated_width() / 2, 10);
  ASSERT_TRUE(app.waitForLocation(PdvRoutes::order(kKitchenDelivery))) << app.location();
  OrderDetailsBar* details = awaitShown<OrderDetailsBar>(app);
  ASSERT_NE(details, nullptr);
  audit.screen("opened_order", audit.page());

  details = app.shown<OrderDetailsBar>();
  // The button getters can return null, so the bar and its button are checked together before the
  // dereference. The cancel button further down is treated the same way.
  ASSERT_TRUE(details != nullptr && details->historyButton() != nullptr);
  press(*details->historyButton());
  // The history panel is not looked up by type: any overlay counts. That holds because nothing
  // else is open at this point, so a step that leaves a dialog behind would make this wait pass
  // too early.
  ASSERT_TRUE(app.waitUntil([&] { return app.root().overlays().topmost() != nullptr; }))
      << "the status history panel";
  audit.screen("order_status_history", audit.topmost());
  closeTopWithEscape(app);

  details = app.shown<OrderDetailsBar>();
  ASSERT_TRUE(details != nullptr && details->cancelButton() != nullptr);
  press(*details->cancelButton());
  CancellationReasonDrawer* drawer = nullptr;
  // The drawer opens before its reasons have arrived; measuring it while loading() would leave out
  // the very texts the audit is after.
  ASSERT_TRUE(app.waitUntil([&] {
    drawer = app.shown<CancellationReasonDrawer>();
    return drawer != nullptr && !drawer->loading();
  })) << "the cancellation drawer with its reasons";
  audit.screen("cancellation_drawer", audit.topmost());
  closeTopWithEscape(app);
  // The next Escape is meant for the order page. If the drawer were still open it would take the
  // key, and the order would stay on screen.
  ASSERT_EQ(app.shown<CancellationReasonDrawer>(), nullptr);
  app.pressKey(GDK_KEY_Escape);
  // Leaving is recognised by the path no longer starting with "/orders/", so this step does not
  // depend on which page the order gives way to.
  ASSERT_TRUE(app.waitUntil([&] { return !app.location().starts_with("/orders/"); }))
      << app.location();
  awaitStillWindow(app);
}

// The day's closed orders, iFood's disputed #14 opened from them and its
// dispute drawer.
void auditTheHistoryAndADispute(RunningApp& app, ThemeAudit& audit) {
  // The navigation is started and detached, so this line does not wait for it; the location check
  // that follows does. The later jumps through the router work the same way, each followed by a
  // wait for a location or a screen.
  app.container().read(appRouterProvider)->go("/dashboard/history").detach();
  ASSERT_TRUE(app.waitForLocation("/dashboard/history"));
  OrderHistoryPage* history = nullptr;
  // The page is shown before its orders are. Three listed orders are the sign that the closed ones
  // have loaded, and more than three are fine too.
  ASSERT_TRUE(app.waitUntil([&] {
    history = app.shown<OrderHistoryPage>();
    return history != nullptr && history->listedOrders().size() >= 3;
  })) << "the closed orders of the demo day";
  audit.screen("history", audit.page());

  history = app.shown<OrderHistoryPage>();
  ASSERT_NE(history, nullptr);
  app.type(history->searchEntry(), "#14");
  press(history->searchButton());
  OrderCard* disputed = nullptr;
  ASSERT_TRUE(app.waitUntil([&] {
    // Reset on every try: a card found by an earlier look may have been destroyed when the list
    // was rebuilt, and a leftover pointer would let the wait succeed with it.
    disputed = nullptr;
    // The list has to hold exactly the disputed order. Until the search has been applied it still
    // shows the other closed orders, and the card could move or be replaced between finding it and
    // clicking it.
    if (auto* page = app.shown<OrderHistoryPage>();
        page == nullptr || page->listedOrders() != std::vector<std::string>{kDisputedOrder}) {
      return false;
    }
    // The data says the order is listed; this finds the widget that draws it. Both conditions
    // matter: a card with the right id that is not mapped has no place the pointer could hit.
    RunningApp::visit(app.window(), [&](Gtk::Widget& widget) {
      auto* card = dynamic_cast<OrderCard*>(&widget);
      if (card != nullptr && card->get_mapped() && card->order().id == kDisputedOrder) {
        disputed = card;
      }
    });
    return disputed != nullptr;
  })) << "#14 found by its number";
  awaitStillWindow(app);
  test::clickAt(*disputed, disputed->get_allocated_width() / 2, 10);
  ASSERT_TRUE(app.waitForLocation(PdvRoutes::order(kDisputedOrder))) << app.location();
  Gtk::Button* view = nullptr;
  // The strip with this button can arrive after the order page itself, so the button is the signal
  // that the dispute is on screen and may be measured.
  ASSERT_TRUE(app.waitUntil([&] { return (view = app.buttonWithText("Visualizar")) != nullptr; }))
      << "the dispute's strip on the order";
  audit.screen("disputed_order", audit.page());
  view = app.buttonWithText("Visualizar");
  ASSERT_NE(view, nullptr);
  press(*view);
  ASSERT_NE(awaitShown<HandshakeDisputeDrawer>(app), nullptr) << "the dispute drawer";
  audit.screen("dispute_drawer", audit.topmost());
  closeTopWithEscape(app);
  // The first Escape, in the line above, closed the drawer and waited for it; this second one
  // leaves the order.
  app.pressKey(GDK_KEY_Escape);
  ASSERT_TRUE(app.waitUntil([&] { return !app.location().starts_with("/orders/"); }))
      << app.location();
  awaitStillWindow(app);
}

// ---- The cash register ----

void pressCashierAction(RunningApp& app, const std::string& label) {
  // A missing button ends just this helper, and the caller runs on to its next check. With "Abrir
  // Caixa" absent, for instance, awaitShown finds no opening dialog, returns null, and the
  // caller's ASSERT_NE stops the part there.
  Gtk::Button* button = nullptr;
  ASSERT_TRUE(app.waitUntil([&] { return (button = app.buttonWithText(label)) != nullptr; }))
      << "no \"" << label << "\" on the cash page";
  press(*button);
}

// Needs a register that is still closed, since the closed page is measured first. The opening is
// really confirmed, and the register stays open for the parts that follow; the two movement
// dialogs are left without booking anything.
void auditTheCashier(RunningApp& app, ThemeAudit& audit) {
  test::goByTheSidebar(app, SidebarDestination::cashier, "/cashier");
  ASSERT_NE(test::shownCashierPage(app), nullptr);
  audit.screen("cashier_closed", audit.page());
  pressCashierAction(app, "Abrir Caixa");
  OpenCashierDialog* opening = awaitShown<OpenCashierDialog>(app);
  ASSERT_NE(opening, nullptr);
  app.type(opening->amountField(), "10000");
  audit.screen("open_cashier_dialog", audit.topmost());
  opening = app.shown<OpenCashierDialog>();
  ASSERT_NE(opening, nullptr);
  press(opening->actions().confirmButton());
  // Asks for the register's state and not just for the dialog to vanish, so the page measured next
  // is the open register and not the closed page after a refused opening.
  ASSERT_TRUE(app.waitUntil([&] { return test::registerOpen(app); }));
  awaitStillWindow(app);
  audit.screen("cashier_open", audit.page());

  pressCashierAction(app, "Nova");
  ASSERT_NE(awaitShown<CashierMovementDialog>(app), nullptr);
  audit.screen("cashier_movement_dialog", audit.topmost());
  closeTopWithEscape(app);
  // "Nova" and "Sangria" open the same dialog type. The first has to be gone before the second is
  // requested, or awaitShown would return the old dialog and the amount would be typed into it.
  ASSERT_TRUE(app.waitUntil([&] { return app.shown<CashierMovementDialog>() == nullptr; }));

  pressCashierAction(app, "Sangria");
  CashierMovementDialog* sangria = awaitShown<CashierMovementDialog>(app);
  ASSERT_NE(sangria, nullptr);
  // Filled so that the dialog is measured with a value in it. The Escape below drops it and no
  // movement is confirmed.
  app.type(sangria->amount().entry(), "2500");
  audit.screen("sangria_dialog", audit.topmost());
  closeTopWithEscape(app);
  ASSERT_TRUE(app.waitUntil([&] { return app.shown<CashierMovementDialog>() == nullptr; }));
}

// ---- Customers and the address form ----

void auditTheCustomers(RunningApp& app, ThemeAudit& audit) {
  test::goByTheSidebar(app, SidebarDestination::customers, "/customers");
  CustomersPage* customers = nullptr;
  // A non-empty list is awaited because the page appears before its customers do; an empty page
  // would give the audit little text to compare.
  ASSERT_TRUE(app.waitUntil([&] {
    customers = app.shown<CustomersPage>();
    return customers != nullptr && !customers->listedCustomers().empty();
  }));
  audit.screen("customers", audit.page());
  customers = app.shown<CustomersPage>();
  ASSERT_NE(customers, nullptr);
  press(customers->newButton());
  ASSERT_NE(awaitShown<CustomerDialog>(app), nullptr);
  audit.screen("customer_form", audit.topmost());
  Gtk::Widget* addAddress = test::namedWidget(app, "customer-add-address");
  ASSERT_NE(addAddress, nullptr) << "the customer form's \"add address\"";
  press(*addAddress);
  ASSERT_NE(awaitShown<AddressDialog>(app), nullptr) << "the address form";
  audit.screen("address_form", audit.topmost());
  // Escape leaves the address form first, inside the customer's panel.
  app.pressKey(GDK_KEY_Escape);
  // closeTopWithEscape() does not fit here: it waits for the topmost overlay to change, and this
  // form lives inside the customer's panel. The address form itself is watched instead, and the
  // next check makes sure the same key did not take the panel with it.
  ASSERT_TRUE(app.waitUntil([&] { return app.shown<AddressDialog>() == nullptr; }))
      << "Escape leaves the address form";
  ASSERT_NE(app.shown<CustomerDialog>(), nullptr) << "Escape closed the customer form too";
  awaitStillWindow(app);
  closeTopWithEscape(app);
}

// ---- Settings, the printing pages, the developer log, the profile ----

// The first drop-down of `root`, opened with the pointer: its list is a
// window of its own.
void auditAnOpenList(RunningApp& app, ThemeAudit& audit, Gtk::Widget& root,
                     const std::string& name) {
  // Keeps the first mapped drop-down met. The visit goes on through the rest of the tree, and the
  // null check makes later ones count for nothing; for widgets of other types the cast yields null
  // and the search continues.
  Gtk::ComboBox* combo = nullptr;
  RunningApp::visit(root, [&](Gtk::Widget& widget) {
    if (combo == nullptr && widget.get_mapped()) {
      combo = dynamic_cast<Gtk::ComboBox*>(&widget);
    }
  });
  ASSERT_NE(combo, nullptr) << "a drop-down in " << name;
  press(*combo);
  Gtk::Window* list = nullptr;
  auto openList = [&]() -> Gtk::Widget* {
    list = nullptr;
    for (Gtk::Window* window : Gtk::Window::list_toplevels()) {
      // Tells the list from the other top-level windows: not the program's own, mapped, of the
      // popup kind, and not hinted as a tooltip, because GTK shows tooltips in popup windows as
      // well.
      if (window != &app.window() && window->get_mapped() &&
          window->get_window_type() == Gtk::WINDOW_POPUP &&
          window->get_type_hint() != Gdk::WINDOW_TYPE_HINT_TOOLTIP) {
        list = window;
      }
    }
    return list;
  };
  ASSERT_TRUE(app.waitUntil([&] { return openList() != nullptr; })) << "the drop-down's list opens";
  // The lookup is handed over instead of the window it found, so the list can be searched for
  // afresh while the themes change.
  audit.screen(name, openList);
  // Sent through xdotool, unlike the app.pressKey() of the other steps, because the list is a
  // separate window. The same lookup then tells whether it has closed.
  test::xdotool({"key", "Escape"});
  EXPECT_TRUE(app.waitUntil([&] { return openList() == nullptr; }));
  awaitStillWindow(app);
}

// Returns the first mapped scrolled window below `root` in visiting order, or null when there is
// none; callers assert on it before they scroll.
Gtk::ScrolledWindow* firstScroller(Gtk::Widget& root) {
  Gtk::ScrolledWindow* scroller = nullptr;
  RunningApp::visit(root, [&](Gtk::Widget& widget) {
    if (scroller == nullptr && widget.get_mapped()) {
      scroller = dynamic_cast<Gtk::ScrolledWindow*>(&widget);
    }
  });
  return scroller;
}

void auditThePrintingPages(RunningApp& app, ThemeAudit& audit) {
  // Expects the settings to be on screen already, at whatever position the caller's scrolling left
  // them.
  SettingsPage* page = app.shown<SettingsPage>();
  ASSERT_NE(page, nullptr);
  PrintersCard* printers = nullptr;
  // One row is the printer that configurePrinter() wrote into the home directory before the
  // program started. Waiting for it also keeps front() below from being called on an empty list.
  ASSERT_TRUE(app.waitUntil([&] {
    printers = app.shown<PrintersCard>();
    return printers != nullptr && printers->rows().size() == 1;
  })) << "the printers card with the store's printer";
  // The printer's row in view.
  PrinterRow* row = printers->rows().front();
  Gtk::ScrolledWindow* scroller = firstScroller(*page);
  ASSERT_NE(scroller, nullptr);
  int x = 0;
  int y = 0;
  // Gives the row's top relative to the visible area of the scroller, not to the whole content;
  // negative when the row is above it. The call returns false if the two widgets cannot be
  // related.
  ASSERT_TRUE(row->translate_coordinates(*scroller, 0, 0, x, y));
  // The current scroll value turns that visible offset into a position in the content, and 40
  // pixels are left above the row. Scrolled to 600 with the row at y = 250, the new value is 810
  // and the row ends up 40 below the top edge. GTK clamps the value to the scrollable range.
  scroller->get_vadjustment()->set_value(scroller->get_vadjustment()->get_value() + y - 40);
  awaitStillWindow(app);
  audit.screen("settings_printers", audit.page());

  row = app.shown<PrintersCard>()->rows().front();
  press(row->editButton());
  ASSERT_NE(awaitShown<PrinterEditDialog>(app), nullptr) << "the printer's form";
  audit.screen("printer_form", audit.topmost());
  closeTopWithEscape(app);

  row = app.shown<PrintersCard>()->rows().front();
  press(row->configureButton());
  ComandaPage* comanda = nullptr;
  // The editor has to have loaded its layout; before that the page is shown without the content
  // the measurement is for.
  ASSERT_TRUE(app.waitUntil([&] {
    comanda = app.shown<ComandaPage>();
    return comanda != nullptr && comanda->editor().loaded();
  })) << "the ticket layout page";
  audit.screen("ticket_layout", audit.page());
  // Returns by the router, because the caller goes on with the settings page and looks up further
  // cards on it.
  app.container().read(appRouterProvider)->go("/settings").detach();
  ASSERT_TRUE(app.waitForLocation("/settings"));
  awaitStillWindow(app);
}

void auditTheSettings(RunningApp& app, ThemeAudit& audit) {
  test::goByTheSidebar(app, SidebarDestination::settings, "/settings");
  SettingsPage* page = awaitShown<SettingsPage>(app);
  ASSERT_NE(page, nullptr);
  audit.screen("settings", audit.page());
  auditAnOpenList(app, audit, *app.shown<SettingsPage>(), "settings_drop_down_list");
  // The cards further down.
  Gtk::ScrolledWindow* scroller = firstScroller(*app.shown<SettingsPage>());
  ASSERT_NE(scroller, nullptr);
  auto adjustment = scroller->get_vadjustment();
  // Steps of nine tenths of a page, so neighbouring pictures overlap. With a page of 700 and
  // content of 2000 the value goes 0, 630, 1260, then 1300 (1890 clamped by GTK), where 1300 + 700
  // reaches the end: three screens, settings_1 to settings_3. Content that fits the page needs no
  // step at all.
  for (int part = 1; adjustment->get_value() + adjustment->get_page_size() < adjustment->get_upper();
       ++part) {
    adjustment->set_value(adjustment->get_value() + adjustment->get_page_size() * 0.9);
    awaitStillWindow(app);
    audit.screen("settings_" + std::to_string(part), audit.page());
    // A bound for content that keeps growing while it is scrolled: the ninth screen is still
    // measured, then the loop ends.
    if (part > 8) {
      break;
    }
  }
  auditThePrintingPages(app, audit);
  // The printing pages' ASSERT returned only from that function. Without this check the code below
  // would go on from a page that may not be the settings.
  if (::testing::Test::HasFatalFailure()) {
    return;
  }

  page = app.shown<SettingsPage>();
  ASSERT_NE(page, nullptr);
  auto* about = dynamic_cast<AboutCard*>(page->card(SettingsCardKind::about));
  ASSERT_NE(about, nullptr);
  // The seven taps are made by calling the card's method, not with the pointer. They unlock the
  // developer card, and its appearance is awaited before the log's route is opened.
  for (int tap = 0; tap < 7; ++tap) {
    about->versionTapped();
  }
  ASSERT_TRUE(app.waitUntil([&] { return page->card(SettingsCardKind::developer) != nullptr; }));
  app.container().read(appRouterProvider)->go("/settings/developer/logs").detach();
  // Waits for the screen and not for the location, so the log is really shown when it is measured.
  ASSERT_TRUE(app.waitUntil([&] { return app.shown<RealtimeLogsScreen>() != nullptr; }));
  // The unlock's toast lies over the log while it lasts.
  audit.screen("developer_logs", audit.page());

  app.container().read(appRouterProvider)->go("/profile").detach();
  ASSERT_TRUE(app.waitForLocation("/profile"));
  ASSERT_TRUE(app.waitUntil([&] {
    auto* profile = app.shown<ProfilePage>();
    return profile != nullptr && profile->storeSwitch(kOtherDemoStoreId) != nullptr;
  })) << "the profile with the company's stores";
  audit.screen("profile", audit.page());
}

// ---- A sale, its NFC-e dialogs ----

void auditTheCatalog(RunningApp& app, ThemeAudit& audit) {
  const std::string tab = test::openNewOrderTab(app);
  // An empty id means that no new order tab was opened, and there would be no catalog to measure.
  ASSERT_FALSE(tab.empty());
  ASSERT_TRUE(app.waitUntil([&] {
    auto* page = app.shown<ProductsPage>();
    return page != nullptr && page->productCard(kMistoQuente) != nullptr;
  }));
  audit.screen("catalog", audit.page());

  // The combo's panel, its places and the products they offer.
  ComboCard* combo = app.shown<ProductsPage>()->comboCard(test::kComboLancheId);
  ASSERT_NE(combo, nullptr);
  press(*combo);
  // The count of the side dish's place shows that the panel is open and filled: "1/1" means one
  // product placed of the one it takes, without any press on it.
  ASSERT_TRUE(app.waitUntil([&] { return test::comboCount(app, "slot-batata") == "1/1"; }))
      << "the combo's panel with its side dish placed";
  // The panel may be an overlay or a part of the page. The topmost overlay is measured if there is
  // one, otherwise the whole window, and the question is put again at each lookup.
  audit.screen("combo_panel", [&]() -> Gtk::Widget* {
    Gtk::Widget* top = app.root().overlays().topmost();
    return top != nullptr ? top : &app.window();
  });
  app.pressKey(GDK_KEY_Escape);
  // For the same reason the closing is not read from the overlays: it is over when no configurator
  // bar is left on screen.
  ASSERT_TRUE(app.waitUntil([&] { return test::configuratorBars(app) == 0; }))
      << "Escape closes the combo's panel";
  awaitStillWindow(app);
  ProductCard* product = app.shown<ProductsPage>()->productCard(kMistoQuente);
  ASSERT_NE(product, nullptr);
  press(*product);
  CartPanel* cart = nullptr;
  // The cart panel can be there while still empty. A continue button that accepts presses is what
  // tells that the product has arrived, and the sale part presses that very button.
  ASSERT_TRUE(app.waitUntil([&] {
    cart = app.shown<CartPanel>();
    return cart != nullptr && cart->continueButton() != nullptr &&
           cart->continueButton()->get_sensitive();
  })) << "the product reaches the cart";
  audit.screen("catalog_with_cart", audit.page());

  Gtk::Widget* discount = test::namedWidget(app, "cart-discount");
  ASSERT_NE(discount, nullptr);
  press(*discount);
  ASSERT_NE(awaitShown<ItemDiscountDialog>(app), nullptr);
  audit.screen("discount_dialog", audit.topmost());
  // Left without applying anything. The cart with its one product stays as it is, because the sale
  // starts from it.
  closeTopWithEscape(app);
}

// Measures the emission dialog in one of its phases and returns it as found after the audit, so
// callers can press its buttons. ADD_FAILURE stands in for an ASSERT, which a function returning a
// value cannot use; the null result then stops the caller's part.
FiscalEmissionDialog* auditEmissionPhase(RunningApp& app, ThemeAudit& audit,
                                         FiscalEmissionDialog::Phase phase,
                                         const std::string& name) {
  FiscalEmissionDialog* dialog = test::emissionAt(app, phase);
  if (dialog == nullptr) {
    ADD_FAILURE() << "no " << name << ": " << test::shownTextLine(app);
    return nullptr;
  }
  audit.screen(name, audit.topmost());
  return test::emissionAt(app, phase);
}

void auditASaleWithItsNote(RunningApp& app, ThemeAudit& audit) {
  // Takes over the cart the catalog part left, so the two have to run one after the other with no
  // navigation between them.
  CartPanel* cart = app.shown<CartPanel>();
  ASSERT_TRUE(cart != nullptr && cart->continueButton() != nullptr);
  press(*cart->continueButton());
  PaymentPanel* panel = test::checkoutPanel(app, "dark_theme_no_checkout");
  ASSERT_NE(panel, nullptr);
  audit.screen("checkout", audit.page());
  panel = test::checkoutPanel(app, "dark_theme_no_checkout");
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(test::chooseMethod(app, *panel, "Dinheiro"));
  // Choosing the method is not the end of it: the badge has to say that the payment is complete
  // before the paid state is measured and the sale can be finished.
  ASSERT_TRUE(app.waitUntil(
      [&] { return panel->payments().badge().text() == "Pagamento completo"; }))
      << panel->payments().badge().text();
  audit.screen("checkout_paid", audit.page());

  // Taken before the sale is finished. newOrderSince() finds the sale as the order that is not in
  // this set; taken any later, the set could already contain it.
  const std::unordered_set<std::string> before = test::storedOrderIds(app);
  panel = test::checkoutPanel(app, "dark_theme_no_checkout");
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(test::finishFromCheckout(app, *panel));
  // The dialog runs through its phases in this order: the question whether to issue the note, then
  // the customer's document. Each is measured before the press that leads to the next.
  FiscalEmissionDialog* prompt = auditEmissionPhase(
      app, audit, FiscalEmissionDialog::Phase::prompt, "nfce_question");
  ASSERT_NE(prompt, nullptr);
  Gtk::Button* emit = test::buttonIn(*prompt, "Emitir");
  ASSERT_NE(emit, nullptr);
  press(*emit);
  FiscalEmissionDialog* document = auditEmissionPhase(
      app, audit, FiscalEmissionDialog::Phase::document, "nfce_document");
  ASSERT_NE(document, nullptr);
  // Cancelling here declines the customer's document and not the note: the steps below still
  // expect a new order and its authorised note.
  Gtk::Button* noDocument = test::buttonIn(*document, "Cancelar");
  ASSERT_NE(noDocument, nullptr);
  press(*noDocument);
  const std::string order = test::newOrderSince(app, before);
  ASSERT_FALSE(order.empty());
  // The note is authorised some time after the order is stored. The finished order's bar is opened
  // only once that has happened, so that it has a note to summarise.
  ASSERT_TRUE(test::waitForAuthorisedNote(app, order)) << test::shownTextLine(app);
  awaitStillWindow(app);

  // The sale's note, from the finished order's bar.
  app.container().read(appRouterProvider)->go(PdvRoutes::order(order)).detach();
  ASSERT_TRUE(app.waitForLocation(PdvRoutes::order(order))) << app.location();
  OrderDetailsBar* details = nullptr;
  // The bar can be shown before its fiscal control exists, so both are awaited together.
  ASSERT_TRUE(app.waitUntil([&] {
    details = app.shown<OrderDetailsBar>();
    return details != nullptr && details->fiscalButton() != nullptr;
  })) << "the NFC-e control of the finished sale";
  press(*details->fiscalButton());
  ASSERT_NE(awaitShown<FiscalEmissionInfoDialog>(app), nullptr) << "the NFC-e summary";
  audit.screen("nfce_summary", audit.topmost());
  closeTopWithEscape(app);
  app.pressKey(GDK_KEY_Escape);
  ASSERT_TRUE(app.waitUntil([&] { return !app.location().starts_with("/orders/"); }))
      << app.location();
  awaitStillWindow(app);
}

// ---- The update screen ----

void auditTheUpdateScreen(RunningApp& app, ThemeAudit& audit) {
  // The update states are set directly on the controller, so both screens appear without a
  // download or a real failure.
  UpdateController& controller = app.container().read(updateControllerProvider.notifier());
  // Invented release data. The notes mix a plain line, dashes, a "##" heading and a "*" bullet, so
  // more than one way of writing them is covered.
  const UpdateManifest manifest{
      .version = "3.22.0",
      .url = "https://static.corvel.com.br/corvel-pdv/linux/Corvel-PDV-3.22.0.AppImage",
      .sha256 = "ab",
      .sizeBytes = 91226112,
      .releaseNotes = "Novidades da versão\n- Impressão de comandas mais rápida\n"
                      "- Novo painel de entregas\n\n## Correções\n* Fechamento de caixa"};
  // The bytes received are exactly a third of the total (30408704 of 91226112), and the total
  // repeats the manifest's size. The bar is therefore measured partly filled, with both its filled
  // and its empty colour showing.
  controller.setState(UpdateState{.phase = UpdatePhase::downloading,
                                  .manifest = manifest,
                                  .progress = DownloadProgress{30408704, 91226112}});
  ASSERT_NE(awaitShown<MandatoryUpdateScreen>(app), nullptr) << "the update screen";
  audit.screen("update_downloading", audit.page());
  controller.setState(UpdateState{.phase = UpdatePhase::failed,
                                  .manifest = manifest,
                                  .errorKind = UpdateErrorKind::unsupportedLinuxBundle});
  // The same screen type already shows the download, so its presence proves nothing here. The
  // three actions tell that the failed state has been drawn.
  ASSERT_TRUE(app.waitUntil([&] {
    auto* screen = app.shown<MandatoryUpdateScreen>();
    return screen != nullptr && screen->actions().size() == 3;
  })) << "the failed update's card and its three actions";
  audit.screen("update_failed", audit.page());
  Gtk::Button* keepUsing = app.buttonWithText("Continuar usando");
  ASSERT_NE(keepUsing, nullptr);
  // The screen covers the pages, and the tables and the inbox are still to be measured after this
  // part, so it has to be dismissed.
  press(*keepUsing);
  ASSERT_TRUE(app.waitUntil([&] { return app.shown<MandatoryUpdateScreen>() == nullptr; }))
      << "\"Continuar usando\" gives the pages back";
  awaitStillWindow(app);
}

// The whole tour, run in the child process under its registered name. The gate comes first because
// the other screens need a signed-in store. A fatal failure ends the tour, while an expectation
// that fails in one part still lets the later ones be measured.
void auditEveryScreen() {
  RunningApp app;
  // The terminal's own numbering, as the settings' numbering dialog stores
  // it: without it the sale's note is refused before it is signed.
  app.container().read(preferencesServiceProvider)->saveFiscalNumbering(1, 1);
  ThemeAudit audit(app);
  auditTheGate(app, audit);
  if (::testing::Test::HasFatalFailure()) {
    return;
  }
  // Done after the gate, so the sign-in and the store choice are measured at the window's starting
  // size and the rest at this one.
  app.window().resize(1280, 800);
  // The names given to step() are what the parent test looks for in the output, so a name changed
  // here has to change in its list as well.
  step("gate");

  // The operator's own switch: the sidebar's theme button, there and back.
  for (const Brightness wanted : {Brightness::dark, Brightness::light}) {
    AppSidebar* sidebar = app.shown<AppSidebar>();
    ASSERT_NE(sidebar, nullptr);
    press(sidebar->themeToggle());
    ASSERT_TRUE(app.waitUntil([&] { return app.root().theme().brightness() == wanted; }))
        << "the sidebar's button switches the theme";
  }
  step("switched");

  // One stretch of the tour. `name` is both the step reported to the parent and the ending of the
  // failure screenshot; `fromTheBoard` asks for the dashboard to be opened before the part runs.
  struct Part {
    const char* name;
    std::function<void(RunningApp&, ThemeAudit&)> audit;
    bool fromTheBoard = false;
  };
  // The order matters: the route sheets continue on the board's kanban, and the sale pays for the
  // cart the catalog filled. Entries without the third value keep `false` and either go to their
  // page themselves or carry on where the part before them stopped.
  const Part parts[] = {
      {"board", auditTheBoardViews, true},
      {"route sheets", auditTheRouteSheets},
      {"top bar panels", auditTheTopBarPanels},
      {"opened order", auditAnOpenedOrder, true},
      {"history", auditTheHistoryAndADispute},
      {"cashier", auditTheCashier},
      {"customers", auditTheCustomers},
      {"settings", auditTheSettings},
      {"catalog", auditTheCatalog, true},
      {"sale", auditASaleWithItsNote},
      {"update", auditTheUpdateScreen},
  };
  for (const Part& part : parts) {
    if (part.fromTheBoard) {
      test::goByTheSidebar(app, SidebarDestination::dashboard, "/dashboard");
    }
    part.audit(app, audit);
    // Catches an ASSERT that failed inside the part. The screenshot is taken before returning,
    // while the window still shows the state in which it got stuck.
    if (::testing::Test::HasFatalFailure()) {
      app.screenshot(std::string("dark_theme_failed_") + part.name);
      return;
    }
    // Reported after the part, so a step that is missing from the output points to the part that
    // did not finish.
    step(part.name);
  }
  // Pages the store's day leaves out above.
  test::goByTheSidebar(app, SidebarDestination::tables, "/tables");
  ASSERT_TRUE(app.waitUntil([&] {
    auto* tables = app.shown<TablesPage>();
    return tables != nullptr && !tables->map().cards().empty();
  }));
  audit.screen("tables", audit.page());
  // The inbox is measured just when the sidebar offers it; without the tile the tour ends
  // normally, and the number of screens reported below is smaller by one.
  if (AppSidebar* sidebar = app.shown<AppSidebar>();
      sidebar != nullptr && sidebar->tileFor(SidebarDestination::inbox) != nullptr) {
    test::goByTheSidebar(app, SidebarDestination::inbox, "/inbox");
    audit.screen("inbox", audit.page());
  }
  step("screens " + std::to_string(audit.screens()));
  // HasFailure() also counts the expectations that did not stop the tour, unlike the
  // HasFatalFailure() used between the parts. The orderly closing is thus checked after a tour
  // without failures.
  if (::testing::Test::HasFailure()) {
    return;
  }
  test::closeAndAwaitExit(app);
}

// Evaluated during static initialisation, for its side effect: the scenario is registered before
// main() runs, so the child can find it by name. The constant itself is never read, and the name
// must equal the one given to runScenario() below.
[[maybe_unused]] const bool kScenarios = [] {
  test::registerScenario("AuditEveryScreenInTheDarkTheme", auditEveryScreen);
  return true;
}();

// One printer of the store's, so the settings show the printing pages.
void configurePrinter(const std::filesystem::path& home) {
  const std::filesystem::path file = home / ".config" / "Corvel" / "print-config.json";
  // An ofstream creates the file but not its directories, and the temporary home may not have them
  // yet.
  std::filesystem::create_directories(file.parent_path());
  boost::json::object printer{{"id", kPrinterId},
                              {"branch", kDemoStoreId},
                              {"name", "Cozinha"},
                              {"paperSize", boost::json::object{{"width", 80}}},
                              {"prints", boost::json::array{boost::json::object{{"type", "order"}},
                                                            boost::json::object{
                                                                {"type", "production"}}}}};
  // The stream is a temporary, so the file is written out and closed at the end of this statement.
  // It is complete when the function returns, before the child starts.
  std::ofstream(file) << boost::json::serialize(
      boost::json::object{{"lastModified", "2026-12-01T10:00:00.000Z"},
                          {"settings", boost::json::object{}},
                          {"printers", boost::json::array{printer}}});
}

TEST(DarkThemeEndToEnd, EveryScreenReadsInTheDarkThemeAndAgainInTheLightOne) {
  // The tour clicks with the real pointer and opens real windows, so without an X display it is
  // skipped instead of failing.
  if (std::getenv("DISPLAY") == nullptr) {
    GTEST_SKIP() << "no display (run under xvfb-run)";
  }
  test::TempHome home;
  // One value used twice: the server is started with it, and the child receives it through the
  // environment to type it at the sign-in.
  const std::string password = "demo-dark-senha";
  // A store that issues NFC-e, prints in its kitchen and has the signer.
  test::installFakeFiscalSigner(home.path());
  test::installFakePrintClient(home.path());
  configurePrinter(home.path());
  test::StandinProcess server = test::startFiscalServer("dark-token", password, {});
  const test::ChildRun run = test::runScenario(
      "AuditEveryScreenInTheDarkTheme",
      {{"PDV_API_BASE_URL", server.baseUrl()},
       {"PDV_E2E_PASSWORD", password},
       // The desktop prefers light and nothing of the machine is read.
       {"GSETTINGS_BACKEND", "memory"}});
  // The steps in the order the child reports them. They are checked one by one without stopping,
  // so the first name that fails shows where the tour ended. "screens" stands without the number
  // that the child appends to it.
  for (const char* reached : {"gate", "switched", "board", "route sheets", "top bar panels",
                              "opened order", "history", "cashier", "customers", "settings",
                              "catalog", "sale", "update", "screens"}) {
    EXPECT_TRUE(run.reached(reached)) << reached << "\n" << run.output;
  }
  // Both are needed: a child ended by a signal has not exited, and one with failed checks can have
  // reached the steps and still return another status.
  EXPECT_TRUE(run.exited && run.status == 0) << run.output;
  // What each screen came to, kept in the run's record also when it passes.
  std::istringstream lines(run.output);
  // Picks the audit's own lines out of the child's output; the rest is printed only as part of a
  // failure message.
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with("[e2e] audited")) {
      std::cout << line << "\n";
    }
  }
}

}  // namespace
}  // namespace dark_theme_e2e_test
}  // namespace pdv
