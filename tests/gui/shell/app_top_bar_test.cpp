/*
 * Drives the top bar as a real widget tree and checks what a user would see, hear or click. Most
 * tests build a bar on the fixture's container, show it in a window, change the shared state
 * through chrome().update(), call settle() so the change reaches the widgets, and then read
 * labels, tooltips, colours and style classes. References to the bar's parts are taken once and
 * read again after later changes, so the tests also prove that the bar updates in place. Tests
 * that involve the native window install a "window_manager" handler before they construct the bar.
 */
#include "pdv/shell/app_top_bar.h"

#include <cmath>

#include "pdv/shell/status_dot.h"
#include "tests/gui/shell/chrome_fixture.h"
#include "tests/gui/shell/chrome_samples.h"
#include "tests/support/accessible_names.h"
#include "tests/support/framework_log_watch.h"
#include "ui/theme/theme_controller.h"
#include "ui/theme/theme_mode.h"

namespace pdv {
namespace app_top_bar_test {
namespace {

using namespace std::chrono_literals;

using S = SyncConnectionState;

class AppTopBarTest : public test::ChromeFixture {};

TEST_F(AppTopBarTest, SyncIndicatorFollowsConnectionSyncAndOfflineMode) {
  AppTopBar bar(container_, {.titleText = "Painel"});
  showInWindow(bar, 1280, 120);
  auto& sync = bar.syncIndicator();
  EXPECT_EQ(sync.indicator().label().get_text(), "Offline") << "no connection value yet";
  EXPECT_EQ(sync.get_tooltip_text(), "Sincronização: desconectado\nToque para ver o status");

  // Each row sets all three inputs, so nothing is left over from the row before, although every
  // row runs on the same bar.
  struct Step {
    ConnectionStatus status;
    bool syncing, offline;
    std::string label, tooltipLine;
    bool spinning;
  };
  // The second row keeps a realtime connection but turns offline mode on, which shows that the
  // mode beats a working connection in both label and tooltip. The last two rows share the label
  // "Offline" and differ only in the tooltip, where the exact connection state is told.
  const Step steps[] = {
      {test::connection(S::realtime), false, false, "Online", "Sincronização: online", false},
      {test::connection(S::realtime), false, true, "Modo Offline",
       "Sincronização: modo offline ativado", false},
      // A sync running wins the label even offline; the tooltip does not.
      {test::connection(S::disconnected), true, true, "Sincronizando...",
       "Sincronização: modo offline ativado", true},
      {test::connection(S::reconnecting, 0), false, false, "Offline", "Sincronização: reconectando",
       false},
      {test::connection(S::error), false, false, "Offline", "Sincronização: erro — indisponível",
       false},
  };
  for (const auto& step : steps) {
    // Capturing the row by reference is fine here because update() runs the lambda before it
    // returns.
    chrome().update([&](test::ChromeState& s) {
      s.connection = step.status;
      s.syncing = step.syncing;
      s.offline = step.offline;
    });
    settle();
    EXPECT_EQ(sync.indicator().label().get_text(), step.label) << step.tooltipLine;
    EXPECT_EQ(sync.get_tooltip_text(), step.tooltipLine + "\nToque para ver o status");
    EXPECT_EQ(sync.indicator().dot().spinning(), step.spinning) << step.label;
  }
}

// A dot still turning when its row goes with it: GTK has already dropped the
// dot's frame callback by the time it is deleted, and nothing is logged.
TEST_F(AppTopBarTest, ASpinningDotGoesWithItsRowWithoutAComplaint) {
  Gtk::Box page;
  showInWindow(page, 400, 120);
  auto* row = Gtk::make_managed<Gtk::Box>();
  auto* dot = Gtk::make_managed<StatusDot>(10);
  row->pack_start(*dot);
  page.pack_start(*row);
  page.show_all();
  settle();
  // The dot is set turning only once it is on screen, and the settle() after it lets the animation
  // get going, so the row is deleted in the middle of a turn.
  dot->setSpinning(true);
  settle();
  // The watch starts after the setup, so a message logged while the page was being built does not
  // fail the test.
  test::FrameworkLogWatch log;
  // Deleting the row takes the managed dot with it while the page and window live on. The settle()
  // that follows gives a frame callback left behind the chance to run and be noticed.
  delete row;
  settle();
  EXPECT_TRUE(log.seen().empty()) << ::testing::PrintToString(log.seen());
}

TEST_F(AppTopBarTest, StoreAndFiscalIndicatorsShowOnlyWithSomethingToSay) {
  AppTopBar bar(container_, {.titleText = "Painel"});
  showInWindow(bar, 1280, 120);
  // A fresh ChromeState has no store value and a default fiscal one, and both indicators must then
  // stay hidden rather than show empty.
  EXPECT_FALSE(bar.storeIndicator().get_visible()) << "no store status yet";
  EXPECT_FALSE(bar.fiscalIndicator().get_visible()) << "no fiscal alert";

  chrome().update([](test::ChromeState& s) { s.store = test::mixedStore(); });
  settle();
  auto& store = bar.storeIndicator();
  ASSERT_TRUE(store.get_visible());
  EXPECT_EQ(store.label().get_text(), "Delivery aberta · Balcão fechada");
  EXPECT_EQ(store.dot().color(), AppPalette::warning);
  EXPECT_TRUE(hasClass(store.label(), "fg-warning"));
  EXPECT_EQ(store.get_tooltip_text(),
            "Delivery: Aberta agora, fecha amanhã às 11:00\nBalcão: Fechada manualmente, ignora "
            "o horário\nToque para abrir ou fechar a loja");
  chrome().update([](test::ChromeState& s) { s.store = test::closedStore(); });
  settle();
  EXPECT_EQ(store.dot().color(), AppPalette::error);

  // Two failed numbering records alert; a signed note with most of its
  // day left does not.
  const UtcTime now = std::chrono::floor<std::chrono::microseconds>(time_.nowUtc());
  using K = FiscalPendingKind;
  // The three ages differ on purpose: fiscalItem() builds the event id from the age, so these
  // become fiscal-30, fiscal-60 and fiscal-90. The order matters as well, since the signed note is
  // changed further down by its index, 1.
  chrome().update([now](test::ChromeState& s) {
    s.fiscal.items = {test::fiscalItem(K::numbering, now, 30min, "failed"),
                      test::fiscalItem(K::signedNote, now, 60min, "pending"),
                      test::fiscalItem(K::noteIdentity, now, 90min, "failed")};
  });
  settle();
  auto& fiscal = bar.fiscalIndicator();
  ASSERT_TRUE(fiscal.get_visible());
  // Three records are queued but only the two failed ones count; the pending signed note is left
  // out.
  EXPECT_EQ(fiscal.badge().get_text(), "2");
  EXPECT_TRUE(hasClass(fiscal.icon(), "fg-warning"));
  EXPECT_EQ(fiscal.get_tooltip_text(), "Nota fiscal emitida em contingência aguardando envio");
  // The signed note refused twice turns the alert critical.
  chrome().update([](test::ChromeState& s) { s.fiscal.items[1].retryCount = 2; });
  settle();
  // The signed note at index 1 now counts too, so the two failed records plus this one make 3, and
  // icon and badge both move from the warning to the error class.
  EXPECT_EQ(fiscal.badge().get_text(), "3");
  EXPECT_TRUE(hasClass(fiscal.icon(), "fg-error"));
  EXPECT_TRUE(hasClass(fiscal.badge(), "fg-error"));
  EXPECT_EQ(fiscal.get_tooltip_text(), "Nota fiscal não conseguiu ser enviada — toque para ver");
  screenshot("chrome_top_bar");
  EXPECT_TRUE(unresolvedIcons(bar).empty());
}

TEST_F(AppTopBarTest, ActionsIndicatorsAndWindowControlsInOrder) {
  // Reads the children's widget names, so the test depends on the names the bar gives its
  // indicator group and window controls, not on their types. The bars here are never shown, as
  // child order does not need a window.
  auto order = [](AppTopBar& bar) {
    std::vector<std::string> names;
    for (Gtk::Widget* child : bar.actionArea().get_children()) {
      names.push_back(child->get_name());
    }
    return names;
  };
  auto* action = Gtk::make_managed<Gtk::Button>("Novo");
  action->set_name("page-action");
  AppTopBar after(container_, {.titleText = "Painel", .actions = {action}});
  EXPECT_EQ(order(after), (std::vector<std::string>{"page-action", "status-indicators",
                                                    "desktop-window-controls"}));
  // A second button is needed because a GTK widget can have only one parent, and the first bar is
  // still alive.
  auto* first = Gtk::make_managed<Gtk::Button>("Novo");
  first->set_name("page-action");
  AppTopBar before(container_, {.titleText = "Caixa", .actions = {first}, .indicatorsFirst = true});
  EXPECT_EQ(order(before), (std::vector<std::string>{"status-indicators", "page-action",
                                                     "desktop-window-controls"}));

  auto* tabs = Gtk::make_managed<Gtk::Box>();
  AppTopBar withBottom(container_, {.titleText = "Pedidos", .bottom = tabs, .bottomHeight = 48});
  // The 70 of a bar without a bottom plus the bottomHeight of 48 gives 118. The box is empty, so
  // the 48 can come only from the parameter.
  EXPECT_EQ(withBottom.preferredHeight(), 118);
  EXPECT_EQ(after.preferredHeight(), 70);
}

TEST_F(AppTopBarTest, DraggingTheFreeSurfaceMovesTheWindow) {
  std::vector<std::string> calls;
  // Records every method sent to the window. Only isMaximized gets a real answer, false, which
  // makes the maximize button below ask for "maximize"; all other calls get a null value.
  channels_->setHandler("window_manager", [&calls](const std::string& method, boost::json::value) {
    calls.push_back(method);
    return ready(method == "isMaximized" ? boost::json::value(false) : boost::json::value());
  });
  AppTopBar bar(container_, {.titleText = "Painel"});
  showInWindow(bar, 1280, 120);
  // Builds a GDK event by hand and gives it to the drag area. The bar must already be shown,
  // because the drag area has no GDK window before it is realized.
  auto send = [&bar](GdkEventType type, double x, double y) {
    GdkEvent* event = gdk_event_new(type);
    // gdk_event_free() drops a reference on the event's window, so one is added here; without it
    // each call would take away a reference that the widget still relies on.
    event->any.window = GDK_WINDOW(g_object_ref(bar.dragArea().get_window()->gobj()));
    // GdkEvent is a union in which motion and button events lay out their fields differently, so
    // the coordinates must go into the member that matches the type. The state mask tells the
    // handler that button 1 is held during the motion.
    if (type == GDK_MOTION_NOTIFY) {
      event->motion.x_root = x;
      event->motion.y_root = y;
      event->motion.state = GDK_BUTTON1_MASK;
    } else {
      event->button.button = 1;
      event->button.x_root = x;
      event->button.y_root = y;
    }
    // Hands the event straight to the widget, so the result does not depend on where the real
    // pointer is.
    gtk_widget_event(GTK_WIDGET(bar.dragArea().gobj()), event);
    gdk_event_free(event);
  };
  send(GDK_BUTTON_PRESS, 300, 30);
  send(GDK_MOTION_NOTIFY, 301, 30);  // a tremble is still a click
  send(GDK_BUTTON_RELEASE, 301, 30);
  settle();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "startDragging"), 0);
  // The first motion moves 20 by 10 pixels from the press and starts the drag. The second one,
  // with the button still down, must not start another, hence a count of exactly 1.
  send(GDK_BUTTON_PRESS, 300, 30);
  send(GDK_MOTION_NOTIFY, 320, 40);
  send(GDK_MOTION_NOTIFY, 340, 50);
  settle();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "startDragging"), 1);

  bar.windowControls().maximizeButton().clicked();
  settle();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "maximize"), 1);
}

