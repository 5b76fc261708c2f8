/*
 * Shows the board's grouped orders as columns of cards, with a bar under them for the closed ones,
 * and lets a card be dragged onto a column or the bar to run a quick action. setGrouped takes in
 * new data: it secures the keyboard focus, has placeCards bring columns and cards in line, then
 * restores the focus if it was lost. Cards and route cards are kept in maps by id and moved
 * between lists instead of being remade. A drag goes from attachDragSource through setDragging,
 * which has each drop target work out its action, to drop, which passes the action to the
 * callbacks and moves no card itself.
 */
#include "pdv/pages/board/orders_kanban_view.h"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <utility>

#include "core/models/order/order_model.h"
#include "core/providers/repository_providers.h"
#include "pdv/board/order_quick_action_handler.h"
#include "pdv/board/route_selection.h"
#include "pdv/couriers/courier_board.h"
#include "pdv/pages/board/board_style.h"
#include "ui/widgets/keyboard_focus.h"
#include "ui/toast/toast_overlay.h"
#include "pdv/pages/couriers/courier_route_card.h"
#include "pdv/pages/couriers/courier_view_parts.h"
#include "pdv/workflow/order_action_lock.h"
#include "ui/theme/theme_mode.h"
#include "ui/widgets/drawn_area.h"
#include "ui/widgets/widget_disposal.h"
#include "ui/widgets/widget_style.h"

