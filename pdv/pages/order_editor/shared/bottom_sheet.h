#pragma once
// A modal sheet standing on the bottom edge of the window over a dimmed
// barrier; tapping the barrier or Escape dismisses it (no value).

#include <gtkmm.h>

#include "base/async/task.h"
#include "ui/overlay/overlay_host.h"

namespace pdv {

struct BottomSheetOptions {
  // Part of the host's height the sheet takes when it opens.
  double heightFactor = 0.85;
  // A drag handle on top lets the operator resize it between these parts.
  bool draggable = false;
  double minFactor = 0.5;
  double maxFactor = 0.95;
};

// `content` is managed; the sheet owns it from here on.
Task<OverlayHost::Result> showBottomSheet(Gtk::Widget& context, Gtk::Widget* content,
                                          BottomSheetOptions options = {});

}  // namespace pdv
