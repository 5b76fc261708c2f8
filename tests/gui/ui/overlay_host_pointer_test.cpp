#include "ui/overlay/overlay_host.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "pdv/pages/order_editor/shared/bottom_sheet.h"
#include "pdv/shell/platform_drawer.h"
#include "tests/gui/support/widget_fixture.h"
#include "ui/dialog/app_dialog.h"
#include "ui/theme/theme_controller.h"

namespace pdv {
namespace overlay_host_pointer_test {
namespace {

// What the pointer finds on a dialog, side panel or sheet: its "×" and one
// more control, each with the tooltip it sets.
struct Opened {
  Task<OverlayHost::Result> closed;
  Gtk::Widget* content = nullptr;
  Gtk::Widget* close = nullptr;
  Gtk::Widget* control = nullptr;
  std::string controlTooltip;
  // A button of the content, with a window of its own for the pointer.
  Gtk::Button* action = nullptr;
};

// A header row as the panels and sheets have it: a title, a control and
// the "×".
Gtk::Box* headerWith(Gtk::Widget*& close, Gtk::Widget*& control, const std::string& tooltip) {
  auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  auto* title = Gtk::make_managed<Gtk::Label>("Conferência");
  title->set_hexpand(true);
  title->set_xalign(0);
  auto* refresh = Gtk::make_managed<Gtk::Button>();
  refresh->set_image_from_icon_name("view-refresh-symbolic", Gtk::ICON_SIZE_BUTTON);
  refresh->set_tooltip_text(tooltip);
  auto* cross = Gtk::make_managed<Gtk::Button>();
  cross->set_image_from_icon_name("window-close-symbolic", Gtk::ICON_SIZE_BUTTON);
  cross->set_tooltip_text("Fechar");
  header->pack_start(*title, true, true);
  header->pack_start(*refresh, false, false);
  header->pack_start(*cross, false, false);
  close = cross;
  control = refresh;
  return header;
}

class OverlayHostPointerTest : public test::WidgetFixture {
 protected:
  void SetUp() override {
    // A page control in the top-left corner, where the barrier of every
    // dialog, side panel and sheet below lies over it; the window's corner
    // itself shows nothing.
    pageControl_.set_tooltip_text("Abre o caixa do dia");
    pageControl_.set_halign(Gtk::ALIGN_START);
    pageControl_.set_valign(Gtk::ALIGN_START);
    pageControl_.set_margin_start(40);
    pageControl_.set_margin_top(40);
    pageControl_.signal_clicked().connect([this] { ++pagePresses_; });
    page_.pack_start(pageControl_, false, false);
    host_ = std::make_unique<OverlayHost>(container_, time_);
    host_->setPages(page_);
    showInWindow(*host_);
    // The window declines every tooltip query. GTK asks it last, once every
    // widget from the one found under the pointer up has declined: its
    // query marks a look-up that found no tooltip.
    window_->set_has_tooltip(true);
    window_->signal_query_tooltip().connect(
        [this](int, int, bool, const Glib::RefPtr<Gtk::Tooltip>&) {
          windowAsked_ = true;
          return false;
        });
  }

  // Rests the pointer on the middle of `widget` until GTK has looked for a
  // tooltip there: the text of the one it shows, or "" when it found none.
  // The pointer comes from the corner over the same barrier, so no crossing
  // of windows asks the window before the look-up at the resting place.
  std::string restOn(Gtk::Widget& widget) {
    pointerToCorner();
    windowAsked_ = false;
    pointAt(widget, widget.get_allocated_width() / 2, widget.get_allocated_height() / 2, false,
            false);
    std::string text;
    test::pumpUntil([&] {
      if (Gtk::Window* tooltip = shownTooltip()) {
        collectText(*tooltip, text);
      }
      return windowAsked_ || !text.empty();
    });
    return text;
  }

  Gdk::Rectangle inWindow(Gtk::Widget& widget) {
    int x = 0;
    int y = 0;
    EXPECT_TRUE(widget.translate_coordinates(*window_, 0, 0, x, y));
    return {x, y, widget.get_allocated_width(), widget.get_allocated_height()};
  }