namespace pdv {

namespace {

const char* const kOrderDragTarget = "application/x-corvel-order";

// The narrowest a column gets before the board scrolls sideways: four
// columns beside the navigation rail on an 800 px screen, five on a
// 1024 px one. The columns share the width equally while they are wider.
constexpr int kKanbanColumnMinWidth = 160;

// TARGET_SAME_APP keeps the drag inside this application. The order itself does not travel with
// the drag data: the drop handler finds it in the view's dragging_.
std::vector<Gtk::TargetEntry> kanbanTargets() {
  return {Gtk::TargetEntry(kOrderDragTarget, Gtk::TARGET_SAME_APP, 0)};
}

// The columns' colours at the theme's strength.
int kanbanTint(ProviderContainer& container, int dark, int light) {
  return boardDark(container) ? dark : light;
}

// Takes a kept card out of whatever list holds it, without deleting it.
void detachKanbanCard(Gtk::Widget& card) {
  // The extra reference bridges the moment between parents. Removing a managed widget drops its
  // container's reference, which can be the last one, and the card would be destroyed before
  // another list takes it. A card without a parent is left as it is.
  if (Gtk::Container* parent = card.get_parent()) {
    card.reference();
    parent->remove(card);
    card.unreference();
  }
}

// The point of `card` under the screen position (x, y).
std::pair<int, int> kanbanCardPoint(Gtk::Widget& card, double rootX, double rootY) {
  // Subtracts the top window's screen origin and the card's offset inside that window. With the
  // pointer at (500, 300), the window at (100, 50) and the card at (320, 200) within it, the
  // result is (80, 50). Without a realized top window the offsets stay 0 and the screen position
  // comes back unchanged.
  Gtk::Widget* top = card.get_toplevel();
  int inTopX = 0;
  int inTopY = 0;
  int originX = 0;
  int originY = 0;
  if (top != nullptr && top->get_window() &&
      card.translate_coordinates(*top, 0, 0, inTopX, inTopY)) {
    top->get_window()->get_origin(originX, originY);
  }
  return {static_cast<int>(rootX) - originX - inTopX, static_cast<int>(rootY) - originY - inTopY};
}

// A managed heading of grouped entries or a route; deleted on every refill.
Gtk::Widget* kanbanHeading(const std::string& text) {
  Gtk::Label* label = boardLabel(text, {"label-medium", "bold"});
  label->set_margin_top(4);
  return label;
}

}  // namespace

// --- drop targets -----------------------------------------------------------

KanbanDropTarget::KanbanDropTarget(OrdersKanbanView& view, int columnIndex)
    : view_(view), columnIndex_(columnIndex) {
  set_visible_window(false);
  // No default handling is asked for, so the handlers below must answer each motion with
  // drag_status and end the drop with drag_finish themselves. That lets a column refuse an order
  // it has no action for.
  drag_dest_set(kanbanTargets(), static_cast<Gtk::DestDefaults>(0), Gdk::ACTION_MOVE);
  signal_drag_motion().connect(
      [this](const Glib::RefPtr<Gdk::DragContext>& context, int, int, guint time) {
        // Status 0 shows the pointer that nothing can be dropped here, and returning false tells
        // GTK that this widget is not a drop zone for the dragged order.
        if (!action_) {
          context->drag_status(static_cast<Gdk::DragAction>(0), time);
          return false;
        }
        context->drag_status(Gdk::ACTION_MOVE, time);
        // Motion events come in a stream; the hint is remade only on the first one after entering.
        if (!hovering_) {
          hovering_ = true;
          showHint();
        }
        return true;
      });
  // Only the hover is cleared. GTK sends a leave before the drop as well, so action_ has to
  // survive for the drop handler to read.
  signal_drag_leave().connect([this](const Glib::RefPtr<Gdk::DragContext>&, guint) {
    if (hovering_) {
      hovering_ = false;
      showHint();
    }
  });
  signal_drag_drop().connect(
      [this](const Glib::RefPtr<Gdk::DragContext>& context, int, int, guint time) {
        // Read before drag_finish, so that the answer given to GTK and the decision to call the
        // view come from the same state. The second argument is false because the source has no
        // data to delete: the card moves when the board is given its orders again.
        const bool accepted = action_.has_value();
        context->drag_finish(accepted, false, time);
        if (accepted) {
          view_.drop(columnIndex_);
        }
        return true;
      });
}

// Works out the action once per drag, so motion events need only look at action_. Without an
// order, or when the order has no action for this column, action_ is empty and showHint takes the
// hint away. The hover starts afresh in either case.
void KanbanDropTarget::setDragged(const std::optional<OrderModel>& order) {
  action_ = order ? view_.dropActionFor(*order, columnIndex_) : std::nullopt;
  hovering_ = false;
  showHint();
}

// The border is 2px wide even when transparent, so the column's content does not shift when a drag
// begins or ends. A target that would take the order gets its column's colour at 50, raised to 100
// under the pointer.
void KanbanDropTarget::applyBorder() {
  const KanbanColumn& column = orderStatusColumns().at(columnIndex_);
  std::string border = "2px solid transparent";
  if (action_) {
    border = "2px solid " + argbToCss(column.color, hovering_ ? 100 : 50);
  }
  // The tint is 30 in both themes, and the fill uses a third of it, 10.
  const int tint = kanbanTint(view_.container(), 30, 30);
  setWidgetStyle(*this, "* { border-radius: 12px; border: " + border +
                            "; background-color: " + argbToCss(0xFF808080, tint / 3) + "; }");
}

// Makes the hint anew for each change of action or hover, since its colours swap between the two:
// the column's colour on the surface at rest, white on the column's colour under the pointer. The
// old hint is discarded first, so at most one exists. placeHint is called even with null, which
// both subclasses accept.
void KanbanDropTarget::showHint() {
  applyBorder();
  if (hint_) {
    discardWidget(hint_);
    hint_ = nullptr;
  }
  if (action_) {
    const Argb colour = orderStatusColumns().at(columnIndex_).color;
    auto* box = Gtk::make_managed<PaddedEventBox>();
    const std::string fg = hovering_ ? "#FFFFFF" : argbToCss(colour);
    const std::string bg = hovering_ ? argbToCss(colour) : boardTheme(view_.container()).surface;
    setWidgetStyle(*box, "* { background-color: " + bg + "; border: 1px solid " +
                             argbToCss(colour) + "; border-radius: 10px; padding: 8px 12px; }");
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
    row->set_halign(Gtk::ALIGN_CENTER);
    row->pack_start(*boardIcon(*action_ == OrderQuickAction::finish ? "object-select-symbolic"
                                                                    : "go-next-symbolic",
                               16, fg),
                    false, false);
    row->pack_start(*boardLabel(std::string(dropHintText(*action_)), {"label-medium", "bold"},
                                "color: " + fg + ";"),
                    false, false);
    box->add(*row);
    box->show_all();
    hint_ = box;
  }
  placeHint(hint_);
}

KanbanColumnWidget::KanbanColumnWidget(OrdersKanbanView& view, int columnIndex)
    : KanbanDropTarget(view, columnIndex) {
  const KanbanColumn& column = orderStatusColumns().at(columnIndex);
  ProviderContainer& container = view.container();
  set_name("kanban-column-" + std::to_string(columnIndex));
  auto* header = Gtk::make_managed<PaddedEventBox>();
  setWidgetStyle(*header,
                 "* { background-color: " + argbToCss(column.color, kanbanTint(container, 20, 10)) +
                     "; border-top: 3px solid " + argbToCss(column.color) +
                     "; border-radius: 12px 12px 0 0; padding: 10px 12px; }");
  auto* headerRow = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  // A long title breaks between its words in a narrow column rather than
  // widen every column (they share the width equally) and the board.
  Gtk::Label* title =
      boardLabel(column.title, {"title-small", "bold"}, "color: " + argbToCss(column.color) + ";");
  title->set_line_wrap(true);
  title->set_line_wrap_mode(Pango::WRAP_WORD);
  headerRow->pack_start(*title, true, true);
  count_ = boardLabel("0", {"label-small", "bold"}, "color: " + argbToCss(column.color) + ";");
  auto* pill = Gtk::make_managed<PaddedEventBox>();
  setWidgetStyle(*pill,
                 "* { background-color: " + argbToCss(column.color, kanbanTint(container, 40, 20)) +
                     "; border-radius: 9999px; padding: 1px 8px; }");
  pill->add(*count_);
  pill->set_valign(Gtk::ALIGN_CENTER);
  headerRow->pack_end(*pill, false, false);
  header->add(*headerRow);
  panel_.pack_start(*header, false, false);
  view.alignHeader(*header);
  // Sets only the minimum width. The columns box is homogeneous, so wider columns still share the
  // space equally, while -1 leaves the height to the content.
  set_size_request(kKanbanColumnMinWidth, -1);

  auto* empty = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
  empty->set_valign(Gtk::ALIGN_CENTER);
  const std::string outline = boardTheme(container).outline;
  Gtk::Image* icon = boardIcon("mail-read-symbolic", 32, outline);
  empty->pack_start(*icon, false, false);
  Gtk::Label* none = boardLabel("Nenhum pedido", {"body-medium"}, "color: " + outline + ";");
  none->set_xalign(0.5);
  empty->pack_start(*none, false, false);
  list_.set_border_width(8);
  scroller_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroller_.add(list_);
  // A card reached from the keyboard scrolls into view.
  list_.set_focus_vadjustment(scroller_.get_vadjustment());
  // The stack switches between the placeholder and the scrolling list, and the overlay around it
  // lets the drop hint lie on either one without taking room from the cards.
  stack_.add(*empty, "empty");
  stack_.add(scroller_, "list");
  overlay_.add(stack_);
  panel_.pack_start(overlay_, true, true);
  add(panel_);
  applyBorder();
}

void KanbanColumnWidget::setOrders(const BoardOrders& orders) {
  count_->set_text(std::to_string(orders.size()));
  view_.fillColumn(list_, columnIndex(), orders);
  // Has to come before the switch: a Gtk::Stack does not turn to a child that is itself hidden,
  // and fillColumn may just have added new widgets.
  stack_.show_all();
  stack_.set_visible_child(orders.empty() ? "empty" : "list");
}

// Lays the hint over the lower end of the column, whatever the stack shows. As an overlay child it
// does not push the cards about while the drag passes over them.
void KanbanColumnWidget::placeHint(Gtk::Widget* hint) {
  if (!hint) {
    return;
  }
  hint->set_valign(Gtk::ALIGN_END);
  hint->set_halign(Gtk::ALIGN_FILL);
  hint->set_margin_start(8);
  hint->set_margin_end(8);
  hint->set_margin_bottom(16);
  addDecoration(overlay_, *hint);
}

// The bar stands for the closed column: it shows that column's counts instead of its cards, and
// still takes drops for it. slot_ is the stretch between the counts and the button, empty until a
// drag puts its hint there.
ClosedOrdersBar::ClosedOrdersBar(OrdersKanbanView& view, int columnIndex)
    : KanbanDropTarget(view, columnIndex) {
  set_name("kanban-closed-bar");
  row_.set_border_width(10);
  row_.pack_start(*boardLabel("Hoje", {"title-small", "bold"}), false, false);
  // Hands the new label back through the reference, so setOrders can later write the count into
  // finished_ or cancelled_.
  auto chip = [this](Argb colour, Gtk::Label*& label) {
    auto* box = Gtk::make_managed<PaddedEventBox>();
    setWidgetStyle(*box, "* { background-color: " + argbToCss(colour, 30) +
                             "; border-radius: 9999px; padding: 2px 10px; }");
    label = boardLabel("", {"label-medium", "bold"});
    box->add(*label);
    box->set_valign(Gtk::ALIGN_CENTER);
    row_.pack_start(*box, false, false);
  };
  chip(AppPalette::mutedGrey, finished_);
  chip(AppPalette::error, cancelled_);
  row_.pack_start(slot_, true, true);
  showClosed_ = Gtk::make_managed<Gtk::Button>("Ver finalizados e cancelados");
  showClosed_->get_style_context()->add_class("pdv-text");
  showClosed_->signal_clicked().connect([this] { showClosedOrders(view_.container()); });
  row_.pack_end(*showClosed_, false, false);
  add(row_);
  applyBorder();
  // The day's counts stay readable under a toast.
  view_.container().read(toastClearanceProvider)->keepAbove(*this);
}

void ClosedOrdersBar::setOrders(const BoardOrders& orders) {
  const ClosedOrderCounts counts = closedOrderCounts(orders);
  finished_->set_text(closedCountText(counts.finished, false));
  cancelled_->set_text(closedCountText(counts.cancelled, true));
}

void ClosedOrdersBar::placeHint(Gtk::Widget* hint) {
  if (hint) {
    hint->set_hexpand(true);
    slot_.pack_start(*hint, true, true);
  }
}

// --- the view -----------------------------------------------------------------

OrdersKanbanView::OrdersKanbanView(ProviderContainer& container, BoardCallbacks callbacks)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 8),
      container_(container),
      callbacks_(std::move(callbacks)) {
  set_name("orders-kanban");
  set_border_width(16);
  columns_.set_homogeneous(true);
  // Columns that cannot all have their narrowest width scroll sideways
  // inside the board; the board never asks the window for more width.
  columnsScroller_.set_policy(Gtk::POLICY_AUTOMATIC, Gtk::POLICY_NEVER);
  columnsScroller_.add(columns_);
  pack_start(columnsScroller_, true, true);
  // The column table must hold a closed column. With none, the index below would equal the table's
  // size and .at would throw while the bar is built.
  const auto& columns = orderStatusColumns();
  const auto closed = std::find_if(columns.begin(), columns.end(),
                                   [](const KanbanColumn& column) { return column.closed; });
  closedBar_ =
      Gtk::make_managed<ClosedOrdersBar>(*this, static_cast<int>(closed - columns.begin()));
  // Packed outside the scroller, so the bar stays in place when the columns scroll sideways.
  pack_start(*closedBar_, false, false);
  show_all();
}

