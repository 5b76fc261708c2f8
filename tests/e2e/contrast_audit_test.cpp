// The theme audit's own parts on small windows of real GTK widgets: the
// contrast measure reads glyphs as a body (a speck neither passes nor fails
// a text), the trip to the dark theme and back finds what the light theme
// did not get back, and a screen is measured only once what passes over it
// or moves in it is gone.
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/time/glib_scheduler.h"
#include "tests/e2e/support/contrast_audit.h"
#include "tests/e2e/support/screen_calm.h"
#include "tests/support/gtk_settle.h"
#include "tests/support/xtest_pointer.h"
#include "ui/toast/toast_overlay.h"
#include "ui/widgets/widget_style.h"

namespace pdv {
namespace contrast_audit_test {
namespace {

// Small drawings painted pixel by pixel: a text's strokes, their smoothed
// edges, and what else may lie inside its rectangle (a caret, a speck of
// something drawn over it). Judged on its single strongest pixel, each of
// the unreadable ones would pass.
struct Stroke {
  int x, y, width, height;
  std::uint32_t rgb;
};

Cairo::RefPtr<Cairo::ImageSurface> painted(std::uint32_t background,
                                           const std::vector<Stroke>& strokes) {
  auto surface = Cairo::ImageSurface::create(Cairo::FORMAT_RGB24, 64, 24);
  auto cr = Cairo::Context::create(surface);
  cr->set_antialias(Cairo::ANTIALIAS_NONE);
  auto fillWith = [&](std::uint32_t rgb, int x, int y, int width, int height) {
    cr->set_source_rgb(((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0,
                       (rgb & 0xFF) / 255.0);
    cr->rectangle(x, y, width, height);
    cr->fill();
  };
  fillWith(background, 0, 0, 64, 24);
  for (const Stroke& s : strokes) {
    fillWith(s.rgb, s.x, s.y, s.width, s.height);
  }
  return surface;
}

TEST(ContrastMeasure, ATextIsJudgedOnItsInkAsABodyNotOnItsStrongestPixel) {
  // The glyph rectangle of every drawing.
  const Gdk::Rectangle glyphs(6, 6, 52, 12);
  struct Case {
    const char* what;
    std::uint32_t background;
    std::vector<Stroke> strokes;
    double low, high;  // where the measure must land
  };
  const Case cases[] = {
      // A text drawn in its background's colour (a toast's surface over a
      // name) with a caret's two pixels in white.
      {"nothing shown but a speck", 0x404040, {{30, 10, 1, 2, 0xffffff}}, 1, 1},
      // Dim strokes (1.4:1) and a bright caret beside them.
      {"dim strokes and a caret",
       0x404040,
       {{8, 8, 2, 8, 0x5a5a5a},
        {14, 8, 2, 8, 0x5a5a5a},
        {20, 8, 8, 1, 0x5a5a5a},
        {20, 15, 8, 1, 0x5a5a5a},
        {34, 8, 1, 8, 0xffffff}},
       1.2,
       1.6},
      // Light text on the dark surface: cores in the text's colour, two
      // shades of smoothed edge beside them.
      {"a readable text with smoothed edges",
       0x12121a,
       {{8, 8, 2, 8, 0xf8fafc},
        {10, 8, 1, 8, 0x858689},
        {11, 8, 1, 8, 0x4b4c51},
        {16, 8, 2, 8, 0xf8fafc},
        {18, 8, 1, 8, 0x858689},
        {24, 8, 2, 8, 0xf8fafc},
        {26, 8, 1, 8, 0x858689}},
       17,
       18.5},
  };
  for (const Case& c : cases) {
    const test::ShownElement read = test::measureArea(painted(c.background, c.strokes), glyphs);
    EXPECT_GE(read.contrast, c.low) << c.what << ": " << read.foreground << " on " << read.background;
    EXPECT_LE(read.contrast, c.high) << c.what << ": " << read.foreground << " on " << read.background;
  }
  // What one pixel alone would have made of the two unreadable ones.
  for (int i : {0, 1}) {
    const Case& c = cases[i];
    EXPECT_GT(test::measureArea(painted(c.background, c.strokes), glyphs).strongestPixel, 9)
        << c.what << ": its strongest pixel reads as a readable text";
  }
}

class ContrastAudit : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::getenv("DISPLAY") == nullptr) {
      GTEST_SKIP() << "no display (run under xvfb-run)";
    }
    // The other tests of this program start GTK in their scenario's child;
    // these draw in this process. Animations stay on: the waits are tested
    // on real transitions.
    ASSERT_TRUE(gtk_init_check(nullptr, nullptr)) << "no display";
    Gtk::Main::init_gtkmm_internals();
    window_ = std::make_unique<Gtk::Window>();
    window_->set_decorated(false);
    window_->set_default_size(480, 240);
    window_->move(0, 0);
  }
  void TearDown() override { window_.reset(); }

