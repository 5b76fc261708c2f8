/*
 * Builds the application's route tree and ties it to the gate and the inbox flag. The gate's
 * redirect is set for the whole router, while single routes add their own redirects, page builders
 * and onExit hooks, whose answer decides whether a page may be left. buildPdvRouter() gathers the
 * gate screens, the sync screen and the shell in one config, moves it into the Router and returns
 * a pointer that also keeps the gate alive. The lambdas hold the container by reference, so it has
 * to outlive the router.
 */
#include "pdv/app/pdv_router.h"

#include <gtkmm.h>

#include "base/router/location.h"
#include "pdv/inbox/inbox_settings_notifier.h"
#include "pdv/pages/auth/forgot_password_screen.h"
#include "pdv/pages/auth/login_screen.h"
#include "pdv/pages/board/dashboard_page.h"
#include "pdv/pages/cashier/cashier_page.h"
#include "pdv/pages/customers/customers_page.h"
#include "pdv/pages/history/order_history_page.h"
#include "pdv/pages/inbox/ignored_numbers_page.h"
#include "pdv/pages/inbox/inbox_page.h"
#include "pdv/pages/developer/database_viewer_screen.h"
#include "pdv/pages/developer/realtime_logs_screen.h"
#include "pdv/pages/developer/sync_queue_screen.h"
#include "pdv/pages/order_editor/order_editor_host.h"
#include "pdv/pages/printing/bluetooth_printer_page.h"
#include "pdv/pages/printing/comanda_page.h"
#include "pdv/pages/printing/print_spooler_page.h"
#include "pdv/printing/comanda_editor_notifier.h"
#include "pdv/pages/profile/profile_page.h"
#include "pdv/pages/settings/courier_app/courier_app_page.h"
#include "pdv/pages/settings/settings_page.h"
#include "pdv/pages/sync/sync_progress_screen.h"
#include "pdv/pages/tables/tables_page.h"
#include "pdv/pages/workspace/no_stores_screen.h"
#include "pdv/pages/workspace/workspace_selection_screen.h"
#include "pdv/router/gate_state.h"
#include "pdv/router/router_gate.h"
#include "pdv/session/active_store_notifier.h"
#include "pdv/session/auth_notifier.h"
#include "pdv/session/session_providers.h"
#include "pdv/shell/home_shell.h"
#include "ui/app/ui_providers.h"
#include "ui/router/router_view.h"