// The window's own buttons take the theme's text colour: dark glyphs on the
// light bar, light ones on the dark bar.
TEST_F(AppTopBarTest, WindowControlsFollowTheThemesTextColour) {
  ThemeController theme(container_);
  AppTopBar bar(container_, {.titleText = "Painel"});
  showInWindow(bar, 1280, 120);
  // Packs the colour as 0xAARRGGBB to match the table. GDK keeps channels as doubles from 0 to 1,
  // so they are rounded: 0x1E is 30/255, and a product just under 30 would be cut to 29 by a plain
  // cast.
  auto argb = [](Gtk::Widget& widget) {
    const Gdk::RGBA c = widget.get_style_context()->get_color(widget.get_state_flags());
    auto channel = [](double v) { return static_cast<Argb>(std::lround(v * 255)); };
    return channel(c.get_alpha()) << 24 | channel(c.get_red()) << 16 | channel(c.get_green()) << 8 |
           channel(c.get_blue());
  };
  const struct {
    ThemeMode mode;
    Argb text;
    const char* shot;
  } themes[] = {{ThemeMode::light, 0xFF1E293B, "chrome_top_bar_controls_light"},
                {ThemeMode::dark, 0xFFF8FAFC, "chrome_top_bar_controls_dark"}};
  DesktopWindowControls& controls = bar.windowControls();
  for (const auto& t : themes) {
    // Setting the mode is asynchronous, so it is run to its end before settle() lets the restyle
    // reach the widgets. The same bar goes through both modes, which covers a switch while it is
    // on screen.
    test::runToCompletion(container_.read(themeModeProvider.notifier()).setThemeMode(t.mode));
    settle();
    for (Gtk::Button* button :
         {&controls.minimizeButton(), &controls.maximizeButton(), &controls.closeButton()}) {
      // Stops the test here, since the next line dereferences the image. The colour is read from
      // the image and not the button, because the image is what draws the glyph.
      ASSERT_NE(button->get_image(), nullptr);
      EXPECT_EQ(argb(*button->get_image()), t.text) << t.shot << " " << button->get_tooltip_text();
    }
    screenshot(t.shot);
  }
}

