#pragma once
// The orders board at "/dashboard": the top bar with "Novo Pedido", the
// toolbar (view mode, search, filter, sort, history) and the body showing
// the filtered orders as a kanban, a table or cards. The page keeps no data;
// it shows the board state and hands every change to it.

#include <gtkmm.h>

#include <optional>
#include <string>

#include "base/providers/providers.h"
#include "base/time/scheduler.h"
#include "pdv/board/orders_filters.h"
#include "pdv/pages/board/orders_kanban_view.h"

namespace pdv {

class CourierShiftStrip;
class RouteSelectionBar;

class ViewModeSelector : public Gtk::Box {
 public:
  explicit ViewModeSelector(ProviderContainer& container);
  Gtk::Button& button(OrdersViewMode mode) { return *buttons_.at(static_cast<int>(mode)); }

 private:
  void refresh();

  ProviderContainer& container_;
  ProviderSubscriptionSet watches_;
  std::vector<Gtk::Button*> buttons_;
};

// The search text goes to the filters 400 ms after the last keystroke; the
// clear button empties it at once.
class OrdersSearchField : public Gtk::Entry {
 public:
  static constexpr std::chrono::milliseconds kDebounce{400};
  OrdersSearchField(ProviderContainer& container, bool autofocus = false);
  bool pending() const { return timer_.active(); }
  void clearSearch();

 private:
  ProviderContainer& container_;
  Timer timer_;
};

class OrdersToolbar : public Gtk::Box {
 public:
  explicit OrdersToolbar(ProviderContainer& container);
  ViewModeSelector& viewModes() { return *viewModes_; }
  OrdersSearchField& search() { return *search_; }
  Gtk::Button& filterButton() { return *filter_; }
  // The badge's text, or none when no badge is drawn.
  std::optional<std::string> filterBadge() const;
  Gtk::Button& sortButton() { return *sort_; }
  Gtk::Button& historyButton() { return *history_; }

 private:
  void refresh();

  ProviderContainer& container_;
  ProviderSubscriptionSet watches_;
  ViewModeSelector* viewModes_ = nullptr;
  OrdersSearchField* search_ = nullptr;
  Gtk::Button* filter_ = nullptr;
  Gtk::Label* badge_ = nullptr;
  Gtk::Button* sort_ = nullptr;
  Gtk::Image* sortIcon_ = nullptr;
  Gtk::Button* history_ = nullptr;
};

class DashboardPage : public Gtk::Box {
 public:
  explicit DashboardPage(ProviderContainer& container);
  ~DashboardPage() override;

  OrdersToolbar& toolbar() { return *toolbar_; }
  Gtk::Button& newOrderButton() { return *newOrder_; }
  // The body's current content: a kanban, a table, cards, an empty or error
  // state, or the spinner.
  Gtk::Widget* content() { return current_; }
  OrdersKanbanView* kanban() { return dynamic_cast<OrdersKanbanView*>(currentView_); }
  Gtk::Widget* currentView() { return currentView_; }
  const BoardCallbacks& callbacks() const { return callbacks_; }
  CourierShiftStrip& courierStrip() { return *courierStrip_; }
  RouteSelectionBar& routeBar() { return *routeBar_; }

 private:
  void refreshBody();
  void show(Gtk::Widget* content, Gtk::Widget* view, std::string key);

  ProviderContainer& container_;
  ProviderSubscriptionSet watches_;
  BoardCallbacks callbacks_;
  Gtk::Button* newOrder_ = nullptr;
  OrdersToolbar* toolbar_ = nullptr;
  CourierShiftStrip* courierStrip_ = nullptr;
  RouteSelectionBar* routeBar_ = nullptr;
  Gtk::Stack body_;
  Gtk::Widget* current_ = nullptr;
  Gtk::Widget* currentView_ = nullptr;
  std::string currentKey_;
  int generation_ = 0;
};

}  // namespace pdv
