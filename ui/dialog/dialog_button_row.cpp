/*
 * Lays out a wrapping row of child widgets as a GTK container without a window of its own.
 * linesFor breaks the visible children into lines for a given width, and both the height requests
 * and on_size_allocate go through it, so the height asked for fits the lines placed. Sizes are
 * measured anew on each pass; the only lasting layout state is the child list, which on_add,
 * on_remove and the destructor keep in step with GTK's parent links.
 */
#include "ui/dialog/dialog_button_row.h"

#include <algorithm>

namespace pdv {

namespace {

int naturalWidthOf(const Gtk::Widget& child) {
  int minimum = 0;
  int natural = 0;
  child.get_preferred_width(minimum, natural);
  return std::max(minimum, natural);
}

int naturalHeightOf(const Gtk::Widget& child, int width) {
  int minimum = 0;
  int natural = 0;
  child.get_preferred_height_for_width(width, minimum, natural);
  return std::max(minimum, natural);
}

}  // namespace

DialogButtonRow::DialogButtonRow(Gtk::Align align, int spacing, int lineSpacing)
    : align_(align), spacing_(spacing), lineSpacing_(lineSpacing < 0 ? spacing : lineSpacing) {
  // With no window of its own, children are placed in the parent window's coordinates, which is
  // why on_size_allocate adds the allocation's x and y.
  set_has_window(false);
  set_redraw_on_allocate(false);
}

DialogButtonRow::~DialogButtonRow() {
  // Children still here (managed ones) lose their parent with us; GTK's own
  // removal goes through on_remove while the object is whole.
  for (Gtk::Widget* child : children_) {
    child->unparent();
  }
  children_.clear();
}

std::vector<Gtk::Widget*> DialogButtonRow::visibleChildren() const {
  std::vector<Gtk::Widget*> out;
  for (Gtk::Widget* child : children_) {
    if (child->get_visible()) {
      out.push_back(child);
    }
  }
  return out;
}

Gtk::Border DialogButtonRow::padding() const {
  auto style = const_cast<DialogButtonRow*>(this)->get_style_context();
  return style->get_padding(style->get_state());
}

// Greedy filling in the order of adding. With an inner width of 200 and spacing 8, buttons of 90,
// 100 and 60 give two lines: 90 + 8 + 100 = 198 fits, 198 + 8 + 60 = 266 does not.
std::vector<std::vector<Gtk::Widget*>> DialogButtonRow::linesFor(int width) const {
  const Gtk::Border pad = padding();
  const int inner = std::max(0, width - pad.get_left() - pad.get_right());
  std::vector<std::vector<Gtk::Widget*>> lines;
  int used = 0;
  for (Gtk::Widget* child : visibleChildren()) {
    // The cap lets a child wider than the row stand alone on a line, shrunk to the inner width.
    const int childWidth = std::min(naturalWidthOf(*child), inner);
    if (!lines.empty() && used + spacing_ + childWidth <= inner) {
      lines.back().push_back(child);
      used += spacing_ + childWidth;
      continue;
    }
    lines.push_back({child});
    used = childWidth;
  }
  return lines;
}

int DialogButtonRow::heightFor(int width) const {
  const Gtk::Border pad = padding();
  const int inner = std::max(0, width - pad.get_left() - pad.get_right());
  int height = pad.get_top() + pad.get_bottom();
  bool first = true;
  for (const auto& line : linesFor(width)) {
    int lineHeight = 0;
    for (Gtk::Widget* child : line) {
      // The height is asked at the width on_size_allocate will give the child, since a narrowed
      // child may need more height.
      lineHeight =
          std::max(lineHeight, naturalHeightOf(*child, std::min(naturalWidthOf(*child), inner)));
    }
    height += lineHeight + (first ? 0 : lineSpacing_);
    first = false;
  }
  return height;
}

Gtk::SizeRequestMode DialogButtonRow::get_request_mode_vfunc() const {
  return Gtk::SIZE_REQUEST_HEIGHT_FOR_WIDTH;
}

// Buttons that need 90 and 100, at spacing 8, give a minimum of 100 and a natural width of 198,
// before padding.
void DialogButtonRow::get_preferred_width_vfunc(int& minimum, int& natural) const {
  const Gtk::Border pad = padding();
  int widest = 0;
  int row = 0;
  bool first = true;
  for (Gtk::Widget* child : visibleChildren()) {
    int childMinimum = 0;
    int childNatural = 0;
    child->get_preferred_width(childMinimum, childNatural);
    widest = std::max(widest, childMinimum);
    row += std::max(childMinimum, childNatural) + (first ? 0 : spacing_);
    first = false;
  }
  const int sides = pad.get_left() + pad.get_right();
  // The minimum is one button per line: the row never forces its dialog
  // wider than the widest button.
  minimum = widest + sides;
  natural = row + sides;
}

void DialogButtonRow::get_preferred_height_for_width_vfunc(int width, int& minimum,
                                                           int& natural) const {
  minimum = natural = heightFor(width);
}

void DialogButtonRow::get_preferred_height_vfunc(int& minimum, int& natural) const {
  int minimumWidth = 0;
  int naturalWidth = 0;
  get_preferred_width_vfunc(minimumWidth, naturalWidth);
  // No width is known here, so the minimum is taken at the narrowest width, where the children
  // break into the most lines.
  minimum = heightFor(minimumWidth);
  // Fewer lines at the natural width make it lower, but GTK wants the
  // natural height never below the minimum.
  natural = std::max(minimum, heightFor(naturalWidth));
}

void DialogButtonRow::get_preferred_width_for_height_vfunc(int /*height*/, int& minimum,
                                                           int& natural) const {
  get_preferred_width_vfunc(minimum, natural);
}

void DialogButtonRow::on_size_allocate(Gtk::Allocation& allocation) {
  set_allocation(allocation);
  const Gtk::Border pad = padding();
  const int inner = std::max(0, allocation.get_width() - pad.get_left() - pad.get_right());
  const bool rtl = get_direction() == Gtk::TEXT_DIR_RTL;
  int y = allocation.get_y() + pad.get_top();
  for (const auto& line : linesFor(allocation.get_width())) {
    std::vector<int> widths;
    int lineWidth = 0;
    int lineHeight = 0;
    for (Gtk::Widget* child : line) {
      const int width = std::min(naturalWidthOf(*child), inner);
      widths.push_back(width);
      // The width is already pushed, so the gap counts from the second child on.
      lineWidth += width + (widths.size() > 1 ? spacing_ : 0);
      lineHeight = std::max(lineHeight, naturalHeightOf(*child, width));
    }
    int offset = 0;
    if (align_ == Gtk::ALIGN_END) {
      offset = inner - lineWidth;
    } else if (align_ == Gtk::ALIGN_CENTER) {
      offset = (inner - lineWidth) / 2;
    }
    int x = offset;
    for (std::size_t i = 0; i < line.size(); ++i) {
      // Right-to-left mirrors the line within the inner width. With 200 inside and an end-aligned
      // line of 90 + 8 + 100, the offset is 2: the first button goes to 200 - 2 - 90 = 108 and the
      // second to 200 - 100 - 100 = 0.
      const int childX = rtl ? inner - x - widths[i] : x;
      Gtk::Allocation place(allocation.get_x() + pad.get_left() + childX, y, widths[i], lineHeight);
      line[i]->size_allocate(place);
      x += widths[i] + spacing_;
    }
    y += lineHeight + lineSpacing_;
  }
}

void DialogButtonRow::forall_vfunc(gboolean /*includeInternals*/, GtkCallback callback,
                                   gpointer data) {
  // The callback may remove the child it is given.
  const std::vector<Gtk::Widget*> children = children_;
  for (Gtk::Widget* child : children) {
    callback(child->gobj(), data);
  }
}

void DialogButtonRow::on_add(Gtk::Widget* child) {
  children_.push_back(child);
  // set_parent takes the reference on the child that unparent gives back.
  child->set_parent(*this);
}

void DialogButtonRow::on_remove(Gtk::Widget* child) {
  auto found = std::find(children_.begin(), children_.end(), child);
  if (found == children_.end()) {
    return;
  }
  // Read before unparent, which may drop the last reference to the child. A hidden child took no
  // room, so its removal needs no new layout.
  const bool visible = child->get_visible();
  children_.erase(found);
  child->unparent();
  if (visible) {
    queue_resize();
  }
}

GType DialogButtonRow::child_type_vfunc() const {
  return Gtk::Widget::get_base_type();
}

}  // namespace pdv
