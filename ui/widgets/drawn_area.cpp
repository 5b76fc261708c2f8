/*
 * Builds drawn-only pieces that let pointer events reach the control beneath them.
 */
#include "ui/widgets/drawn_area.h"

namespace pdv {

DrawnArea::DrawnArea() {
  set_has_window(false);
}

void addDecoration(Gtk::Overlay& overlay, Gtk::Widget& layer) {
  overlay.add_overlay(layer);
  overlay.set_overlay_pass_through(layer, true);
}

}  // namespace pdv
