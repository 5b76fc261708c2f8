// The toolkit's own controls drawn under the application's theme: a
// suggested-action button, a switch that is on, a ticked check box and a
// chosen radio button show the theme's violet, and nothing on screen keeps
// the toolkit's default blue, in the light and in the dark theme.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/theme/app_palette.h"
#include "tests/gui/support/keyboard.h"
#include "tests/gui/support/widget_fixture.h"
#include "pdv/widgets/dialogs/dialog_parts.h"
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
  // Counts the pixels of `widget`'s area, grown by `around` on every side,
  // that `match` accepts.
  template <class Match>
  int countIn(const Glib::RefPtr<Gdk::Pixbuf>& image, Gtk::Widget& widget, Match match,
              int around = 0) {
    int x = 0;
    int y = 0;
    EXPECT_TRUE(widget.translate_coordinates(*window_, 0, 0, x, y));
    x = std::max(0, x - around);
    y = std::max(0, y - around);
    const int width = widget.get_allocated_width() + 2 * around;
    const int height = widget.get_allocated_height() + 2 * around;
    int count = 0;
    for (int row = y; row < y + height && row < image->get_height(); ++row) {
      for (int column = x; column < x + width && column < image->get_width(); ++column) {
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


double luminance(const Gdk::RGBA& c) {
  auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  return 0.2126 * channel(c.get_red()) + 0.7152 * channel(c.get_green()) +
         0.0722 * channel(c.get_blue());
}

double contrast(const Gdk::RGBA& a, Argb b) {
  Gdk::RGBA other;
  other.set_rgba(((b >> 16) & 0xFF) / 255.0, ((b >> 8) & 0xFF) / 255.0, (b & 0xFF) / 255.0);
  const double la = luminance(a);
  const double lb = luminance(other);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The colour GTK's theme gives the text of `widget` now.
Gdk::RGBA textColourOf(Gtk::Widget& widget) {
  auto context = widget.get_style_context();
  return context->get_color(context->get_state());
}

// GTK's own controls (a plain button, a drop-down, a text view) get their
// text colour from the toolkit's theme, not the application's sheet: in the
// dark theme they must read on the dark page, and again on the light page
// after switching back.
TEST_F(ThemeControlsTest, ToolkitWidgetsFollowTheDarkThemeAndBack) {
  ThemeController theme(container_);
  Gtk::Box column(Gtk::ORIENTATION_VERTICAL, 16);
  column.set_border_width(24);
  column.get_style_context()->add_class("pdv-root");
  Gtk::Button plain("Lista");
  Gtk::ComboBoxText dropDown;
  dropDown.append("Dinheiro");
  dropDown.set_active(0);
  Gtk::TextView notes;
  notes.get_buffer()->set_text("Observação");
  column.pack_start(plain, Gtk::PACK_SHRINK);
  column.pack_start(dropDown, Gtk::PACK_SHRINK);
  column.pack_start(notes, Gtk::PACK_SHRINK);
  showInWindow(column, 400, 300);
  Gtk::Widget* dropDownText = dropDown.get_child();
  ASSERT_NE(dropDownText, nullptr);

  for (const ThemeMode mode : {ThemeMode::dark, ThemeMode::light}) {
    const bool dark = mode == ThemeMode::dark;
    SCOPED_TRACE(dark ? "dark" : "light");
    test::runToCompletion(container_.read(themeModeProvider.notifier()).setThemeMode(mode));
    settle();
    screenshot(dark ? "toolkit_widgets_dark" : "toolkit_widgets_light");
    const Argb page = dark ? 0xFF0A0A0F : 0xFFF8FAFC;
    EXPECT_GE(contrast(textColourOf(*plain.get_child()), page), 3.0) << "a plain button's text";
    EXPECT_GE(contrast(textColourOf(*dropDownText), page), 3.0) << "a drop-down's text";
    EXPECT_GE(contrast(textColourOf(notes), page), 3.0) << "a text view's text";
  }
}

// A field's error is red whatever text style it is set in (the small
// styles carry the theme's secondary text colour), in both themes and after
// a switch back.
TEST_F(ThemeControlsTest, FieldErrorsStayRedInEveryTextStyle) {
  // The dialogs' own sheet is in place before the theme's, whichever test
  // of this program ran first.
  installDialogStyles();
  ThemeController theme(container_);
  Gtk::Box column(Gtk::ORIENTATION_VERTICAL, 8);
  column.set_border_width(24);
  column.get_style_context()->add_class("pdv-root");
  const std::vector<std::vector<const char*>> styles = {
      {}, {"body-small"}, {"label-small"}, {"body-medium"}, {"body-small", "bold"}};
  std::vector<std::unique_ptr<Gtk::Label>> errors;
  for (const auto& classes : styles) {
    auto& label = *errors.emplace_back(std::make_unique<Gtk::Label>("Selecione uma forma de pagamento"));
    for (const char* name : classes) {
      label.get_style_context()->add_class(name);
    }
    label.get_style_context()->add_class("pdv-field-error");
    column.pack_start(label, Gtk::PACK_SHRINK);
  }
  showInWindow(column, 400, 300);
  Gdk::RGBA red;
  red.set_rgba(((AppPalette::error >> 16) & 0xFF) / 255.0, ((AppPalette::error >> 8) & 0xFF) / 255.0,
               (AppPalette::error & 0xFF) / 255.0);
  for (const ThemeMode mode : {ThemeMode::dark, ThemeMode::light}) {
    SCOPED_TRACE(mode == ThemeMode::dark ? "dark" : "light");
    test::runToCompletion(container_.read(themeModeProvider.notifier()).setThemeMode(mode));
    settle();
    for (std::size_t i = 0; i < errors.size(); ++i) {
      const Gdk::RGBA shown = textColourOf(*errors[i]);
      EXPECT_EQ(shown.to_string().raw(), red.to_string().raw())
          << "classes: " << (styles[i].empty() ? "none" : styles[i].front());
    }
  }
}

// An empty field's hint ("0,00") is drawn in the theme's hint colour, in
// the dark theme and again in the light one: the toolkit's own fixed grey
// reads poorly on the light theme's fields.
TEST_F(ThemeControlsTest, AFieldsHintTakesTheThemesHintColour) {
  ThemeController theme(container_);
  Gtk::Box column(Gtk::ORIENTATION_VERTICAL, 16);
  column.set_border_width(24);
  column.get_style_context()->add_class("pdv-root");
  Gtk::Entry field;
  field.set_placeholder_text("0,00");
  // GTK hides the hint of the field that has the focus.
  field.set_can_focus(false);
  column.pack_start(field, Gtk::PACK_SHRINK);
  showInWindow(column, 300, 120);
  for (const ThemeMode mode : {ThemeMode::dark, ThemeMode::light}) {
    const bool dark = mode == ThemeMode::dark;
    SCOPED_TRACE(dark ? "dark" : "light");
    test::runToCompletion(container_.read(themeModeProvider.notifier()).setThemeMode(mode));
    settle();
    screenshot(dark ? "field_hint_dark" : "field_hint_light");
    const Argb hint = dark ? 0xFF94A3B8 : 0xFF64748B;
    auto image = Gdk::Pixbuf::create(window_->get_window(), 0, 0, window_->get_width(),
                                     window_->get_height());
    ASSERT_TRUE(image);
    // The glyphs' cores, within a few steps of the colour (their edges blend
    // with the field).
    const int drawn = countIn(image, field, [hint](Pixel p) {
      auto near = [](int a, Argb c) { return std::abs(a - static_cast<int>(c & 0xFF)) <= 6; };
      return near(p.r, hint >> 16) && near(p.g, hint >> 8) && near(p.b, hint);
    });
    EXPECT_GT(drawn, 10) << "the hint is not drawn in the theme's hint colour";
  }
}

// The desktop's own colour scheme, as its appearance settings write it; null
// where this machine has no such setting.
Glib::RefPtr<Gio::Settings> desktopInterface() {
  GSettingsSchemaSource* source = g_settings_schema_source_get_default();
  GSettingsSchema* schema =
      source != nullptr ? g_settings_schema_source_lookup(source, "org.gnome.desktop.interface", TRUE)
                        : nullptr;
  const bool usable = schema != nullptr && g_settings_schema_has_key(schema, "color-scheme");
  if (schema != nullptr) {
    g_settings_schema_unref(schema);
  }
  return usable ? Gio::Settings::create("org.gnome.desktop.interface") : Glib::RefPtr<Gio::Settings>();
}

// Writes the desktop's colour scheme and waits until the change was
// delivered (to `desktop` and so to every other reader in the program).
void setColourScheme(const Glib::RefPtr<Gio::Settings>& desktop, const std::string& scheme) {
  if (desktop->get_string("color-scheme") == scheme) {
    return;
  }
  bool heard = false;
  sigc::connection listening = desktop->signal_changed("color-scheme").connect(
      [&](const Glib::ustring&) { heard = true; });
  desktop->set_string("color-scheme", scheme);
  EXPECT_TRUE(test::pumpUntil([&] { return heard; })) << scheme;
  listening.disconnect();
}

// "Sistema" shows what the desktop prefers, also when the desktop changes
// its mind while the program runs, and what the program asked GTK for
// while it was dark is never taken for the desktop's preference.
TEST_F(ThemeControlsTest, SystemModeFollowsTheDesktopWhileRunning) {
  auto desktop = desktopInterface();
  if (!desktop) {
    GTEST_SKIP() << "no desktop interface settings on this machine";
  }
  setColourScheme(desktop, "default");
  ThemeController theme(container_);
  auto& modes = container_.read(themeModeProvider.notifier());
  // A view that draws by the mode, as the board and the sidebar do.
  std::vector<Brightness> drawn;
  std::unique_ptr<ProviderSubscriptionSet> view;
  view = std::make_unique<ProviderSubscriptionSet>(
      container_, [&] { drawn.push_back(brightnessOf(view->watch(themeModeProvider))); });
  drawn.push_back(brightnessOf(view->watch(themeModeProvider)));
  auto gtkDark = [] {
    return Gtk::Settings::get_default()->property_gtk_application_prefer_dark_theme().get_value();
  };

  test::runToCompletion(modes.setThemeMode(ThemeMode::dark));
  settle();
  EXPECT_TRUE(gtkDark()) << "GTK draws its dark variant while the program is dark";
  test::runToCompletion(modes.setThemeMode(ThemeMode::system));
  settle();
  EXPECT_EQ(theme.brightness(), Brightness::light)
      << "the desktop prefers light; the program's own dark is not the desktop's";
  EXPECT_FALSE(gtkDark());

  drawn.clear();
  setColourScheme(desktop, "prefer-dark");
  EXPECT_TRUE(test::pumpUntil([&] { return theme.brightness() == Brightness::dark; }))
      << "the desktop switched to dark while the program runs";
  settle();
  EXPECT_TRUE(gtkDark());
  ASSERT_FALSE(drawn.empty()) << "the views that draw by the mode are told";
  EXPECT_EQ(drawn.back(), Brightness::dark);
  EXPECT_EQ(container_.read(themeModeProvider), ThemeMode::system) << "the stored choice stays";
  EXPECT_EQ(preferences_->getInt("theme_mode"), 0);

  setColourScheme(desktop, "prefer-light");
  EXPECT_TRUE(test::pumpUntil([&] { return theme.brightness() == Brightness::light; }));
  settle();
  EXPECT_FALSE(gtkDark());
  EXPECT_EQ(drawn.back(), Brightness::light);

  // A chosen theme does not follow the desktop.
  test::runToCompletion(modes.setThemeMode(ThemeMode::light));
  settle();
  setColourScheme(desktop, "prefer-dark");
  settle();
  EXPECT_EQ(theme.brightness(), Brightness::light);
  EXPECT_FALSE(gtkDark());
  setColourScheme(desktop, "default");
  settle();
}

// The keyboard's focus ring: a control reached with Tab shows a ring in the
// accent (inside, in white, on a control filled with the accent), in both
// themes; the same control without the focus shows none.
TEST_F(ThemeControlsTest, TheControlReachedWithTabShowsAFocusRingInBothThemes) {
  ThemeController theme(container_);
  Gtk::Box column(Gtk::ORIENTATION_VERTICAL, 16);
  column.set_border_width(24);
  column.get_style_context()->add_class("pdv-root");
  Gtk::Button text("Cancelar");
  text.get_style_context()->add_class("pdv-text");
  Gtk::Button plain("Limpar");
  Gtk::Button filled("Aplicar");
  filled.get_style_context()->add_class("pdv-filled");
  for (Gtk::Button* button : {&text, &plain, &filled}) {
    button->set_halign(Gtk::ALIGN_START);
    column.pack_start(*button, Gtk::PACK_SHRINK);
  }
  showInWindow(column, 400, 300);
  test::giveKeyboardFocus(*window_);
  auto white = [](Pixel p) { return p.r >= 0xF0 && p.g >= 0xF0 && p.b >= 0xF0; };
  auto shot = [this] {
    settle();
    return Gdk::Pixbuf::create(window_->get_window(), 0, 0, window_->get_width(),
                               window_->get_height());
  };
  // The ring stands just outside the control it surrounds (a filled
  // button's inside it): it is looked for a few pixels around the control.
  constexpr int kRing = 4;
  for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
    const bool dark = mode == ThemeMode::dark;
    SCOPED_TRACE(dark ? "dark" : "light");
    test::runToCompletion(container_.read(themeModeProvider.notifier()).setThemeMode(mode));
    window_->unset_focus();
    auto unfocused = shot();
    ASSERT_TRUE(unfocused);
    const int violetText = countIn(unfocused, text, themeViolet, kRing);
    const int violetPlain = countIn(unfocused, plain, themeViolet, kRing);
    const int whiteFilled = countIn(unfocused, filled, white);

    test::pressKey(*window_, GDK_KEY_Tab);
    ASSERT_EQ(window_->get_focus(), &text);
    EXPECT_GT(countIn(shot(), text, themeViolet, kRing), violetText + 60)
        << "no ring on the text button";
    test::pressKey(*window_, GDK_KEY_Tab);
    ASSERT_EQ(window_->get_focus(), &plain);
    screenshot(dark ? "focus_ring_dark" : "focus_ring_light");
    EXPECT_GT(countIn(shot(), plain, themeViolet, kRing), violetPlain + 60)
        << "no ring on the button";
    test::pressKey(*window_, GDK_KEY_Tab);
    ASSERT_EQ(window_->get_focus(), &filled);
    EXPECT_GT(countIn(shot(), filled, white), whiteFilled + 60) << "no ring on the filled button";
  }
}

}  // namespace
}  // namespace theme_controls_test
}  // namespace pdv
