/*
 * Shows one inbox photo over the parent window and keeps its medium marked as on screen for as
 * long as the widget lives. open() stores in onClose_ how the surroundings are taken down, then
 * shows the viewer in an overlay host or a window of its own. The constructor starts decode(),
 * which runs detached and hands its result to canvas_ when the wait is over.
 */
#include "pdv/widgets/inbox/media_image_viewer.h"

#include "pdv/inbox/media_cache.h"
#include "pdv/widgets/inbox/media_images.h"
#include "ui/overlay/overlay_host.h"
#include "ui/widgets/accessible_name.h"
#include "ui/widgets/zoom_pan_picture.h"

namespace pdv {

MediaImageViewer::MediaImageViewer(std::string id, std::filesystem::path file,
                                   std::shared_ptr<MediaOnScreen> onScreen)
    : id_(std::move(id)),
      onScreen_(std::move(onScreen)),
      canvas_({.maxZoom = kMaxZoom,
               .enlarge = false,
               .withoutPicture =
                   [this](const Cairo::RefPtr<Cairo::Context>& cr, double width, double height) {
                     if (broken_) {
                       drawBroken(cr, width, height);
                     }
                   }}) {
  set_name("inbox-media-viewer");
  // Paired with the release in the destructor under the same id_, which must not change in
  // between.
  onScreen_->retain(id_);
  set_hexpand(true);
  set_vexpand(true);
  add(canvas_);

  auto* icon = Gtk::make_managed<Gtk::Image>();
  icon->set_from_icon_name("window-close-symbolic", Gtk::ICON_SIZE_LARGE_TOOLBAR);
  close_.add(*icon);
  close_.set_name("inbox-media-viewer-close");
  setIconTooltip(close_, "Fechar");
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
    coverWholeWindow(*viewer);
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
    // close() can be running inside a signal of this window or its button, so the window is only
    // hidden here and deleted later from the idle loop, taking the managed viewer with it.
    Glib::signal_idle().connect_once([window] { delete window; });
  };
  window->signal_delete_event().connect([viewer](GdkEventAny*) {
    viewer->close();
    // True stops GTK's default handler, which would destroy the window itself.
    return true;
  });
  window->show_all();
}

Task<void> MediaImageViewer::decode(MediaImageViewer* self, AliveToken::Guard guard,
                                    std::filesystem::path file) {
  Task<std::shared_ptr<GdkPixbuf>> loading = loadInboxMediaImage(std::move(file), std::nullopt);
  std::shared_ptr<GdkPixbuf> picture = co_await loading;
  // The viewer may be gone after the wait, so self must not be touched before this check.
  if (!guard.alive()) {
    co_return;
  }
  self->broken_ = picture == nullptr;
  self->canvas_.setPicture(picture);
}

void MediaImageViewer::drawBroken(const Cairo::RefPtr<Cairo::Context>& cr, double width,
                                  double height) {
  // A 64-pixel frame with a slash, white at 70 %.
  const double x = width / 2 - 32;
  // On an 800 by 600 canvas the square starts at 368, 268.
  const double y = height / 2 - 32;
  cr->set_source_rgba(1, 1, 1, 0.7);
  cr->set_line_width(4);
  cr->rectangle(x + 4, y + 8, 56, 48);
  cr->stroke();
  cr->move_to(x + 8, y + 60);
  cr->line_to(x + 56, y + 4);
  cr->stroke();
}

void MediaImageViewer::close() {
  // Moving the callback out makes a second close() do nothing, and the local keeps it alive if
  // running it destroys the viewer.
  if (auto done = std::move(onClose_)) {
    onClose_ = nullptr;
    done();
  }
}

}  // namespace pdv
