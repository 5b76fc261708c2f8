/*
 * Shows the settings cards in one or two columns and keeps the set of cards in step with the
 * fiscal and developer flags. The page owns the cards; the columns container only parents,
 * measures and places them through raw pointers, so a card has to leave the container before it is
 * destroyed. A changed flag goes through watchFlags() and relayout() to arrange(), which queues a
 * resize. GTK then asks for heights and allocates, and both steps use columnsFor(), so the size
 * requested and the places given follow the same rule.
 */
#include "pdv/pages/settings/settings_page.h"

#include "pdv/fiscal/fiscal_providers.h"
#include "pdv/pages/printing/printers_card.h"
#include "pdv/pages/settings/courier_app/courier_app_page.h"
#include "pdv/pages/settings/fiscal_card.h"
#include "pdv/pages/settings/settings_cards.h"
#include "pdv/settings/developer_mode_notifier.h"
#include "pdv/shell/app_top_bar.h"
#include "pdv/shell/chrome_watch.h"

namespace pdv {

namespace {

int minimumWidthOf(const Gtk::Widget& widget) {
  int minimum = 0;
  int natural = 0;
  widget.get_preferred_width(minimum, natural);
  return minimum;
}

int heightOf(const Gtk::Widget& widget, int width) {
  int minimum = 0;
  int natural = 0;
  widget.get_preferred_height_for_width(width, minimum, natural);
  return std::max(minimum, natural);
}

}  // namespace

SettingsColumns::SettingsColumns() {
  // Without a window of its own the container places its children in the parent window's
  // coordinates, which is why on_size_allocate() adds the allocation's x and y.
  set_has_window(false);
  set_redraw_on_allocate(false);
}

SettingsColumns::~SettingsColumns() {
  // unparent() does not go through on_remove(), so the list stays unchanged while it is walked.
  for (Gtk::Widget* child : children_) {
    child->unparent();
  }
  children_.clear();
}

// Only `single` decides which cards are children; `left` and `right` merely spread the same cards
// over two columns. With `single` {A, B, C} they could be {A, B} and {C}. A card named only in
// `left` or `right` would be placed without having a parent.
void SettingsColumns::arrange(std::vector<Gtk::Widget*> single, std::vector<Gtk::Widget*> left,
                              std::vector<Gtk::Widget*> right) {
  single_ = std::move(single);
  left_ = std::move(left);
  right_ = std::move(right);
  const auto named = [this](Gtk::Widget* card) {
    return std::find(single_.begin(), single_.end(), card) != single_.end();
  };
  // Walks a copy, because remove() ends in on_remove(), which erases from `children_`.
  for (Gtk::Widget* child : std::vector<Gtk::Widget*>(children_)) {
    if (!named(child)) {
      remove(*child);
    }
  }
  for (Gtk::Widget* card : single_) {
    // A card that is already a child is not added again, since a widget can have only one parent.
    // It stays in place and keeps its state.
    if (std::find(children_.begin(), children_.end(), card) == children_.end()) {
      add(*card);
    }
  }
  // Needed even when no card came or went: the order or the split between the columns may have
  // changed.
  queue_resize();
}

// An allocation leaves out the margins, while the two-column limit counts them. With the page's 16
// px on each side, 968 px allocated counts as 1000.
int SettingsColumns::availableFor(int width) const {
  return width + get_margin_start() + get_margin_end();
}

// Decides between one and two columns and gives each visible card its x and width, with x counted
// from the container's left edge. Hidden cards take neither width nor a gap.
std::vector<std::vector<SettingsColumns::Placed>> SettingsColumns::columnsFor(int width,
                                                                              bool& two) const {
  const auto shownOf = [](const std::vector<Gtk::Widget*>& cards) {
    std::vector<Gtk::Widget*> out;
    for (Gtk::Widget* card : cards) {
      if (card->get_visible()) {
        out.push_back(card);
      }
    }
    return out;
  };
  const auto widestMinimum = [](const std::vector<Gtk::Widget*>& cards) {
    int widest = 0;
    for (const Gtk::Widget* card : cards) {
      widest = std::max(widest, minimumWidthOf(*card));
    }
    return widest;
  };
  const auto place = [](const std::vector<Gtk::Widget*>& cards, int x, int columnWidth) {
    std::vector<Placed> column;
    for (Gtk::Widget* card : cards) {
      column.push_back({card, x, columnWidth});
    }
    return column;
  };
  const std::vector<Gtk::Widget*> left = shownOf(left_);
  const std::vector<Gtk::Widget*> right = shownOf(right_);
  const int leftMinimum = widestMinimum(left);
  const int rightMinimum = widestMinimum(right);
  const int inner = std::max(0, width - kGap);
  // Two columns only where both keep their minimum: a page squeezed below
  // it stands in one column, whatever the width says.
  two = availableFor(width) >= kSettingsTwoColumnWidth && !left.empty() && !right.empty() &&
        inner >= leftMinimum + rightMinimum;
  if (!two) {
    return {place(shownOf(single_), 0, width)};
  }
  // The right column gets a third, and each side is then raised to its minimum. With `inner` 900
  // and minimums of 400 and 250 the widths are 600 and 300. With a left minimum of 650 the left
  // column takes 650 and the right one the remaining 250. The check above guarantees that both
  // minimums fit.
  int rightWidth = std::max(inner / 3, rightMinimum);
  int leftWidth = inner - rightWidth;
  if (leftWidth < leftMinimum) {
    leftWidth = leftMinimum;
    rightWidth = std::max(rightMinimum, inner - leftWidth);
  }
  return {place(left, 0, leftWidth), place(right, leftWidth + kGap, rightWidth)};
}

int SettingsColumns::columnHeight(const std::vector<Placed>& column) {
  int height = 0;
  for (const Placed& placed : column) {
    height += heightOf(*placed.card, placed.width);
  }
  // n cards have n - 1 gaps. The test also keeps an empty column away from size() - 1, which would
  // wrap around in an unsigned type.
  if (column.size() > 1) {
    height += kGap * static_cast<int>(column.size() - 1);
  }
  return height;
}

Gtk::SizeRequestMode SettingsColumns::get_request_mode_vfunc() const {
  return Gtk::SIZE_REQUEST_HEIGHT_FOR_WIDTH;
}

// Asks for no more than the widest visible card needs. Two columns are not counted, since
// columnsFor() falls back to one when they do not fit.
void SettingsColumns::get_preferred_width_vfunc(int& minimum, int& natural) const {
  // The narrowest the page may be is its one column.
  minimum = 0;
  for (const Gtk::Widget* card : single_) {
    if (card->get_visible()) {
      minimum = std::max(minimum, minimumWidthOf(*card));
    }
  }
  natural = minimum;
}

void SettingsColumns::get_preferred_height_for_width_vfunc(int width, int& minimum,
                                                           int& natural) const {
  bool two = false;
  minimum = 0;
  for (const std::vector<Placed>& column : columnsFor(width, two)) {
    // The columns stand side by side, so the tallest one sets the height.
    minimum = std::max(minimum, columnHeight(column));
  }
  natural = minimum;
}

// With no width given, the height is worked out for the narrowest width.
void SettingsColumns::get_preferred_height_vfunc(int& minimum, int& natural) const {
  int width = 0;
  int ignored = 0;
  get_preferred_width_vfunc(width, ignored);
  get_preferred_height_for_width_vfunc(width, minimum, natural);
}

void SettingsColumns::get_preferred_width_for_height_vfunc(int /*height*/, int& minimum,
                                                           int& natural) const {
  get_preferred_width_vfunc(minimum, natural);
}

void SettingsColumns::on_size_allocate(Gtk::Allocation& allocation) {
  set_allocation(allocation);
  bool two = false;
  for (const std::vector<Placed>& column : columnsFor(allocation.get_width(), two)) {
    int y = allocation.get_y();
    for (const Placed& placed : column) {
      const int height = heightOf(*placed.card, placed.width);
      Gtk::Allocation place(allocation.get_x() + placed.x, y, placed.width, height);
      placed.card->size_allocate(place);
      y += height + kGap;
    }
  }
  // Reports the first allocation and each switch between one and two columns, not every resize.
  // `arranged_` lets the first one through whatever `twoColumns_` holds.
  if (!arranged_ || two != twoColumns_) {
    arranged_ = true;
    twoColumns_ = two;
    if (onArranged) {
      onArranged(availableFor(allocation.get_width()), two);
    }
  }
}

bool SettingsColumns::on_focus(Gtk::DirectionType direction) {
  // Arrow keys keep GTK's own handling; only Tab and Shift+Tab follow the reading order.
  if (direction != Gtk::DIR_TAB_FORWARD && direction != Gtk::DIR_TAB_BACKWARD) {
    return Gtk::Container::on_focus(direction);
  }
  // Tab goes down the left column and then down the right one, as the cards
  // are read; GTK's own order would zigzag between the columns by height.
  std::vector<Gtk::Widget*> order;
  for (const std::vector<Gtk::Widget*>* column :
       twoColumns_ ? std::vector<const std::vector<Gtk::Widget*>*>{&left_, &right_}
                   : std::vector<const std::vector<Gtk::Widget*>*>{&single_}) {
    for (Gtk::Widget* card : *column) {
      if (card->get_visible() && card->get_child_visible()) {
        order.push_back(card);
      }
    }
  }
  // With A and B on the left and C on the right, Tab visits A, B, C and Shift+Tab visits C, B, A.
  if (direction == Gtk::DIR_TAB_BACKWARD) {
    std::reverse(order.begin(), order.end());
  }
  auto next = order.begin();
  if (const Gtk::Widget* current = get_focus_child()) {
    next = std::find(order.begin(), order.end(), current);
    if (next != order.end()) {
      // The card that has the focus first tries to move it among its own controls. Only when it
      // has no further one does the next card get its turn.
      if ((*next)->child_focus(direction)) {
        return true;
      }
      ++next;
    } else {
      // The focused card is not in the order, for instance because it was hidden, so the search
      // starts from the first card.
      next = order.begin();
    }
  }
  for (; next != order.end(); ++next) {
    if ((*next)->child_focus(direction)) {
      return true;
    }
  }
  // False tells GTK that the focus should move on to whatever follows the columns.
  return false;
}

void SettingsColumns::forall_vfunc(gboolean /*includeInternals*/, GtkCallback callback,
                                   gpointer data) {
  // The callback may remove the child it is given, which would change `children_` during the loop,
  // so a copy is walked.
  const std::vector<Gtk::Widget*> children = children_;
  for (Gtk::Widget* child : children) {
    callback(child->gobj(), data);
  }
}

void SettingsColumns::on_add(Gtk::Widget* child) {
  children_.push_back(child);
  child->set_parent(*this);
}

// Forgets the card before unparenting it, so forall_vfunc() no longer hands it out. A widget that
// is not in the list is left alone. The card itself is not deleted here; its owner does that.
void SettingsColumns::on_remove(Gtk::Widget* child) {
  auto found = std::find(children_.begin(), children_.end(), child);
  if (found == children_.end()) {
    return;
  }
  children_.erase(found);
  child->unparent();
  queue_resize();
}

GType SettingsColumns::child_type_vfunc() const {
  return Gtk::Widget::get_base_type();
}

SettingsPage::SettingsPage(ProviderContainer& container)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      container_(container),
      watches_(container, [this] { watchFlags(); }) {
  set_name("SettingsPage");
  get_style_context()->add_class("pdv-page");
  pack_start(*Gtk::make_managed<AppTopBar>(container_, AppTopBarOptions{.titleText = "Ajustes"}),
             false, false);
  // With no sideways scrolling, the minimum width of the columns becomes part of the page's own
  // minimum.
  scroller_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  columns_.set_margin_top(16);
  columns_.set_margin_bottom(16);
  columns_.set_margin_start(16);
  columns_.set_margin_end(16);
  columns_.set_valign(Gtk::ALIGN_START);
  // Set before the page can be allocated, so the first arrangement is reported too.
  columns_.onArranged = [this](int width, bool) {
    // Only what the page reports; the cards have their places already.
    width_ = width;
    layout_ = settingsPageLayout(width_, fiscal_, developer_);
  };
  scroller_.add(columns_);
  pack_start(scroller_, true, true);
  fiscal_ = watchOr(watches_, fiscalEnabledProvider, false);
  developer_ = watchOr(watches_, developerModeProvider, false);
  relayout();
  show_all();
}

// A destructor's body runs before the members are destroyed, so the cards are still whole here,
// whatever order the members are declared in.
SettingsPage::~SettingsPage() {
  // The page owns the cards: they leave the columns before they go.
  columns_.arrange({}, {}, {});
}

// Looks up without creating, unlike cardFor(), and gives null for a kind that is not on the page.
// The pointer ends with the relayout() that drops the card.
Gtk::Widget* SettingsPage::card(SettingsCardKind kind) const {
  const auto it = cards_.find(kind);
  return it == cards_.end() ? nullptr : it->second.get();
}

void SettingsPage::watchFlags() {
  const bool fiscal = watchOr(watches_, fiscalEnabledProvider, false);
  const bool developer = watchOr(watches_, developerModeProvider, false);
  // A notification that changes neither flag ends here, without a new layout pass.
  if (fiscal == fiscal_ && developer == developer_) {
    return;
  }
  fiscal_ = fiscal;
  developer_ = developer;
  relayout();
}

Gtk::Widget* SettingsPage::cardFor(SettingsCardKind kind) {
  // Makes a card the first time its kind is asked for and returns the same one afterwards, so a
  // relayout keeps the state of the cards that stay. A new kind needs its own case below, or its
  // slot stays empty.
  auto& slot = cards_[kind];
  if (!slot) {
    using K = SettingsCardKind;
    switch (kind) {
      case K::appearance:
        slot = std::make_unique<AppearanceCard>(container_);
        break;
      case K::performance:
        slot = std::make_unique<PerformanceCard>(container_);
        break;
      case K::audioNotification:
        slot = std::make_unique<AudioNotificationCard>(container_);
        break;
      case K::inboxSettings:
        slot = std::make_unique<InboxSettingsCard>(container_);
        break;
      case K::orderPreferences:
        slot = std::make_unique<OrderPreferencesCard>(container_);
        break;
      case K::printers:
        slot = std::make_unique<PrintersCard>(container_);
        break;
      case K::sync:
        slot = std::make_unique<SyncCard>(container_);
        break;
      case K::developer:
        slot = std::make_unique<DeveloperCard>(container_);
        break;
      case K::localData:
        slot = std::make_unique<LocalDataCard>(container_);
        break;
      case K::about:
        slot = std::make_unique<AboutCard>(container_);
        break;
      case K::fiscal:
        slot = std::make_unique<FiscalCard>(container_);
        break;
      case K::courierApp:
        slot = std::make_unique<CourierAppCard>(container_);
        break;
    }
  }
  return slot.get();
}

void SettingsPage::relayout() {
  layout_ = settingsPageLayout(width_, fiscal_, developer_);
  // Both arrangements are worked out now, whatever the present width, so the columns can switch
  // between them during an allocation without asking the page. Width 0 gives the one-column list,
  // which is read from `left`.
  const SettingsPageLayout single = settingsPageLayout(0, fiscal_, developer_);
  const SettingsPageLayout two = settingsPageLayout(kSettingsTwoColumnWidth, fiscal_, developer_);
  const auto cardsOf = [this](const std::vector<SettingsCardKind>& kinds) {
    std::vector<Gtk::Widget*> out;
    for (SettingsCardKind kind : kinds) {
      if (Gtk::Widget* widget = cardFor(kind)) {
        out.push_back(widget);
      }
    }
    return out;
  };
  // The three lists share the same cards, because cardFor() makes each kind once. This has to come
  // before the erasing below: the columns hold raw pointers and would otherwise keep some to
  // destroyed cards.
  columns_.arrange(cardsOf(single.left), cardsOf(two.left), cardsOf(two.right));
  // Cards no longer shown go (the columns let them go above).
  for (auto it = cards_.begin(); it != cards_.end();) {
    const bool shown =
        std::find(single.left.begin(), single.left.end(), it->first) != single.left.end();
    // erase() already returns the next entry, so the loop header does not advance. A kind that
    // comes back later gets a new card.
    it = shown ? std::next(it) : cards_.erase(it);
  }
  // Cards made in this pass start hidden, and columnsFor() skips hidden ones, so without this they
  // would get no place.
  for (const auto& [kind, card] : cards_) {
    card->show_all();
  }
}

}  // namespace pdv
