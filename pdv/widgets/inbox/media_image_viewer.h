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

  bool decoded() const { return picture_ != nullptr; }
  bool broken() const { return broken_; }
  double zoom() const { return zoom_; }
  void setZoom(double zoom);
  Gtk::Button& closeButton() { return close_; }

 private:
  static Task<void> decode(MediaImageViewer* self, AliveToken::Guard guard,
                           std::filesystem::path file);
  bool draw(const Cairo::RefPtr<Cairo::Context>& cr);
  bool onScroll(GdkEventScroll* event);
  bool onPress(GdkEventButton* event);
  bool onMotion(GdkEventMotion* event);
  void close();

  std::string id_;
  std::shared_ptr<MediaOnScreen> onScreen_;
  Gtk::DrawingArea canvas_;
  Gtk::Button close_;
  std::shared_ptr<GdkPixbuf> picture_;
  bool broken_ = false;
  double zoom_ = 1.0;
  double panX_ = 0;
  double panY_ = 0;
  double dragX_ = 0;
  double dragY_ = 0;
  std::function<void()> onClose_;
  AliveToken alive_;
};

}  // namespace pdv
