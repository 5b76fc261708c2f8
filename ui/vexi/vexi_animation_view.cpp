/*
 * Turns an animation and a progress value into a frame number, renders that frame with rlottie
 * into a cairo image and paints the image centred in the widget. Setters only store the new state
 * and queue a redraw; the cache lookup and the rendering happen in on_draw, which keeps the last
 * image for repeated draws.
 */
#include "ui/vexi/vexi_animation_view.h"

#include <rlottie.h>

#include <algorithm>
#include <cmath>

#include "ui/vexi/vector_animation_cache.h"

namespace pdv {

VexiAnimationView::VexiAnimationView(ProviderContainer& container, VexiAnimation animation,
                                     double progress, int size)
    : cache_(container.read(vectorAnimationCacheProvider)),
      animation_(animation),
      progress_(std::clamp(progress, 0.0, 1.0)),
      size_(size),
      pictureAnimation_(animation) {
  set_size_request(size, size);
  set_halign(Gtk::ALIGN_CENTER);
  set_valign(Gtk::ALIGN_CENTER);
  // A picture, not content: screen readers skip it.
  get_accessible()->set_role(Atk::ROLE_REDUNDANT_OBJECT);
}

void VexiAnimationView::precache(ProviderContainer& container,
                                 const std::vector<VexiAnimation>& animations) {
  auto cache = container.read(vectorAnimationCacheProvider);
  for (auto animation : animations) {
    cache->preload(vexiAssetPath(animation));
  }
}

void VexiAnimationView::setAnimation(VexiAnimation animation) {
  show(animation, progress_);
}

void VexiAnimationView::setProgress(double progress) {
  show(animation_, progress);
}

void VexiAnimationView::show(VexiAnimation animation, double progress) {
  // Clamping before the comparison means that progress going from 1.0 to 1.2 counts as no change
  // and queues no redraw.
  progress = std::clamp(progress, 0.0, 1.0);
  if (animation == animation_ && progress == progress_) {
    return;
  }
  animation_ = animation;
  progress_ = progress;
  queue_draw();
}

std::shared_ptr<rlottie::Animation> VexiAnimationView::loaded() const {
  // When preloading has not reached this file yet, the lookup decodes it here, within the draw or
  // frame() call.
  return cache_->get(vexiAssetPath(animation_));
}

std::size_t VexiAnimationView::frame() const {
  auto animation = loaded();
  if (!animation || animation->totalFrame() == 0) {
    return 0;
  }
  // rlottie's frameAtPos rounds down; the last frame is totalFrame - 1.
  const auto last = animation->totalFrame() - 1;
  // With 61 frames, last is 60: progress 0.5 gives frame 30, 0.99 gives 59.4 and so frame 59, and
  // 1.0 gives frame 60.
  return static_cast<std::size_t>(std::lround(progress_ * static_cast<double>(last)));
}

bool VexiAnimationView::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  auto animation = loaded();
  if (!animation) {
    return true;
  }
  const int box = std::min(get_allocated_width(), get_allocated_height());
  const int scale = get_scale_factor();
  // The image is sized in device pixels: a box of 40 at scale factor 2 needs 80. The minimum of 1
  // keeps the surface non-empty when the allocation is zero.
  const int pixels = std::max(1, box * scale);
  const auto frameNo = frame();
  // Two animations can share a frame number, so the animation is compared along with the size and
  // the frame.
  if (!picture_ || picture_->get_width() != pixels || pictureAnimation_ != animation_ ||
      pictureFrame_ != frameNo) {
    picture_ = Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, pixels, pixels);
    // rlottie writes premultiplied ARGB32, cairo's own layout.
    rlottie::Surface surface(reinterpret_cast<std::uint32_t*>(picture_->get_data()),
                             static_cast<std::size_t>(pixels), static_cast<std::size_t>(pixels),
                             static_cast<std::size_t>(picture_->get_stride()));
    animation->renderSync(frameNo, surface, true);
    // Cairo must be told that its pixels were written directly, or it may go on using what it held
    // before.
    picture_->mark_dirty();
    pictureAnimation_ = animation_;
    pictureFrame_ = frameNo;
  }
  cr->save();
  cr->translate((get_allocated_width() - box) / 2.0, (get_allocated_height() - box) / 2.0);
  // Undoes the device scale, so an 80 pixel image covers 40 logical units and stays sharp.
  cr->scale(1.0 / scale, 1.0 / scale);
  cr->set_source(picture_, 0, 0);
  cr->paint();
  cr->restore();
  return true;
}

}  // namespace pdv
