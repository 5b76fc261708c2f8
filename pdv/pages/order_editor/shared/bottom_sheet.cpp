/*
 * Opens a sheet by wrapping the caller's content in a SheetFrame, handing that to the overlay host
 * as a dialog and then moving it to the bottom edge. The host's task is returned to the caller
 * without being awaited here. The opening height and those from dragging the handle all go through
 * setHeight, whose limits are fractions of the host height measured once at opening.
 */
#include "pdv/pages/order_editor/shared/bottom_sheet.h"

#include <algorithm>
#include <cmath>

#include "core/logging/logger.h"

namespace pdv {

namespace {

// Dragging the handle moves the sheet's top edge within its limits.
class SheetFrame : public Gtk::Box {
 public:
  SheetFrame(Gtk::Widget& content, int hostHeight, BottomSheetOptions options)
      : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0), hostHeight_(hostHeight), options_(options) {
    set_name("bottom-sheet");
    get_style_context()->add_class("pdv-sheet");
    if (options_.draggable) {
      handleArea_.add_events(Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK |
                             Gdk::POINTER_MOTION_MASK);
      handle_.get_style_context()->add_class("pdv-sheet-handle");
      handle_.set_halign(Gtk::ALIGN_CENTER);
      handle_.set_size_request(40, 4);
      handle_.set_margin_top(8);
      handle_.set_margin_bottom(8);
      handleArea_.add(handle_);
      handleArea_.signal_button_press_event().connect([this](GdkEventButton* event) {
        // Root coordinates, because the handle moves with the sheet's edge and a position relative
        // to it would shift during the drag.
        dragStartY_ = event->y_root;
        dragStartHeight_ = height_;
        dragging_ = true;
        return true;
      });
      handleArea_.signal_motion_notify_event().connect([this](GdkEventMotion* event) {
        if (dragging_) {
          // Measured from the press, not step by step: starting at 850, moving the pointer up 50
          // px gives 850 - (-50) = 900.
          setHeight(dragStartHeight_ - static_cast<int>(std::lround(event->y_root - dragStartY_)));
        }
        return dragging_;
      });
      handleArea_.signal_button_release_event().connect([this](GdkEventButton*) {
        dragging_ = false;
        return true;
      });
      pack_start(handleArea_, Gtk::PACK_SHRINK);
    }
    content.set_vexpand(true);
    pack_start(content, Gtk::PACK_EXPAND_WIDGET);
    setHeight(static_cast<int>(std::lround(hostHeight_ * options_.heightFactor)));
  }

  void setHeight(int height) {
    if (options_.draggable) {
      // With a host of 1000 px and the default factors the height stays between 500 and 950.
      // std::clamp needs minFactor not to exceed maxFactor.
      height = std::clamp(height, static_cast<int>(std::lround(hostHeight_ * options_.minFactor)),
                          static_cast<int>(std::lround(hostHeight_ * options_.maxFactor)));
    }
    height_ = height;
    set_size_request(-1, height_);
  }

 private:
  int hostHeight_;
  BottomSheetOptions options_;
  Gtk::EventBox handleArea_;
  Gtk::Box handle_;
  int height_ = 0;
  bool dragging_ = false;
  double dragStartY_ = 0;
  int dragStartHeight_ = 0;
};

}  // namespace

Task<OverlayHost::Result> showBottomSheet(Gtk::Widget& context, Gtk::Widget* content,
                                          BottomSheetOptions options) {
  OverlayHost* host = OverlayHost::of(context);
  if (host == nullptr || content == nullptr) {
    createLogger("BottomSheet")->warn("No overlay host to open a sheet in");
    return ready(OverlayHost::Result{});
  }
  // A host not laid out yet reports almost no height; the floor of 200 still gives a 170 px sheet
  // at the default factor.
  const int hostHeight = std::max(host->get_allocated_height(), 200);
  auto* frame = Gtk::make_managed<SheetFrame>(*content, hostHeight, options);
  Task<OverlayHost::Result> result = host->showDialog(frame);
  // The host centres dialogs; a sheet spans the bottom edge instead.
  frame->set_halign(Gtk::ALIGN_FILL);
  frame->set_valign(Gtk::ALIGN_END);
  frame->set_margin_start(0);
  frame->set_margin_end(0);
  frame->set_margin_top(0);
  frame->set_margin_bottom(0);
  frame->show_all();
  return result;
}

}  // namespace pdv