OrdersKanbanView::~OrdersKanbanView() {}

KanbanColumnWidget* OrdersKanbanView::column(int index) {
  auto it = columnWidgets_.find(index);
  return it == columnWidgets_.end() ? nullptr : it->second;
}

std::vector<int> OrdersKanbanView::shownColumns() const {
  std::vector<int> shown;
  for (const auto& [index, widget] : columnWidgets_) {
    shown.push_back(index);
  }
  return shown;
}

OrderCard* OrdersKanbanView::cardFor(const std::string& orderId) {
  auto it = cards_.find(orderId);
  return it == cards_.end() ? nullptr : it->second;
}

// The focused card is looked up before anything moves, because afterwards its column and place
// could not be told. If its order is leaving, handFocusOn picks a successor while the old lists
// still stand, and the lookup is repeated so that keepFocus guards the new holder.
void OrdersKanbanView::setGrouped(const GroupedOrders& grouped) {
  std::optional<FocusedCard> focused = focusedCard();
  if (focused) {
    const std::set<std::string> staying = ordersStayingInTheColumns(grouped);
    if (!staying.contains(focused->orderId)) {
      // The card goes with its order: the focus goes on first. Were it
      // taken with the card, the window would hold it on nothing for a
      // moment, and a screen reader whose place went presents what it comes
      // to next (a dialog the finish opens) as no change of place.
      handFocusOn(*focused, grouped, staying);
      focused = focusedCard();
    }
  }
  placeCards(grouped);
  if (focused) {
    keepFocus(*focused);
  }
}

