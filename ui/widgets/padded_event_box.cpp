/*
 * Adds the style's padding and border to what the event box requests, and takes the same amount
 * off the place its child gets. Each size request and the allocation read inset() anew, so they
 * follow the current style state. The requests and on_size_allocate must count the same inset, or
 * the child would get less room than it asked for.
 */
#include "ui/widgets/padded_event_box.h"

#include <algorithm>

namespace pdv {

PaddedEventBox::PaddedEventBox() {
  // The entry points at the C++ object and has no destroy function, so it does not own it.
  g_object_set_data(G_OBJECT(gobj()), kPaddedEventBoxKey, this);
}

Gtk::Border PaddedEventBox::inset() const {
  // Fetching the style context is a non-const call in gtkmm, while the size requests that need it
  // are const.
  auto style = const_cast<PaddedEventBox*>(this)->get_style_context();
  const Gtk::StateFlags state = style->get_state();
  const Gtk::Border padding = style->get_padding(state);
  const Gtk::Border border = style->get_border(state);
  Gtk::Border sum;
  sum.set_left(padding.get_left() + border.get_left());
  sum.set_right(padding.get_right() + border.get_right());
  sum.set_top(padding.get_top() + border.get_top());
  sum.set_bottom(padding.get_bottom() + border.get_bottom());
  return sum;
}

void PaddedEventBox::get_preferred_width_vfunc(int& minimum, int& natural) const {
  Gtk::EventBox::get_preferred_width_vfunc(minimum, natural);
  const Gtk::Border in = inset();
  minimum += in.get_left() + in.get_right();
  natural += in.get_left() + in.get_right();
}

void PaddedEventBox::get_preferred_height_vfunc(int& minimum, int& natural) const {
  Gtk::EventBox::get_preferred_height_vfunc(minimum, natural);
  const Gtk::Border in = inset();
  minimum += in.get_top() + in.get_bottom();
  natural += in.get_top() + in.get_bottom();
}

void PaddedEventBox::get_preferred_height_for_width_vfunc(int width, int& minimum,
                                                          int& natural) const {
  const Gtk::Border in = inset();
  // The child is measured at the width it will really have, so wrapped text reports the right
  // number of lines. With 12 of padding and 1 of border on each side, a width of 200 measures the
  // child at 174, and the vertical inset is added to the result.
  Gtk::EventBox::get_preferred_height_for_width_vfunc(
      std::max(0, width - in.get_left() - in.get_right()), minimum, natural);
  minimum += in.get_top() + in.get_bottom();
  natural += in.get_top() + in.get_bottom();
}

void PaddedEventBox::get_preferred_width_for_height_vfunc(int height, int& minimum,
                                                          int& natural) const {
  const Gtk::Border in = inset();
  Gtk::EventBox::get_preferred_width_for_height_vfunc(
      std::max(0, height - in.get_top() - in.get_bottom()), minimum, natural);
  minimum += in.get_left() + in.get_right();
  natural += in.get_left() + in.get_right();
}

void PaddedEventBox::on_size_allocate(Gtk::Allocation& allocation) {
  // The event box places its windows and gives the child the whole inside;
  // the child then gets that place less the inset.
  Gtk::EventBox::on_size_allocate(allocation);
  Gtk::Widget* child = get_child();
  if (child == nullptr || !child->get_visible()) {
    return;
  }
  const Gtk::Border in = inset();
  // Starting from the place the base class just set keeps the origin right both with an own window
  // and without one, where coordinates are the parent's.
  Gtk::Allocation place = child->get_allocation();
  place.set_x(place.get_x() + in.get_left());
  place.set_y(place.get_y() + in.get_top());
  // A box smaller than its inset still hands the child at least 1 by 1, as GTK does not accept
  // negative sizes.
  place.set_width(std::max(1, place.get_width() - in.get_left() - in.get_right()));
  place.set_height(std::max(1, place.get_height() - in.get_top() - in.get_bottom()));
  child->size_allocate(place);
}

bool PaddedEventBox::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  if (!get_has_window()) {
    auto style = get_style_context();
    const int width = get_allocated_width();
    const int height = get_allocated_height();
    // Painted before the base class draws the child, which would otherwise be covered.
    style->render_background(cr, 0, 0, width, height);
    style->render_frame(cr, 0, 0, width, height);
  }
  return Gtk::EventBox::on_draw(cr);
}

}  // namespace pdv