namespace pdv {

namespace {

// A location whose page (or redirect) the caller sets.
Route routeAt(std::string path) {
  Route route;
  route.path = std::move(path);
  return route;
}

// The developer screens, pushed over the settings page.
std::vector<Route> developerRoutes(ProviderContainer& container) {
  Route database;
  // Without a leading slash the path continues its parent's: under the settings route this is
  // /settings/developer/database.
  database.path = "developer/database";
  database.page = PageBuilder([&container](const RouterState&) -> Gtk::Widget* {
    return Gtk::manage(new DatabaseViewerScreen(container));
  });
  Route logs;
  logs.path = "developer/logs";
  logs.page = PageBuilder([&container](const RouterState&) -> Gtk::Widget* {
    return Gtk::manage(new RealtimeLogsScreen(container));
  });
  Route queue;
  queue.path = "developer/sync-queue";
  queue.page = PageBuilder([&container](const RouterState&) -> Gtk::Widget* {
    return Gtk::manage(new SyncQueueScreen(container));
  });
  return {database, logs, queue};
}

// Builds each branch from the inside out. push_back() copies a route or branch as it is at that
// moment, so children, redirects and hooks have to be set before the parent takes it; a later
// change to the local variable would not reach the tree.
Route shellRoute(ProviderContainer& container) {
  Route shell;
  shell.page = ShellBuilder([&container](Router& router, Gtk::Widget& branches) -> Gtk::Widget* {
    return Gtk::manage(new HomeShell(container, router, branches));
  });

  ShellBranch dashboard;
  Route board = routeAt("/dashboard");
  board.page = PageBuilder([&container](const RouterState&) -> Gtk::Widget* {
    return Gtk::manage(new DashboardPage(container));
  });
  Route history = routeAt("history");
  history.page = PageBuilder([&container](const RouterState&) -> Gtk::Widget* {
    return Gtk::manage(new OrderHistoryPage(container));
  });
  board.routes.push_back(history);
  dashboard.routes.push_back(board);

  ShellBranch orders;
  Route orderNew = routeAt("/orders/new");
  // A bare /orders/new names no tab, so it leads to the board; for a path such as /orders/new/7
  // the answer is nullopt. Without this route the bare path would fit the pattern /orders/:id
  // below, with "new" as the order's id.
  orderNew.redirect = [](const RouterState& state) -> std::optional<std::string> {
    return state.path == "/orders/new" ? std::optional<std::string>("/dashboard") : std::nullopt;
  };
  orders.routes.push_back(orderNew);
  // Both routes are one page: moving between tabs updates the host.
  auto editorRoute = [&container](std::string path) {
    Route route;
    route.path = std::move(path);
    route.pageKey = "order-editor-host";
    route.noTransition = true;
    route.page = PageBuilder([&container](const RouterState& state) -> Gtk::Widget* {
      // The host gets the whole state because the two routes name their parameter differently,
      // tabId in one and id in the other.
      return Gtk::manage(new OrderEditorHost(container, state));
    });
    // A pop of the editor closes its active tab instead.
    route.onExit = [&container](const RouterState&) -> Task<bool> {
      if (auto slot = container.read(orderEditorBackProvider); slot->handler) {
        slot->handler();
      }
      // The answer is false even when no handler is set, so the route's own exit is refused in
      // both cases.
      return ready(false);
    };
    return route;
  };
  orders.routes.push_back(editorRoute("/orders/new/:tabId"));
  orders.routes.push_back(editorRoute("/orders/:id"));

  ShellBranch tables;
  Route tablesRoute = routeAt("/tables");
  tablesRoute.page = PageBuilder([&container](const RouterState&) -> Gtk::Widget* {
    return Gtk::manage(new TablesPage(container));
  });
  tables.routes.push_back(tablesRoute);
  ShellBranch cashier;
  Route cashierRoute = routeAt("/cashier");
  cashierRoute.page = PageBuilder([&container](const RouterState&) -> Gtk::Widget* {
    return Gtk::manage(new CashierPage(container));
  });
  cashier.routes.push_back(cashierRoute);
  ShellBranch customers;
  Route customersRoute = routeAt("/customers");
  customersRoute.page = PageBuilder([&container](const RouterState&) -> Gtk::Widget* {
    return Gtk::manage(new CustomersPage(container));
  });
  customers.routes.push_back(customersRoute);

  ShellBranch settings;
  Route settingsRoute = routeAt("/settings");
  settingsRoute.page = PageBuilder([&container](const RouterState&) -> Gtk::Widget* {
    return Gtk::manage(new SettingsPage(container));
  });
  // The Bluetooth printer belongs to the phone build: the desktop has no
  // Bluetooth transport, so every location under it leads back to the
  // settings. The pages behind the redirect are built all the same, but
  // here they are inert: the printer page never finds or pairs a printer
  // and every Bluetooth print answers with an error.
  Route bluetooth = routeAt("printers/bluetooth");
  bluetooth.redirect = [](const RouterState&) { return std::optional<std::string>("/settings"); };
  bluetooth.page = PageBuilder([&container](const RouterState&) -> Gtk::Widget* {
    return Gtk::manage(new BluetoothPrinterPage(container));
  });
  Route spooler;
  spooler.path = "spooler";
  spooler.page = PageBuilder([&container](const RouterState&) -> Gtk::Widget* {
    return Gtk::manage(new PrintSpoolerPage(container));
  });
  Route bluetoothLayout;
  bluetoothLayout.path = "layout";
  bluetoothLayout.page = PageBuilder([&container](const RouterState&) -> Gtk::Widget* {
    return Gtk::manage(new ComandaPage(container, std::string(ComandaEditorNotifier::kBluetoothKey)));
  });
  bluetoothLayout.onExit = [&container](const RouterState&) -> Task<bool> {
    // The key has to be the one the page was built with, or the question about unsaved edits would
    // concern another layout.
    return leaveComandaPage(container, std::string(ComandaEditorNotifier::kBluetoothKey));
  };
  bluetooth.routes = {spooler, bluetoothLayout};
  settingsRoute.routes.push_back(bluetooth);
  Route comanda;
  // In /settings/printers/kitchen/layout the id is "kitchen". The location
  // /settings/printers/bluetooth/layout fits this pattern as well, with "bluetooth" as the id; the
  // Bluetooth route stands before this one in the list.
  comanda.path = "printers/:printerId/layout";
  comanda.page = PageBuilder([&container](const RouterState& state) -> Gtk::Widget* {
    return Gtk::manage(new ComandaPage(container, state.pathParameter("printerId").value_or("")));
  });
  // Unsaved edits are discarded only when the operator says so.
  comanda.onExit = [&container](const RouterState& state) -> Task<bool> {
    // Falls back to the same empty id as the page builder, so both work with one key even when the
    // parameter is absent.
    return leaveComandaPage(container, state.pathParameter("printerId").value_or(""));
  };
  settingsRoute.routes.push_back(comanda);
  Route courierApp = routeAt("courier-app");
  courierApp.page = PageBuilder([&container](const RouterState&) -> Gtk::Widget* {
    return Gtk::manage(new CourierAppSettingsPage(container));
  });
  settingsRoute.routes.push_back(courierApp);
  // The loop keeps the returned vector alive until it ends, so its routes can be moved out instead
  // of copied.
  for (Route& route : developerRoutes(container)) {
    settingsRoute.routes.push_back(std::move(route));
  }
  settings.routes.push_back(settingsRoute);

  ShellBranch profile;
  Route profileRoute = routeAt("/profile");
  profileRoute.page = PageBuilder([&container](const RouterState&) -> Gtk::Widget* {
    return Gtk::manage(new ProfilePage(container));
  });
  profile.routes.push_back(profileRoute);

  ShellBranch inbox;
  Route inboxRoute;
  inboxRoute.path = "/inbox";
  // One page for every conversation: the query only moves the selection.
  inboxRoute.pageKey = "inbox";
  inboxRoute.noTransition = true;
  inboxRoute.page = PageBuilder([&container](const RouterState& state) -> Gtk::Widget* {
    return Gtk::manage(new InboxPage(container, state.queryParameter("c")));
  });
  // The flag is read at each call rather than captured, so the answer follows its current value.
  // The listener in buildPdvRouter() refreshes the router when the flag changes, which covers an
  // inbox that is already open.
  inboxRoute.redirect = [&container](const RouterState&) -> std::optional<std::string> {
    return container.read(inboxEnabledProvider) ? std::nullopt
                                                : std::optional<std::string>("/dashboard");
  };
  // "Números sem robô", pushed over the inbox page.
  Route ignoredNumbers;
  ignoredNumbers.path = "ignored-numbers";
  ignoredNumbers.page = PageBuilder([&container](const RouterState&) -> Gtk::Widget* {
    return Gtk::manage(new IgnoredNumbersPage(container));
  });
  inboxRoute.routes.push_back(ignoredNumbers);
  inbox.routes.push_back(inboxRoute);

  shell.branches = {dashboard, orders, tables, cashier, customers, settings, profile, inbox};
  return shell;
}

// The provider holds a plain pointer, dereferenced here unchecked, so it has to be bound before a
// gate or sync page is built. runPdvApp() binds it to the scheduler of PdvApplication, which
// outlives the container.
Scheduler& uiScheduler(ProviderContainer& container) {
  return *container.read(uiSchedulerProvider);
}

// The sign-in, recovery, workspace and no-stores screens.
std::vector<Route> gateRoutes(ProviderContainer& container) {
  Route login;
  login.path = "/login";
  login.page = PageBuilder([&container](const RouterState&) -> Gtk::Widget* {
    return Gtk::manage(new LoginScreen(container, uiScheduler(container)));
  });

  Route forgot;
  forgot.path = "/forgot-password";
  forgot.page = PageBuilder([&container](const RouterState& state) -> Gtk::Widget* {
    // The pointer form of any_cast gives null instead of throwing when extra is empty or holds
    // another type. Only a bool that is true opens the company variant; opening the location
    // directly, with no extra, gives false.
    const auto* companyLogin = std::any_cast<bool>(&state.extra);
    return Gtk::manage(new ForgotPasswordScreen(container, uiScheduler(container),
                                                companyLogin != nullptr && *companyLogin));
  });
  // The screen steps back instead of leaving while a code is being used.
  forgot.onExit = [&container](const RouterState&) -> Task<bool> {
    auto hook = container.read(recoveryExitHookProvider);
    // With no mayLeave set the screen can be left freely; otherwise its answer decides. The hook
    // is read when the exit is asked for, so it reflects the screen's state at that moment.
    return ready(!hook->mayLeave || hook->mayLeave());
  };

  Route workspace;
  workspace.path = "/workspace-selection";
  workspace.page = PageBuilder([&container](const RouterState&) -> Gtk::Widget* {
    const auto& status = container.read(authNotifierProvider);
    // Absent permissions count as an empty list. value_or() copies out of the status, so the list
    // can be moved into the screen without touching the provider's state.
    auto workspaces = status.permissions.value_or(std::vector<AuthPermission>{});
    // True only when a store is what remains to be chosen: three stores, none active and no
    // permissions give true, while a single permission or an active store gives false. It has to
    // be worked out before the list is moved from below, since it looks at whether that list is
    // empty.
    const bool storeStep = container.read(userStoresProvider).size() > 1 &&
                           !container.read(activeStoreNotifierProvider).has_value() &&
                           workspaces.empty();
    return Gtk::manage(new WorkspaceSelectionScreen(container, uiScheduler(container),
                                                    std::move(workspaces), storeStep));
  });

  Route noStores;
  noStores.path = "/no-stores";
  noStores.page = PageBuilder([&container](const RouterState&) -> Gtk::Widget* {
    return Gtk::manage(new NoStoresScreen(container));
  });
  return {login, forgot, workspace, noStores};
}

// Keeps the gate and the router's refresh hooks alive as long as the router.
struct GatedRouter {
  // Members are destroyed in reverse order: the flag's subscription, then the router, then the
  // gate. The router's redirect calls the gate through a plain pointer, so the gate has to stay
  // the first member.
  std::unique_ptr<RouterGate> gate;
  std::shared_ptr<Router> router;
  ProviderSubscription inboxFlag;
};

}  // namespace

std::shared_ptr<Router> buildPdvRouter(ProviderContainer& container) {
  auto holder = std::make_shared<GatedRouter>();
  holder->gate = std::make_unique<RouterGate>(container);
  RouterGate* gate = holder->gate.get();

  RouterConfig config;
  // No route here has the path "/", so the gate's redirect has to lead from it to the first
  // screen.
  config.initialLocation = "/";
  // Captures the plain gate pointer, not the holder: the holder owns the router and the router
  // owns this lambda, so a captured holder would keep itself alive forever. The gate sees only the
  // path, not the query or extra.
  config.redirect = [gate](const RouterState& state) { return gate->redirect(state.path); };
  Route sync;
  sync.path = "/sync";
  sync.page = PageBuilder([&container](const RouterState&) -> Gtk::Widget* {
    return buildSyncProgressPage(container, uiScheduler(container));
  });
  sync.pageKey = "sync-gate";
  sync.noTransition = true;
  config.routes = gateRoutes(container);
  config.routes.push_back(sync);
  config.routes.push_back(shellRoute(container));

  // The config is moved away here, so the routes and the redirect have to be complete by now.
  auto router = std::make_shared<Router>(std::move(config));
  router->refreshOn(gate->refreshes());
  Router* raw = router.get();
  // The new value is ignored, because the inbox route's redirect reads the flag itself. The plain
  // pointer avoids the same ownership cycle as the gate's.
  holder->inboxFlag = container.listen(inboxEnabledProvider, [raw](bool) { raw->refresh(); });
  // Without this the local pointer would be the router's owner, and the returned one would dangle
  // as soon as the function ends.
  holder->router = router;
  // The returned pointer shares ownership with the gate's holder.
  return std::shared_ptr<Router>(holder, raw);
}

}  // namespace pdv