// Mirrors the rule by which placeCards keeps cards: orders in open columns stay, and so does the
// dragged one even if its order has left them. The two must agree, or the focus could go to a card
// about to be discarded.
std::set<std::string> OrdersKanbanView::ordersStayingInTheColumns(
    const GroupedOrders& grouped) const {
  std::set<std::string> staying;
  if (dragging_) {
    staying.insert(dragging_->id);
  }
  for (const auto& [index, orders] : grouped) {
    if (orderStatusColumns().at(index).closed) {
      continue;
    }
    for (const auto& order : orders) {
      staying.insert(order->id);
    }
  }
  return staying;
}

void OrdersKanbanView::handFocusOn(const FocusedCard& leaving, const GroupedOrders& grouped,
                                   const std::set<std::string>& staying) {
  // A candidate must be on screen now and still be there after placeCards, able to take focus, and
  // not the card that is leaving.
  const auto stays = [&](OrderCard* card) {
    return card != nullptr && card->order().id != leaving.orderId && card->get_parent() != nullptr &&
           card->is_sensitive() && staying.contains(card->order().id);
  };
  const auto cardsOf = [](KanbanColumnWidget& column) {
    std::vector<OrderCard*> cards;
    for (Gtk::Widget* entry : column.list().get_children()) {
      if (auto* card = dynamic_cast<OrderCard*>(entry)) {
        cards.push_back(card);
      }
    }
    return cards;
  };
  KanbanColumnWidget* column = this->column(leaving.column);
  if (column != nullptr) {
    const std::vector<OrderCard*> cards = cardsOf(*column);
    const auto at = std::find_if(cards.begin(), cards.end(), [&](OrderCard* card) {
      return card->order().id == leaving.orderId;
    });
    const std::size_t place = static_cast<std::size_t>(at - cards.begin());
    // The card that takes its place in the column once the board is placed
    // again, when it is on the board already.
    if (const auto found = grouped.find(leaving.column); found != grouped.end()) {
      // Finds who will stand at the same index in the new order. With A, B, C and B leaving, the
      // place is 1 and `after` is A, C, so C is taken. With C leaving, the place 2 is cut to 1 and
      // B is taken. A taker that has no card yet fails stays(), and the search goes on below.
      std::vector<std::string> after;
      for (const auto& order : found->second) {
        if (order->id != leaving.orderId) {
          after.push_back(order->id);
        }
      }
      if (!after.empty()) {
        if (OrderCard* taker = cardFor(after[std::min(place, after.size() - 1)]); stays(taker)) {
          taker->grab_focus();
          return;
        }
      }
    }
    // Else the next card in the column, or the one before it.
    for (std::size_t i = place + 1; i < cards.size(); ++i) {
      if (stays(cards[i])) {
        cards[i]->grab_focus();
        return;
      }
    }
    // The test comes before the decrement, so the walk starts at the card before `place` and ends
    // at 0: place 2 visits 1, then 0. The unsigned index never wraps inside the body.
    for (std::size_t i = std::min(place, cards.size()); i-- > 0;) {
      if (stays(cards[i])) {
        cards[i]->grab_focus();
        return;
      }
    }
  }
  // Else the nearest column's first card that stays, or the board's own
  // control under the columns.
  std::vector<int> order = shownColumns();
  // Sorts by distance from the column that loses the card. Shown columns 1, 2, 3 and a card
  // leaving column 2 give 2, 1, 3: equal distances keep their earlier order because the sort is
  // stable.
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    return std::abs(a - leaving.column) < std::abs(b - leaving.column);
  });
  for (int index : order) {
    for (OrderCard* card : cardsOf(*this->column(index))) {
      if (stays(card)) {
        card->grab_focus();
        return;
      }
    }
  }
  closedBar_->showClosedButton().grab_focus();
}

