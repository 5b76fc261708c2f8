/*
 * Reads GTK's animation setting on each call; without a settings object, animations count as
 * enabled.
 */
#include "ui/motion/reduced_motion.h"

#include <gtkmm.h>

namespace pdv {

bool animationsDisabled() {
  auto settings = Gtk::Settings::get_default();
  return settings && !settings->property_gtk_enable_animations().get_value();
}

}  // namespace pdv
