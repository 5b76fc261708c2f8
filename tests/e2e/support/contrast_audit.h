#pragma once
// How readable what a screen shows is, measured from the pixels GTK draws:
// every mapped label, entry text, drop-down text and symbolic icon under a
// root widget is found in a drawing of its window; the background behind it
// is the commonest colour of a thin ring just outside it, its colour the
// pixel inside that stands out most from that background, and its contrast
// the WCAG ratio of the two (1 to 21). Elements are keyed by kind, text (or
// icon name) and how many of the same came before, so one screen measured
// in both themes can be compared element by element.

#include <gtkmm.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace pdv::test {

struct ShownElement {
  std::string key;  // "label|Encerrados hoje (2)|0"
  double contrast = 21;
  double backgroundLuminance = 0;  // relative luminance, 0 (black) to 1 (white)
  std::string foreground;          // "#2e3436"
  std::string background;
  int x = 0, y = 0, width = 0, height = 0;  // in the drawn window
};

struct ContrastShot {
  std::filesystem::path image;
  std::map<std::string, ShownElement> elements;
};

// Draws the toplevel that holds `root` into build/artifacts/<name>.png and
// measures every element under `root` that shows there.
ContrastShot measureContrast(Gtk::Widget& root, const std::string& name);

// WCAG relative luminance and contrast ratio.
double relativeLuminance(int r, int g, int b);
double contrastRatio(double luminanceA, double luminanceB);

// What is readable in the light theme and not in the dark one: contrast
// below 3:1 in `dark` where `light` has 3:1 or more, and text or icons that
// stand on a light patch (a background above half luminance) in both
// themes. One line per fault.
std::vector<std::string> darkThemeFaults(const ContrastShot& dark, const ContrastShot& light);

}  // namespace pdv::test
