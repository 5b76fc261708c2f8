#pragma once
// "Mesas" at "/tables": the counters, the grid of the store's tables with
// their open orders, a search over tables and orders, and the orders of the
// selected table beside the grid (wide windows) or in a sheet rising from
// the bottom (narrow ones). New orders, existing orders and the table's bill
// start from here; the search and the selection outlive the page.

#include <gtkmm.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/async/alive_token.h"
#include "base/async/task.h"
#include "base/providers/provider_subscription_set.h"
#include "base/providers/providers.h"
#include "base/time/timer.h"
#include "core/models/order/order_model.h"
#include "core/models/table/table_model.h"

namespace pdv {

class ProviderContainer;
class TableCard;

class TableStatsHeader : public Gtk::Box {
 public:
  explicit TableStatsHeader(ProviderContainer& container);
  // "Livres", "Ocupadas", "Pedidos" and "Total" as shown.
  std::vector<std::pair<std::string, std::string>> shown() const;

 private:
  void refresh();

  ProviderSubscriptionSet watches_;
  Gtk::Label free_;
  Gtk::Label occupied_;
  Gtk::Label orders_;
  Gtk::Label total_;
};

// The search goes to the page's search state 400 ms after the last
// keystroke; the clear button empties it at once.
class TableSearchField : public Gtk::Entry {
 public:
  static constexpr std::chrono::milliseconds kDebounce{400};
  TableSearchField(ProviderContainer& container, bool autofocus);
  bool pending() const { return timer_.active(); }
  bool showsClear() const;
  void clearSearch();

 private:
  ProviderContainer& container_;
  Timer timer_;
};

class TableMapView : public Gtk::Box {
 public:
  TableMapView(ProviderContainer& container, std::function<void(const TableModel&)> onTap);
  const std::vector<TableCard*>& cards() const { return cards_; }
  int columns() const { return columns_; }
  // The state shown instead of a grid ("Nenhuma mesa encontrada", …); empty
  // while the grid shows.
  const std::string& stateText() const { return stateText_; }

 private:
  void rebuild();

  ProviderContainer& container_;
  std::function<void(const TableModel&)> onTap_;
  ProviderSubscriptionSet watches_;
  std::vector<TableCard*> cards_;
  std::string key_;
  std::string stateText_;
  int width_ = 0;
  int columns_ = 2;
};

class TableOrdersPanel : public Gtk::Box {
 public:
  TableOrdersPanel(ProviderContainer& container, std::function<void(const OrderModel&)> onOpen,
                   std::function<void(const TableModel&)> onNew, bool inSheet);
  ~TableOrdersPanel() override;

  // The header's title and count ("Mesa 05", "1 pedido ativo"); none
  // without a selected table.
  std::optional<std::pair<std::string, std::string>> header() const;
  // What the body shows: the order ids listed, or the empty state's title.
  const std::vector<std::string>& listedOrders() const { return listed_; }
  const std::string& bodyState() const { return bodyState_; }
  Gtk::Button* printButton() { return print_; }
  Gtk::Button& newOrderButton() { return newOrder_; }
  bool printing() const { return printing_; }
  void printBill();

 private:
  void rebuild();
  void refreshPrintButton();
  static Task<void> runPrint(TableOrdersPanel* self, AliveToken::Guard alive, TableModel table);

  ProviderContainer& container_;
  std::function<void(const OrderModel&)> onOpen_;
  std::function<void(const TableModel&)> onNew_;
  ProviderSubscriptionSet watches_;
  Gtk::Box content_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::Button newOrder_;
  Gtk::Button* print_ = nullptr;
  Gtk::Image* printIcon_ = nullptr;
  Gtk::Spinner* printRing_ = nullptr;
  std::size_t openCount_ = 0;
  std::optional<TableModel> table_;
  std::optional<std::pair<std::string, std::string>> header_;
  std::vector<std::string> listed_;
  std::string bodyState_;
  std::string key_;
  bool printing_ = false;
  AliveToken alive_;
};

class TablesPage : public Gtk::Box {
 public:
  explicit TablesPage(ProviderContainer& container);
  ~TablesPage() override;

  bool wide() const { return wide_; }
  TableStatsHeader& stats() { return *stats_; }
  TableSearchField& search() { return *search_; }
  TableMapView& map() { return *map_; }
  // Beside the grid in the wide layout; none otherwise.
  TableOrdersPanel* panel() { return panel_; }
  // The sheet's panel while the narrow layout's sheet is open.
  TableOrdersPanel* sheetPanel() { return sheetPanel_; }
  int panelWidth() const;

 protected:
  void on_size_allocate(Gtk::Allocation& allocation) override;

 private:
  void applyLayout();
  void onTableTap(const TableModel& table);
  void newOrder(const TableModel& table);
  void openOrder(const OrderModel& order);
  void closeSheetThen(std::function<void()> action);
  static Task<void> showMobilePanel(TablesPage* self, AliveToken::Guard alive);

  ProviderContainer& container_;
  TableSearchField* search_ = nullptr;
  TableStatsHeader* stats_ = nullptr;
  TableMapView* map_ = nullptr;
  TableOrdersPanel* panel_ = nullptr;
  TableOrdersPanel* sheetPanel_ = nullptr;
  Gtk::Box body_{Gtk::ORIENTATION_HORIZONTAL, 0};
  Gtk::Box column_{Gtk::ORIENTATION_VERTICAL, 0};
  bool wide_ = true;
  int bodyWidth_ = 0;
  sigc::connection layoutIdle_;
  AliveToken alive_;
};

}  // namespace pdv
