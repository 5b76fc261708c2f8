/*
 * Lays out equal tiles while asking the owner only for the cards near the visible rows. A change
 * of size, ancestor or scroll position schedules an idle, which works out the wanted index range,
 * takes the absent cards from the owner and queues an allocation that puts them in place. A card
 * once taken stays in cards_ under its index until it is removed or the grid goes away. Heights
 * are reckoned from the item count alone, so the scroll length does not depend on which cards
 * exist. Keyboard focus moves by index through the same map and can take a card ahead of the
 * scrolling.
 */
#include "pdv/pages/order_editor/products/card_grid.h"

#include <algorithm>

namespace pdv {

ResponsiveCardSliver::ResponsiveCardSliver(std::size_t count, CardFor cardFor,
                                           FixedTileGridDelegate delegate)
    : count_(count), cardFor_(std::move(cardFor)), delegate_(delegate) {
  set_has_window(false);
  set_name("card-grid");
  signal_focus().connect(
      [this](Gtk::DirectionType direction) {
        // Stopped in both cases: a false result would otherwise let GTK's own container focus run
        // next and pick among the cards made so far.
        g_signal_stop_emission_by_name(gobj(), "focus");
        return moveFocus(direction);
      },
      false);
}

ResponsiveCardSliver::~ResponsiveCardSliver() {
  // The pending idle and the scroll handler both hold a bare this, so they go before anything else
  // is torn down.
  if (idle_ != 0) {
    g_source_remove(idle_);
  }
  scrolled_.disconnect();
  // The cards belong to the owner's cache: hand them back unparented.
  const auto cards = cards_;
  for (auto& [index, card] : cards) {
    card->unparent();
  }
  cards_.clear();
}

Gtk::SizeRequestMode ResponsiveCardSliver::get_request_mode_vfunc() const {
  return Gtk::SIZE_REQUEST_HEIGHT_FOR_WIDTH;
}

void ResponsiveCardSliver::get_preferred_width_vfunc(int& minimum, int& natural) const {
  // Minimum and natural are both one tile, so the grid can shrink to a single column; further
  // columns come from whatever width the parent allocates.
  minimum = delegate_.tileWidth;
  natural = delegate_.tileWidth;
}

void ResponsiveCardSliver::get_preferred_height_for_width_vfunc(int width, int& minimum,
                                                                int& natural) const {
  minimum = natural = delegate_.height(static_cast<std::int64_t>(count_), width);
}

void ResponsiveCardSliver::get_preferred_height_vfunc(int& minimum, int& natural) const {
  // With no width given, the height is the one for a single tile's width, the same width the grid
  // asks for.
  get_preferred_height_for_width_vfunc(delegate_.tileWidth, minimum, natural);
}

void ResponsiveCardSliver::get_preferred_width_for_height_vfunc(int, int& minimum,
                                                                int& natural) const {
  get_preferred_width_vfunc(minimum, natural);
}

std::pair<std::int64_t, std::int64_t> ResponsiveCardSliver::wanted() const {
  const auto count = static_cast<std::int64_t>(count_);
  const Gtk::Allocation mine = get_allocation();
  // Without a scroller there is no view to measure against, so the whole range is wanted.
  if (scroller_ == nullptr || scroller_->get_child() == nullptr) {
    return {0, count};
  }
  int top = 0;
  int left = 0;
  // Where this grid starts inside the scrolled content (below the
  // viewport, whose own coordinates move with the scrolling).
  Gtk::Widget* content = scroller_->get_child();
  if (auto* viewport = dynamic_cast<Gtk::Viewport*>(content);
      viewport != nullptr && viewport->get_child() != nullptr) {
    content = viewport->get_child();
  }
  // Fails while either widget is unrealized or when they share no ancestor; the range then falls
  // back to all items. On success top is the grid's offset inside the scrolled content.
  if (!const_cast<ResponsiveCardSliver*>(this)->translate_coordinates(*content, 0, 0, left, top)) {
    return {0, count};
  }
  auto adjustment = scroller_->get_vadjustment();
  const int stride = delegate_.tileHeight + delegate_.gap;
  // The scroll position turned into grid coordinates, widened by one stride at each end. With a
  // stride of 250, a scroll value of 1000, a page of 600 and the grid starting at 200, the range
  // runs from 1000 - 200 - 250 = 550 to 1600 - 200 + 250 = 1650.
  const int viewTop = static_cast<int>(adjustment->get_value()) - top - stride;
  const int viewBottom =
      static_cast<int>(adjustment->get_value() + adjustment->get_page_size()) - top + stride;
  return delegate_.visibleRange(count, mine.get_width(), viewTop, viewBottom);
}

void ResponsiveCardSliver::on_hierarchy_changed(Gtk::Widget* previous) {
  Gtk::Container::on_hierarchy_changed(previous);
  // The old scroller may no longer be an ancestor, so its connection and pointer are dropped
  // before the search upwards. The nearest scrolled window wins.
  scrolled_.disconnect();
  scroller_ = nullptr;
  for (Gtk::Widget* w = get_parent(); w != nullptr; w = w->get_parent()) {
    if (auto* scroller = dynamic_cast<Gtk::ScrolledWindow*>(w)) {
      scroller_ = scroller;
      break;
    }
  }
  if (scroller_ != nullptr) {
    // GTK scrolls this adjustment to show the focused child, which brings a card reached by
    // keyboard into view.
    set_focus_vadjustment(scroller_->get_vadjustment());
    scrolled_ = scroller_->get_vadjustment()->signal_value_changed().connect(
        [this] { scheduleMaterialize(); });
  }
  scheduleMaterialize();
}

void ResponsiveCardSliver::scheduleMaterialize() {
  // One idle serves any number of requests: a burst of scroll events before it runs ends in a
  // single pass that reads the latest position.
  if (idle_ != 0) {
    return;
  }
  // Never inside a size allocation: children are added from an idle.
  idle_ = g_idle_add_full(
      G_PRIORITY_HIGH_IDLE + 15,
      [](gpointer data) -> gboolean {
        auto* self = static_cast<ResponsiveCardSliver*>(data);
        // Cleared before the work, so a request made during materialize() gets a new idle and the
        // destructor does not remove a source that has already finished.
        self->idle_ = 0;
        self->materialize();
        return G_SOURCE_REMOVE;
      },
      this, nullptr);
}

// Only adds: cards that have left the range stay parented, so scrolling back finds them in cards_
// and does not ask the owner again.
void ResponsiveCardSliver::materialize() {
  const auto [begin, end] = wanted();
  bool added = false;
  for (std::int64_t i = begin; i < end; ++i) {
    const auto index = static_cast<std::size_t>(i);
    if (cards_.contains(index)) {
      continue;
    }
    Gtk::Widget* card = cardFor_(index);
    // A null card leaves its index out of the map, so a later pass over the same range asks for it
    // again.
    if (card == nullptr) {
      continue;
    }
    // GTK refuses to parent a widget that still has a parent. When the old parent is another grid,
    // this call reaches its on_remove, which drops the card from that grid's map as well.
    if (Gtk::Container* parent = card->get_parent()) {
      parent->remove(*card);
    }
    cards_[index] = card;
    card->set_parent(*this);
    card->show();
    added = true;
  }
  if (added) {
    queue_allocate();
  }
}

// Does its work in the call itself, without the idle and whatever the scroll position; the cards
// get their places in the allocation queued at the end.
void ResponsiveCardSliver::materializeAll() {
  for (std::size_t i = 0; i < count_; ++i) {
    if (cards_.contains(i)) {
      continue;
    }
    if (Gtk::Widget* card = cardFor_(i)) {
      if (Gtk::Container* parent = card->get_parent()) {
        parent->remove(*card);
      }
      cards_[i] = card;
      card->set_parent(*this);
      card->show();
    }
  }
  queue_allocate();
}

void ResponsiveCardSliver::place(std::size_t index, Gtk::Widget& card) {
  const Gtk::Allocation mine = get_allocation();
  // The grid has no window of its own, so child positions are counted from the parent's window and
  // need the grid's own origin added.
  Gtk::Allocation box(mine.get_x() + delegate_.x(static_cast<std::int64_t>(index), columns_),
                      mine.get_y() + delegate_.y(static_cast<std::int64_t>(index), columns_),
                      delegate_.tileWidth, delegate_.tileHeight);
  int minimum = 0;
  int natural = 0;
  // The result is not used: GTK warns when a widget is given a size without having been asked for
  // its preferred one.
  card.get_preferred_width(minimum, natural);
  card.size_allocate(box);
}

void ResponsiveCardSliver::on_size_allocate(Gtk::Allocation& allocation) {
  // The order matters: place() reads both the stored allocation and columns_, so they are set
  // before the cards are laid out. The closing request is needed because a new width can bring
  // other indexes into view.
  set_allocation(allocation);
  columns_ = delegate_.columns(allocation.get_width());
  for (auto& [index, card] : cards_) {
    if (card->get_visible()) {
      place(index, *card);
    }
  }
  scheduleMaterialize();
}

void ResponsiveCardSliver::on_add(Gtk::Widget* child) {
  child->set_parent(*this);
}

void ResponsiveCardSliver::on_remove(Gtk::Widget* child) {
  for (auto it = cards_.begin(); it != cards_.end(); ++it) {
    if (it->second == child) {
      // Read before unparenting; a hidden card left no gap, so only a visible one calls for a new
      // layout.
      const bool visible = child->get_visible();
      child->unparent();
      cards_.erase(it);
      if (visible) {
        queue_resize();
      }
      return;
    }
  }
}

void ResponsiveCardSliver::forall_vfunc(gboolean, GtkCallback callback, gpointer data) {
  // A copy: the callback may remove the child.
  std::vector<Gtk::Widget*> children;
  for (auto& [index, card] : cards_) {
    children.push_back(card);
  }
  for (Gtk::Widget* child : children) {
    callback(child->gobj(), data);
  }
}

namespace {

GridStep gridStepOf(Gtk::DirectionType direction) {
  switch (direction) {
    case Gtk::DIR_TAB_FORWARD:
      return GridStep::next;
    case Gtk::DIR_TAB_BACKWARD:
      return GridStep::previous;
    case Gtk::DIR_LEFT:
      return GridStep::left;
    case Gtk::DIR_RIGHT:
      return GridStep::right;
    case Gtk::DIR_UP:
      return GridStep::up;
    case Gtk::DIR_DOWN:
      // Down shares the final return, which also gives the function a result after the switch.
      break;
  }
  return GridStep::down;
}

}  // namespace

Gtk::Widget* ResponsiveCardSliver::cardAt(std::size_t index) {
  if (auto it = cards_.find(index); it != cards_.end()) {
    return it->second;
  }
  Gtk::Widget* card = cardFor_(index);
  if (card == nullptr) {
    return nullptr;
  }
  if (Gtk::Container* parent = card->get_parent()) {
    parent->remove(*card);
  }
  cards_[index] = card;
  card->set_parent(*this);
  card->show();
  // Placed at once: the scrolling that follows the focus reads where it is.
  if (get_allocated_width() > 1) {
    place(index, *card);
  }
  queue_allocate();
  return card;
}

int ResponsiveCardSliver::columnOfFocus() {
  auto* window = dynamic_cast<Gtk::Window*>(get_toplevel());
  Gtk::Widget* focus = window != nullptr ? window->get_focus() : nullptr;
  int x = 0;
  int y = 0;
  // With no focused widget, or one whose position cannot be translated, entry falls to column 0.
  if (focus == nullptr ||
      !focus->translate_coordinates(*this, focus->get_allocated_width() / 2, 0, x, y)) {
    return 0;
  }
  // The middle of the focused widget decides. With tiles of 200 and a gap of 10, an x of 430 gives
  // 430 / 210 = column 2; a widget to the left of the grid counts as column 0.
  return std::max(0, x) / (delegate_.tileWidth + delegate_.gap);
}

bool ResponsiveCardSliver::moveFocus(Gtk::DirectionType direction) {
  if (count_ == 0) {
    return false;
  }
  const GridStep step = gridStepOf(direction);
  std::optional<std::size_t> current;
  // The focus child is the card that holds the focus, even when one of its inner controls has it.
  // None means the focus is coming in from outside, and gridEntry picks the first target.
  if (Gtk::Widget* focused = get_focus_child()) {
    for (const auto& [index, card] : cards_) {
      if (card == focused) {
        current = index;
      }
    }
  }
  std::int64_t target = 0;
  if (!current) {
    target = gridEntry(static_cast<std::int64_t>(count_), columns_, columnOfFocus(), step);
  } else {
    // Tab first runs through the card's own controls.
    if (cards_.at(*current)->child_focus(direction)) {
      return true;
    }
    const std::optional<std::int64_t> next =
        gridNeighbour(static_cast<std::int64_t>(*current), static_cast<std::int64_t>(count_),
                      columns_, step);
    // No neighbour that way: false hands the move back to GTK, so the focus can leave the grid.
    if (!next) {
      return false;
    }
    target = *next;
  }
  Gtk::Widget* card = cardAt(static_cast<std::size_t>(target));
  return card != nullptr && card->child_focus(direction);
}

GType ResponsiveCardSliver::child_type_vfunc() const {
  return Gtk::Widget::get_type();
}

}  // namespace pdv
