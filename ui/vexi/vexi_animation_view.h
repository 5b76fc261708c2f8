#pragma once

#include <gtkmm.h>

#include <memory>
#include <vector>

#include "base/providers/providers.h"
#include "ui/vexi/vexi_animation.h"

namespace rlottie {
class Animation;
}

namespace pdv {

class VectorAnimationCache;

// Draws one frame of a mascot animation in a size × size box, fitted with
// its proportions kept. It has no timing of its own: the screen owns the
// driver and hands the progress in (0 the first frame, 1 the last).
class VexiAnimationView : public Gtk::DrawingArea {
 public:
  VexiAnimationView(ProviderContainer& container, VexiAnimation animation, double progress,
                    int size);

  // Hands the animations to the shared cache's preloading; returns at once.
  static void precache(ProviderContainer& container, const std::vector<VexiAnimation>& animations);

  void setAnimation(VexiAnimation animation);
  void setProgress(double progress);
  void show(VexiAnimation animation, double progress);

  VexiAnimation animation() const { return animation_; }
  double progress() const { return progress_; }
  // The frame `progress` selects (0 when the file is missing).
  std::size_t frame() const;

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  std::shared_ptr<rlottie::Animation> loaded() const;

  std::shared_ptr<VectorAnimationCache> cache_;
  VexiAnimation animation_;
  double progress_;
  int size_;
  // The last frame drawn, reused while neither frame nor size change.
  Cairo::RefPtr<Cairo::ImageSurface> picture_;
  VexiAnimation pictureAnimation_;
  std::size_t pictureFrame_ = static_cast<std::size_t>(-1);
};

}  // namespace pdv
