#include "pdv/shell/app_sidebar.h"

#include "pdv/app/pdv_app.h"
#include "pdv/bindings/workflow_port_bindings.h"
#include "pdv/order/open_orders_notifier.h"
#include "pdv/router/gate_state.h"
#include "pdv/router/pdv_routes.h"
#include "pdv/shell/app_top_bar.h"
#include "pdv/shell/home_shell.h"
#include "pdv/shell/status_dot.h"
#include "tests/gui/shell/chrome_fixture.h"
#include "tests/gui/shell/chrome_samples.h"
#include "tests/gui/support/accessible_reading.h"
#include "tests/gui/support/keyboard.h"
#include "tests/pdv/couriers/silent_courier_feeds.h"
#include "ui/theme/theme_mode.h"
#include "ui/toast/toast_notifier.h"
#include "ui/toast/toast_overlay.h"
#include "ui/widgets/announcer.h"
#include "ui/widgets/whatsapp_glyph.h"

namespace pdv {
namespace app_sidebar_test {
namespace {

using D = SidebarDestination;
using namespace std::chrono_literals;

class AppSidebarTest : public test::ChromeFixture {};

TEST_F(AppSidebarTest, TilesBadgeStoreThemeAndAvatar) {
  signIn("  ana   de   souza  ");
  AppSidebar sidebar(container_, {});
  showInWindow(sidebar, 70, 800);
  EXPECT_EQ(sidebar.get_allocated_width(), 70);
  EXPECT_EQ(sidebar.visibleDestinations(), (std::vector<D>{D::dashboard, D::cardapio, D::tables,
                                                           D::cashier, D::customers, D::settings}));
  EXPECT_EQ(sidebar.tileFor(D::inbox), nullptr);
  EXPECT_EQ(sidebar.tileFor(D::tables)->get_tooltip_text(), "Mesas");
  EXPECT_EQ(sidebar.initials().get_text(), "AS");
  EXPECT_EQ(sidebar.avatar().get_tooltip_text(), "  ana   de   souza  ");
  EXPECT_EQ(sidebar.storeStatusItem(), nullptr) << "no store chosen";
  EXPECT_EQ(sidebar.themeToggle().get_tooltip_text(), "Tema escuro");

  // Enabling the inbox shows its tile at once, between Clientes and Ajustes.
  inbox().setEnabled(true);
  settle();
  EXPECT_EQ(sidebar.visibleDestinations(),
            (std::vector<D>{D::dashboard, D::cardapio, D::tables, D::cashier, D::customers,
                            D::inbox, D::settings}));
  EXPECT_EQ(sidebar.tileFor(D::inbox)->get_tooltip_text(), "Atendimento");
  // Off the current section the messenger glyph is dimmed like the other
  // icons: the light theme's on-surface at 70 %.
  WhatsAppGlyph* glyph = sidebar.inboxGlyph();
  ASSERT_NE(glyph, nullptr);
  EXPECT_EQ(glyph->color() & 0xFFFFFFu, 0x1E293Bu);
  EXPECT_NEAR(static_cast<double>(glyph->color() >> 24), 0.7 * 255, 1.0);
  auto* badge =
      dynamic_cast<Gtk::Label*>(test::findNamed(*sidebar.tileFor(D::inbox), "inbox-badge"));
  ASSERT_NE(badge, nullptr);
  const std::pair<std::int64_t, std::string> counts[] = {
      {0, ""}, {7, "7"}, {99, "99"}, {100, "99+"}};
  for (const auto& [waiting, text] : counts) {
    chrome().update([waiting](test::ChromeState& s) { s.waiting = waiting; });
    settle();
    EXPECT_EQ(sidebar.inboxBadge(), text);
    EXPECT_EQ(badge->get_visible(), !text.empty()) << waiting;
    if (!text.empty()) {
      EXPECT_EQ(badge->get_text(), text);
    }
  }

  chrome().update([](test::ChromeState& s) { s.store = test::mixedStore(); });
  settle();
  ASSERT_NE(sidebar.storeStatusItem(), nullptr);
  EXPECT_EQ(sidebar.storeStatusItem()->get_tooltip_text(),
            "Status da loja: Delivery aberta · Balcão fechada");
  auto* dot =
      dynamic_cast<StatusDot*>(test::findNamed(*sidebar.storeStatusItem(), "sidebar-store-dot"));
  ASSERT_NE(dot, nullptr);
  EXPECT_EQ(dot->color(), AppPalette::warning);

  sidebar.themeToggle().clicked();
  settle();
  EXPECT_EQ(container_.read(themeModeProvider), ThemeMode::dark);
  EXPECT_EQ(sidebar.themeToggle().get_tooltip_text(), "Tema claro");
  EXPECT_EQ(glyph->color() & 0xFFFFFFu, 0xF8FAFCu) << "follows the dark theme";

  auth().put(AuthStatus{});
  settle();
  EXPECT_EQ(sidebar.initials().get_text(), "?");
  EXPECT_EQ(sidebar.avatar().get_tooltip_text(), "Menu");
  EXPECT_TRUE(unresolvedIcons(sidebar).empty());
}

TEST_F(AppSidebarTest, DrawerFormListsTheSectionsWithLabels) {
  signIn("Ana Souza");
  inbox().setEnabled(true);
  chrome().update([](test::ChromeState& s) {
    s.store = test::mixedStore();
    s.waiting = 120;
  });
  AppSidebarOptions options;
  options.asDrawer = true;
  AppSidebar drawer(container_, options);
  showInWindow(drawer, 280, 800);
  EXPECT_EQ(drawer.get_allocated_width(), 280);
  for (const char* text : {"Corvel", "Painel", "Pedido", "Atendimento", "Ajustes", "Status da loja",
                           "Delivery aberta · Balcão fechada", "Tema escuro", "Ana Souza"}) {
    EXPECT_TRUE(test::showsText(drawer, text)) << text;
  }
  EXPECT_EQ(drawer.inboxBadge(), "99+");
  ASSERT_NE(drawer.inboxGlyph(), nullptr);
  EXPECT_EQ(drawer.inboxGlyph()->get_allocated_width(), 22);
  screenshot("chrome_sidebar_drawer");
  EXPECT_TRUE(unresolvedIcons(drawer).empty());
}

// The signed-in area through the real router: the rail beside every
// section, the top bar on every page.
GateState openGate() {
  // Offline work opens the gate without a first sync.
  GateState open;
  open.isAuthenticated = true;
  open.authState = AuthState::authenticated;
  open.storeCount = 1;
  open.hasActiveStore = true;
  open.isOfflineMode = true;
  return open;
}

class HomeChromeTest : public test::ChromeFixture {
 protected:
  // The board shows the courier strip: no courier service pushes here.
  // The board's "Novo Pedido" and its cards go through the application's
  // navigation port, bound to the router as the application binds it.
  HomeChromeTest()
      : ChromeFixture(appended(appended({overrideWithValue(gateStateProvider, openGate()),
                                         overrideWithValue(syncCelebrationFinishedProvider, true)},
                                        test::silentCourierFeedOverrides()),
                               workflowPortOverrides())) {}

