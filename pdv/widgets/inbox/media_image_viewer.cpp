#include "pdv/widgets/inbox/media_image_viewer.h"

#include <algorithm>
#include <cmath>

#include "pdv/inbox/media_cache.h"
#include "pdv/widgets/inbox/media_images.h"
#include "ui/overlay/overlay_host.h"

namespace pdv {

MediaImageViewer::MediaImageViewer(std::string id, std::filesystem::path file,
                                   std::shared_ptr<MediaOnScreen> onScreen)
    : id_(std::move(id)), onScreen_(std::move(onScreen)) {
  set_name("inbox-media-viewer");
  onScreen_->retain(id_);
  set_hexpand(true);
  set_vexpand(true);
  canvas_.set_hexpand(true);
  canvas_.set_vexpand(true);
  canvas_.add_events(Gdk::SCROLL_MASK | Gdk::SMOOTH_SCROLL_MASK | Gdk::BUTTON_PRESS_MASK |
                     Gdk::BUTTON1_MOTION_MASK);
  canvas_.signal_draw().connect(sigc::mem_fun(*this, &MediaImageViewer::draw));
  canvas_.signal_scroll_event().connect(sigc::mem_fun(*this, &MediaImageViewer::onScroll));
  canvas_.signal_button_press_event().connect(sigc::mem_fun(*this, &MediaImageViewer::onPress));
  canvas_.signal_motion_notify_event().connect(sigc::mem_fun(*this, &MediaImageViewer::onMotion));
  add(canvas_);

  auto* icon = Gtk::make_managed<Gtk::Image>();
  icon->set_from_icon_name("window-close-symbolic", Gtk::ICON_SIZE_LARGE_TOOLBAR);
  close_.add(*icon);
  close_.set_name("inbox-media-viewer-close");
  close_.set_tooltip_text("Fechar");
  close_.set_relief(Gtk::RELIEF_NONE);
  close_.set_halign(Gtk::ALIGN_END);
  close_.set_valign(Gtk::ALIGN_START);
  close_.set_margin_top(8);
  close_.set_margin_end(8);
  close_.signal_clicked().connect([this] { close(); });
  add_overlay(close_);
  show_all();
  decode(this, alive_.guard(), std::move(file)).detach();
}

MediaImageViewer::~MediaImageViewer() {
  onScreen_->release(id_);
}

void MediaImageViewer::open(Gtk::Widget& parent, std::string id, std::filesystem::path file,
                            std::shared_ptr<MediaOnScreen> onScreen) {
  auto* viewer =
      Gtk::make_managed<MediaImageViewer>(std::move(id), std::move(file), std::move(onScreen));
  if (OverlayHost* host = OverlayHost::of(parent)) {
    viewer->onClose_ = [host, viewer] { host->close(*viewer); };
    host->showDialog(viewer, DialogOptions{}).detach();
    // Over the whole window: no margin around it.
    viewer->set_halign(Gtk::ALIGN_FILL);
    viewer->set_valign(Gtk::ALIGN_FILL);
    viewer->set_margin_start(0);
    viewer->set_margin_end(0);
    viewer->set_margin_top(0);
    viewer->set_margin_bottom(0);
    return;
  }
  // No host (a bare widget): a borderless window over the parent's.
  auto* window = new Gtk::Window();
  window->set_decorated(false);
  window->set_modal(true);
  if (auto* top = dynamic_cast<Gtk::Window*>(parent.get_toplevel())) {
    window->set_transient_for(*top);
    window->set_default_size(top->get_width(), top->get_height());
    int x = 0;
    int y = 0;
    top->get_position(x, y);
    window->move(x, y);
  }
  window->add(*viewer);
  viewer->onClose_ = [window] {
    window->hide();
    Glib::signal_idle().connect_once([window] { delete window; });
  };
  window->signal_delete_event().connect([viewer](GdkEventAny*) {
    viewer->close();
    return true;
  });
  window->show_all();
}

Task<void> MediaImageViewer::decode(MediaImageViewer* self, AliveToken::Guard guard,
                                    std::filesystem::path file) {
  Task<std::shared_ptr<GdkPixbuf>> loading = loadInboxMediaImage(std::move(file), std::nullopt);
  std::shared_ptr<GdkPixbuf> picture = co_await loading;
  if (!guard.alive()) {
    co_return;
  }
  self->picture_ = picture;
  self->broken_ = picture == nullptr;
  self->canvas_.queue_draw();
}

void MediaImageViewer::setZoom(double zoom) {
  zoom_ = std::clamp(zoom, 1.0, kMaxZoom);
  if (zoom_ == 1.0) {
    panX_ = 0;
    panY_ = 0;
  }
  canvas_.queue_draw();
}

bool MediaImageViewer::draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const double width = canvas_.get_allocated_width();
  const double height = canvas_.get_allocated_height();
  cr->set_source_rgba(0, 0, 0, 0.87);
  cr->paint();
  if (!picture_) {
    if (broken_) {
      // A broken picture: a 64-pixel frame with a slash, white at 70 %.
      const double x = width / 2 - 32;
      const double y = height / 2 - 32;
      cr->set_source_rgba(1, 1, 1, 0.7);
      cr->set_line_width(4);
      cr->rectangle(x + 4, y + 8, 56, 48);
      cr->stroke();
      cr->move_to(x + 8, y + 60);
      cr->line_to(x + 56, y + 4);
      cr->stroke();
    }
    return true;
  }
  const double w = gdk_pixbuf_get_width(picture_.get());
  const double h = gdk_pixbuf_get_height(picture_.get());
  const double fit = std::min({1.0, width / w, height / h}) * zoom_;
  cr->save();
  cr->translate(width / 2 + panX_, height / 2 + panY_);
  cr->scale(fit, fit);
  gdk_cairo_set_source_pixbuf(cr->cobj(), picture_.get(), -w / 2, -h / 2);
  cairo_pattern_set_filter(cairo_get_source(cr->cobj()), CAIRO_FILTER_GOOD);
  cr->paint();
  cr->restore();
  return true;
}

bool MediaImageViewer::onScroll(GdkEventScroll* event) {
  double factor = 1.0;
  if (event->direction == GDK_SCROLL_UP) {
    factor = 1.25;
  } else if (event->direction == GDK_SCROLL_DOWN) {
    factor = 0.8;
  } else if (event->direction == GDK_SCROLL_SMOOTH) {
    factor = std::pow(1.25, -event->delta_y);
  }
  setZoom(zoom_ * factor);
  return true;
}

bool MediaImageViewer::onPress(GdkEventButton* event) {
  dragX_ = event->x - panX_;
  dragY_ = event->y - panY_;
  if (event->type == GDK_2BUTTON_PRESS) {
    setZoom(zoom_ > 1.0 ? 1.0 : 2.0);
  }
  return true;
}

bool MediaImageViewer::onMotion(GdkEventMotion* event) {
  if (zoom_ > 1.0) {
    panX_ = event->x - dragX_;
    panY_ = event->y - dragY_;
    canvas_.queue_draw();
  }
  return true;
}

void MediaImageViewer::close() {
  if (auto done = std::move(onClose_)) {
    onClose_ = nullptr;
    done();
  }
}

}  // namespace pdv
