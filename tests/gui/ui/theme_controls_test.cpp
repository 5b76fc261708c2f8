// The toolkit's own controls drawn under the application's theme: a
// suggested-action button, a switch that is on, a ticked check box and a
// chosen radio button show the theme's violet, and nothing on screen keeps
// the toolkit's default blue, in the light and in the dark theme.
#include <gtest/gtest.h>

#include "core/theme/app_palette.h"
#include "tests/gui/support/keyboard.h"
#include "tests/gui/support/widget_fixture.h"
#include "ui/theme/theme_controller.h"
#include "ui/theme/theme_mode.h"

namespace pdv {
namespace theme_controls_test {
namespace {

struct Pixel {
  int r, g, b;
};

// The toolkit's selection blue (#3584E4) and the shades it draws around it.
bool toolkitBlue(Pixel p) {
  return p.b >= 0xC0 && p.r <= 0x70 && p.g >= 0x60 && p.g <= 0xA8 && p.b - p.r >= 0x70;
}

bool themeViolet(Pixel p) {
  const Argb accent = AppPalette::accent;
  auto near = [](int a, int b) { return std::abs(a - b) <= 24; };
  return near(p.r, static_cast<int>((accent >> 16) & 0xFF)) &&
         near(p.g, static_cast<int>((accent >> 8) & 0xFF)) && near(p.b, static_cast<int>(accent & 0xFF));
}

class ThemeControlsTest : public test::WidgetFixture {
 protected:
  // Counts the pixels of `widget`'s area that `match` accepts.
  template <class Match>
  int countIn(const Glib::RefPtr<Gdk::Pixbuf>& image, Gtk::Widget& widget, Match match) {
    int x = 0;
    int y = 0;
    EXPECT_TRUE(widget.translate_coordinates(*window_, 0, 0, x, y));
    int count = 0;
    for (int row = y; row < y + widget.get_allocated_height() && row < image->get_height(); ++row) {
      for (int column = x; column < x + widget.get_allocated_width() && column < image->get_width();
           ++column) {
        const guint8* p = image->get_pixels() + row * image->get_rowstride() +
                          column * image->get_n_channels();
        if (match(Pixel{p[0], p[1], p[2]})) {
          ++count;
        }
      }
    }
    return count;
  }
};

TEST_F(ThemeControlsTest, ToolkitControlsTakeTheThemesVioletInBothThemes) {
  ThemeController theme(container_);
  Gtk::Box column(Gtk::ORIENTATION_VERTICAL, 16);
  column.set_border_width(24);
  column.get_style_context()->add_class("pdv-root");
  Gtk::Button suggested("Novo Cliente");
  suggested.get_style_context()->add_class("suggested-action");
  Gtk::Switch toggle;
  toggle.set_active(true);
  toggle.set_halign(Gtk::ALIGN_START);
  Gtk::CheckButton check("Lembrar email");
  check.set_active(true);
  Gtk::RadioButton radio("Pedido");
  radio.set_active(true);
  Gtk::Entry entry;
  entry.set_text("texto selecionado");
  for (Gtk::Widget* widget :
       std::initializer_list<Gtk::Widget*>{&suggested, &toggle, &check, &radio, &entry}) {
    column.pack_start(*widget, Gtk::PACK_SHRINK);
  }
  showInWindow(column, 400, 400);
  test::giveKeyboardFocus(*window_);
  entry.grab_focus();
  entry.select_region(0, -1);

  for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
    SCOPED_TRACE(mode == ThemeMode::light ? "light" : "dark");
    test::runToCompletion(container_.read(themeModeProvider.notifier()).setThemeMode(mode));
    settle();
    screenshot(mode == ThemeMode::light ? "theme_controls_light" : "theme_controls_dark");
    auto image = Gdk::Pixbuf::create(window_->get_window(), 0, 0, window_->get_width(),
                                     window_->get_height());
    ASSERT_TRUE(image);
    EXPECT_EQ(countIn(image, column, toolkitBlue), 0) << "the toolkit's blue is still drawn";
    for (Gtk::Widget* widget : std::initializer_list<Gtk::Widget*>{&suggested, &toggle, &check,
                                                                    &radio, &entry}) {
      EXPECT_GT(countIn(image, *widget, themeViolet), 20)
          << G_OBJECT_TYPE_NAME(widget->gobj()) << " shows no violet";
    }
  }
}

}  // namespace
}  // namespace theme_controls_test
}  // namespace pdv
