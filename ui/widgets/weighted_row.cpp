#include "ui/widgets/weighted_row.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace pdv {

WeightedRow::WeightedRow(int spacing) : spacing_(spacing) {
  set_has_window(false);
  set_redraw_on_allocate(false);
}

WeightedRow::~WeightedRow() {
  // The toolkit would walk the children through forall once this object is
  // gone; they leave while it still stands.
  const std::vector<Entry> children = children_;
  children_.clear();
  for (const Entry& entry : children) {
    entry.widget->unparent();
  }
}

void WeightedRow::append(Gtk::Widget& child, int weight) {
  children_.push_back(Entry{&child, std::max(1, weight)});
  child.set_parent(*this);
  queue_resize();
}

namespace {

// The weighted shares of `width`, a child whose share is below its floor
// held at its floor and the rest shared again among the others.
std::vector<int> weightedRowShares(int width, const std::vector<int>& weights,
                                   const std::vector<int>& floors) {
  const std::size_t count = weights.size();
  std::vector<int> widths(count, 0);
  std::vector<bool> held(count, false);
  for (;;) {
    int left = width;
    int weight = 0;
    for (std::size_t i = 0; i < count; ++i) {
      if (held[i]) {
        left -= floors[i];
      } else {
        weight += weights[i];
      }
    }
    bool heldMore = false;
    for (std::size_t i = 0; i < count; ++i) {
      if (!held[i] && static_cast<long long>(left) * weights[i] / weight < floors[i]) {
        held[i] = true;
        heldMore = true;
      }
    }
    if (heldMore) {
      continue;
    }
    // The rounding remainder goes to the last child that is not held.
    int given = 0;
    std::size_t last = count;
    for (std::size_t i = 0; i < count; ++i) {
      if (held[i]) {
        widths[i] = floors[i];
      } else {
        widths[i] = static_cast<int>(static_cast<long long>(left) * weights[i] / weight);
        given += widths[i];
        last = i;
      }
    }
    if (last < count) {
      widths[last] += left - given;
    } else if (count > 0) {
      widths[count - 1] += width - std::accumulate(widths.begin(), widths.end(), 0);
    }
    return widths;
  }
}

}  // namespace

std::vector<int> WeightedRow::shares(int width, const std::vector<int>& weights,
                                     const std::vector<int>& minimums,
                                     const std::vector<int>& naturals) {
  const std::size_t count = weights.size();
  if (count == 0 || std::accumulate(minimums.begin(), minimums.end(), 0LL) >= width) {
    return minimums;
  }
  std::vector<int> widths = weightedRowShares(width, weights, minimums);
  // What a child's share holds beyond its natural width goes to the children
  // whose share is below theirs, the smallest wants first: a name that needs
  // a few pixels more gets them whole before a long text that would like a
  // line of its own takes the rest. The others keep their shares.
  std::vector<long long> surplus(count, 0);
  std::vector<long long> wants(count, 0);
  long long spare = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const int natural = std::max(minimums[i], naturals[i]);
    surplus[i] = std::max(0, widths[i] - natural);
    wants[i] = std::max(0, natural - widths[i]);
    spare += surplus[i];
  }
  if (spare == 0) {
    return widths;
  }
  std::vector<std::size_t> wanting;
  for (std::size_t i = 0; i < count; ++i) {
    if (wants[i] > 0) {
      wanting.push_back(i);
    }
  }
  std::sort(wanting.begin(), wanting.end(),
            [&wants](std::size_t a, std::size_t b) { return wants[a] < wants[b]; });
  long long left = spare;
  long long handed = 0;
  for (std::size_t k = 0; k < wanting.size(); ++k) {
    const std::size_t i = wanting[k];
    const long long given =
        std::min(wants[i], left / static_cast<long long>(wanting.size() - k));
    widths[i] += static_cast<int>(given);
    left -= given;
    handed += given;
  }
  // The children with room to spare give it up in proportion. The rounding
  // left over is taken from those that still have room, from the last one
  // back: taken from one alone it could cut into that child's natural width
  // (a total that must read whole).
  std::vector<long long> taken(count, 0);
  long long remainder = handed;
  for (std::size_t i = 0; i < count; ++i) {
    if (surplus[i] > 0) {
      taken[i] = surplus[i] * handed / spare;
      remainder -= taken[i];
    }
  }
  for (std::size_t i = count; i-- > 0 && remainder > 0;) {
    const long long more = std::min(surplus[i] - taken[i], remainder);
    taken[i] += more;
    remainder -= more;
  }
  for (std::size_t i = 0; i < count; ++i) {
    widths[i] -= static_cast<int>(taken[i]);
  }
  return widths;
}

