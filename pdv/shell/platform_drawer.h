#pragma once

#include <gtkmm.h>

#include <functional>
#include <memory>

#include "base/async/task.h"
#include "base/time/clock.h"
#include "ui/overlay/overlay_host.h"

namespace pdv {

struct PlatformDrawerOptions {
  int desktopWidth = 380;
  // Carried for callers that pass it; the side panel is the only form.
  double mobileHeightFactor = 0.92;
  // Where the slide reads its time; none: the frame clock (see DrawerSlide).
  std::shared_ptr<const Clock> clock = nullptr;
};

// Builds the drawer's content; `drawer` lies inside the drawer, so the
// content can close it (OverlayHost::of(drawer)->close(drawer, value)).
using PlatformDrawerBuilder = std::function<Gtk::Widget*(Gtk::Widget& drawer)>;

// The one modal side drawer: a panel sliding in from the right edge over the
// whole window (250 ms, ease-out) on a 54 % black backdrop, and sliding back
// out (the same curve backwards, the backdrop fading) when it closes. A tap
// on the backdrop closes it with no value; the task ends, once the panel is
// gone, with the value the content closed it with. Without an overlay host
// above `context` it opens nothing and ends with no value.
Task<OverlayHost::Result> showPlatformDrawer(Gtk::Widget& context, PlatformDrawerBuilder builder,
                                             PlatformDrawerOptions options = {});

inline constexpr int kPlatformDrawerTransitionMs = 250;

}  // namespace pdv