// A screen reader reads the window's own buttons by their Portuguese
// tooltips, not by GTK's English names of their icons, and the maximize
// button of a maximized window as the restore it has become; the store and
// fiscal indicators beside them are named too.
TEST_F(AppTopBarTest, TheWindowsButtonsAreReadInPortuguese) {
  // Answering true to isMaximized makes the bar take its window for a maximized one, so the middle
  // button should read "Restaurar".
  channels_->setHandler("window_manager", [](const std::string& method, boost::json::value) {
    return ready(method == "isMaximized" ? boost::json::value(true) : boost::json::value());
  });
  AppTopBar bar(container_, {.titleText = "Painel"});
  showInWindow(bar, 1280, 120);
  const UtcTime now = std::chrono::floor<std::chrono::microseconds>(time_.nowUtc());
  chrome().update([now](test::ChromeState& s) {
    s.store = test::mixedStore();
    // One failed record is enough to bring up the fiscal indicator. With the store set as well,
    // both indicators are visible when the whole window is searched at the end.
    s.fiscal.items = {test::fiscalItem(FiscalPendingKind::numbering, now, 30min, "failed")};
  });
  settle();
  DesktopWindowControls& controls = bar.windowControls();
  const auto readAs = [](Gtk::Widget& widget) {
    // ATK may return null for a widget without a name, and a std::string must not be built from
    // null.
    const char* name = atk_object_get_name(gtk_widget_get_accessible(widget.gobj()));
    return std::string(name != nullptr ? name : "");
  };
  EXPECT_EQ(readAs(controls.minimizeButton()), "Minimizar");
  EXPECT_EQ(readAs(controls.maximizeButton()), "Restaurar");
  EXPECT_EQ(readAs(controls.closeButton()), "Fechar");
  EXPECT_EQ(test::controlsNamedByTheirIcon(GTK_WIDGET(window_->gobj())),
            std::vector<std::string>{});
}

}  // namespace
}  // namespace app_top_bar_test
}  // namespace pdv