std::vector<const WeightedRow::Entry*> WeightedRow::visible() const {
  std::vector<const Entry*> shown;
  for (const Entry& entry : children_) {
    if (entry.widget->get_visible()) {
      shown.push_back(&entry);
    }
  }
  return shown;
}

std::vector<int> WeightedRow::widthsFor(int width) const {
  const std::vector<const Entry*> shown = visible();
  std::vector<int> weights;
  std::vector<int> minimums;
  std::vector<int> naturals;
  for (const Entry* entry : shown) {
    int minimum = 0;
    int natural = 0;
    entry->widget->get_preferred_width(minimum, natural);
    weights.push_back(entry->weight);
    minimums.push_back(minimum);
    naturals.push_back(std::max(minimum, natural));
  }
  const int gaps = shown.empty() ? 0 : spacing_ * static_cast<int>(shown.size() - 1);
  return shares(std::max(0, width - gaps), weights, minimums, naturals);
}

Gtk::SizeRequestMode WeightedRow::get_request_mode_vfunc() const {
  return Gtk::SIZE_REQUEST_HEIGHT_FOR_WIDTH;
}

void WeightedRow::get_preferred_width_vfunc(int& minimum, int& natural) const {
  minimum = 0;
  natural = 0;
  const std::vector<const Entry*> shown = visible();
  for (const Entry* entry : shown) {
    int childMinimum = 0;
    int childNatural = 0;
    entry->widget->get_preferred_width(childMinimum, childNatural);
    minimum += childMinimum;
    natural += childNatural;
  }
  const int gaps = shown.empty() ? 0 : spacing_ * static_cast<int>(shown.size() - 1);
  minimum += gaps;
  natural += gaps;
}

void WeightedRow::get_preferred_height_vfunc(int& minimum, int& natural) const {
  int minimumWidth = 0;
  int naturalWidth = 0;
  get_preferred_width_vfunc(minimumWidth, naturalWidth);
  get_preferred_height_for_width_vfunc(naturalWidth, minimum, natural);
}

void WeightedRow::get_preferred_height_for_width_vfunc(int width, int& minimum,
                                                       int& natural) const {
  minimum = 0;
  natural = 0;
  const std::vector<const Entry*> shown = visible();
  const std::vector<int> widths = widthsFor(width);
  for (std::size_t i = 0; i < shown.size(); ++i) {
    int childMinimum = 0;
    int childNatural = 0;
    shown[i]->widget->get_preferred_height_for_width(widths[i], childMinimum, childNatural);
    minimum = std::max(minimum, childMinimum);
    natural = std::max(natural, childNatural);
  }
}

void WeightedRow::get_preferred_width_for_height_vfunc(int /*height*/, int& minimum,
                                                       int& natural) const {
  get_preferred_width_vfunc(minimum, natural);
}

void WeightedRow::on_size_allocate(Gtk::Allocation& allocation) {
  set_allocation(allocation);
  const std::vector<const Entry*> shown = visible();
  const std::vector<int> widths = widthsFor(allocation.get_width());
  int x = allocation.get_x();
  for (std::size_t i = 0; i < shown.size(); ++i) {
    Gtk::Allocation place(x, allocation.get_y(), widths[i], allocation.get_height());
    shown[i]->widget->size_allocate(place);
    x += widths[i] + spacing_;
  }
}

void WeightedRow::forall_vfunc(gboolean /*includeInternals*/, GtkCallback callback,
                               gpointer callbackData) {
  // A callback may remove the child it is given.
  const std::vector<Entry> children = children_;
  for (const Entry& entry : children) {
    callback(entry.widget->gobj(), callbackData);
  }
}

void WeightedRow::on_add(Gtk::Widget* child) {
  if (child != nullptr) {
    append(*child, 1);
  }
}

void WeightedRow::on_remove(Gtk::Widget* child) {
  const auto found = std::find_if(children_.begin(), children_.end(),
                                  [child](const Entry& entry) { return entry.widget == child; });
  if (found == children_.end()) {
    return;
  }
  const bool wasVisible = child->get_visible();
  children_.erase(found);
  child->unparent();
  if (wasVisible) {
    queue_resize();
  }
}

GType WeightedRow::child_type_vfunc() const {
  return Gtk::Widget::get_type();
}

}  // namespace pdv
