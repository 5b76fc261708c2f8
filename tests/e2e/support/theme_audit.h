#pragma once
// One screen of the running program measured in the light theme, then in
// the dark one, then in the light one again, each drawing taken once the
// screen is calm (screen_calm.h) and measured as contrast_audit.h says:
// whatever reads at 3:1 or better in the light theme must do so in the
// dark one, nothing may stay a light patch there, and back in the light
// theme every element must stand as it stood before the trip. The
// drawings are kept as build/artifacts/dark_theme_<screen>_{light_first,
// dark,light}.png.

#include <functional>
#include <string>

#include "tests/e2e/support/running_app.h"
#include "ui/theme/theme_mode.h"

namespace pdv::test {

class ThemeAudit {
 public:
  using Root = std::function<Gtk::Widget*()>;

  explicit ThemeAudit(RunningApp& app) : app_(app) {}

  // Measures what `root` finds (looked up again after every switch: a page
  // may be rebuilt for the other theme) and fails on what the themes lose.
  // Ends in the light theme.
  void screen(const std::string& name, const Root& root);

  // The window with whatever it shows.
  Root page();
  // The dialog, panel or drawer on top.
  Root topmost();

  // Switches the theme through the operator's setting and waits until the
  // screen follows it.
  void switchTo(ThemeMode mode);

  int screens() const { return screens_; }

 private:
  // The root, once it is calm; null (a failure) when there is none.
  Gtk::Widget* calm(const Root& root, const std::string& when);

  RunningApp& app_;
  int screens_ = 0;
};

}  // namespace pdv::test
