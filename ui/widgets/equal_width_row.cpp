/*
 * Arranges the visible children either in equal columns or in a stack, choosing afresh from the
 * width whenever a height is requested or an allocation arrives. Both paths ask sideBySideAt, so a
 * given width leads to the same arrangement in each. Hidden children are filtered out beforehand
 * and take neither a share nor a gap. The list holds plain pointers while the parent link keeps
 * the widgets referenced, so adding and removing have to change both together.
 */
#include "ui/widgets/equal_width_row.h"

#include <algorithm>

namespace pdv {

EqualWidthRow::EqualWidthRow(int spacing) : spacing_(spacing) {
  // With no window of its own the row shares its parent's coordinates, which is why the children
  // are placed from the allocation's x and y rather than from 0.
  set_has_window(false);
  set_redraw_on_allocate(false);
}

EqualWidthRow::~EqualWidthRow() {
  // The toolkit would walk the children through forall once this object is
  // gone; they leave while it still stands.
  const std::vector<Gtk::Widget*> children = children_;
  // Emptied before the first unparent, so a walk through forall_vfunc during the loop finds no
  // child that is already detached.
  children_.clear();
  for (Gtk::Widget* child : children) {
    child->unparent();
  }
}

std::vector<Gtk::Widget*> EqualWidthRow::visible() const {
  std::vector<Gtk::Widget*> shown;
  for (Gtk::Widget* child : children_) {
    if (child->get_visible()) {
      shown.push_back(child);
    }
  }
  return shown;
}

int EqualWidthRow::shareOf(int width, int count) const {
  // The gaps come off before the division, which rounds down: 101 wide with two children and a
  // spacing of 8 gives (101 - 8) / 2 = 46. A width smaller than the gaps gives 0 instead of a
  // negative share.
  return count == 0 ? width : std::max(0, (width - spacing_ * (count - 1)) / count);
}

bool EqualWidthRow::sideBySideAt(int width) const {
  const std::vector<Gtk::Widget*> shown = visible();
  const int share = shareOf(width, static_cast<int>(shown.size()));
  // One child wider than its share is enough to stack them all. With no visible child this is
  // true, and the callers' loops then do nothing.
  return std::all_of(shown.begin(), shown.end(), [share](Gtk::Widget* child) {
    int minimum = 0;
    int natural = 0;
    child->get_preferred_width(minimum, natural);
    return std::max(minimum, natural) <= share;
  });
}

Gtk::SizeRequestMode EqualWidthRow::get_request_mode_vfunc() const {
  return Gtk::SIZE_REQUEST_HEIGHT_FOR_WIDTH;
}

void EqualWidthRow::get_preferred_width_vfunc(int& minimum, int& natural) const {
  const std::vector<Gtk::Widget*> shown = visible();
  minimum = 0;
  int widest = 0;
  for (Gtk::Widget* child : shown) {
    int childMinimum = 0;
    int childNatural = 0;
    child->get_preferred_width(childMinimum, childNatural);
    // The widest minimum and not the sum, since the stack needs no more width than that.
    minimum = std::max(minimum, childMinimum);
    widest = std::max(widest, std::max(childMinimum, childNatural));
  }
  const int count = static_cast<int>(shown.size());
  // The width at which shareOf returns exactly the widest child: naturals of 60 and 90 with a
  // spacing of 8 ask for 2 * 90 + 8 = 188, and (188 - 8) / 2 is 90 again.
  natural = count == 0 ? 0 : widest * count + spacing_ * (count - 1);
}

void EqualWidthRow::get_preferred_height_for_width_vfunc(int width, int& minimum,
                                                         int& natural) const {
  const std::vector<Gtk::Widget*> shown = visible();
  minimum = 0;
  natural = 0;
  if (sideBySideAt(width)) {
    const int share = shareOf(width, static_cast<int>(shown.size()));
    for (Gtk::Widget* child : shown) {
      int childMinimum = 0;
      int childNatural = 0;
      child->get_preferred_height_for_width(share, childMinimum, childNatural);
      minimum = std::max(minimum, childMinimum);
      natural = std::max(natural, childNatural);
    }
    return;
  }
  for (Gtk::Widget* child : shown) {
    int childMinimum = 0;
    int childNatural = 0;
    child->get_preferred_height_for_width(width, childMinimum, childNatural);
    const int gap = minimum > 0 ? spacing_ : 0;
    minimum += gap + childMinimum;
    natural += gap + childNatural;
  }
}

void EqualWidthRow::get_preferred_height_vfunc(int& minimum, int& natural) const {
  int minimumWidth = 0;
  int naturalWidth = 0;
  get_preferred_width_vfunc(minimumWidth, naturalWidth);
  // Without a given width the height is that of the row at its natural width, where the children
  // fit side by side.
  get_preferred_height_for_width_vfunc(naturalWidth, minimum, natural);
}

void EqualWidthRow::get_preferred_width_for_height_vfunc(int /*height*/, int& minimum,
                                                         int& natural) const {
  get_preferred_width_vfunc(minimum, natural);
}

void EqualWidthRow::on_size_allocate(Gtk::Allocation& allocation) {
  set_allocation(allocation);
  const std::vector<Gtk::Widget*> shown = visible();
  const int width = allocation.get_width();
  if (sideBySideAt(width)) {
    const int share = shareOf(width, static_cast<int>(shown.size()));
    int x = allocation.get_x();
    for (std::size_t i = 0; i < shown.size(); ++i) {
      // The last child takes what the rounding left.
      const int childWidth = i + 1 == shown.size() ? allocation.get_x() + width - x : share;
      Gtk::Allocation place(x, allocation.get_y(), childWidth, allocation.get_height());
      shown[i]->size_allocate(place);
      x += share + spacing_;
    }
    return;
  }
  int y = allocation.get_y();
  for (Gtk::Widget* child : shown) {
    int minimum = 0;
    int natural = 0;
    child->get_preferred_height_for_width(width, minimum, natural);
    // Stacked children get their minimum height for the full width; extra height in the allocation
    // stays empty below the last one.
    Gtk::Allocation place(allocation.get_x(), y, width, minimum);
    child->size_allocate(place);
    y += minimum + spacing_;
  }
}

void EqualWidthRow::forall_vfunc(gboolean /*includeInternals*/, GtkCallback callback,
                                 gpointer callbackData) {
  // A callback may remove the child it is given.
  const std::vector<Gtk::Widget*> children = children_;
  for (Gtk::Widget* child : children) {
    callback(child->gobj(), callbackData);
  }
}

void EqualWidthRow::on_add(Gtk::Widget* child) {
  children_.push_back(child);
  child->set_parent(*this);
  queue_resize();
}

void EqualWidthRow::on_remove(Gtk::Widget* child) {
  const auto found = std::find(children_.begin(), children_.end(), child);
  if (found == children_.end()) {
    return;
  }
  // Read before unparent, which can drop the last reference to the child.
  const bool wasVisible = child->get_visible();
  children_.erase(found);
  child->unparent();
  if (wasVisible) {
    queue_resize();
  }
}

GType EqualWidthRow::child_type_vfunc() const {
  return Gtk::Widget::get_type();
}

}  // namespace pdv