  // Shows `app` at `location`; its rail, or none without the signed-in frame.
  AppSidebar* openAt(PdvApp& app, const std::string& location) {
    showInWindow(app);
    test::runToCompletion(container_.read(appRouterProvider)->go(location));
    settle();
    auto* shell = dynamic_cast<HomeShell*>(test::findNamed(app, "home-shell"));
    return shell != nullptr ? &shell->sidebar() : nullptr;
  }
};

TEST_F(HomeChromeTest, EverySectionHasTheRailAndTheTopBar) {
  signIn("Ana Souza");
  const UtcTime now = std::chrono::floor<std::chrono::microseconds>(time_.nowUtc());
  chrome().update([now](test::ChromeState& s) {
    s.connection = test::connection(SyncConnectionState::realtime);
    s.offline = true;
    s.store = test::mixedStore();
    s.waiting = 3;
    s.fiscal.items = {test::fiscalItem(FiscalPendingKind::numbering, now, 20min, "failed")};
    s.health.pending = 2;
    s.pending = test::pendingItems(2, now);
  });
  inbox().setEnabled(true);
  PdvApp app(container_, time_);
  AppSidebar* shown = openAt(app, "/dashboard");
  auto router = container_.read(appRouterProvider);
  EXPECT_EQ(router->location(), "/dashboard");
  ASSERT_NE(shown, nullptr);
  AppSidebar& rail = *shown;
  EXPECT_EQ(rail.current(), D::dashboard);
  EXPECT_TRUE(hasClass(*rail.tileFor(D::dashboard), "current"));
  auto* page = app.routerView().currentPage();
  ASSERT_NE(page, nullptr);
  auto* bar = dynamic_cast<AppTopBar*>(test::findNamed(*page, "app-top-bar"));
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->get_allocated_height(), 70 + 1) << "70 and the divider line";
  screenshot("chrome_home");

