/*
 * Paints a picture fitted to the area over a dark backdrop, with zoom and pan applied on top.
 * Wheel steps and double clicks go through setZoom, which keeps the range; dragging sets the pan,
 * and drawing combines both. Replacing the picture keeps zoom and pan, while clear resets them.
 */
#include "ui/widgets/zoom_pan_picture.h"

#include <algorithm>
#include <cmath>

namespace pdv {

ZoomPanPicture::ZoomPanPicture(Options options) : options_(std::move(options)) {
  set_hexpand(true);
  set_vexpand(true);
  add_events(Gdk::SCROLL_MASK | Gdk::SMOOTH_SCROLL_MASK | Gdk::BUTTON_PRESS_MASK |
             Gdk::BUTTON1_MOTION_MASK);
}

void ZoomPanPicture::setPicture(std::shared_ptr<GdkPixbuf> picture) {
  picture_ = std::move(picture);
  queue_draw();
}

void ZoomPanPicture::clear() {
  picture_.reset();
  zoom_ = 1.0;
  panX_ = 0;
  panY_ = 0;
  queue_draw();
}

void ZoomPanPicture::setZoom(double zoom) {
  // The clamp needs maxZoom to be at least 1. It returns exactly 1.0 at the lower bound, so the
  // comparison below is reliable and a fully zoomed-out picture is centred again.
  zoom_ = std::clamp(zoom, 1.0, options_.maxZoom);
  if (zoom_ == 1.0) {
    panX_ = 0;
    panY_ = 0;
  }
  queue_draw();
}

bool ZoomPanPicture::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const double width = get_allocated_width();
  const double height = get_allocated_height();
  cr->set_source_rgba(0, 0, 0, 0.87);
  cr->paint();
  if (!picture_) {
    if (options_.withoutPicture) {
      options_.withoutPicture(cr, width, height);
    }
    return true;
  }
  const double w = gdk_pixbuf_get_width(picture_.get());
  const double h = gdk_pixbuf_get_height(picture_.get());
  // Fitted whole into the area, then zoomed.
  double fit = std::min(width / w, height / h);
  // A 200 by 100 picture in an 800 by 600 area fits at 4; without enlarge it stays at 1.
  if (!options_.enlarge) {
    fit = std::min(1.0, fit);
  }
  fit *= zoom_;
  cr->save();
  // Translating before scaling keeps the pan in widget pixels, so the picture follows the pointer
  // one to one at any zoom.
  cr->translate(width / 2 + panX_, height / 2 + panY_);
  cr->scale(fit, fit);
  gdk_cairo_set_source_pixbuf(cr->cobj(), picture_.get(), -w / 2, -h / 2);
  cairo_pattern_set_filter(cairo_get_source(cr->cobj()), CAIRO_FILTER_GOOD);
  cr->paint();
  cr->restore();
  return true;
}

bool ZoomPanPicture::on_scroll_event(GdkEventScroll* event) {
  double factor = 1.0;
  if (event->direction == GDK_SCROLL_UP) {
    factor = 1.25;
  } else if (event->direction == GDK_SCROLL_DOWN) {
    factor = 0.8;
  } else if (event->direction == GDK_SCROLL_SMOOTH) {
    // A smooth delta of -1 gives 1.25 and +1 gives 0.8, matching the discrete steps.
    factor = std::pow(1.25, -event->delta_y);
  }
  setZoom(zoom_ * factor);
  return true;
}

bool ZoomPanPicture::on_button_press_event(GdkEventButton* event) {
  // Remembers the press relative to the pan: pressed at 300 with a pan of 40 stores 260, and
  // moving to 320 makes the pan 60, with no jump at the start.
  dragX_ = event->x - panX_;
  dragY_ = event->y - panY_;
  if (event->type == GDK_2BUTTON_PRESS) {
    setZoom(zoom_ > 1.0 ? 1.0 : 2.0);
  }
  return true;
}

bool ZoomPanPicture::on_motion_notify_event(GdkEventMotion* event) {
  if (zoom_ > 1.0) {
    panX_ = event->x - dragX_;
    panY_ = event->y - dragY_;
    queue_draw();
  }
  return true;
}

void coverWholeWindow(Gtk::Widget& dialog) {
  dialog.set_halign(Gtk::ALIGN_FILL);
  dialog.set_valign(Gtk::ALIGN_FILL);
  dialog.property_margin() = 0;
}

}  // namespace pdv
