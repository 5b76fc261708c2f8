#pragma once

#include <gtkmm.h>

#include "base/time/scheduler.h"
#include "ui/motion/animation_driver.h"

namespace pdv {

// The entry animation of the gate screens: 400 ms, ease-out cubic; the
// widget fades in and slides up from 8 % of its height below its place.
class EntryMotion {
 public:
  static constexpr AnimationDriver::Duration kDuration{400};

  EntryMotion(Scheduler& scheduler, Gtk::Widget& widget);

  // Runs once; with animations disabled the widget is placed at once.
  void play();
  double value() const { return driver_.value(); }
  // The widget stands in its place, fully shown.
  bool done() const { return driver_.value() >= 1; }

 private:
  void apply();

  Gtk::Widget& widget_;
  AnimationDriver driver_;
  int baseMarginTop_;
  int baseMarginBottom_;
};

}  // namespace pdv