// Looks only at order cards that sit directly in a column's list; focus anywhere else gives
// nullopt, and setGrouped then leaves the focus alone. `place` is the index among all entries of
// the list, headings and route cards included.
std::optional<OrdersKanbanView::FocusedCard> OrdersKanbanView::focusedCard() {
  for (const auto& [index, column] : columnWidgets_) {
    const std::vector<Gtk::Widget*> entries = column->list().get_children();
    for (std::size_t place = 0; place < entries.size(); ++place) {
      auto* card = dynamic_cast<OrderCard*>(entries[place]);
      if (card != nullptr && holdsFocus(*card)) {
        return FocusedCard{card->order().id, index, place};
      }
    }
  }
  return std::nullopt;
}

// Does nothing when the focus is still held, so a refill never pulls it from where the user has
// gone.
void OrdersKanbanView::keepFocus(const FocusedCard& focused) {
  // A card moved to another column was taken out of its list, and the
  // focus with it; it goes back to the card, or to the card now in its
  // place when the order left the columns.
  if (!focusLost(*this)) {
    return;
  }
  if (OrderCard* card = cardFor(focused.orderId); card != nullptr && card->get_parent()) {
    card->grab_focus();
    return;
  }
  if (KanbanColumnWidget* column = this->column(focused.column)) {
    std::vector<OrderCard*> cards;
    for (Gtk::Widget* entry : column->list().get_children()) {
      if (auto* card = dynamic_cast<OrderCard*>(entry)) {
        cards.push_back(card);
      }
    }
    if (!cards.empty()) {
      // Cut to the last card, as the list may have become shorter: place 4 among three cards picks
      // index 2.
      cards[std::min(focused.place, cards.size() - 1)]->grab_focus();
      return;
    }
  }
  focusSoon(*this, [this] { return this; });
}

