/*
 * Measures one screen in the light, dark and light themes and reports what the trip changes for
 * the worse. screen() goes through the same two steps before each drawing: switchTo() changes the
 * setting and waits for the brightness to follow, then calm() finds the widget and waits for it to
 * settle. The three measurements are compared only after the last one. The first light drawing is
 * the reference for both comparisons.
 */
#include "tests/e2e/support/theme_audit.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "pdv/app/pdv_app.h"
#include "tests/e2e/support/contrast_audit.h"
#include "tests/e2e/support/screen_calm.h"
#include "ui/app/ui_providers.h"
#include "ui/overlay/overlay_host.h"

namespace pdv::test {

ThemeAudit::Root ThemeAudit::page() {
  return [this]() -> Gtk::Widget* { return &app_.window(); };
}

ThemeAudit::Root ThemeAudit::topmost() {
  return [this] { return app_.root().overlays().topmost(); };
}

void ThemeAudit::switchTo(ThemeMode mode) {
  const Brightness wanted = mode == ThemeMode::dark ? Brightness::dark : Brightness::light;
  // The setting is written only when it differs, but the wait runs either way, because the drawn
  // theme can lag behind the setting.
  if (app_.container().read(themeModeProvider) != mode) {
    app_.container().read(themeModeProvider.notifier()).setThemeMode(mode).detach();
  }
  EXPECT_TRUE(app_.waitUntil([&] { return app_.root().theme().brightness() == wanted; }))
      << "the screen never took the " << (mode == ThemeMode::dark ? "dark" : "light") << " theme";
}

Gtk::Widget* ThemeAudit::calm(const Root& root, const std::string& when) {
  Gtk::Widget* shown = root();
  if (shown == nullptr) {
    ADD_FAILURE() << "nothing to measure " << when;
    return nullptr;
  }
  parkPointer(*shown);
  std::string why;
  EXPECT_TRUE(waitUntilCalm(root, &why)) << "never calm " << when << ": " << why;
  // The widget found before the wait may have been replaced meanwhile, so it is looked up again. A
  // screen that never calms is a failure but is still measured; only a missing widget gives null.
  shown = root();
  EXPECT_NE(shown, nullptr) << "nothing to measure " << when;
  return shown;
}

void ThemeAudit::screen(const std::string& name, const Root& root) {
  SCOPED_TRACE(name);
  const std::string shot = "dark_theme_" + name;
  switchTo(ThemeMode::light);
  Gtk::Widget* shown = calm(root, "in the light theme");
  if (shown == nullptr) {
    return;
  }
  const ContrastShot first = measureContrast(*shown, shot + "_light_first");

  switchTo(ThemeMode::dark);
  if ((shown = calm(root, "in the dark theme")) == nullptr) {
    return;
  }
  const ContrastShot dark = measureContrast(*shown, shot + "_dark");

  switchTo(ThemeMode::light);
  if ((shown = calm(root, "back in the light theme")) == nullptr) {
    return;
  }
  const ContrastShot light = measureContrast(*shown, shot + "_light");

  EXPECT_GT(first.elements.size(), 0u) << "nothing measured";
  for (const std::string& fault : darkThemeFaults(dark, first)) {
    ADD_FAILURE() << name << ": " << fault;
  }
  for (const std::string& fault : backToLightFaults(first, light)) {
    ADD_FAILURE() << name << ": " << fault;
  }
  ++screens_;
  // The faintest text of the dark drawing that reads in the light one: how
  // near the screen comes to the line, in the run's record.
  std::string faintest;
  double lowest = 22;
  for (const auto& [key, inDark] : dark.elements) {
    const auto inLight = first.elements.find(key);
    // An element at 4.5 in the light and 3.2 in the dark counts here; one at 2.8 in the light is
    // passed over, however faint it is in the dark.
    if (inLight != first.elements.end() && inLight->second.contrast >= 3 &&
        inDark.contrast < lowest) {
      lowest = inDark.contrast;
      char ratio[16];
      std::snprintf(ratio, sizeof ratio, "%.2f", inDark.contrast);
      faintest = "; faintest in the dark " + key + " " + inDark.foreground + " on " +
                 inDark.background + " " + ratio + ":1";
    }
  }
  step("audited " + name + " (" + std::to_string(first.elements.size()) + " elements" +
       faintest + ")");
}

}  // namespace pdv::test
