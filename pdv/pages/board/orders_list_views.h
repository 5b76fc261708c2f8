#pragma once
// The two other views of the board's filtered orders: the table (one row per
// order) and the cards grouped by status column, both headed by the status
// info bar with the count per column and the total.

#include <gtkmm.h>

#include <map>
#include <string>

#include "base/providers/providers.h"
#include "pdv/board/status_columns.h"
#include "pdv/pages/board/order_card.h"
#include "pdv/pages/board/orders_kanban_view.h"
#include "ui/widgets/padded_event_box.h"

namespace pdv {

class OrdersStatusInfoBar : public PaddedEventBox {
 public:
  OrdersStatusInfoBar(ProviderContainer& container, const GroupedOrders& grouped, int total);
  // "Novos 3", "Em preparo 2", …, "Total 10".
  std::vector<std::string> entryTexts() const { return entries_; }

 private:
  std::vector<std::string> entries_;
};

class OrdersTableView : public Gtk::Box {
 public:
  OrdersTableView(ProviderContainer& container, const BoardOrders& orders,
                  BoardCallbacks callbacks);
  // The rows, top to bottom.
  std::vector<Gtk::EventBox*> rows() const { return rows_; }
  // The texts of a row's cells, for tests.
  std::vector<std::string> rowTexts(int row) const;

 private:
  std::vector<Gtk::EventBox*> rows_;
  // One size group per column: captions and cells.
  std::vector<Glib::RefPtr<Gtk::SizeGroup>> columns_;
};

class OrdersCardsView : public Gtk::ScrolledWindow {
 public:
  OrdersCardsView(ProviderContainer& container, const GroupedOrders& grouped,
                  BoardCallbacks callbacks);
  OrderCard* cardFor(const std::string& orderId);
  // Cards per row and card width of the last layout.
  int perRow() const { return perRow_; }
  double cardWidth() const { return cardWidth_; }

 private:
  void layoutFor(int width);

  ProviderContainer& container_;
  Gtk::Box page_{Gtk::ORIENTATION_VERTICAL, 0};
  std::map<std::string, OrderCard*> cards_;
  std::vector<Gtk::FlowBox*> flows_;
  int perRow_ = 0;
  double cardWidth_ = 0;
};

}  // namespace pdv