// The order of steps matters. Cards of departed orders go first, so that what is left in the lists
// is worth keeping; then old columns are emptied and dropped, new ones made, and all shown columns
// filled. Route cards are judged last, when each one still in use has a parent again.
void OrdersKanbanView::placeCards(const GroupedOrders& grouped) {
  const std::vector<int> wanted = kanbanColumnIndexes(grouped);
  // Columns no longer shown go; their cards were moved out by fillColumn
  // or are dropped below.
  std::set<std::string> seen;
  for (const auto& [index, orders] : grouped) {
    if (!orderStatusColumns().at(index).closed) {
      for (const auto& order : orders) {
        seen.insert(order->id);
      }
    }
  }
  for (auto it = cards_.begin(); it != cards_.end();) {
    // The dragged card is spared even when its order has left the columns, because it is the
    // source widget of the running drag and its drag-end handler still has to run. The next call
    // after the drag removes it.
    if (!seen.contains(it->first) && !(dragging_ && dragging_->id == it->first)) {
      discardWidget(it->second);
      it = cards_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = columnWidgets_.begin(); it != columnWidgets_.end();) {
    if (std::find(wanted.begin(), wanted.end(), it->first) == wanted.end()) {
      // Keep the cards of a column that goes: another column takes them.
      for (Gtk::Widget* child : it->second->list().get_children()) {
        if (auto* card = dynamic_cast<OrderCard*>(child);
            card && cards_.contains(card->order().id)) {
          detachKanbanCard(*card);
        } else if (auto* routeCard = dynamic_cast<CourierRouteCard*>(child);
                   routeCard && routeCardFor(routeCard->route().id) == routeCard) {
          detachKanbanCard(*routeCard);
        }
      }
      // Discarding the column also deletes whatever is still in its list, which is why the kept
      // cards were taken out just before.
      discardWidget(it->second);
      it = columnWidgets_.erase(it);
    } else {
      ++it;
    }
  }
  for (int index : wanted) {
    if (!columnWidgets_.contains(index)) {
      auto* widget = Gtk::make_managed<KanbanColumnWidget>(*this, index);
      columnWidgets_[index] = widget;
      columns_.pack_start(*widget, true, true);
      // A column that appears in the middle of a drag missed the call from setDragging, so it is
      // told here; otherwise it would refuse the card.
      widget->setDragged(dragging_);
    }
  }
  int position = 0;
  for (int index : wanted) {
    // New columns were packed at the end, and this puts them in their place. If columns 0 and 3
    // were shown and 2 is added, the box holds 0, 3, 2 until the loop moves 2 to position 1.
    columns_.reorder_child(*columnWidgets_[index], position++);
    auto found = grouped.find(index);
    columnWidgets_[index]->setOrders(found == grouped.end() ? BoardOrders{} : found->second);
  }
  auto closed = grouped.find(closedBar_->columnIndex());
  closedBar_->setOrders(closed == grouped.end() ? BoardOrders{} : closed->second);
  // Routes no column placed have left the board.
  for (auto it = routeCards_.begin(); it != routeCards_.end();) {
    // fillColumn gives each route it shows a parent, so a route card without one was placed by no
    // column in this round.
    if (it->second->get_parent() == nullptr) {
      discardWidget(it->second);
      it = routeCards_.erase(it);
    } else {
      ++it;
    }
  }
  columns_.show_all();
}

// Returns the one card of an order, making it on first use. An existing card is given the new copy
// only if updatedAt or statusCurrent differs, which spares unchanged cards a redraw on each
// refill; a copy that differs in other fields alone does not reach the card.
OrderCard* OrdersKanbanView::cardOf(const std::shared_ptr<OrderModel>& order) {
  if (OrderCard* card = cardFor(order->id)) {
    if (!(card->order().updatedAt == order->updatedAt &&
          card->order().statusCurrent == order->statusCurrent)) {
      card->setOrder(*order);
    }
    return card;
  }
  OrderCardOptions options;
  const std::string id = order->id;
  // Captures the id and looks the card up when tapped, so the callback gets the order the card
  // holds by then, not the copy it was made from.
  options.onTap = [this, id] {
    if (OrderCard* card = cardFor(id); card && callbacks_.onOrderTap) {
      callbacks_.onOrderTap(card->order());
    }
  };
  options.onQuickAction = callbacks_.onQuickAction;
  auto* card = Gtk::make_managed<OrderCard>(container_, *order, std::move(options));
  card->set_name("order-card-" + id);
  attachDragSource(*card);
  cards_[id] = card;
  return card;
}

// Makes the list match the entries with as few changes as it can: first the wanted widgets are
// collected in order, then the others are taken out, then the rest are moved into place. Cards may
// still sit in another column's list while they are collected; the last loop fetches them.
void OrdersKanbanView::fillColumn(Gtk::Box& list, int columnIndex, const BoardOrders& orders) {
  const CourierRoutesById& routes = container_.read(courierRoutesOnBoardProvider);
  std::vector<Gtk::Widget*> wanted;
  for (KanbanEntry& entry :
       kanbanColumnEntries(orderStatusColumns().at(columnIndex), orders, routes)) {
    switch (entry.kind) {
      case KanbanEntry::Kind::heading:
        wanted.push_back(kanbanHeading(entry.heading));
        break;
      case KanbanEntry::Kind::route: {
        const std::string& routeId = entry.route->route.id;
        CourierRouteCard* card = routeCardFor(routeId);
        // A known route keeps its card and is only given the new route and orders, so the widget
        // itself survives the refill.
        if (card == nullptr) {
          card = Gtk::make_managed<CourierRouteCard>(container_, entry.route->route,
                                                     entry.route->orders,
                                                     courierOrdersById(container_), callbacks_);
          routeCards_[routeId] = card;
        } else {
          card->setRoute(entry.route->route, entry.route->orders, courierOrdersById(container_));
        }
        wanted.push_back(card);
        break;
      }
      case KanbanEntry::Kind::order:
        wanted.push_back(cardOf(entry.order));
        break;
    }
  }
  // What the list shows no longer: the kept cards are taken out for the
  // column that shows them now, the rest (headings) is deleted.
  for (Gtk::Widget* child : list.get_children()) {
    if (std::find(wanted.begin(), wanted.end(), child) != wanted.end()) {
      continue;
    }
    auto* card = dynamic_cast<OrderCard*>(child);
    auto* routeCard = dynamic_cast<CourierRouteCard*>(child);
    // A widget counts as kept only if the map holds this very widget under its id; comparing ids
    // alone would not be enough to tell a kept card from another one for the same order.
    if ((card && cardFor(card->order().id) == card) ||
        (routeCard && routeCardFor(routeCard->route().id) == routeCard)) {
      detachKanbanCard(*child);
    } else {
      discardWidget(child);
    }
  }
  // A card that stays in the list is moved to its place, not taken out and
  // put back: taken out, it would take the keyboard's focus with it.
  int position = 0;
  for (Gtk::Widget* widget : wanted) {
    // For a list of A, B and wanted B, N, A, nothing is taken out: B moves to 0, N is packed at
    // the end and moved to 1, and A ends at 2.
    if (widget->get_parent() != &list) {
      detachKanbanCard(*widget);
      list.pack_start(*widget, false, false);
    }
    list.reorder_child(*widget, position++);
  }
}

CourierRouteCard* OrdersKanbanView::routeCardFor(const std::string& routeId) {
  const auto found = routeCards_.find(routeId);
  return found == routeCards_.end() ? nullptr : found->second;
}

// Refuses a drag while a route is being assembled, while an action on this order holds the lock,
// or when the order has no quick action left, since a drop could then do nothing.
bool OrdersKanbanView::canDrag(const OrderModel& order) {
  if (container_.read(routeSelectionProvider).active ||
      container_.read(orderActionLockProvider).contains(order.id)) {
    return false;
  }
  return !orderQuickActions(order, boardTrackerEnabled(container_, order)).empty();
}

// Both the hints and the drop itself ask here, so a column that offers an action and the action it
// then runs follow one rule.
std::optional<OrderQuickAction> OrdersKanbanView::dropActionFor(const OrderModel& order,
                                                                int columnIndex) {
  return orderDropAction(order, orderStatusColumns().at(columnIndex).statuses,
                         boardTrackerEnabled(container_, order));
}

// Tells every shown column and the closed bar, so hints appear and vanish together. dragging_ is
// set first because placeCards and drop read it too.
void OrdersKanbanView::setDragging(std::optional<OrderModel> order) {
  dragging_ = std::move(order);
  for (auto& [index, widget] : columnWidgets_) {
    widget->setDragged(dragging_);
  }
  closedBar_->setDragged(dragging_);
}

void OrdersKanbanView::drop(int columnIndex) {
  if (!dragging_) {
    return;
  }
  // A copy, because the callback may lead to the end of the drag, which empties dragging_. The
  // action is worked out again at the drop, so settings changed during the drag count.
  const OrderModel order = *dragging_;
  if (std::optional<OrderQuickAction> action = dropActionFor(order, columnIndex);
      action && callbacks_.onQuickAction) {
    callbacks_.onQuickAction(order, *action);
  }
}

// The drag is started by hand from the card's motion events. The three pointer handlers and
// drag-begin share one Press through a shared_ptr, which lives as long as the handlers connected
// to the card. The press and release handlers return false, so taps and buttons go on working, and
// are connected with false to run before the default handler.
void OrdersKanbanView::attachDragSource(OrderCard& card) {
  struct Press {
    bool down = false;
    double startX = 0;
    double startY = 0;
    int localX = 0;
    int localY = 0;
  };
  auto press = std::make_shared<Press>();
  card.add_events(Gdk::BUTTON_PRESS_MASK | Gdk::POINTER_MOTION_MASK | Gdk::BUTTON_RELEASE_MASK);
  OrderCard* raw = &card;
  card.signal_button_press_event().connect(
      [press, raw](GdkEventButton* event) {
        if (event->button == 1 && event->type == GDK_BUTTON_PRESS) {
          // The event's own x and y are in the window it came to, which for
          // a press on a quick-action button is the button's.
          const auto [localX, localY] = kanbanCardPoint(*raw, event->x_root, event->y_root);
          *press = {true, event->x_root, event->y_root, localX, localY};
        }
        return false;
      },
      false);
  card.signal_button_release_event().connect(
      [press](GdkEventButton*) {
        press->down = false;
        return false;
      },
      false);
  card.signal_motion_notify_event().connect([this, press, raw](GdkEventMotion* event) {
    if ((event->state & GDK_BUTTON1_MASK) == 0) {
      // The release went elsewhere (a handler before ours took it).
      press->down = false;
    }
    // Only sideways travel is passed on, so moving straight up or down never starts a drag.
    if (!press->down || !cardDragStarts(event->x_root - press->startX)) {
      return false;
    }
    // Cleared before the check, so one press starts at most one drag and a refused one is not
    // tried again on each further motion.
    press->down = false;
    if (!canDrag(raw->order())) {
      return false;
    }
    auto targets = Gtk::TargetList::create(kanbanTargets());
    targets_.push_back(targets);
    // The hot spot is where the button went down, not where the pointer is by now, so the card
    // does not jump by the distance travelled before the drag began. The 1 is the mouse button,
    // the same one the press handler accepts.
    gtk_drag_begin_with_coordinates(GTK_WIDGET(raw->gobj()), targets->gobj(), GDK_ACTION_MOVE, 1,
                                    reinterpret_cast<GdkEvent*>(event), press->localX,
                                    press->localY);
    return true;
  });
  card.signal_drag_begin().connect(
      [this, press, raw](const Glib::RefPtr<Gdk::DragContext>& context) {
        // The feedback is the card as drawn now, anchored where it was grabbed.
        auto surface = Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, raw->get_allocated_width(),
                                                   raw->get_allocated_height());
        auto cr = Cairo::Context::create(surface);
        if (!raw->get_screen()->is_composited()) {
          // Without a compositor the icon window cannot be translucent: what
          // the card leaves clear (its rounded corners, its faded parts)
          // would come out black, so it is laid on the page's colour.
          Gdk::RGBA backdrop;
          if (backdrop.set(boardTheme(container()).pageBackground)) {
            Gdk::Cairo::set_source_rgba(cr, backdrop);
            cr->paint();
          }
        }
        gtk_widget_draw(GTK_WIDGET(raw->gobj()), cr->cobj());
        // The negative offset puts the grabbed point under the pointer: for a card grabbed at (30,
        // 12), the image is shifted by (-30, -12). Without it the card's top left corner would
        // hang at the pointer.
        cairo_surface_set_device_offset(surface->cobj(), -press->localX, -press->localY);
        gtk_drag_set_icon_surface(context->gobj(), surface->cobj());
        // Dims the card left in the column. It must follow the drawing above, or the drag image
        // would be faded too.
        raw->set_opacity(0.4);
        setDragging(raw->order());
      });
  // Runs after a drop and after a cancelled drag alike, so this is the one place that restores the
  // card, clears the hints and releases the target lists.
  card.signal_drag_end().connect([this, raw](const Glib::RefPtr<Gdk::DragContext>&) {
    raw->set_opacity(1);
    setDragging(std::nullopt);
    targets_.clear();
  });
}

}  // namespace pdv
