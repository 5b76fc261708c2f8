/*
 * Plays a greeting animation once and then loops an idle one, both drawn through the same view.
 * The constructor and the style-updated signal enter through surroundingsChanged, which starts,
 * stops or resumes the drivers; their change callbacks lead to redraw.
 */
#include "pdv/widgets/auth/hello_vexi.h"

#include "ui/motion/reduced_motion.h"

namespace pdv {

HelloVexi::HelloVexi(ProviderContainer& container, Scheduler& scheduler, int size)
    : container_(container),
      view_(container, VexiAnimation::hello, 0.0, size),
      hello_(scheduler, kHello),
      idle_(scheduler, kIdle) {
  set_name("hello-vexi");
  pack_start(view_, true, true);
  hello_.onChanged = [this] { redraw(); };
  idle_.onChanged = [this] { redraw(); };
  hello_.onFinished = [this] {
    // Set before the loop starts, so a change reported by repeat already draws the idle animation.
    helloFinished_ = true;
    idle_.repeat();
    redraw();
  };
  signal_style_updated().connect([this] { surroundingsChanged(); });
  surroundingsChanged();
}

void HelloVexi::surroundingsChanged() {
  VexiAnimationView::precache(container_, {VexiAnimation::idle});
  if (animationsDisabled()) {
    hello_.stop();
    idle_.stop();
    return;
  }
  if (!helloStarted_) {
    // Later style updates must not replay the greeting.
    helloStarted_ = true;
    hello_.forward(0);
  } else if (helloFinished_ && !idle_.isAnimating()) {
    idle_.repeat();
  }
}

void HelloVexi::redraw() {
  if (helloFinished_) {
    view_.show(VexiAnimation::idle, idle_.value());
  } else {
    view_.show(VexiAnimation::hello, hello_.value());
  }
}

}  // namespace pdv
