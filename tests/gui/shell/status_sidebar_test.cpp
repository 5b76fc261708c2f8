/*
 * Opens the drawer at the right edge of the window and the terminal status sheet it carries, then
 * checks geometry, styling, texts and the value a drawer hands back. A test shows the page in an
 * OverlayHost, opens a drawer over it and reads the topmost widget. The returned task completes
 * once the drawer is closed, with the closing value or with nothing after a tap on the backdrop.
 * Slide positions and ages are measured on the fixture's virtual clock, so they come out exact.
 * The sheet redraws from the state that chrome().update() changes.
 */
#include "pdv/shell/status_sidebar.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "pdv/shell/app_top_bar.h"
#include "pdv/shell/drawer_slide.h"
#include "pdv/shell/platform_drawer.h"
#include "tests/gui/shell/chrome_fixture.h"
#include "tests/gui/shell/chrome_samples.h"

namespace pdv {
namespace status_sidebar_test {
namespace {

using S = SyncConnectionState;
using namespace std::chrono_literals;

// Adds the page the drawers open over. Without an AnimationsOn guard a drawer is in place at once,
// so its size can be read right after settle().
class StatusSidebarTest : public test::ChromeFixture {
 protected:
  Gtk::Box& page() {
    page_.set_name("page");
    page_.get_style_context()->add_class("pdv-page");
    return page_;
  }
  Gtk::Box page_{Gtk::ORIENTATION_VERTICAL, 0};
};

TEST_F(StatusSidebarTest, DrawerSlidesInOverADarkBackdropAndHandsBackItsValue) {
  OverlayHost& host = showHosted(page());
  // Closed by its content with a value.
  Gtk::Widget* inside = nullptr;
  // The builder receives the drawer itself and returns its content. The drawer's address is kept
  // in inside, which gives the test a widget to name in host.close().
  auto answer = showPlatformDrawer(page_, [&inside](Gtk::Widget& drawer) -> Gtk::Widget* {
    inside = &drawer;
    return Gtk::make_managed<Gtk::Label>("conteúdo");
  });
  settle();
  auto* drawer = dynamic_cast<DrawerSlide*>(host.topmost());
  ASSERT_NE(drawer, nullptr);
  EXPECT_EQ(drawer->duration(), 250ms);
  EXPECT_EQ(drawer->shown(), 1.0) << "in place at once without animations";
  EXPECT_EQ(drawer->get_allocated_width(), 380) << "the default width";
  EXPECT_EQ(drawer->get_allocated_height(), 800) << "as tall as the window";
  Gtk::Widget* backdrop = host.barrierOf(*drawer);
  ASSERT_NE(backdrop, nullptr);
  EXPECT_TRUE(hasClass(*backdrop, "pdv-drawer-barrier"));
  EXPECT_EQ(backdrop->get_accessible()->get_name(), "Dismiss");
  ASSERT_NE(inside, nullptr);
  // The value becomes a std::string before it enters std::any: a bare literal would be stored as
  // const char*, and the any_cast<std::string> below would throw.
  host.close(*inside, std::any(std::string("escolhido")));
  auto value = test::runToCompletion(std::move(answer));
  ASSERT_TRUE(value.has_value());
  EXPECT_EQ(std::any_cast<std::string>(*value), "escolhido");

  // Closed by a tap on the backdrop: no value; a wider drawer when asked.
  auto dismissed =
      showPlatformDrawer(page_, [](Gtk::Widget&) { return Gtk::make_managed<Gtk::Label>("x"); },
                         {.desktopWidth = 440});
  settle();
  // A drawer of 440 in a window of 1280 leaves the backdrop visible from x = 0 to 840, and the
  // press below goes to its middle, (1280 - 440) / 2 = 420.
  auto* wide = host.topmost();
  EXPECT_EQ(wide->get_allocated_width(), 440);
  // A real press left of the drawer, where the backdrop shows.
  pointAt(*window_, (1280 - 440) / 2, 400, true, false);
  EXPECT_EQ(test::runToCompletion(std::move(dismissed)), std::nullopt);
  EXPECT_EQ(host.openCount(), 0u);
}

// Both directions are one cubic: opening shows 1 - (1 - p)^3 and closing 1 - p^3, which is the
// opening read at 1 - p. At p = 0.2 that gives 1 - 0.512 = 0.488 on the way in and 1 - 0.008 =
// 0.992 on the way out; halfway through, both show 0.875.
TEST(DrawerSlideCurve, OpensEasingOutAndClosesAlongTheSameCurveBackwards) {
  struct Case {
    double progress;
    double opening;
    double closing;
  };
  for (const Case& c : {Case{0.0, 0.0, 1.0}, Case{0.2, 0.488, 0.992}, Case{0.5, 0.875, 0.875},
                        Case{0.8, 0.992, 0.488}, Case{1.0, 1.0, 0.0}}) {
    EXPECT_NEAR(DrawerSlide::shownAt(c.progress, false), c.opening, 1e-9) << c.progress;
    EXPECT_NEAR(DrawerSlide::shownAt(c.progress, true), c.closing, 1e-9) << c.progress;
  }
}

TEST_F(StatusSidebarTest, ClosingSlidesThePanelOutAndFadesTheBackdropBeforeTheValueArrives) {
  // Switches GTK animations on until the end of the test. Without it the drawer would stand in
  // place at once, as in the first test, and there would be no moments in between to sample.
  test::AnimationsOn animations;
  OverlayHost& host = showHosted(page());
  Gtk::Widget* inside = nullptr;
  // The slide reads its time from the virtual clock: the panel is looked at
  // at chosen moments of its moves, whatever frames a busy machine skips.
  auto answer =
      showPlatformDrawer(page_,
                         [&inside](Gtk::Widget& drawer) -> Gtk::Widget* {
                           inside = &drawer;
                           return Gtk::make_managed<Gtk::Label>("conteúdo");
                         },
                         {.clock = std::shared_ptr<const Clock>(std::shared_ptr<void>(), &time_)});
  // The clock passed above is a shared_ptr without an owner that points at the fixture's time_: it
  // frees nothing, and time_ has to outlive the drawer.
  auto* drawer = dynamic_cast<DrawerSlide*>(host.topmost());
  ASSERT_NE(drawer, nullptr);
  Gtk::Widget* backdrop = host.barrierOf(*drawer);
  ASSERT_NE(backdrop, nullptr);
  Gtk::Widget* layer = backdrop->get_parent();
  // The layer (backdrop and drawer) is destroyed once removed: compare its
  // address only, and read the drawer only while the layer is there.
  auto layerShown = [&host, layer] {
    const auto children = host.get_children();
    return std::find(children.begin(), children.end(), layer) != children.end();
  };

  // Each moment: virtual time since the move began, and the panel's state
  // drawn in the frame after it.
  struct Moment {
    std::chrono::milliseconds at;
    double shown;
  };
  // The clock advances by the difference between the new moment and since, the time the move has
  // already run: from 50 ms to 125 ms it moves 75 ms. The lambda returns void because ASSERT_TRUE
  // leaves its function with a plain return.
  const auto expectAt = [&](std::chrono::milliseconds since, const Moment& moment,
                            const char* move) {
    time_.advance(moment.at - since);
    settle();
    SCOPED_TRACE(std::string(move) + " at " + std::to_string(moment.at.count()) + " ms");
    ASSERT_TRUE(layerShown());
    EXPECT_NEAR(drawer->shown(), moment.shown, 1e-9);
    // GTK keeps a widget's opacity in 1/255 steps.
    EXPECT_NEAR(backdrop->get_opacity(), moment.shown, 1.0 / 255) << "the backdrop fades with it";
    // The panel keeps its width and stands right of its place by the part
    // not in view.
    Gtk::Widget* panel = drawer->get_child();
    // The offset at 0.488 is 0.512 * 380 = 194.56, rounded to 195; at 0.875 it is 47.5, which
    // lround takes away from zero to 48.
    EXPECT_EQ(panel->get_allocated_width(), 380);
    EXPECT_EQ(panel->get_allocation().get_x() - drawer->get_allocation().get_x(),
              std::lround((1.0 - moment.shown) * 380));
  };

  // Opening eases out: most of the way in the first half (the way it opens
  // is the way the closing below runs back).
  std::chrono::milliseconds since{0};
  for (const Moment& moment : {Moment{0ms, 0.0}, Moment{50ms, 0.488}, Moment{125ms, 0.875},
                               Moment{200ms, 0.992}, Moment{250ms, 1.0}}) {
    expectAt(since, moment, "opening");
    since = moment.at;
  }
  EXPECT_FALSE(drawer->moving()) << "in place";

  ASSERT_NE(inside, nullptr);
  EXPECT_TRUE(host.close(*inside, std::any(std::string("escolhido"))));
  EXPECT_EQ(host.openCount(), 0u) << "no longer open while it leaves";
  EXPECT_FALSE(host.close(*inside)) << "closing again does nothing";
  // Closing runs the same curve backwards: slowly at first, then fast; the
  // value waits for the panel to be gone.
  since = 0ms;
  for (const Moment& moment :
       {Moment{0ms, 1.0}, Moment{50ms, 0.992}, Moment{125ms, 0.875}, Moment{200ms, 0.488}}) {
    expectAt(since, moment, "closing");
    EXPECT_FALSE(answer.isReady()) << "the value waits for the panel to leave";
    since = moment.at;
  }
  // The last 50 ms of the 250 ms close. The layer goes away here, so expectAt(), which needs it
  // present, is not used for this moment.
  time_.advance(250ms - since);
  ASSERT_TRUE(test::pumpUntil([&] {
    if (answer.isReady()) {
      EXPECT_FALSE(layerShown()) << "removed before the value arrived";
      return true;
    }
    return false;
  }));
  auto value = std::move(answer).get();
  ASSERT_TRUE(value.has_value());
  EXPECT_EQ(std::any_cast<std::string>(*value), "escolhido");
}

TEST_F(StatusSidebarTest, SheetShowsTheTerminalAndRedrawsOnChange) {
  signIn("Ana Souza");
  // Taken from the virtual clock and cut to microseconds. The ages below are set back from it, so
  // now - 3min reads as 3min and now - 2h as 2h.
  const UtcTime now = std::chrono::time_point_cast<std::chrono::microseconds>(time_.nowUtc());
  chrome().update([&](test::ChromeState& s) {
    s.connection = test::connection(S::reconnecting, 3);
    s.lastActivity = now - 3min;
    s.authError = "Sessão recusada pelo servidor";
    s.health.pending = 9;
    s.health.synced = 120;
    s.health.failed = 1;
    s.health.oldestPending = SyncQueueItem{};
    s.health.oldestPending->createdAt = IsoDateTime::utc(now - 2h);
    s.health.isProcessing = true;
    s.pending = test::pendingItems(9, now);
    // Retries take the place of the age at the end of a row: item 0 reads "tentativa 2", while
    // item 1 shows its age, 40min. The error of item 1 is set but empty, a case that has to look
    // like no error at all.
    s.pending[0].retryCount = 2;
    s.pending[0].lastError = "HTTP 500: erro interno ao gravar o pedido no servidor";
    s.pending[1].lastError = "";
  });
  auto* bar = Gtk::make_managed<AppTopBar>(container_, AppTopBarOptions{.titleText = "Painel"});
  page().pack_start(*bar, Gtk::PACK_SHRINK);
  OverlayHost& host = showHosted(page_);
  bar->syncIndicator().clicked();
  settle();
  auto* sheet = dynamic_cast<StatusSidebar*>(test::findNamed(*host.topmost(), "status-sidebar"));
  ASSERT_NE(sheet, nullptr);

  EXPECT_EQ(test::labelText(test::findNamed(*sheet, "status-sidebar-title")), "Status do terminal");
  EXPECT_EQ(test::labelText(test::findNamed(*sheet, "status-sidebar-store")), "Loja Centro");
  EXPECT_EQ(hoverTooltip(sheet->closeButton()), "Fechar") << "with the pointer resting on it";
  auto* state = test::findNamed(*sheet, "connection-state");
  EXPECT_EQ(test::labelText(state), "Reconectando (tentativa 3)");
  EXPECT_TRUE(hasClass(*state, "fg-warning"));
  EXPECT_EQ(test::labelText(test::findNamed(*sheet, "connection-activity")),
            "Última atividade 3min");
  ASSERT_NE(test::findNamed(*sheet, "auth-error-banner"), nullptr);

  auto* failed = test::findNamed(*sheet, "counter falha");
  ASSERT_NE(failed, nullptr);
  auto* failedCount = test::findNamed(*failed, "count");
  EXPECT_EQ(test::labelText(failedCount), "1");
  EXPECT_TRUE(hasClass(*failedCount, "fg-error"));
  EXPECT_TRUE(hasClass(*test::findNamed(*test::findNamed(*sheet, "counter retry"), "count"),
                       "pdv-muted-text"));
  EXPECT_EQ(test::labelText(test::findNamed(*test::findNamed(*sheet, "row Mais antigo"), "value")),
            "2h");
  EXPECT_NE(test::findNamed(*sheet, "row Fila"), nullptr);

  // Nine items are pending and the list stops at eight, so the closing line counts 9 - 8 = 1.
  const auto rows = test::findAllNamed(*sheet, "pending-item");
  EXPECT_EQ(rows.size(), 8u);
  EXPECT_EQ(test::labelText(test::findNamed(*sheet, "pending-more")), "+1 outro");
  EXPECT_TRUE(hasClass(*rows[0], "failed"));
  EXPECT_EQ(test::labelText(test::findNamed(*rows[0], "pending-trailing")), "tentativa 2");
  EXPECT_NE(test::findNamed(*rows[0], "pending-error"), nullptr);
  EXPECT_FALSE(hasClass(*rows[1], "failed")) << "an empty error is no error";
  EXPECT_EQ(test::findNamed(*rows[1], "pending-error"), nullptr);
  EXPECT_EQ(test::labelText(test::findNamed(*rows[1], "pending-trailing")), "40min");

  EXPECT_EQ(test::findNamed(*sheet, "cashier-section"), nullptr) << "the store has no register";
  // Looks the row up again at each call, so it reads what is shown now, also after a redraw. The
  // row has to exist, since the found widget is dereferenced.
  auto value = [&](const std::string& row) {
    return test::labelText(test::findNamed(*test::findNamed(*sheet, "row " + row), "value"));
  };
  EXPECT_EQ(value("Serviço"), "1.4.2");
  EXPECT_EQ(value("Impressoras"), "Cozinha, Caixa");
  EXPECT_EQ(value("Versão"), "3.21.0");
  screenshot("chrome_status_sheet");
  EXPECT_TRUE(unresolvedIcons(*sheet).empty());

  // Live: offline mode wins over the socket; the register appears with its
  // store flag; exactly eight items leave no closing line.
  chrome().update([&](test::ChromeState& s) {
    s.connection = test::connection(S::realtime);
    s.offline = true;
    s.cashierEnabled = true;
    s.cashier = test::StatusSheetCashierSample();
    s.pending.resize(8);
    s.authError.clear();
  });
  settle();
  EXPECT_EQ(test::labelText(test::findNamed(*sheet, "connection-state")), "Modo offline");
  EXPECT_EQ(test::findNamed(*sheet, "pending-more"), nullptr);
  EXPECT_EQ(test::findAllNamed(*sheet, "pending-item").size(), 8u);
  EXPECT_EQ(test::findNamed(*sheet, "auth-error-banner"), nullptr);
  ASSERT_NE(test::findNamed(*sheet, "cashier-section"), nullptr);
  EXPECT_EQ(value("Situação"), "Aberto");
  EXPECT_EQ(value("Operador"), "-");
  EXPECT_EQ(value("Esperado em caixa"), "R$\u00a01.234,56");
  EXPECT_EQ(value("Movimentações"), "4");

  // Clearing the cashier leaves cashierEnabled on, so that section stays and reads "Fechado",
  // whereas an empty pending list removes its whole section.
  chrome().update([](test::ChromeState& s) {
    s.pending.clear();
    s.cashier.reset();
  });
  settle();
  EXPECT_EQ(test::findNamed(*sheet, "pending-section"), nullptr);
  EXPECT_EQ(value("Situação"), "Fechado");

  sheet->closeButton().clicked();
  settle();
  EXPECT_EQ(host.openCount(), 0u);
}

}  // namespace
}  // namespace status_sidebar_test
}  // namespace pdv
