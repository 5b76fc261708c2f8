#pragma once
// An event box that keeps the padding and border its style gives it.
//
// GTK 3's event box draws its style's background and border but lays its
// child out over the whole box, so "padding: 8px 12px" on a row, a pill or
// a banner built on one changed nothing and its text touched the edges
// (while the same rule on a plain box works). Boxes that take the pointer
// or draw a background and are styled with padding or a border use this.
// Without a window of its own (set_visible_window(false)) it still draws
// its style's background and border, which the plain event box then skips.

#include <gtkmm.h>

namespace pdv {

// Set on every padded event box, so a check of the screens can tell it from
// a plain one.
inline constexpr const char* kPaddedEventBoxKey = "pdv-padded-event-box";

class PaddedEventBox : public Gtk::EventBox {
 public:
  PaddedEventBox();

  // The style's padding and border widths together, in the current state.
  Gtk::Border inset() const;

 protected:
  void get_preferred_width_vfunc(int& minimum, int& natural) const override;
  void get_preferred_height_vfunc(int& minimum, int& natural) const override;
  void get_preferred_height_for_width_vfunc(int width, int& minimum, int& natural) const override;
  void get_preferred_width_for_height_vfunc(int height, int& minimum, int& natural) const override;
  void on_size_allocate(Gtk::Allocation& allocation) override;
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
};

}  // namespace pdv
