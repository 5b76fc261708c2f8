/*
 * Drives a mascot through still, intro, meditating and done, and reports completion to the owner.
 * Inputs and style changes are stored first, then syncAnimations starts or stops drivers and
 * redraw picks the picture. From the intro on, the drivers' finish callbacks move the stage
 * forward. Completion normally follows the end of the done animation; after a failure or with
 * reduced motion it comes from an idle callback instead.
 */
#include "pdv/widgets/auth/sync_mascot_animation.h"

#include "ui/motion/reduced_motion.h"

namespace pdv {

SyncMascotAnimation::SyncMascotAnimation(ProviderContainer& container, Scheduler& scheduler,
                                         bool isActive, bool isReady, bool hasFailed,
                                         std::function<void()> onComplete)
    : container_(container),
      view_(container, VexiAnimation::syncIntro, 0.0, 256),
      intro_(scheduler, kIntro),
      meditation_(scheduler, kMeditation),
      done_(scheduler, kDone),
      onComplete_(std::move(onComplete)),
      isActive_(isActive),
      isReady_(isReady),
      hasFailed_(hasFailed) {
  set_name("sync-mascot");
  pack_start(view_, true, true);
  intro_.onChanged = [this] { redraw(); };
  meditation_.onChanged = [this] { redraw(); };
  done_.onChanged = [this] { redraw(); };
  intro_.onFinished = [this] {
    stage_ = Stage::meditating;
    // Rewound so that the first half always runs from 0 to 0.5, also on a second sync.
    meditation_.setValue(0);
    advanceMeditation();
  };
  meditation_.onFinished = [this] { advanceMeditation(); };
  done_.onFinished = [this] { sendCompletion(); };
  signal_style_updated().connect([this] { surroundingsChanged(); });
  surroundingsChanged();
}

void SyncMascotAnimation::surroundingsChanged() {
  if (!precached_) {
    precached_ = true;
    VexiAnimationView::precache(
        container_, {VexiAnimation::syncIntro, VexiAnimation::syncing, VexiAnimation::syncDone});
  }
  reduceMotion_ = animationsDisabled();
  syncAnimations();
  redraw();
}

void SyncMascotAnimation::setInputs(bool isActive, bool isReady, bool hasFailed) {
  const bool wasReady = isReady_;
  isActive_ = isActive;
  isReady_ = isReady;
  hasFailed_ = hasFailed;
  // Only the fall from ready to not ready rearms the completion; repeated calls with the same
  // inputs leave it spent.
  if (wasReady && !isReady) {
    // A new sync after a celebrated one celebrates again.
    completionSent_ = false;
    completionScheduled_ = false;
    if (stage_ == Stage::done) {
      done_.setValue(0);
      stage_ = Stage::still;
    }
  }
  syncAnimations();
  redraw();
}

void SyncMascotAnimation::syncAnimations() {
  // Failure is tested before reduced motion and stops everything, yet a sync that is both failed
  // and ready still completes, without a celebration.
  if (hasFailed_) {
    intro_.stop();
    meditation_.stop();
    done_.stop();
    stage_ = Stage::still;
    if (isReady_) {
      completeAfterFrame();
    }
  } else if (reduceMotion_) {
    intro_.stop();
    meditation_.stop();
    done_.stop();
    if (isReady_) {
      completeAfterFrame();
    }
  } else if (stage_ == Stage::still && (isActive_ || isReady_)) {
    stage_ = Stage::intro;
    intro_.forward(0);
  } else if (stage_ == Stage::meditating && !meditation_.isAnimating() && (isActive_ || isReady_)) {
    advanceMeditation();
  }
}

void SyncMascotAnimation::advanceMeditation() {
  if (isReady_ && !hasFailed_) {
    stage_ = Stage::done;
    done_.forward(0);
  } else if (isActive_) {
    // At 0 the target is 0.5, at 0.5 it is 1.0, and at 1.0 the value returns to 0 and heads for
    // 0.5 again. Readiness is thus acted on at the end of a half, not in the middle of a movement.
    if (meditation_.value() >= 1) {
      meditation_.setValue(0);
    }
    meditation_.animateTo(meditation_.value() < 0.5 ? 0.5 : 1.0);
  }
  redraw();
}

void SyncMascotAnimation::completeAfterFrame() {
  if (completionSent_ || completionScheduled_) {
    return;
  }
  completionScheduled_ = true;
  // After the frame being drawn; the connection ends with this widget.
  Glib::signal_idle().connect(sigc::mem_fun(*this, &SyncMascotAnimation::completeNow),
                              Glib::PRIORITY_DEFAULT_IDLE);
}

bool SyncMascotAnimation::completeNow() {
  completionScheduled_ = false;
  // The inputs may have changed between scheduling and this idle, so the conditions are tested
  // again.
  if (isReady_ && (hasFailed_ || reduceMotion_)) {
    sendCompletion();
  }
  return false;
}

void SyncMascotAnimation::sendCompletion() {
  if (completionSent_) {
    return;
  }
  // Marked before the call, so a callback that feeds the same inputs back in cannot trigger a
  // second report.
  completionSent_ = true;
  if (onComplete_) {
    onComplete_();
  }
}

void SyncMascotAnimation::redraw() {
  if (reduceMotion_ && !hasFailed_) {
    if (isReady_) {
      view_.show(VexiAnimation::syncDone, 1.0);
    } else if (!isActive_) {
      view_.show(VexiAnimation::syncIntro, 0.0);
    } else {
      view_.show(VexiAnimation::syncing, 0.0);
    }
    return;
  }
  switch (stage_) {
    case Stage::still:
      view_.show(VexiAnimation::syncIntro, 0.0);
      break;
    case Stage::intro:
      view_.show(VexiAnimation::syncIntro, intro_.value());
      break;
    case Stage::meditating:
      view_.show(VexiAnimation::syncing, meditation_.value());
      break;
    case Stage::done:
      view_.show(VexiAnimation::syncDone, done_.value());
      break;
  }
}

}  // namespace pdv
