// Every test of this executable draws real widgets: GTK starts once, on the
// display the test runner provides (xvfb-run).
#include <gtest/gtest.h>
#include <gtkmm.h>

#include "ui/widgets/accessible_name.h"

namespace {

class GtkEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    // The desktop's settings (its colour scheme among them) are kept in
    // memory: tests change them as the desktop would, never the machine's.
    g_setenv("GSETTINGS_BACKEND", "memory", TRUE);
    if (!gtk_init_check(nullptr, nullptr)) {
      GTEST_SKIP() << "no display (run under xvfb-run)";
    }
    Gtk::Main::init_gtkmm_internals();
    // What assistive technology reads, as the application has it from its
    // start.
    pdv::installAccessibilityPolicies();
    // Transitions end at once, so a test never waits on an animation.
    g_object_set(gtk_settings_get_default(), "gtk-enable-animations", FALSE, nullptr);
  }
};

[[maybe_unused]] ::testing::Environment* const kGtk =
    ::testing::AddGlobalTestEnvironment(new GtkEnvironment);

}  // namespace