  void showAndSettle(Gtk::Widget& content) {
    window_->add(content);
    window_->show_all();
    settle();
  }
  void settle() { test::settleGtk(GTK_WIDGET(window_->gobj())); }

  const test::ShownElement& element(const test::ContrastShot& shot, const std::string& key) {
    const auto found = shot.elements.find(key);
    if (found == shot.elements.end()) {
      ADD_FAILURE() << "not measured: " << key;
      static const test::ShownElement none;
      return none;
    }
    return found->second;
  }

  std::unique_ptr<Gtk::Window> window_;
};

// A label of `size` pixels in `colour` on a box of `background`.
Gtk::Label* paintedLabel(Gtk::Box& column, const std::string& text, const std::string& colour,
                         const std::string& background, int size) {
  auto* box = Gtk::make_managed<Gtk::Box>();
  setWidgetStyle(*box, "box { background-color: " + background + "; padding: 6px; }");
  auto* label = Gtk::make_managed<Gtk::Label>(text);
  setWidgetStyle(*label, "label { color: " + colour + "; font-size: " + std::to_string(size) +
                             "px; }");
  box->pack_start(*label, false, false);
  column.pack_start(*box, false, false);
  return label;
}

double ratioOf(const std::string& a, const std::string& b) {
  auto luminance = [](const std::string& css) {
    const unsigned value = std::stoul(css.substr(1), nullptr, 16);
    return test::relativeLuminance((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
  };
  return test::contrastRatio(luminance(a), luminance(b));
}

TEST_F(ContrastAudit, ReadsTheGlyphsOfATextAsABodyNotItsStrongestPixel) {
  struct Case {
    const char* text;
    const char* colour;
    const char* background;
    int size;
  };
  // Body text of both themes, their secondary text and hint colours, a
  // colour that carries meaning, and a text too faint to read.
  const Case cases[] = {
      {"Pedido Balcao", "#1e293b", "#ffffff", 14},   {"Finalizado às 03:23", "#64748b", "#ffffff", 12},
      {"Mesa 8", "#f8fafc", "#12121a", 14},          {"Buscar produtos...", "#94a3b8", "#1a1a24", 14},
      {"Atrasado (9m)", "#f87171", "#12121a", 11},   {"Encerrados hoje", "#737373", "#0a0a0f", 12},
      {"X-Bacon", "#e5e5e5", "#ffffff", 14},
  };
  auto& column = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  for (const Case& c : cases) {
    paintedLabel(column, c.text, c.colour, c.background, c.size);
  }
  showAndSettle(column);
  const test::ContrastShot shot = test::measureContrast(*window_, "contrast_audit_glyphs");
  for (const Case& c : cases) {
    const double truth = ratioOf(c.colour, c.background);
    const test::ShownElement& measured = element(shot, std::string("label|") + c.text + "|0");
    // Smoothing only ever lowers what a pixel shows, and the strokes' cores
    // keep the text's own colour.
    EXPECT_LE(measured.contrast, truth * 1.02) << c.text;
    EXPECT_GE(measured.contrast, truth * 0.85) << c.text << ": " << measured.foreground;
  }
}

// A speck of ink on a text that shows nothing (the strongest pixel of it
// reads 21:1), and one on a faint text: neither makes it readable.
TEST_F(ContrastAudit, AStrayPixelMakesNoTextReadable) {
  auto& overlay = *Gtk::make_managed<Gtk::Overlay>();
  auto& column = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  Gtk::Label* hidden = paintedLabel(column, "Misto Quente", "#ffffff", "#ffffff", 14);
  Gtk::Label* faint = paintedLabel(column, "Pão de forma", "#eeeeee", "#ffffff", 14);
  overlay.add(column);
  for (Gtk::Label* label : {hidden, faint}) {
    auto* speck = Gtk::make_managed<Gtk::DrawingArea>();
    speck->set_size_request(1, 1);
    speck->set_halign(Gtk::ALIGN_START);
    speck->set_valign(Gtk::ALIGN_START);
    speck->signal_draw().connect([](const Cairo::RefPtr<Cairo::Context>& cr) {
      cr->set_source_rgb(0, 0, 0);
      cr->paint();
      return true;
    });
    overlay.add_overlay(*speck);
    // Into the middle of the label's text.
    label->signal_size_allocate().connect([speck, label, &overlay](Gtk::Allocation&) {
      int x = 0;
      int y = 0;
      label->translate_coordinates(overlay, label->get_allocated_width() / 2,
                                   label->get_allocated_height() / 2, x, y);
      speck->set_margin_start(x);
      speck->set_margin_top(y);
    });
  }
  showAndSettle(overlay);
  settle();
  const test::ContrastShot shot = test::measureContrast(*window_, "contrast_audit_speck");
  EXPECT_LT(element(shot, "label|Misto Quente|0").contrast, 1.5);
  EXPECT_LT(element(shot, "label|Pão de forma|0").contrast, 1.5);
}

// The screen's sheet in its light or dark form, and widgets that keep a
// colour of their own from the dark theme: a card's surface, a text.
TEST_F(ContrastAudit, TheTripBackToTheLightThemeFindsWhatStayedDark) {
  auto sheet = Gtk::CssProvider::create();
  auto load = [&](bool dark) {
    sheet->load_from_data(
        dark ? ".trip-card { background-color: #12121a; } .trip-card label { color: #f8fafc; }"
             : ".trip-card { background-color: #ffffff; } .trip-card label { color: #1e293b; }");
  };
  load(false);
  Gtk::StyleContext::add_provider_for_screen(Gdk::Screen::get_default(), sheet,
                                             GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  auto& column = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  Gtk::Box* cards[3];
  for (int i = 0; i < 3; ++i) {
    cards[i] = Gtk::make_managed<Gtk::Box>();
    cards[i]->get_style_context()->add_class("trip-card");
    setWidgetStyle(*cards[i], "box { padding: 8px; }");
    static const char* texts[] = {"Follows the theme", "Card left dark", "Text left light"};
    cards[i]->pack_start(*Gtk::make_managed<Gtk::Label>(texts[i]), false, false);
    column.pack_start(*cards[i], false, false);
  }
  showAndSettle(column);
  auto calm = [&] {
    std::string why;
    EXPECT_TRUE(test::waitUntilCalm([&]() -> Gtk::Widget* { return window_.get(); }, &why)) << why;
  };
  calm();
  const test::ContrastShot before = test::measureContrast(*window_, "contrast_audit_trip_light_first");
  load(true);
  // What a widget that builds its colours once keeps from the dark theme.
  setWidgetStyle(*cards[1], "box { padding: 8px; background-color: #12121a; }");
  setWidgetStyle(*dynamic_cast<Gtk::Label*>(cards[2]->get_children().front()),
                 "label { color: #f8fafc; }");
  calm();
  const test::ContrastShot dark = test::measureContrast(*window_, "contrast_audit_trip_dark");
  load(false);
  calm();
  const test::ContrastShot after = test::measureContrast(*window_, "contrast_audit_trip_light");
  Gtk::StyleContext::remove_provider_for_screen(Gdk::Screen::get_default(), sheet);

  EXPECT_TRUE(test::darkThemeFaults(dark, before).empty())
      << ::testing::PrintToString(test::darkThemeFaults(dark, before));
  const std::vector<std::string> faults = test::backToLightFaults(before, after);
  ASSERT_EQ(faults.size(), 2u) << ::testing::PrintToString(faults);
  EXPECT_TRUE(faults[0].starts_with("unreadable back in the light theme: label|Card left dark"))
      << faults[0];
  EXPECT_TRUE(faults[1].starts_with("unreadable back in the light theme: label|Text left light"))
      << faults[1];
  // Measured against itself, the light theme loses nothing.
  EXPECT_TRUE(test::backToLightFaults(before, before).empty());
}

// The fault, small: a toast lies over a product card's name. At
// once the name measures as the toast's own surface; the wait lets the
// toast go first.
TEST_F(ContrastAudit, AToastOverTheMeasuredTextIsLetGoFirst) {
  GlibScheduler scheduler;
  auto& overlay = *Gtk::make_managed<Gtk::Overlay>();
  auto& column = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  paintedLabel(column, "X-Bacon", "#f8fafc", "#12121a", 14);
  overlay.add(column);
  auto* stack = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  stack->set_valign(Gtk::ALIGN_START);
  stack->set_halign(Gtk::ALIGN_START);
  ToastNotification* toast = nullptr;
  toast = Gtk::make_managed<ToastNotification>(
      ToastData{.id = "t-1", .message = "Modo desenvolvedor ativado", .duration =
                                                                         std::chrono::seconds(2)},
      scheduler, [&] {
        stack->remove(*toast);
        delete toast;
        toast = nullptr;
      });
  // The toast's card, as the application's sheet paints it.
  auto sheet = Gtk::CssProvider::create();
  sheet->load_from_data(".pdv-toast { background-color: #404040; color: #404040; }");
  Gtk::StyleContext::add_provider_for_screen(Gdk::Screen::get_default(), sheet,
                                             GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  struct Unload {
    Glib::RefPtr<Gtk::CssProvider> sheet;
    ~Unload() { Gtk::StyleContext::remove_provider_for_screen(Gdk::Screen::get_default(), sheet); }
  } unload{sheet};
  stack->pack_start(*toast, false, false);
  overlay.add_overlay(*stack);
  showAndSettle(overlay);
  toast->set_reveal_child(true);
  ASSERT_TRUE(test::pumpUntil([&] { return toast->get_child_revealed(); }));
  settle();

  const test::ContrastShot covered = test::measureContrast(*window_, "contrast_audit_toast_over");
  EXPECT_LT(element(covered, "label|X-Bacon|0").contrast, 3) << "the toast covers the name";
  EXPECT_EQ(test::passingOver(*window_), "a toast: Modo desenvolvedor ativado");

  std::string why;
  ASSERT_TRUE(test::waitUntilCalm([&]() -> Gtk::Widget* { return window_.get(); }, &why)) << why;
  EXPECT_EQ(toast, nullptr) << "measured while the toast still stood";
  const test::ContrastShot shown = test::measureContrast(*window_, "contrast_audit_toast_gone");
  EXPECT_GT(element(shown, "label|X-Bacon|0").contrast, 15);
}

// A page cross-fading in, a colour easing after a change of style: the
// drawing is taken once both have arrived.
TEST_F(ContrastAudit, TransitionsEndBeforeTheDrawingIsTaken) {
  auto& stack = *Gtk::make_managed<Gtk::Stack>();
  stack.set_transition_type(Gtk::STACK_TRANSITION_TYPE_CROSSFADE);
  stack.set_transition_duration(400);
  auto& first = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  paintedLabel(first, "Kanban", "#ffffff", "#ffffff", 14);
  auto& second = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  paintedLabel(second, "Lista", "#1e293b", "#ffffff", 14);
  Gtk::Label* easing = paintedLabel(second, "Cards", "#ffffff", "#ffffff", 14);
  stack.add(first, "first");
  stack.add(second, "second");
  showAndSettle(stack);

  stack.set_visible_child("second");
  setWidgetStyle(*easing, "label { color: #1e293b; font-size: 14px; transition: color 400ms; }");
  EXPECT_EQ(test::passingOver(*window_), "a page transition");
  std::string why;
  ASSERT_TRUE(test::waitUntilCalm([&]() -> Gtk::Widget* { return &second; }, &why)) << why;
  EXPECT_FALSE(stack.get_transition_running());
  const test::ContrastShot shot = test::measureContrast(second, "contrast_audit_transitions");
  EXPECT_GT(element(shot, "label|Lista|0").contrast, 12);
  EXPECT_GT(element(shot, "label|Cards|0").contrast, 12) << "the colour had arrived";
}

// The pointer left on a control after a press shows its tooltip: the wait
// moves it to a resting place and waits for the tooltip to go.
TEST_F(ContrastAudit, ATooltipGoesWithThePointerParkedAside) {
  auto& column = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  column.set_size_request(480, 240);
  auto& button = *Gtk::make_managed<Gtk::Button>("Fechar");
  button.set_tooltip_text("Fechar o pedido");
  button.set_halign(Gtk::ALIGN_START);
  column.pack_start(button, false, false);
  paintedLabel(column, "Pedido #12", "#1e293b", "#ffffff", 14);
  showAndSettle(column);
  test::xdotool(test::mouseMoveTo(test::screenPointOf(button, 4, 4)));
  test::xdotool(test::mouseMoveTo(
      test::screenPointOf(button, button.get_allocated_width() / 2, button.get_allocated_height() / 2)));
  ASSERT_TRUE(test::pumpUntil([&] { return test::passingOver(*window_) == "a tooltip: Fechar o pedido"; }))
      << test::passingOver(*window_);
  std::string why;
  ASSERT_TRUE(test::waitUntilCalm([&]() -> Gtk::Widget* { return window_.get(); }, &why)) << why;
  EXPECT_EQ(test::passingOver(*window_), "");
}

}  // namespace
}  // namespace contrast_audit_test
}  // namespace pdv
