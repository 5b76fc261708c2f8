#pragma once
// A picture over a dark backdrop, fitted into the area and centred: the
// wheel zooms it (up to a maximum), a double click switches between fitted
// and twice that, and a drag moves it about while it is zoomed in. The
// photo viewers over the whole window are made of it.

#include <gtkmm.h>

#include <functional>
#include <memory>

namespace pdv {

class ZoomPanPicture : public Gtk::DrawingArea {
 public:
  using Painter =
      std::function<void(const Cairo::RefPtr<Cairo::Context>& cr, double width, double height)>;

  struct Options {
    double maxZoom = 4.0;
    // Whether a picture smaller than the area is drawn larger, to fill it.
    bool enlarge = true;
    // Drawn over the backdrop while there is no picture.
    Painter withoutPicture{};
  };

  explicit ZoomPanPicture(Options options);

  const std::shared_ptr<GdkPixbuf>& picture() const { return picture_; }
  void setPicture(std::shared_ptr<GdkPixbuf> picture);
  // No picture, fitted and centred: ready for the next one.
  void clear();
  double zoom() const { return zoom_; }
  // Clamped to 1 … maxZoom; back at 1 the picture is centred again.
  void setZoom(double zoom);

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
  bool on_scroll_event(GdkEventScroll* event) override;
  bool on_button_press_event(GdkEventButton* event) override;
  bool on_motion_notify_event(GdkEventMotion* event) override;

 private:
  Options options_;
  std::shared_ptr<GdkPixbuf> picture_;
  double zoom_ = 1.0;
  double panX_ = 0;
  double panY_ = 0;
  double dragX_ = 0;
  double dragY_ = 0;
};

// A dialog of an overlay host (which centres its dialogs) laid over the
// whole window, with no margin around it.
void coverWholeWindow(Gtk::Widget& dialog);

}  // namespace pdv
