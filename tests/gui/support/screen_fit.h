#pragma once
// Whether a screen fits the window it is shown in: the window kept the size
// it was given (a child asking for more width makes GTK grow it past the
// screen), nothing reaches past its left or right edge, no widget got less
// width than it needs, and no scrolled area hides part of its content
// sideways. Areas that scroll sideways on purpose (a row of chips, a tab
// strip) are left out; what lies inside them may be wider than they are.

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <span>
#include <string>
#include <vector>

namespace pdv::test {

// The navigation rail's width: the page of a section gets the window's width
// less this.
inline constexpr int kRailWidth = 70;

// The smallest window the application allows.
inline constexpr int kMinimumWindowWidth = 800;
inline constexpr int kMinimumWindowHeight = 600;

struct FitSize {
  int width;
  int height;
  const char* name;
};

// The default window, the narrowest that keeps the wide arrangements, the
// smallest window the application allows, and a common point-of-sale
// screen. (The small screens themselves, X servers of that size, are the
// small-screen end-to-end test's.)
inline constexpr FitSize kFitSizes[] = {
    {1280, 800, "1280x800"},
    {900, 600, "900x600"},
    {kMinimumWindowWidth, kMinimumWindowHeight, "800x600"},
    {1024, 768, "1024x768"},
};

// Puts what `window` shows beside a stand-in of the rail (once) and gives
// the window `size`, waiting until it has it or cannot get it.
void showBesideRail(Gtk::Window& window, const FitSize& size);

// What does not fit `window`, which was given `width`: one line per fault,
// none when the screen fits.
std::vector<std::string> horizontalOverflow(Gtk::Window& window, int width);

// Distances a screen asks for that do not show, one line each: mapped event
// boxes whose style gives them padding or a border, which GTK 3's event box
// draws but does not make room for (our padded event box is left out), and
// containers with a background and a border width, whose background is
// drawn inside the border width. Either way the content stands on the edge
// of its background.
std::vector<std::string> ignoredInsets(Gtk::Widget& root);

// The mapped labels under `root` whose text is cut with an ellipsis.
std::vector<std::string> ellipsizedLabels(Gtk::Widget& root);

// The mapped labels under `root` that break a line inside a word.
std::vector<std::string> wordsBrokenInside(Gtk::Widget& root);

// The mapped labels under `root` that reach past the edge of a widget they
// lie in (up to `root`, or to an area that scrolls sideways), and so show
// only in part: a chip's text cut by the end of its row.
std::vector<std::string> labelsCutByTheirBox(Gtk::Widget& root);

// Shows what `window` holds beside the rail at each of `sizes` in turn:
// `settle` lays it out (and may check more), every overflow fails the test,
// then `shot` takes the size's screenshot.
template <class Settle, class Shot>
void expectFitsEverySize(Gtk::Window& window, Settle settle, Shot shot,
                         std::span<const FitSize> sizes = kFitSizes) {
  for (const FitSize& size : sizes) {
    SCOPED_TRACE(size.name);
    showBesideRail(window, size);
    settle();
    for (const std::string& fault : horizontalOverflow(window, size.width)) {
      ADD_FAILURE() << fault;
    }
    for (const std::string& fault : ignoredInsets(window)) {
      ADD_FAILURE() << fault;
    }
    shot(size);
  }
}

// A row with a stand-in of the navigation rail's width beside `page`, as the
// signed-in frame lays out a section. Managed; the caller shows it.
inline Gtk::Box* besideRail(Gtk::Widget& page) {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
  auto* rail = Gtk::make_managed<Gtk::DrawingArea>();
  rail->set_name("rail-stand-in");
  rail->set_size_request(kRailWidth, -1);
  row->pack_start(*rail, Gtk::PACK_SHRINK);
  row->pack_start(page, Gtk::PACK_EXPAND_WIDGET);
  row->show_all();
  return row;
}

}  // namespace pdv::test
