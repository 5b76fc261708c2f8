#pragma once
// The kanban of the orders board: the status columns side by side, the
// closed orders as one bar under them, and dragging a card onto another
// column or the bar to run the order's matching quick action. Cards are
// kept by order id across updates, so a card moving between columns is the
// same widget with its animations.

#include <gtkmm.h>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/async/task.h"
#include "base/providers/providers.h"
#include "pdv/board/board_view_rules.h"
#include "pdv/board/status_columns.h"
#include "pdv/pages/board/order_card.h"
#include "ui/widgets/padded_event_box.h"

namespace pdv {

// The three order callbacks the page hands to every view.
struct BoardCallbacks {
  std::function<void(const OrderModel&)> onOrderTap;
  QuickActionCallback onQuickAction;
  // Done when the orders are finished (or the finishing gave up).
  std::function<Task<void>(std::vector<OrderModel>)> onFinishDelivered;
};

class OrdersKanbanView;
class CourierRouteCard;

// A place a card can be dropped on: a column or the closed bar.
class KanbanDropTarget : public PaddedEventBox {
 public:
  KanbanDropTarget(OrdersKanbanView& view, int columnIndex);
  int columnIndex() const { return columnIndex_; }
  // The action a drop of the dragged order would run; none refuses it.
  std::optional<OrderQuickAction> action() const { return action_; }
  bool hovering() const { return hovering_; }
  // The hint shown, or none.
  Gtk::Widget* hint() { return hint_; }
  void setDragged(const std::optional<OrderModel>& order);

 protected:
  // Where the hint goes.
  virtual void placeHint(Gtk::Widget* hint) = 0;
  void applyBorder();
  OrdersKanbanView& view_;

 private:
  void showHint();

  int columnIndex_;
  std::optional<OrderQuickAction> action_;
  bool hovering_ = false;
  Gtk::Widget* hint_ = nullptr;
};

class KanbanColumnWidget : public KanbanDropTarget {
 public:
  KanbanColumnWidget(OrdersKanbanView& view, int columnIndex);
  void setOrders(const BoardOrders& orders);
  Gtk::Label& countLabel() { return *count_; }
  Gtk::Box& list() { return list_; }
  bool showsEmpty() const { return stack_.get_visible_child_name() == "empty"; }

 protected:
  void placeHint(Gtk::Widget* hint) override;

 private:
  Gtk::Box panel_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::Label* count_ = nullptr;
  Gtk::Overlay overlay_;
  Gtk::Stack stack_;
  Gtk::ScrolledWindow scroller_;
  Gtk::Box list_{Gtk::ORIENTATION_VERTICAL, 8};
};

class ClosedOrdersBar : public KanbanDropTarget {
 public:
  ClosedOrdersBar(OrdersKanbanView& view, int columnIndex);
  void setOrders(const BoardOrders& orders);
  Gtk::Label& finishedChip() { return *finished_; }
  Gtk::Label& cancelledChip() { return *cancelled_; }
  Gtk::Button& showClosedButton() { return *showClosed_; }

 protected:
  void placeHint(Gtk::Widget* hint) override;

 private:
  Gtk::Box row_{Gtk::ORIENTATION_HORIZONTAL, 12};
  Gtk::Label* finished_ = nullptr;
  Gtk::Label* cancelled_ = nullptr;
  Gtk::Box slot_{Gtk::ORIENTATION_HORIZONTAL, 0};
  Gtk::Button* showClosed_ = nullptr;
};

class OrdersKanbanView : public Gtk::Box {
 public:
  OrdersKanbanView(ProviderContainer& container, BoardCallbacks callbacks);
  ~OrdersKanbanView() override;

  void setGrouped(const GroupedOrders& grouped);

  const std::optional<OrderModel>& dragging() const { return dragging_; }
  void setDragging(std::optional<OrderModel> order);
  bool canDrag(const OrderModel& order);
  std::optional<OrderQuickAction> dropActionFor(const OrderModel& order, int columnIndex);
  // A drop of the dragged order on a target.
  void drop(int columnIndex);

  OrderCard* cardFor(const std::string& orderId);
  // The card of a courier route shown now, or null.
  CourierRouteCard* routeCardFor(const std::string& routeId);
  KanbanColumnWidget* column(int index);
  std::vector<int> shownColumns() const;
  ClosedOrdersBar& closedBar() { return *closedBar_; }
  ProviderContainer& container() { return container_; }
  const BoardCallbacks& callbacks() const { return callbacks_; }
  // The card list of a column: cards by id, headings and route groups.
  void fillColumn(Gtk::Box& list, int columnIndex, const BoardOrders& orders);
  // Column headers are as tall as the tallest (a title on two lines).
  void alignHeader(Gtk::Widget& header) { headers_->add_widget(header); }
  // The area the columns scroll sideways in.
  Gtk::ScrolledWindow& columnsScroller() { return columnsScroller_; }

 private:
  OrderCard* cardOf(const std::shared_ptr<OrderModel>& order);
  void attachDragSource(OrderCard& card);
  void placeCards(const GroupedOrders& grouped);

  // The card the keyboard was on: its order, its column and its place there.
  struct FocusedCard {
    std::string orderId;
    int column = 0;
    std::size_t place = 0;
  };
  std::optional<FocusedCard> focusedCard();
  void keepFocus(const FocusedCard& focused);
  // The orders that keep a card on the board once it is placed by `grouped`.
  std::set<std::string> ordersStayingInTheColumns(const GroupedOrders& grouped) const;
  // Before the card of `leaving` goes: the focus goes to the card that
  // takes its place in its column, else the next or the previous card
  // there, else the nearest column's first card, else the board's control
  // under the columns; only cards of `staying` orders take it.
  void handFocusOn(const FocusedCard& leaving, const GroupedOrders& grouped,
                   const std::set<std::string>& staying);

  ProviderContainer& container_;
  BoardCallbacks callbacks_;
  std::optional<OrderModel> dragging_;
  Gtk::ScrolledWindow columnsScroller_;
  Gtk::Box columns_{Gtk::ORIENTATION_HORIZONTAL, 8};
  Glib::RefPtr<Gtk::SizeGroup> headers_ = Gtk::SizeGroup::create(Gtk::SIZE_GROUP_VERTICAL);
  std::map<int, KanbanColumnWidget*> columnWidgets_;
  ClosedOrdersBar* closedBar_ = nullptr;
  std::map<std::string, OrderCard*> cards_;
  // Kept by route id across refills, with their opened state and position.
  std::map<std::string, CourierRouteCard*> routeCards_;
  std::vector<Glib::RefPtr<Gtk::TargetList>> targets_;
};

}  // namespace pdv