  // The order tile without a tab opens one at its new-order location.
  rail.tileFor(D::cardapio)->clicked();
  settle();
  const OpenOrdersState& tabs = container_.read(openOrdersProvider);
  ASSERT_EQ(tabs.tabs.size(), 1u);
  EXPECT_EQ(router->location(), "/orders/new/" + *tabs.activeId);
  EXPECT_EQ(rail.current(), D::cardapio);

  // Ajustes from a sub-page with a dialog open: the dialog closes and the
  // section starts over at /settings.
  test::runToCompletion(router->go("/settings/developer/logs"));
  settle();
  EXPECT_EQ(router->location(), "/settings/developer/logs");
  auto* newPage = app.routerView().currentPage();
  auto* settingsBar = dynamic_cast<AppTopBar*>(test::findNamed(*newPage, "app-top-bar"));
  ASSERT_NE(settingsBar, nullptr);
  settingsBar->storeIndicator().clicked();
  settle();
  EXPECT_EQ(app.overlays().openCount(), 1u);
  screenshot("chrome_home_store_status");
  rail.tileFor(D::settings)->clicked();
  settle();
  EXPECT_EQ(app.overlays().openCount(), 0u);
  EXPECT_EQ(router->location(), "/settings");
  EXPECT_EQ(rail.current(), D::settings);

  // The inbox section paints its glyph in the messenger's green.
  ASSERT_NE(rail.inboxGlyph(), nullptr);
  EXPECT_NE(rail.inboxGlyph()->color(), WhatsAppGlyph::kMessengerGreen);
  rail.tileFor(D::inbox)->clicked();
  settle();
  EXPECT_EQ(rail.current(), D::inbox);
  EXPECT_EQ(rail.inboxGlyph()->color(), WhatsAppGlyph::kMessengerGreen);

