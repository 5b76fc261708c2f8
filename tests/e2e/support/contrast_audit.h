#pragma once
// How readable what a screen shows is, measured from the pixels GTK draws:
// every mapped label, entry text, drop-down text, symbolic icon and the
// brand's wordmark (an image of lettering, read by the median of its ink)
// under a
// root widget is found in a drawing of its window. The background behind
// it is the commonest colour of a thin ring just outside it; its ink is
// every pixel inside that stands apart from that background (the glyphs
// and their smoothed edges); its contrast is the WCAG ratio (1 to 21) of
// the ink's dominant colour against the background: of the colours common
// in the ink's stronger half, the strongest (the colour every fully
// covered pixel of the strokes shows). A text is judged on its strokes as a body: a stray pixel or
// a caret of another colour neither makes an invisible text pass nor a
// readable one fail, and the smoothed fringe does not pull it down. Too
// little ink to be a text (nothing shown, or a speck) measures 1:1.
// Elements are keyed by kind, text (or icon name) and
// how many of the same came before, so one screen measured in several
// themes can be compared element by element.

#include <gtkmm.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace pdv::test {

struct ShownElement {
  std::string key;  // "label|Encerrados hoje (2)|0"
  double contrast = 21;
  // The contrast of the single pixel that stands out most from the
  // background: what a text would be judged on if one pixel were enough.
  double strongestPixel = 21;
  double backgroundLuminance = 0;  // relative luminance, 0 (black) to 1 (white)
  std::string foreground;          // "#2e3436": the ink colour the contrast was read from
  std::string background;
  int inkPixels = 0;
  int x = 0, y = 0, width = 0, height = 0;  // in the drawn window
};

struct ContrastShot {
  std::filesystem::path image;
  std::map<std::string, ShownElement> elements;
};

// The glyph areas `root` shows, in its toplevel's coordinates, clipped to
// what the ancestors leave visible and widened by the ring the background
// is read from: the pixels a measurement of `root` depends on.
std::vector<Gdk::Rectangle> measuredAreas(Gtk::Widget& root);

// Draws the toplevel that holds `root` as it stands now (off screen, so no
// other window of the display can cover it).
Cairo::RefPtr<Cairo::ImageSurface> drawToplevelOf(Gtk::Widget& root);

// Measures one element of a drawing: `glyphs` the rectangle its ink lies
// in, its background read from the ring just outside (within the drawing).
ShownElement measureArea(const Cairo::RefPtr<Cairo::ImageSurface>& drawing,
                         const Gdk::Rectangle& glyphs);

// Draws the toplevel that holds `root` into build/artifacts/<name>.png and
// measures every element under `root` that shows there.
ContrastShot measureContrast(Gtk::Widget& root, const std::string& name);

// WCAG relative luminance and contrast ratio.
double relativeLuminance(int r, int g, int b);
double contrastRatio(double luminanceA, double luminanceB);

// What is readable in the light theme and not in the dark one: contrast
// below 3:1 in `dark` where `light` has 3:1 or more, and text or icons that
// stand on a light patch (a background above 0.7 luminance) in both themes,
// and lettering (the wordmark) with less than half its light theme's ink.
// One line per fault.
std::vector<std::string> darkThemeFaults(const ContrastShot& dark, const ContrastShot& light);

// What the light theme lost after a trip to the dark one and back: an
// element readable in `before` that is not in `after`, or that stands on a
// background of another brightness (a surface left dark), or whose ink
// lost more than a fifth of its contrast (a text colour left light), and a
// screen that came back without more than a fifth of its elements. One
// line per fault.
std::vector<std::string> backToLightFaults(const ContrastShot& before, const ContrastShot& after);

}  // namespace pdv::test
