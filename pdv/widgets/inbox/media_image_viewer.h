#pragma once
// A photo at full size over the whole window on a translucent black
// backdrop, with zoom (up to 6 times) and pan; the medium counts as on
// screen while it is open.

#include <gtkmm.h>

#include <filesystem>
#include <memory>
#include <string>

#include "base/async/alive_token.h"
#include "base/async/task.h"
#include "ui/widgets/zoom_pan_picture.h"

namespace pdv {

class MediaOnScreen;

class MediaImageViewer : public Gtk::Overlay {
 public:
  static constexpr double kMaxZoom = 6.0;

  MediaImageViewer(std::string id, std::filesystem::path file,
                   std::shared_ptr<MediaOnScreen> onScreen);
  ~MediaImageViewer() override;

  // Shown in the window's overlay host when there is one, otherwise in a
  // window of its own over `parent`'s.
  static void open(Gtk::Widget& parent, std::string id, std::filesystem::path file,
                   std::shared_ptr<MediaOnScreen> onScreen);

  bool decoded() const { return canvas_.picture() != nullptr; }
  bool broken() const { return broken_; }
  double zoom() const { return canvas_.zoom(); }
  void setZoom(double zoom) { canvas_.setZoom(zoom); }
  Gtk::Button& closeButton() { return close_; }

 private:
  static Task<void> decode(MediaImageViewer* self, AliveToken::Guard guard,
                           std::filesystem::path file);
  // A picture that could not be read, over the backdrop.
  static void drawBroken(const Cairo::RefPtr<Cairo::Context>& cr, double width, double height);
  void close();

  std::string id_;
  std::shared_ptr<MediaOnScreen> onScreen_;
  bool broken_ = false;
  ZoomPanPicture canvas_;
  Gtk::Button close_;
  std::function<void()> onClose_;
  AliveToken alive_;
};

}  // namespace pdv