  // The avatar leads to the profile section; the sync indicator opens the
  // status sheet over everything.
  rail.avatar().clicked();
  settle();
  EXPECT_EQ(router->location(), "/profile");
  auto* profileBar =
      dynamic_cast<AppTopBar*>(test::findNamed(*app.routerView().currentPage(), "app-top-bar"));
  ASSERT_NE(profileBar, nullptr);
  profileBar->syncIndicator().clicked();
  settle();
  ASSERT_NE(test::findNamed(*app.overlays().topmost(), "status-sidebar"), nullptr);
  screenshot("chrome_home_status_sheet");
  app.overlays().closeTop();
  settle();
}

// The rail and the router follow the one inbox switch of the settings: the
// tile is there exactly when its section opens, every tile leads to its own
// section, and switching the inbox takes effect at once.
TEST_F(HomeChromeTest, EveryTileOpensItsSectionWithTheInboxOnAndOff) {
  signIn("Ana Souza");
  PdvApp app(container_, time_);
  AppSidebar* shown = openAt(app, "/customers");
  ASSERT_NE(shown, nullptr);
  AppSidebar& rail = *shown;
  auto router = container_.read(appRouterProvider);
  auto path = [&router] { return router->snapshot().current.path; };

  for (const bool enabled : {false, true}) {
    SCOPED_TRACE(enabled ? "inbox on" : "inbox off");
    inbox().setEnabled(enabled);
    settle();
    EXPECT_EQ(rail.tileFor(D::inbox) != nullptr, enabled);
    for (const D destination : rail.visibleDestinations()) {
      test::runToCompletion(router->go("/customers"));
      settle();
      rail.tileFor(destination)->clicked();
      settle();
      EXPECT_EQ(rail.current(), destination) << path();
      EXPECT_EQ(sidebarDestinationForBranch(router->snapshot().currentBranch), destination);
    }
    test::runToCompletion(router->go(PdvRoutes::inboxConversation("c-1")));
    settle();
    EXPECT_EQ(path(), enabled ? "/inbox" : "/dashboard");
  }
  // Switched off while its section is shown: the section closes at once, and
  // so does its tile.
  ASSERT_EQ(path(), "/inbox");
  inbox().setEnabled(false);
  settle();
  EXPECT_EQ(path(), "/dashboard");
  EXPECT_EQ(rail.tileFor(D::inbox), nullptr);
  EXPECT_EQ(rail.current(), D::dashboard);
}

// The store status button reacts on its whole surface: the status dot drawn
// over the icon's corner takes neither the click nor the tooltip away.
TEST_F(AppSidebarTest, TheWholeStoreButtonTakesThePointer) {
  signIn("Ana Souza");
  chrome().update([](test::ChromeState& s) {
    s.connection = test::connection(SyncConnectionState::realtime);
    s.store = test::mixedStore();
  });
  AppSidebar sidebar(container_, {});
  sidebar.set_halign(Gtk::ALIGN_START);
  OverlayHost& host = showHosted(sidebar);
  Gtk::Button* item = sidebar.storeStatusItem();
  ASSERT_NE(item, nullptr);
  Gtk::Widget* dot = test::findNamed(*item, "sidebar-store-dot");
  ASSERT_NE(dot, nullptr);
  int dotX = 0;
  int dotY = 0;
  ASSERT_TRUE(dot->translate_coordinates(*item, dot->get_allocated_width() / 2,
                                         dot->get_allocated_height() / 2, dotX, dotY));
  const struct {
    const char* where;
    int x, y;
  } points[] = {
      {"centre", item->get_allocated_width() / 2, item->get_allocated_height() / 2},
      {"status dot", dotX, dotY},
      {"edge", 3, 3},
  };
  for (const auto& point : points) {
    SCOPED_TRACE(point.where);
    EXPECT_EQ(hoverTooltipAt(*item, point.x, point.y),
              "Status da loja: Delivery aberta · Balcão fechada");
    pointAt(*item, point.x, point.y, true, false);
    EXPECT_EQ(host.openCount(), 1u) << "the click opens the store status";
    // The panel slides out before it goes; until then its barrier lies over
    // the rail and takes the pointer.
    gpointer panel = host.topmost() != nullptr ? host.topmost()->gobj() : nullptr;
    ASSERT_NE(panel, nullptr);
    g_object_add_weak_pointer(G_OBJECT(panel), &panel);
    host.closeTop();
    const bool gone = test::pumpUntil([&] { return panel == nullptr; });
    if (panel != nullptr) {
      g_object_remove_weak_pointer(G_OBJECT(panel), &panel);
    }
    ASSERT_TRUE(gone) << "the store status panel stays";
    settle();
  }
}

// A click right after a tooltip showed: GTK puts the tooltip of a rail tile
// just under the pointer, over the next tile, and the click must still
// reach that tile.
TEST_F(HomeChromeTest, AClickOnTheTooltipOfTheTileAboveReachesTheTileBeneath) {
  signIn("Ana Souza");
  inbox().setEnabled(true);
  PdvApp app(container_, time_);
  AppSidebar* rail = openAt(app, "/customers");
  ASSERT_NE(rail, nullptr);
  auto router = container_.read(appRouterProvider);
  Gtk::Button* customers = rail->tileFor(D::customers);
  Gtk::Button* inboxTile = rail->tileFor(D::inbox);
  ASSERT_NE(inboxTile, nullptr);
  ASSERT_EQ(hoverTooltip(*customers), "Clientes");
  // The tooltip covers the middle of the inbox tile.
  Gtk::Window* tooltip = shownTooltip();
  ASSERT_NE(tooltip, nullptr);
  const int x = inboxTile->get_allocated_width() / 2;
  const int y = inboxTile->get_allocated_height() / 2;
  int tileX = 0;
  int tileY = 0;
  inboxTile->translate_coordinates(*window_, x, y, tileX, tileY);
  int windowX = 0;
  int windowY = 0;
  window_->get_window()->get_origin(windowX, windowY);
  int tipX = 0;
  int tipY = 0;
  tooltip->get_window()->get_origin(tipX, tipY);
  const Gdk::Rectangle tip(tipX, tipY, tooltip->get_allocated_width(),
                           tooltip->get_allocated_height());
  ASSERT_TRUE(tip.get_x() <= windowX + tileX && windowX + tileX < tip.get_x() + tip.get_width() &&
              tip.get_y() <= windowY + tileY && windowY + tileY < tip.get_y() + tip.get_height())
      << "the case needs the tooltip over the tile";

  pointAt(*inboxTile, x, y, true, false);
  EXPECT_EQ(router->snapshot().current.path, "/inbox");
}

// Toasts stand beside the rail: its store status, theme switch and avatar,
// in the bottom-left corner, stay uncovered and can be pressed while toasts
// are on screen.
TEST_F(HomeChromeTest, ToastsLeaveTheRailsIconsUncovered) {
  signIn("Ana Souza");
  chrome().update([](test::ChromeState& s) { s.store = test::mixedStore(); });
  PdvApp app(container_, time_);
  AppSidebar* rail = openAt(app, "/dashboard");
  ASSERT_NE(rail, nullptr);
  ASSERT_NE(rail->storeStatusItem(), nullptr);
  ToastNotifier& toasts = container_.read(toastProvider.notifier());
  toasts.show("Pedido #101 enviado para a cozinha com a observação do cliente anotada");
  toasts.error("Não foi possível imprimir a comanda");
  toasts.success("Pedido salvo");
  settle();
  const std::vector<ToastNotification*> cards = app.overlays().toasts().cards();
  ASSERT_EQ(cards.size(), 3u);
  auto areaOf = [this](Gtk::Widget& widget) {
    int x = 0;
    int y = 0;
    EXPECT_TRUE(widget.translate_coordinates(*window_, 0, 0, x, y));
    return Gdk::Rectangle(x, y, widget.get_allocated_width(), widget.get_allocated_height());
  };
  const std::pair<const char*, Gtk::Widget*> uncovered[] = {
      {"store status", rail->storeStatusItem()},
      {"theme switch", &rail->themeToggle()},
      {"avatar", &rail->avatar()},
      {"rail", rail}};
  for (ToastNotification* card : cards) {
    const Gdk::Rectangle area = areaOf(*card);
    EXPECT_GT(area.get_height(), 0);
    EXPECT_GE(area.get_x(), rail->get_allocated_width() + ToastOverlay::kMargin);
    for (const auto& [what, widget] : uncovered) {
      EXPECT_FALSE(area.intersects(areaOf(*widget)))
          << card->toast().message << " covers the " << what;
    }
  }
  screenshot("chrome_home_toasts");
}

// The mapped button inside `root` that shows a label reading `text`.
Gtk::Button* buttonShowing(Gtk::Widget& root, const std::string& text) {
  std::function<bool(Gtk::Widget&)> shows = [&](Gtk::Widget& widget) {
    if (auto* label = dynamic_cast<Gtk::Label*>(&widget)) {
      return label->get_text() == text;
    }
    if (auto* container = dynamic_cast<Gtk::Container*>(&widget)) {
      for (Gtk::Widget* child : container->get_children()) {
        if (shows(*child)) {
          return true;
        }
      }
    }
    return false;
  };
  if (auto* button = dynamic_cast<Gtk::Button*>(&root); button && button->get_mapped() && shows(root)) {
    return button;
  }
  if (auto* container = dynamic_cast<Gtk::Container*>(&root)) {
    for (Gtk::Widget* child : container->get_children()) {
      if (Gtk::Button* found = buttonShowing(*child, text)) {
        return found;
      }
    }
  }
  return nullptr;
}

// The rail from the keyboard: every tile, the store's status and the theme
// are stops of Tab and of the arrows, read by their names, the open section
// selected; a section opened from the rail leaves the focus on the rail, one
// opened from a page puts it at the new page's start.
TEST_F(HomeChromeTest, TheRailIsWorkedFromTheKeyboardAndTheFocusArrivesWithThePage) {
  signIn("Ana Souza");
  chrome().update([](test::ChromeState& s) { s.store = test::mixedStore(); });
  PdvApp app(container_, time_);
  AppSidebar* shown = openAt(app, "/dashboard");
  ASSERT_NE(shown, nullptr);
  AppSidebar& rail = *shown;
  test::giveKeyboardFocus(*window_);
  auto key = [this](guint keyval, GdkModifierType modifiers = GdkModifierType(0)) {
    test::pressKey(*window_, keyval, modifiers);
    settle();
  };
  auto router = container_.read(appRouterProvider);

  const std::vector<std::pair<D, const char*>> tiles = {
      {D::dashboard, "Painel"}, {D::cardapio, "Pedido"},   {D::tables, "Mesas"},
      {D::cashier, "Caixa"},    {D::customers, "Clientes"}, {D::settings, "Ajustes"}};
  for (const auto& [destination, name] : tiles) {
    Gtk::Button* tile = rail.tileFor(destination);
    ASSERT_NE(tile, nullptr) << name;
    EXPECT_TRUE(tile->get_can_focus()) << name;
    EXPECT_EQ(test::accessibleName(*tile), name);
    EXPECT_EQ(test::accessibleRole(*tile), "radio button") << name;
    EXPECT_EQ(test::hasAccessibleState(*tile, ATK_STATE_CHECKED), destination == D::dashboard)
        << name;
  }
  ASSERT_NE(rail.storeStatusItem(), nullptr);
  for (Gtk::Widget* button : {static_cast<Gtk::Widget*>(rail.storeStatusItem()),
                              static_cast<Gtk::Widget*>(&rail.themeToggle())}) {
    EXPECT_TRUE(button->get_can_focus()) << button->get_name();
    EXPECT_EQ(test::accessibleName(*button), button->get_tooltip_text()) << button->get_name();
    EXPECT_FALSE(test::accessibleName(*button).empty()) << button->get_name();
  }
  EXPECT_EQ(test::accessibleName(rail.themeToggle()), "Tema escuro");

  // Down and Up walk the tiles; Tab goes on past the last tile to the
  // store's status and the theme.
  rail.tileFor(D::dashboard)->grab_focus();
  key(GDK_KEY_Down);
  EXPECT_EQ(test::focusIn(*window_), rail.tileFor(D::cardapio));
  key(GDK_KEY_Down);
  EXPECT_EQ(test::focusIn(*window_), rail.tileFor(D::tables));
  key(GDK_KEY_Up);
  EXPECT_EQ(test::focusIn(*window_), rail.tileFor(D::cardapio));
  EXPECT_TRUE(rail.tileFor(D::cardapio)->has_visible_focus()) << "the ring shows";
  screenshot("chrome_rail_focus_light");
  rail.tileFor(D::settings)->grab_focus();
  std::vector<std::string> after;
  for (int i = 0; i < 3; ++i) {
    key(GDK_KEY_Tab);
    after.push_back(test::focusIn(*window_) != nullptr ? test::focusIn(*window_)->get_name() : "");
  }
  EXPECT_NE(std::find(after.begin(), after.end(), "sidebar-store-status"), after.end());
  EXPECT_NE(std::find(after.begin(), after.end(), "sidebar-theme"), after.end());
  rail.themeToggle().grab_focus();
  key(GDK_KEY_space);
  EXPECT_EQ(container_.read(themeModeProvider), ThemeMode::dark);
  EXPECT_EQ(test::focusIn(*window_), &rail.themeToggle()) << "the focus stays on the theme";
  EXPECT_EQ(test::accessibleName(rail.themeToggle()), "Tema claro");
  // Back up to the tiles in the dark theme, where the ring shows as well.
  for (int i = 0; i < 4 && test::focusIn(*window_) != rail.tileFor(D::settings); ++i) {
    key(GDK_KEY_Tab, GDK_SHIFT_MASK);
  }
  ASSERT_EQ(test::focusIn(*window_), rail.tileFor(D::settings));
  key(GDK_KEY_Up);
  EXPECT_EQ(test::focusIn(*window_), rail.tileFor(D::customers));
  screenshot("chrome_rail_focus_dark");

  // Enter on a tile opens its section and selects its tile; the focus
  // stays on the rail.
  rail.tileFor(D::customers)->grab_focus();
  key(GDK_KEY_Return);
  EXPECT_EQ(router->snapshot().current.path, "/customers");
  ASSERT_NE(Announcer::of(rail), nullptr);
  ASSERT_FALSE(Announcer::of(rail)->kept().empty());
  EXPECT_EQ(Announcer::of(rail)->kept().back(), "Clientes") << "the page that opened is said";
  EXPECT_TRUE(test::hasAccessibleState(*rail.tileFor(D::customers), ATK_STATE_CHECKED));
  EXPECT_FALSE(test::hasAccessibleState(*rail.tileFor(D::dashboard), ATK_STATE_CHECKED));
  EXPECT_EQ(test::focusIn(*window_), rail.tileFor(D::customers));

  // From inside a page, the next page takes the focus at its start: the
  // focus is never left on a page that went.
  Gtk::Widget* page = app.routerView().currentPage();
  ASSERT_NE(page, nullptr);
  Gtk::Widget* search = test::findNamed(*page, "customers-search");
  ASSERT_NE(search, nullptr);
  search->grab_focus();
  test::runToCompletion(router->go("/tables"));
  settle();
  Gtk::Widget* tablesPage = app.routerView().currentPage();
  ASSERT_NE(tablesPage, nullptr);
  Gtk::Widget* focus = test::focusIn(*window_);
  ASSERT_NE(focus, nullptr);
  EXPECT_TRUE(focus->is_ancestor(*tablesPage)) << focus->get_name();
  EXPECT_TRUE(focus->get_is_drawable()) << focus->get_name();

  // "Novo Pedido" of the board: the new tab starts at the catalog's search,
  // not on the cross that closes the tab.
  test::runToCompletion(router->go("/dashboard"));
  settle();
  Gtk::Button* newOrder = buttonShowing(*app.routerView().currentPage(), "Novo Pedido");
  ASSERT_NE(newOrder, nullptr);
  newOrder->grab_focus();
  key(GDK_KEY_Return);
  ASSERT_EQ(container_.read(openOrdersProvider).tabs.size(), 1U);
  focus = test::focusIn(*window_);
  ASSERT_NE(focus, nullptr);
  EXPECT_EQ(test::accessibleName(*focus), "Buscar produtos...") << focus->get_name();
}

}  // namespace
}  // namespace app_sidebar_test
}  // namespace pdv