  Gtk::Box page_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::Button pageControl_{"Abrir caixa"};
  int pagePresses_ = 0;
  bool windowAsked_ = false;
  ThemeController theme_{container_};
  std::unique_ptr<OverlayHost> host_;
};

TEST_F(OverlayHostPointerTest, ControlsOfDialogsPanelsAndSheetsShowTheirTooltipsAndNothingBeneath) {
  EXPECT_EQ(hoverTooltip(pageControl_), "Abre o caixa do dia") << "with nothing open";

  struct Case {
    const char* what;
    std::function<Opened()> open;
    // Where the content stands in the 1280 by 800 window.
    std::function<void(const Gdk::Rectangle&)> placed;
  };
  const std::vector<Case> cases{
      {"dialog",
       [this] {
         Opened opened;
         // The frame of every dialog, with a named icon before its title.
         auto* icon = Gtk::make_managed<Gtk::Box>();
         icon->set_size_request(32, 32);
         icon->set_tooltip_text("Desconto no item");
         auto* body = Gtk::make_managed<Gtk::Button>("Aplicar 10 % de desconto");
         AppDialogOptions options;
         options.title = "Desconto";
         options.content = body;
         options.icon = icon;
         auto* dialog = Gtk::make_managed<AppDialog>(std::move(options));
         opened.closed = host_->showDialog(dialog);
         opened.content = dialog;
         opened.close = dialog->closeButton();
         opened.control = icon;
         opened.controlTooltip = "Desconto no item";
         opened.action = body;
         return opened;
       },
       [](const Gdk::Rectangle& area) {
         EXPECT_NEAR(area.get_x() + area.get_width() / 2, 640, 1);
         EXPECT_NEAR(area.get_y() + area.get_height() / 2, 400, 1);
       }},
      {"side panel",
       [this] {
         Opened opened;
         opened.closed = showPlatformDrawer(page_, [&opened](Gtk::Widget&) -> Gtk::Widget* {
           auto* panel = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
           panel->pack_start(*headerWith(opened.close, opened.control, "Atualizar"), false, false);
           return panel;
         });
         opened.content = host_->topmost();
         opened.controlTooltip = "Atualizar";
         opened.action = dynamic_cast<Gtk::Button*>(opened.control);
         return opened;
       },
       [](const Gdk::Rectangle& area) {
         EXPECT_EQ(area.get_x() + area.get_width(), 1280);
         EXPECT_EQ(area.get_y(), 0);
         EXPECT_EQ(area.get_height(), 800);
       }},
      // The sheet takes its place at the bottom edge after the host placed
      // it as a dialog.
      {"sheet",
       [this] {
         Opened opened;
         auto* content = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
         content->pack_start(*headerWith(opened.close, opened.control, "Tirar deste espaço"), false,
                             false);
         opened.closed = showBottomSheet(page_, content, BottomSheetOptions{.heightFactor = 0.5});
         opened.content = host_->topmost();
         opened.controlTooltip = "Tirar deste espaço";
         opened.action = dynamic_cast<Gtk::Button*>(opened.control);
         return opened;
       },
       [](const Gdk::Rectangle& area) {
         EXPECT_EQ(area.get_x(), 0);
         EXPECT_EQ(area.get_width(), 1280);
         EXPECT_EQ(area.get_y() + area.get_height(), 800);
       }},
  };

  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Opened opened = c.open();
    settle();
    ASSERT_NE(opened.content, nullptr);
    ASSERT_NE(opened.close, nullptr);
    ASSERT_NE(opened.control, nullptr);
    ASSERT_NE(opened.action, nullptr);
    c.placed(inWindow(*opened.content));
    std::string shot = std::string("overlay_host_") + c.what;
    std::replace(shot.begin(), shot.end(), ' ', '_');
    screenshot(shot);
    EXPECT_EQ(hoverTooltip(*opened.close), "Fechar");
    EXPECT_EQ(hoverTooltip(*opened.control), opened.controlTooltip);
    // A press on a control of the content is the control's.
    int actionPresses = 0;
    sigc::connection counting =
        opened.action->signal_clicked().connect([&actionPresses] { ++actionPresses; });
    pointAt(*opened.action, opened.action->get_allocated_width() / 2,
            opened.action->get_allocated_height() / 2, true);
    counting.disconnect();
    EXPECT_EQ(actionPresses, 1);
    EXPECT_EQ(host_->openCount(), 1u);
    // The page control beneath the barrier shows nothing, and a press there
    // is the barrier's: it closes the route and the page never sees it.
    EXPECT_EQ(restOn(pageControl_), "");
    pointAt(pageControl_, 10, 10, true, false);
    EXPECT_EQ(test::runToCompletion(std::move(opened.closed)), std::nullopt);
    EXPECT_EQ(host_->openCount(), 0u);
    EXPECT_EQ(pagePresses_, 0);
  }

  EXPECT_EQ(hoverTooltip(pageControl_), "Abre o caixa do dia") << "once they have closed";
}

}  // namespace
}  // namespace overlay_host_pointer_test
}  // namespace pdv
