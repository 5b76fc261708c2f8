/*
 * Lays out two children on one line, the trailing one at the right edge, or the trailing one below
 * the leading when the width is too small. Measuring and allocating both ask oneLineAt, so the
 * height requested for a width matches the arrangement later made at that width. The children are
 * held as raw pointers that turn null when a child leaves, and every path copes with a null or
 * hidden child by counting its size as zero.
 */
#include "ui/widgets/end_wrap_row.h"

#include <algorithm>

namespace pdv {

namespace {

struct EndWrapWidths {
  int minimum = 0;
  int natural = 0;
};

// Zero widths stand for an absent or hidden child, which the callers use to drop the spacing.
EndWrapWidths widthsOfEndWrapChild(const Gtk::Widget* child) {
  EndWrapWidths widths;
  if (child != nullptr && child->get_visible()) {
    child->get_preferred_width(widths.minimum, widths.natural);
    widths.natural = std::max(widths.minimum, widths.natural);
  }
  return widths;
}

EndWrapWidths heightsOfEndWrapChild(const Gtk::Widget* child, int width) {
  EndWrapWidths heights;
  if (child != nullptr && child->get_visible()) {
    child->get_preferred_height_for_width(width, heights.minimum, heights.natural);
    heights.natural = std::max(heights.minimum, heights.natural);
  }
  return heights;
}

}  // namespace

EndWrapRow::EndWrapRow(Gtk::Widget& leading, Gtk::Widget& trailing, int spacing, int lineSpacing)
    : spacing_(spacing), lineSpacing_(lineSpacing), leading_(&leading), trailing_(&trailing) {
  set_has_window(false);
  set_redraw_on_allocate(false);
  // GTK takes a reference at set_parent and releases it at unparent, which the destructor or
  // on_remove calls.
  leading.set_parent(*this);
  trailing.set_parent(*this);
}

EndWrapRow::~EndWrapRow() {
  // The toolkit would walk the children through forall once this object is
  // gone; they leave while it still stands.
  for (Gtk::Widget** child : {&leading_, &trailing_}) {
    if (*child != nullptr) {
      Gtk::Widget* leaving = *child;
      *child = nullptr;
      leaving->unparent();
    }
  }
}

bool EndWrapRow::oneLineAt(int width) const {
  const EndWrapWidths lead = widthsOfEndWrapChild(leading_);
  const EndWrapWidths trail = widthsOfEndWrapChild(trailing_);
  if (lead.natural == 0 || trail.natural == 0) {
    return true;
  }
  // The leading child may shrink to its minimum before the row wraps, the trailing one keeps its
  // natural width. With a leading minimum of 80, spacing 8 and trailing natural 100, one line
  // needs 188.
  return lead.minimum + spacing_ + trail.natural <= width;
}

Gtk::SizeRequestMode EndWrapRow::get_request_mode_vfunc() const {
  return Gtk::SIZE_REQUEST_HEIGHT_FOR_WIDTH;
}

void EndWrapRow::get_preferred_width_vfunc(int& minimum, int& natural) const {
  const EndWrapWidths lead = widthsOfEndWrapChild(leading_);
  const EndWrapWidths trail = widthsOfEndWrapChild(trailing_);
  // Wrapped, each child has a line to itself, so the wider need decides: 100 for a leading minimum
  // of 80 and a trailing natural of 100.
  minimum = std::max(lead.minimum, trail.natural);
  const int gap = lead.natural > 0 && trail.natural > 0 ? spacing_ : 0;
  natural = std::max(minimum, lead.natural + gap + trail.natural);
}

void EndWrapRow::get_preferred_height_for_width_vfunc(int width, int& minimum,
                                                      int& natural) const {
  const EndWrapWidths trail = widthsOfEndWrapChild(trailing_);
  if (oneLineAt(width)) {
    // The leading child is measured at what the trailing one leaves: 250 wide with trailing 100
    // and spacing 8 gives 142.
    const int leadWidth = std::max(0, width - (trail.natural > 0 ? trail.natural + spacing_ : 0));
    const EndWrapWidths lead = heightsOfEndWrapChild(leading_, leadWidth);
    const EndWrapWidths end = heightsOfEndWrapChild(trailing_, trail.natural);
    minimum = std::max(lead.minimum, end.minimum);
    natural = std::max(lead.natural, end.natural);
    return;
  }
  const EndWrapWidths lead = heightsOfEndWrapChild(leading_, width);
  const EndWrapWidths end = heightsOfEndWrapChild(trailing_, std::min(width, trail.natural));
  minimum = lead.minimum + lineSpacing_ + end.minimum;
  natural = lead.natural + lineSpacing_ + end.natural;
}

void EndWrapRow::get_preferred_height_vfunc(int& minimum, int& natural) const {
  int minimumWidth = 0;
  int naturalWidth = 0;
  get_preferred_width_vfunc(minimumWidth, naturalWidth);
  // With no width given, the height is that of the narrowest row, which may already be wrapped.
  get_preferred_height_for_width_vfunc(minimumWidth, minimum, natural);
}

void EndWrapRow::get_preferred_width_for_height_vfunc(int /*height*/, int& minimum,
                                                      int& natural) const {
  get_preferred_width_vfunc(minimum, natural);
}

void EndWrapRow::on_size_allocate(Gtk::Allocation& allocation) {
  // The row has no window of its own, so the children's places below are offset by the
  // allocation's x and y.
  set_allocation(allocation);
  const int width = allocation.get_width();
  const EndWrapWidths trail = widthsOfEndWrapChild(trailing_);
  const int trailWidth = std::min(width, trail.natural);
  if (oneLineAt(width)) {
    const int leadWidth = std::max(0, width - (trail.natural > 0 ? trailWidth + spacing_ : 0));
    if (leading_ != nullptr && leading_->get_visible()) {
      Gtk::Allocation place(allocation.get_x(), allocation.get_y(), leadWidth,
                            allocation.get_height());
      leading_->size_allocate(place);
    }
    if (trailing_ != nullptr && trailing_->get_visible()) {
      const EndWrapWidths heights = heightsOfEndWrapChild(trailing_, trailWidth);
      // The trailing child sits at the top and gets no more than its natural height, while the
      // leading one fills the line's height.
      Gtk::Allocation place(allocation.get_x() + width - trailWidth, allocation.get_y(),
                            trailWidth, std::min(allocation.get_height(), heights.natural));
      trailing_->size_allocate(place);
    }
    return;
  }
  const EndWrapWidths lead = heightsOfEndWrapChild(leading_, width);
  if (leading_ != nullptr && leading_->get_visible()) {
    // The leading child gets just its minimum height and the rest goes to the trailing one: with a
    // leading minimum of 40, line spacing 6 and 100 in all, the second line starts at 46 and is 54
    // high.
    Gtk::Allocation place(allocation.get_x(), allocation.get_y(), width, lead.minimum);
    leading_->size_allocate(place);
  }
  if (trailing_ != nullptr && trailing_->get_visible()) {
    const int top = lead.minimum + lineSpacing_;
    Gtk::Allocation place(allocation.get_x() + width - trailWidth, allocation.get_y() + top,
                          trailWidth, std::max(0, allocation.get_height() - top));
    trailing_->size_allocate(place);
  }
}

void EndWrapRow::forall_vfunc(gboolean /*includeInternals*/, GtkCallback callback,
                              gpointer callbackData) {
  // A callback may remove the child it is given.
  Gtk::Widget* const children[] = {leading_, trailing_};
  for (Gtk::Widget* child : children) {
    if (child != nullptr) {
      callback(child->gobj(), callbackData);
    }
  }
}

void EndWrapRow::on_remove(Gtk::Widget* child) {
  for (Gtk::Widget** slot : {&leading_, &trailing_}) {
    if (*slot == child && child != nullptr) {
      // Visibility is read while the child is still in place; a hidden one took no room, so its
      // leaving needs no new layout. The slot is emptied before unparent, so that a walk through
      // the children no longer meets it.
      const bool wasVisible = child->get_visible();
      *slot = nullptr;
      child->unparent();
      if (wasVisible) {
        queue_resize();
      }
    }
  }
}

GType EndWrapRow::child_type_vfunc() const {
  // Both places are taken at construction.
  return G_TYPE_NONE;
}

}  // namespace pdv
