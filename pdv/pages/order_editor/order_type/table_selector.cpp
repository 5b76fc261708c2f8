/*
 * Lets the user pick a table from a drop-down or a grid of cards, and redraws when tables, active
 * orders, selection or layout change. Each trigger leads to rebuild, which sums up what would be
 * shown in a key and stops if the key is unchanged. A pick is only reported through onChange_; the
 * selector marks a new table when its owner calls setSelected. The size handler chooses the layout
 * and leaves the redraw to an idle callback.
 */
#include "pdv/pages/order_editor/order_type/table_selector.h"

#include "core/models/order/order_model.h"
#include "core/models/table/table_model.h"
#include "core/providers/repository_providers.h"
#include "pdv/display/table_card_texts.h"
#include "pdv/editor/order_type_rules.h"
#include "pdv/pages/order_editor/shared/editor_style.h"
#include "pdv/widgets/kit/table_card.h"

namespace pdv {

namespace {

// The disabled "Mesa *" field of a store without tables.
Gtk::Widget* noTablesField() {
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  column->pack_start(*editorLabel("Mesa *", {"pdv-field-caption"}), Gtk::PACK_SHRINK);
  auto* entry = Gtk::make_managed<Gtk::Entry>();
  entry->set_placeholder_text("Nenhuma mesa cadastrada");
  entry->set_sensitive(false);
  column->pack_start(*entry, Gtk::PACK_SHRINK);
  return column;
}

}  // namespace

TableSelector::TableSelector(ProviderContainer& container,
                             std::optional<std::string> selectedTableId,
                             std::function<void(const TableModel&)> onChange)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      container_(container),
      selected_(std::move(selectedTableId)),
      onChange_(std::move(onChange)),
      watches_(container, [this] { rebuild(); }) {
  set_name("table-selector");
  // The window's width decides between grid and drop-down, while the selector's own width decides
  // the number of columns. Outside a window, 1280 stands in for the width. A resize that changes
  // neither the layout nor the column count is ignored.
  signal_size_allocate().connect([this](Gtk::Allocation& allocation) {
    const auto* window = dynamic_cast<Gtk::Window*>(get_toplevel());
    const bool grid = tableSelectorUsesGrid(window != nullptr ? window->get_width() : 1280);
    const int columns = tableGridColumns(allocation.get_width());
    if (grid != grid_ || (grid && columns != tableGridColumns(gridWidth_))) {
      grid_ = grid;
      gridWidth_ = allocation.get_width();
      // Children must not be replaced in the middle of GTK's size allocation, so the redraw waits
      // for the main loop. track_obj drops the callback if the selector is destroyed first.
      Glib::signal_idle().connect_once(sigc::track_obj([this] { rebuild(); }, *this));
    }
  });
  rebuild();
}

void TableSelector::setSelected(std::optional<std::string> selectedTableId) {
  if (selectedTableId != selected_) {
    selected_ = std::move(selectedTableId);
    rebuild();
  }
}

// Deletes the widgets and also the pointers and texts that describe them, since cards_ and
// dropdown_ would otherwise point to freed widgets.
void TableSelector::clear() {
  for (Gtk::Widget* child : get_children()) {
    remove(*child);
    delete child;
  }
  cards_.clear();
  dropdown_ = nullptr;
  texts_.clear();
}

// Both providers are watched before the key is compared, so a pass that redraws nothing still
// looks at current data. While the orders have no value, the tables are drawn as having none.
void TableSelector::rebuild() {
  const auto& tables = watches_.watch(tablesStreamProvider);
  const auto& orders = watches_.watch(activeOrdersProvider);
  std::vector<std::shared_ptr<OrderModel>> active;
  if (orders.hasValue()) {
    active = orders.value();
  }
  // As an example, a three-column grid with table t1 selected and editable, where t1 is number 5
  // and has order o9 at 2500 cents, gives "g3|t1|e|t1:5:o9/2500,;". Anything newly drawn from the
  // data has to enter this key, or a change to it will not show.
  const TableOccupancy occupancy = tableOccupancy(active);
  // Only what shows decides whether to build again, so a selector does not
  // lose an open drop-down to an unrelated change.
  std::string key = std::string(grid_ ? "g" : "d") + std::to_string(tableGridColumns(gridWidth_)) +
                    "|" + selected_.value_or("") + "|" + (onChange_ ? "e" : "r") + "|";
  if (tables.isLoading() && !tables.hasValue()) {
    key += "loading";
  } else if (!tables.hasValue()) {
    key += "error";
  } else {
    for (const auto& table : tables.value()) {
      key += table->id + ":" + std::to_string(table->number) + ":";
      for (const auto& order : tableOrdersOf(occupancy, table->id)) {
        key += order->id + "/" + std::to_string(order->totalPriceCents) + ",";
      }
      key += ";";
    }
  }
  if (key == key_) {
    return;
  }
  key_ = key;
  clear();
  // A reload that still holds earlier tables skips this branch and the error branch, so the list
  // stays on screen.
  if (tables.isLoading() && !tables.hasValue()) {
    auto* bar = Gtk::make_managed<Gtk::ProgressBar>();
    bar->pulse();
    pack_start(*bar, Gtk::PACK_SHRINK);
    show_all();
    return;
  }
  if (!tables.hasValue()) {
    texts_.emplace_back("Erro ao carregar mesas");
    pack_start(*editorLabel("Erro ao carregar mesas", {"pdv-summary-small", "error"}),
               Gtk::PACK_SHRINK);
    show_all();
    return;
  }
  const auto& list = tables.value();
  if (list.empty()) {
    texts_.emplace_back("Nenhuma mesa cadastrada");
    pack_start(*noTablesField(), Gtk::PACK_SHRINK);
    show_all();
    return;
  }
  if (!grid_) {
    // The copy is sorted by number, with equal numbers left in their given order. The change
    // handler keeps this same copy, because it turns a row index back into a table.
    std::vector<std::shared_ptr<TableModel>> sorted = list;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a->number < b->number; });
    pack_start(*editorLabel("Mesa *", {"pdv-field-caption"}), Gtk::PACK_SHRINK);
    dropdown_ = Gtk::make_managed<Gtk::ComboBoxText>();
    dropdown_->set_name("table-dropdown");
    dropdown_->set_hexpand(true);
    int active = -1;
    for (std::size_t i = 0; i < sorted.size(); ++i) {
      const bool taken = !tableOrdersOf(occupancy, sorted[i]->id).empty();
      const std::string text =
          "Mesa " + TableCardTexts::number(sorted[i]->number) + "  ·  " + (taken ? "Ocupada" : "Livre");
      texts_.push_back(text);
      dropdown_->append(sorted[i]->id, text);
      // Only the first match counts. If the selected id is not in the list, active stays at -1 and
      // no row is preselected.
      if (active < 0 && selected_ && sorted[i]->id == *selected_) {
        active = static_cast<int>(i);
      }
    }
    if (active >= 0) {
      dropdown_->set_active(active);
    }
    dropdown_->set_sensitive(static_cast<bool>(onChange_));
    // Connected after set_active, so preselecting the current table does not call onChange_.
    dropdown_->signal_changed().connect([this, sorted] {
      const int index = dropdown_ != nullptr ? dropdown_->get_active_row_number() : -1;
      if (index < 0 || !onChange_ || static_cast<std::size_t>(index) >= sorted.size()) {
        return;
      }
      // Taken as a copy, so the table handed to onChange_ does not depend on the drop-down, which
      // a redraw caused by the callback would delete.
      const TableModel chosen = *sorted[static_cast<std::size_t>(index)];
      if (selected_ && *selected_ == chosen.id) {
        return;
      }
      onChange_(chosen);
    });
    pack_start(*dropdown_, Gtk::PACK_SHRINK);
    show_all();
    return;
  }
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroller->set_vexpand(true);
  auto* grid = Gtk::make_managed<Gtk::Grid>();
  grid->set_name("table-grid");
  grid->set_row_spacing(8);
  grid->set_column_spacing(8);
  grid->set_column_homogeneous(true);
  // Rows keep the cells' own height instead of sharing the column's.
  grid->set_valign(Gtk::ALIGN_START);
  const int columns = tableGridColumns(gridWidth_);
  // The gaps are taken off before dividing: 616 pixels in 4 columns gives (616 - 24) / 4 = 148 per
  // cell, and a height of 140 below. Before a width has been recorded the result is 0 and the
  // cards keep their natural height.
  const int cellWidth = gridWidth_ > 0 ? (gridWidth_ - 8 * (columns - 1)) / columns : 0;
  int index = 0;
  // Cards follow the provider's order; only the drop-down sorts by number.
  for (const auto& table : list) {
    const bool selected = selected_ && *selected_ == table->id;
    // Stays empty when the table cannot be changed, so the card gets no action.
    std::function<void()> action;
    if (onChange_) {
      TableModel chosen = *table;
      action = [this, chosen] { onChange_(chosen); };
    }
    auto* card = Gtk::make_managed<TableCard>(*table, tableOrdersOf(occupancy, table->id), selected,
                                              false, std::move(action));
    if (cellWidth > 0) {
      // Cells 1.05 times as wide as they are high.
      card->set_size_request(-1, static_cast<int>(cellWidth / 1.05));
    }
    texts_.push_back("Mesa " + TableCardTexts::number(table->number));
    cards_.push_back(card);
    // Fills row by row: with 4 columns, index 5 lands in column 1 of row 1.
    grid->attach(*card, index % columns, index / columns, 1, 1);
    ++index;
  }
  scroller->add(*grid);
  pack_start(*scroller, Gtk::PACK_EXPAND_WIDGET);
  show_all();
}

std::vector<std::string> TableSelector::shownTexts() const {
  return texts_;
}

SelectedTableCard::SelectedTableCard(const OrderTable& table)
    : SummaryCard("Mesa", "view-grid-symbolic", true, TableCardTexts::number(table.number), false,
                  nullptr) {
  set_name("selected-table-card");
}

}  // namespace pdv
