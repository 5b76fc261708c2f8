#pragma once
// The table of a table order: a drop-down on narrow windows, a grid of
// table cards on wide ones; each table free or taken by its active orders.

#include <gtkmm.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/providers/providers.h"
#include "core/models/order/order_table.h"
#include "core/models/table/table_model.h"
#include "pdv/pages/order_editor/selection/selection_cards.h"

namespace pdv {

class TableCard;

class TableSelector : public Gtk::Box {
 public:
  // `onChange`: none when the table cannot be changed.
  TableSelector(ProviderContainer& container, std::optional<std::string> selectedTableId,
                std::function<void(const TableModel&)> onChange);
  void setSelected(std::optional<std::string> selectedTableId);

  bool usesGrid() const { return grid_; }
  // The drop-down (narrow windows); none in the grid layout.
  Gtk::ComboBoxText* dropdown() { return dropdown_; }
  const std::vector<TableCard*>& cards() const { return cards_; }
  // The texts shown for the tables or the state ("Erro ao carregar mesas").
  std::vector<std::string> shownTexts() const;

 private:
  void rebuild();
  void clear();

  ProviderContainer& container_;
  std::optional<std::string> selected_;
  std::function<void(const TableModel&)> onChange_;
  bool grid_ = true;
  int gridWidth_ = 0;
  std::string key_;
  std::vector<TableCard*> cards_;
  Gtk::ComboBoxText* dropdown_ = nullptr;
  std::vector<std::string> texts_;
  ProviderSubscriptionSet watches_;
};

// A completed order's table, read-only: "Mesa" over the padded number.
class SelectedTableCard : public SummaryCard {
 public:
  explicit SelectedTableCard(const OrderTable& table);
};

}  // namespace pdv
