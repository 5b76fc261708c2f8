#pragma once

#include <gtkmm.h>

#include <functional>

#include "base/providers/providers.h"
#include "base/time/scheduler.h"
#include "ui/motion/animation_driver.h"
#include "ui/vexi/vexi_animation_view.h"

namespace pdv {

// The mascot of the sync progress screen: an intro, a waiting loop played
// in halves while the sync works, and a short celebration once it is ready,
// after which `onComplete` is called (once per readiness).
class SyncMascotAnimation : public Gtk::Box {
 public:
  enum class Stage { still, intro, meditating, done };
  static constexpr AnimationDriver::Duration kIntro{1200};
  static constexpr AnimationDriver::Duration kMeditation{4000};
  static constexpr AnimationDriver::Duration kDone{1200};

  SyncMascotAnimation(ProviderContainer& container, Scheduler& scheduler, bool isActive,
                      bool isReady, bool hasFailed, std::function<void()> onComplete);

  // New inputs from the screen.
  void setInputs(bool isActive, bool isReady, bool hasFailed);
  // The platform's settings changed (reduced motion is read again).
  void surroundingsChanged();

  Stage stage() const { return stage_; }
  VexiAnimationView& view() { return view_; }
  const AnimationDriver& meditation() const { return meditation_; }

 private:
  void syncAnimations();
  void advanceMeditation();
  void completeAfterFrame();
  bool completeNow();
  void sendCompletion();
  void redraw();

  ProviderContainer& container_;
  VexiAnimationView view_;
  AnimationDriver intro_;
  AnimationDriver meditation_;
  AnimationDriver done_;
  std::function<void()> onComplete_;
  bool isActive_;
  bool isReady_;
  bool hasFailed_;
  Stage stage_ = Stage::still;
  bool precached_ = false;
  bool reduceMotion_ = false;
  bool completionSent_ = false;
  bool completionScheduled_ = false;
};

}  // namespace pdv
