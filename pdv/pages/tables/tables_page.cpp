/*
 * Builds the tables screen from widgets that do not call one another: they meet in shared
 * providers. The search field writes the query after a short wait, a tapped card toggles the
 * selected table id, and the grid and the orders panel watch both and rebuild themselves. Each
 * rebuild first joins what it would show into a text key and stops if the key equals the last one,
 * so unrelated changes leave the widgets alone. The page owns the layout, keeping the panel beside
 * the grid when wide and opening it in a sheet when narrow. Work that would alter widgets during
 * an allocation or a running click is put off to an idle call, and coroutines check a guard before
 * touching their widget after a wait.
 */
#include "pdv/pages/tables/tables_page.h"

#include "core/models/order/order_model.h"
#include "core/models/table/table_model.h"
#include "core/providers/repository_providers.h"
#include "core/theme/app_palette.h"
#include "pdv/board/table_state.h"
#include "pdv/display/table_card_texts.h"
#include "pdv/order/draft_order_notifier.h"
#include "pdv/order/open_orders_notifier.h"
#include "pdv/pages/board/board_style.h"
#include "pdv/pages/board/order_card.h"
#include "pdv/pages/order_editor/shared/bottom_sheet.h"
#include "pdv/pages/order_editor/shared/editor_navigation.h"
#include "pdv/router/pdv_routes.h"
#include "pdv/shell/app_top_bar.h"
#include "pdv/tables/tables_page_rules.h"
#include "pdv/widgets/kit/table_card.h"
#include "pdv/workflow/table_bill_actions.h"
#include "pdv/workflow/table_orders_map.h"
#include "ui/widgets/keyboard_focus.h"
#include "ui/widgets/accessible_state.h"
#include "ui/app/ui_providers.h"
#include "ui/overlay/overlay_host.h"
#include "ui/widgets/state_panels.h"
#include "ui/widgets/widget_style.h"

namespace pdv {

namespace {

// Goes with every tab opened from this page, for new and existing orders alike.
constexpr const char* kTablesOrigin = "/tables";

// Deletes the children as well as removing them, so a box with member widgets in it must not come
// here. Callers also have to drop their own pointers to the children, as the rebuilds do with
// cards_ and print_. get_children hands back a separate list, so removing inside the loop does not
// upset the iteration.
void clearTablesBox(Gtk::Box& box) {
  for (Gtk::Widget* child : box.get_children()) {
    box.remove(*child);
    delete child;
  }
}

// A centred state: a large icon, a title and an optional line under it.
Gtk::Widget* tablesState(const std::string& icon, int size, const std::string& title,
                         const std::string& line = {}, Argb iconColour = AppPalette::mutedText) {
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  column->set_valign(Gtk::ALIGN_CENTER);
  column->set_halign(Gtk::ALIGN_CENTER);
  // With the centre alignment this takes the free height and keeps the content in the middle of
  // it.
  column->set_vexpand(true);
  column->pack_start(*boardIcon(icon, size, argbToCss(iconColour)), Gtk::PACK_SHRINK);
  Gtk::Label* heading = boardLabel(title, {"title-medium", "semibold"});
  heading->set_halign(Gtk::ALIGN_CENTER);
  heading->set_justify(Gtk::JUSTIFY_CENTER);
  heading->set_line_wrap(true);
  column->pack_start(*heading, Gtk::PACK_SHRINK);
  // Without a line no label is made, so the column has no extra 8 pixel gap under the title.
  if (!line.empty()) {
    Gtk::Label* below = boardLabel(line, {"body-small", "dim-label"});
    below->set_halign(Gtk::ALIGN_CENTER);
    column->pack_start(*below, Gtk::PACK_SHRINK);
  }
  return column;
}

// The animation is started here, so the caller just packs the widget.
Gtk::Widget* centredLoading() {
  auto* loading = Gtk::make_managed<CorvelLoading>();
  loading->set_halign(Gtk::ALIGN_CENTER);
  loading->set_valign(Gtk::ALIGN_CENTER);
  loading->set_vexpand(true);
  loading->start();
  return loading;
}

// Copies the orders into shared pointers, so a card does not depend on the map staying as it is. A
// table without an entry in the map gives an empty list.
std::vector<std::shared_ptr<const OrderModel>> cardOrders(const TableOrdersMap& map,
                                                          const std::string& tableId) {
  std::vector<std::shared_ptr<const OrderModel>> out;
  if (const auto found = map.find(tableId); found != map.end()) {
    for (const OrderModel& order : found->second) {
      out.push_back(std::make_shared<const OrderModel>(order));
    }
  }
  return out;
}

// Returns a reference to avoid copying the list. The static empty vector gives the "no table" and
// "no orders" cases something lasting to refer to; otherwise the result points into the map and
// must not be kept past a change of it.
const std::vector<OrderModel>& tableOrdersIn(const TableOrdersMap& map,
                                             const std::optional<TableModel>& table) {
  static const std::vector<OrderModel> none;
  if (!table) {
    return none;
  }
  const auto found = map.find(table->id);
  return found == map.end() ? none : found->second;
}

// Styles a label the caller owns and returns it for packing; the text is set elsewhere.
Gtk::Label* statNumber(Gtk::Label& label, Argb colour) {
  label.get_style_context()->add_class("bold");
  setWidgetStyle(label, "label { color: " + argbToCss(colour) + "; }");
  return &label;
}

// The number label comes from outside, so its owner can rewrite the figure later without making
// the row again.
Gtk::Widget* statEntry(const std::string& caption, Gtk::Label& number, Argb colour) {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  auto* dot = Gtk::make_managed<Gtk::Box>();
  dot->set_size_request(10, 10);
  dot->set_valign(Gtk::ALIGN_CENTER);
  setWidgetStyle(*dot, "box { border-radius: 9999px; background-color: " + argbToCss(colour) +
                           "; min-width: 10px; min-height: 10px; }");
  row->pack_start(*dot, Gtk::PACK_SHRINK);
  row->pack_start(*boardLabel(caption, {"semibold", "dim-label"}), Gtk::PACK_SHRINK);
  row->pack_start(*statNumber(number, colour), Gtk::PACK_SHRINK);
  return row;
}

}  // namespace

// --- counters ----------------------------------------------------------------------------

TableStatsHeader::TableStatsHeader(ProviderContainer& container)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 12), watches_(container, [this] { refresh(); }) {
  set_name("table-stats-header");
  set_margin_start(16);
  set_margin_end(16);
  set_margin_top(16);
  set_margin_bottom(16);
  setWidgetStyle(*this, "box { border-radius: 12px; padding: 12px 16px; }");
  get_style_context()->add_class("pdv-surface");
  // The three entries scroll sideways when the window is too narrow for them. "Total" is packed
  // outside the scroller and so stays in view.
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_policy(Gtk::POLICY_AUTOMATIC, Gtk::POLICY_NEVER);
  scroller->set_propagate_natural_height(true);
  auto* entries = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 24);
  entries->pack_start(*statEntry("Livres", free_, AppPalette::success), Gtk::PACK_SHRINK);
  entries->pack_start(*statEntry("Ocupadas", occupied_, AppPalette::warning), Gtk::PACK_SHRINK);
  entries->pack_start(*statEntry("Pedidos", orders_, AppPalette::accent), Gtk::PACK_SHRINK);
  scroller->add(*entries);
  pack_start(*scroller, Gtk::PACK_EXPAND_WIDGET);
  pack_start(*boardLabel("Total", {"semibold", "dim-label"}), Gtk::PACK_SHRINK);
  total_.get_style_context()->add_class("bold");
  setWidgetStyle(total_, "label { color: " + argbToCss(AppPalette::accent) +
                             "; background-color: " + argbToCss(AppPalette::accent, 20) +
                             "; border-radius: 9999px; padding: 2px 10px; }");
  pack_start(total_, Gtk::PACK_SHRINK);
  // Fills the labels and makes the first watch; later changes come back through the callback given
  // to watches_.
  refresh();
}

// Changes just the label texts, so the row built by the constructor stays as it is.
void TableStatsHeader::refresh() {
  const TableStats stats = watches_.watch(tableStatsProvider);
  free_.set_text(std::to_string(stats.free));
  occupied_.set_text(std::to_string(stats.occupied));
  orders_.set_text(std::to_string(stats.openOrders));
  total_.set_text(std::to_string(stats.total));
}

// Reads the labels back instead of asking the provider, so the result is what is on screen.
std::vector<std::pair<std::string, std::string>> TableStatsHeader::shown() const {
  return {{"Livres", free_.get_text()},
          {"Ocupadas", occupied_.get_text()},
          {"Pedidos", orders_.get_text()},
          {"Total", total_.get_text()}};
}

// --- search ------------------------------------------------------------------------------

TableSearchField::TableSearchField(ProviderContainer& container, bool autofocus)
    : container_(container) {
  set_name("tables-search");
  set_placeholder_text("Buscar por código, mesa, comanda...");
  nameFieldByHint(*this);
  // Restores the query left by an earlier visit. This comes before the change handler is
  // connected, so it starts no timer, and the clear icon then needs its own call below.
  set_text(container.read(tableSearchQueryProvider));
  set_icon_from_icon_name("edit-find-symbolic", Gtk::ENTRY_ICON_PRIMARY);
  set_size_request(320, -1);
  setWidgetStyle(*this, "entry { padding: 4px 10px; }");
  // The clear icon stands in the field while there is text; showsClear() reads this same icon name
  // back.
  auto clearIcon = [this] {
    set_icon_from_icon_name(get_text().empty() ? "" : "edit-clear-symbolic",
                            Gtk::ENTRY_ICON_SECONDARY);
    set_icon_tooltip_text("Limpar", Gtk::ENTRY_ICON_SECONDARY);
  };
  clearIcon();
  // Each change drops the running timer and starts a new wait. Keys pressed at 0 ms and 300 ms
  // therefore lead to one write of the query, at 700 ms, with the text as it was at the second
  // key.
  signal_changed().connect([this, clearIcon] {
    timer_.cancel();
    clearIcon();
    const std::string text = get_text();
    timer_ = container_.read(uiSchedulerProvider)->after(kDebounce, [this, text] {
      container_.read(tableSearchQueryProvider.notifier()).set(text);
    });
  });
  signal_icon_release().connect([this](Gtk::EntryIconPosition position, const GdkEventButton*) {
    // The magnifier is the primary icon and does nothing when clicked.
    if (position == Gtk::ENTRY_ICON_SECONDARY) {
      clearSearch();
    }
  });
  if (autofocus) {
    grab_focus();
  }
}

bool TableSearchField::showsClear() const {
  return !get_icon_name(Gtk::ENTRY_ICON_SECONDARY).empty();
}

// Also covers a field that was just emptied by hand and whose timer is still waiting: the timer is
// dropped and the query is cleared here instead.
void TableSearchField::clearSearch() {
  set_text("");
  // The change handler above started a timer for the empty text.
  timer_.cancel();
  container_.read(tableSearchQueryProvider.notifier()).clear();
}

// --- grid --------------------------------------------------------------------------------

TableMapView::TableMapView(ProviderContainer& container,
                           std::function<void(const TableModel&)> onTap)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      container_(container),
      onTap_(std::move(onTap)),
      watches_(container, [this] { rebuild(); }) {
  set_name("table-map");
  set_vexpand(true);
  signal_size_allocate().connect([this](Gtk::Allocation& allocation) {
    const int width = allocation.get_width();
    // width_ moves only when a rebuild is asked for, so small steps add up: with an unchanged
    // column count, 1000 to 1006 does nothing, and a further step to 1010 counts as 10 and
    // triggers it.
    if (tablesPageGridColumns(width) != columns_ || std::abs(width - width_) > 8) {
      width_ = width;
      // The cards cannot be replaced while GTK is still handing out sizes, so the rebuild waits
      // for idle. track_obj drops the call if this widget is destroyed first.
      Glib::signal_idle().connect_once(sigc::track_obj([this] { rebuild(); }, *this));
    }
  });
  // No width is known yet, so cards made in this first run get no height request; the first
  // allocation brings the real width.
  rebuild();
}

// All five providers are watched before anything can return early, so a change in one of them
// brings a new run whatever state is showing.
void TableMapView::rebuild() {
  const auto& tables = watches_.watch(tablesStreamProvider);
  const auto& active = watches_.watch(activeOrdersProvider);
  const TableOrdersMap& map = watches_.watch(tableOrdersMapProvider);
  const std::string search = watches_.watch(tableSearchQueryProvider);
  const std::optional<std::string> selected = watches_.watch(selectedTableIdProvider);
  columns_ = tablesPageGridColumns(width_);

  // What decides the content; an unrelated change keeps the cards.
  std::string key = std::to_string(columns_) + "|" + std::to_string(width_ / 16) + "|" +
                    selected.value_or("") + "|" + search + "|";
  std::string state;
  // Loading shows only while there is no value at all; a reload that still has the old tables
  // keeps the grid. Tables are checked before orders, so a problem with the tables is the one
  // reported when both fail.
  if (tables.isLoading() && !tables.hasValue()) {
    state = "loading";
  } else if (!tables.hasValue()) {
    state = "Erro ao carregar mesas: " + tables.errorMessage();
  } else if (active.isLoading() && !active.hasValue()) {
    state = "loading";
  } else if (!active.hasValue() && active.hasError()) {
    state = "Erro ao carregar pedidos: " + active.errorMessage();
  }
  std::vector<std::shared_ptr<TableModel>> shown;
  if (state.empty()) {
    // An empty store and a search without matches are told apart here, because they get different
    // texts and icons below.
    if (tables.value().empty()) {
      state = "Nenhuma mesa cadastrada";
    } else {
      shown = filterTablesBySearch(tables.value(), map, search);
      if (shown.empty()) {
        state = "Nenhuma mesa encontrada";
      }
    }
  }
  key += state + "|";
  // Adds what the cards depend on. Table "t1" with number 5 and one order "o9", control "12", 2500
  // cents and no observation adds "t1:5:o9/12/2500/,;". An order field missing from the key can
  // change without the card being redrawn, so a newly displayed field belongs here too.
  for (const auto& table : shown) {
    key += table->id + ":" + std::to_string(table->number) + ":";
    for (const auto& order : cardOrders(map, table->id)) {
      key += order->id + "/" + order->control + "/" + std::to_string(order->totalPriceCents) +
             "/" + order->table->observation.value_or("") + ",";
    }
    key += ";";
  }
  // The width is in the key in steps of 16: with the same column count, going from 800 to 812
  // keeps the cards (both give 50), while 804 to 816 makes them again (50 becomes 51).
  if (key == key_) {
    return;
  }
  key_ = key;
  // The cards are made again (a tap selects a table): the keyboard stays on
  // the card of the same table.
  const std::optional<FocusMark> focused = markFocus(*this);
  clearTablesBox(*this);
  cards_.clear();
  // Empty while loading as well as with the grid; during loading cards_ is empty too.
  stateText_ = state == "loading" ? std::string() : state;
  if (state == "loading") {
    pack_start(*centredLoading(), Gtk::PACK_EXPAND_WIDGET);
  } else if (state.starts_with("Erro")) {
    pack_start(*tablesState("dialog-error-symbolic", 48, state, {}, AppPalette::error),
               Gtk::PACK_EXPAND_WIDGET);
  } else if (state == "Nenhuma mesa cadastrada") {
    pack_start(*tablesState("view-app-grid-symbolic", 64, state,
                            "Cadastre mesas em Configurações > Mesas"),
               Gtk::PACK_EXPAND_WIDGET);
  } else if (!state.empty()) {
    pack_start(*tablesState("system-search-symbolic", 64, state,
                            "Ajuste a busca para ver outras mesas"),
               Gtk::PACK_EXPAND_WIDGET);
  } else {
    auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
    scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    scroller->set_vexpand(true);
    auto* grid = Gtk::make_managed<Gtk::Grid>();
    grid->set_name("tables-grid");
    grid->set_row_spacing(12);
    grid->set_column_spacing(12);
    // Equal columns are what the cell width computed below relies on.
    grid->set_column_homogeneous(true);
    // Keeps a few rows at the top instead of spreading them over the height.
    grid->set_valign(Gtk::ALIGN_START);
    grid->set_margin_start(16);
    grid->set_margin_end(16);
    grid->set_margin_bottom(16);
    // Takes off the two side margins of 16, then the gaps of 12 between columns. A width of 1000
    // with 4 columns gives 968, then (968 - 36) / 4 = 233 per cell, and a card height of 221.
    // Before the first allocation the result is 0 and no height is requested.
    const int inner = std::max(0, width_ - 32);
    const int cellWidth = inner > 0 ? (inner - 12 * (columns_ - 1)) / columns_ : 0;
    int index = 0;
    for (const auto& table : shown) {
      // The tap handler keeps its own copy of the table, since it outlives this loop.
      TableModel tapped = *table;
      auto* card = Gtk::make_managed<TableCard>(
          *table, cardOrders(map, table->id), selected && *selected == table->id, true,
          [this, tapped] { onTap_(tapped); });
      card->set_name("table-card-" + table->id);
      if (cellWidth > 0) {
        // Cells 1.05 times as wide as they are high.
        card->set_size_request(-1, static_cast<int>(cellWidth / 1.05));
      }
      cards_.push_back(card);
      // Fills row by row: with 4 columns, index 6 lands in column 2 of row 1.
      grid->attach(*card, index % columns_, index / columns_, 1, 1);
      ++index;
    }
    scroller->add(*grid);
    // Lets the scroller follow the keyboard, so a focused card outside the view is scrolled into
    // it.
    grid->set_focus_vadjustment(scroller->get_vadjustment());
    pack_start(*scroller, Gtk::PACK_EXPAND_WIDGET);
  }
  show_all();
  // Comes last because the new cards have to be packed and shown before one of them can take the
  // focus.
  if (focused) {
    restoreFocus(*this, *focused);
  }
}

// --- orders panel ------------------------------------------------------------------------

TableOrdersPanel::TableOrdersPanel(ProviderContainer& container,
                                   std::function<void(const OrderModel&)> onOpen,
                                   std::function<void(const TableModel&)> onNew, bool inSheet)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      container_(container),
      onOpen_(std::move(onOpen)),
      onNew_(std::move(onNew)),
      watches_(container, [this] { rebuild(); }) {
  set_name(inSheet ? "table-orders-sheet" : "table-orders-panel");
  get_style_context()->add_class("pdv-surface");
  setWidgetStyle(*this, "box { border-radius: 16px; }");
  // The margins set the panel off from the grid beside it; inside a sheet they are left out.
  if (!inSheet) {
    set_margin_start(8);
    set_margin_top(16);
    set_margin_end(16);
    set_margin_bottom(16);
  }
  // Everything a rebuild replaces lives in content_. The separator and the new order button are
  // packed next to it and survive each rebuild.
  pack_start(content_, Gtk::PACK_EXPAND_WIDGET);
  pack_start(*Gtk::make_managed<Gtk::Separator>(), Gtk::PACK_SHRINK);
  auto* label = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  label->set_halign(Gtk::ALIGN_CENTER);
  label->pack_start(*boardIcon("list-add-symbolic", 18), Gtk::PACK_SHRINK);
  label->pack_start(*boardLabel("Novo pedido", {"semibold"}), Gtk::PACK_SHRINK);
  newOrder_.add(*label);
  newOrder_.set_name("table-new-order");
  newOrder_.get_style_context()->add_class("suggested-action");
  newOrder_.set_margin_start(16);
  newOrder_.set_margin_end(16);
  newOrder_.set_margin_top(12);
  newOrder_.set_margin_bottom(16);
  // Reads table_ at the moment of the click, so the order goes to the table selected then.
  newOrder_.signal_clicked().connect([this] {
    if (table_ && onNew_) {
      onNew_(*table_);
    }
  });
  pack_start(newOrder_, Gtk::PACK_SHRINK);
  rebuild();
}

TableOrdersPanel::~TableOrdersPanel() = default;

std::optional<std::pair<std::string, std::string>> TableOrdersPanel::header() const {
  return header_;
}

void TableOrdersPanel::rebuild() {
  const auto& tables = watches_.watch(tablesStreamProvider);
  const TableOrdersMap& map = watches_.watch(tableOrdersMapProvider);
  const std::string search = watches_.watch(tableSearchQueryProvider);
  const std::optional<std::string> selected = watches_.watch(selectedTableIdProvider);

  // Looked up afresh on every run and before the key check, so table_ is current even when the
  // widgets stay. A selected id that is not among the tables, or tables not yet loaded, counts as
  // no selection.
  table_.reset();
  if (selected && tables.hasValue()) {
    for (const auto& table : tables.value()) {
      if (table->id == *selected) {
        table_ = *table;
        break;
      }
    }
  }
  // The full list drives the header count and the print button, the filtered one just the cards.
  // With 3 orders and a search that matches 1, the header counts 3, one card is listed and the
  // bill can still be printed.
  const std::vector<OrderModel>& all = tableOrdersIn(map, table_);
  const std::vector<OrderModel> shown =
      table_ ? tableOrdersBySearch(*table_, all, search) : std::vector<OrderModel>{};

  // The search text itself is left out: two searches that find the same orders give the same key
  // and keep the cards. An order whose updatedAt moves gets new ones.
  std::string key = table_ ? table_->id + ":" + std::to_string(table_->number) : "-";
  key += "|" + std::to_string(all.size()) + "|";
  for (const OrderModel& order : shown) {
    key += order.id + "/" + std::to_string(order.updatedAt.time_since_epoch().count()) + ",";
  }
  newOrder_.set_sensitive(table_.has_value());
  if (key == key_) {
    return;
  }
  key_ = key;
  clearTablesBox(content_);
  // These three pointed into the content just deleted. refreshPrintButton tests print_ alone, so
  // they have to be reset together.
  print_ = nullptr;
  printIcon_ = nullptr;
  printRing_ = nullptr;
  openCount_ = 0;
  listed_.clear();
  header_.reset();
  bodyState_.clear();

  if (table_) {
    const std::string title = "Mesa " + TableCardTexts::number(table_->number);
    const std::string count = tablePanelCountText(all.size());
    header_ = std::make_pair(title, count);
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    row->set_border_width(16);
    auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
    texts->pack_start(*boardLabel(title, {"title-medium", "bold"}), Gtk::PACK_SHRINK);
    texts->pack_start(*boardLabel(count, {"semibold"},
                                  "color: " +
                                      argbToCss(all.empty() ? AppPalette::success
                                                            : AppPalette::warning) +
                                      ";"),
                      Gtk::PACK_SHRINK);
    row->pack_start(*texts, Gtk::PACK_EXPAND_WIDGET);
    print_ = Gtk::make_managed<Gtk::Button>();
    print_->set_name("table-print-bill");
    auto* label = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
    printIcon_ = boardIcon("printer-symbolic", 18);
    // Icon and ring are both packed; refreshPrintButton shows one of them at a time.
    printRing_ = Gtk::make_managed<InlineLoadingIcon>(18);
    label->pack_start(*printIcon_, Gtk::PACK_SHRINK);
    label->pack_start(*printRing_, Gtk::PACK_SHRINK);
    label->pack_start(*boardLabel("Imprimir conta"), Gtk::PACK_SHRINK);
    print_->add(*label);
    print_->set_valign(Gtk::ALIGN_CENTER);
    print_->signal_clicked().connect([this] { printBill(); });
    row->pack_start(*print_, Gtk::PACK_SHRINK);
    content_.pack_start(*row, Gtk::PACK_SHRINK);
    content_.pack_start(*Gtk::make_managed<Gtk::Separator>(), Gtk::PACK_SHRINK);
  }

  if (!table_) {
    bodyState_ = "Selecione uma mesa";
    content_.pack_start(*tablesState("view-app-grid-symbolic", 64, bodyState_,
                                     "Toque em uma mesa para ver seus pedidos"),
                        Gtk::PACK_EXPAND_WIDGET);
  } else if (all.empty()) {
    bodyState_ = "Nenhum pedido nesta mesa";
    content_.pack_start(*tablesState("document-properties-symbolic", 64, bodyState_),
                        Gtk::PACK_EXPAND_WIDGET);
  } else if (shown.empty()) {
    bodyState_ = "Nenhum pedido corresponde à busca";
    content_.pack_start(*tablesState("system-search-symbolic", 64, bodyState_),
                        Gtk::PACK_EXPAND_WIDGET);
  } else {
    auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
    scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    scroller->set_vexpand(true);
    auto* list = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
    list->set_border_width(12);
    for (const OrderModel& order : shown) {
      listed_.push_back(order.id);
      OrderCardOptions options;
      options.showStatusStripe = true;
      // The order is copied into the handler, because the list it comes from ends with this call.
      options.onTap = [this, order] {
        if (onOpen_) {
          onOpen_(order);
        }
      };
      list->pack_start(*Gtk::make_managed<OrderCard>(container_, order, std::move(options)),
                       Gtk::PACK_SHRINK);
    }
    scroller->add(*list);
    content_.pack_start(*scroller, Gtk::PACK_EXPAND_WIDGET);
  }
  show_all();
  openCount_ = all.size();
  // Must follow show_all, which makes both the printer icon and the ring visible. It also gives a
  // button made during a running print its ring and its disabled state.
  refreshPrintButton();
}

// In place: the button may be the one whose click is running.
void TableOrdersPanel::refreshPrintButton() {
  // Without a selected table there is no button to update.
  if (print_ == nullptr) {
    return;
  }
  print_->set_sensitive(openCount_ > 0 && !printing_);
  printIcon_->set_visible(!printing_);
  printRing_->set_visible(printing_);
  if (printing_) {
    printRing_->start();
  } else {
    printRing_->stop();
  }
}

void TableOrdersPanel::printBill() {
  // A second call while a print is running does nothing.
  if (printing_ || !table_) {
    return;
  }
  // The task runs on by itself after this returns. It gets its own copy of the table, so a new
  // selection during the print does not change which bill is printed.
  runPrint(this, alive_.guard(), *table_).detach();
}

// Static, with the panel as a plain pointer, because the panel may be destroyed while the print is
// awaited. After the co_await, self may be used only if the guard still holds.
Task<void> TableOrdersPanel::runPrint(TableOrdersPanel* self, AliveToken::Guard alive,
                                      TableModel table) {
  self->printing_ = true;
  self->refreshPrintButton();
  ProviderContainer& container = self->container_;
  Task<void> printing = TableBillActions::printBill(container, std::move(table));
  co_await std::move(printing);
  if (alive) {
    self->printing_ = false;
    self->refreshPrintButton();
  }
}

// --- page --------------------------------------------------------------------------------

TablesPage::TablesPage(ProviderContainer& container)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0), container_(container) {
  set_name("tables-page");
  get_style_context()->add_class("pdv-page");
  auto* title = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 16);
  title->pack_start(*boardLabel("Mesas", {"title-large", "bold"}), Gtk::PACK_SHRINK);
  search_ = Gtk::make_managed<TableSearchField>(container, false);
  search_->set_valign(Gtk::ALIGN_CENTER);
  title->pack_start(*search_, Gtk::PACK_SHRINK);
  AppTopBarOptions bar;
  bar.title = title;
  pack_start(*Gtk::manage(new AppTopBar(container_, std::move(bar))), Gtk::PACK_SHRINK);

  stats_ = Gtk::make_managed<TableStatsHeader>(container);
  column_.pack_start(*stats_, Gtk::PACK_SHRINK);
  map_ = Gtk::make_managed<TableMapView>(container,
                                         [this](const TableModel& table) { onTableTap(table); });
  column_.pack_start(*map_, Gtk::PACK_EXPAND_WIDGET);
  // body_ holds this column and, in the wide layout, the orders panel to its right.
  body_.pack_start(column_, Gtk::PACK_EXPAND_WIDGET);
  pack_start(body_, Gtk::PACK_EXPAND_WIDGET);
  // wide_ starts as true, so the panel is made here before any width is known; the first
  // allocation corrects the layout if the page is narrow.
  applyLayout();
}

TablesPage::~TablesPage() {
  // The idle call captures this page without tracking it, so it must not be left waiting when the
  // page goes.
  layoutIdle_.disconnect();
}

int TablesPage::panelWidth() const {
  return tablesPanelWidth(bodyWidth_);
}

void TablesPage::on_size_allocate(Gtk::Allocation& allocation) {
  Gtk::Box::on_size_allocate(allocation);
  const int width = allocation.get_width();
  if (width == bodyWidth_) {
    return;
  }
  const bool wide = tablesPageIsWide(width);
  // Compares with the previous width, so bodyWidth_ may be overwritten only after this line. In
  // the narrow layout there is no panel whose width could matter.
  const bool panelChanges = wide && tablesPanelWidth(width) != tablesPanelWidth(bodyWidth_);
  bodyWidth_ = width;
  if (wide == wide_ && !panelChanges) {
    return;
  }
  layoutIdle_.disconnect();
  // applyLayout adds and removes children, which has to wait until the allocation is over.
  // Returning false makes the call run once.
  layoutIdle_ = Glib::signal_idle().connect([this, wide] {
    wide_ = wide;
    applyLayout();
    return false;
  });
}

// Can be run repeatedly: staying wide keeps the same panel and just updates its width.
void TablesPage::applyLayout() {
  if (wide_) {
    if (panel_ == nullptr) {
      panel_ = Gtk::make_managed<TableOrdersPanel>(
          container_, [this](const OrderModel& order) { openOrder(order); },
          [this](const TableModel& table) { newOrder(table); }, false);
      body_.pack_start(*panel_, Gtk::PACK_SHRINK);
    }
    panel_->set_size_request(tablesPanelWidth(bodyWidth_), -1);
  } else if (panel_ != nullptr) {
    // Nothing is lost with the panel, as the selection lives in a provider; a panel made later
    // shows the same table. The pointer is reset so that the wide branch can tell it must make
    // one.
    body_.remove(*panel_);
    delete panel_;
    panel_ = nullptr;
  }
  show_all();
}

void TablesPage::onTableTap(const TableModel& table) {
  // toggle returns the selection after the tap. Tapping the selected table again leaves none, so
  // no sheet opens. In the wide layout nothing more is needed, since the panel watches the
  // selection.
  const std::optional<std::string> selected =
      container_.read(selectedTableIdProvider.notifier()).toggle(table.id);
  if (!wide_ && selected) {
    showMobilePanel(this, alive_.guard()).detach();
  }
}

void TablesPage::newOrder(const TableModel& table) {
  // The tab has to exist first, because its id picks the draft to fill. Order type and table are
  // set before navigating, so the editor opens on a draft that already has them.
  const std::string tabId =
      container_.read(openOrdersProvider.notifier()).openNewTab(std::nullopt, kTablesOrigin);
  DraftOrderNotifier& draft = container_.read(orderTabProvider(tabId).notifier());
  draft.setOrderType(OrderType::table);
  draft.setTable(table);
  goToLocation(container_, PdvRoutes::orderNew(tabId));
}

void TablesPage::openOrder(const OrderModel& order) {
  // The tab is opened before the route to the order is followed.
  container_.read(openOrdersProvider.notifier()).openExistingTab(order, std::nullopt, kTablesOrigin);
  goToLocation(container_, PdvRoutes::order(order.id));
}

// The sheet's own button is still running when its action comes here, so
// the sheet closes and the action runs once that click is over.
void TablesPage::closeSheetThen(std::function<void()> action) {
  // Tied to the page: if it is destroyed before idle comes, neither the closing nor the action
  // runs.
  Glib::signal_idle().connect_once(sigc::track_obj(
      [this, action = std::move(action)] {
        // The sheet may already have closed by the time this runs; the action goes ahead either
        // way.
        if (sheetPanel_ != nullptr) {
          if (OverlayHost* host = OverlayHost::of(*sheetPanel_)) {
            host->close(*sheetPanel_);
          }
        }
        action();
      },
      *this));
}

// Spans the whole life of the sheet: it builds the panel, waits until the sheet closes by whatever
// route, and then tidies up the selection.
Task<void> TablesPage::showMobilePanel(TablesPage* self, AliveToken::Guard alive) {
  // The sheet's actions close it first; what they asked for runs after.
  auto* panel = Gtk::make_managed<TableOrdersPanel>(
      self->container_,
      [self](const OrderModel& order) {
        self->closeSheetThen([self, order] { self->openOrder(order); });
      },
      [self](const TableModel& table) {
        self->closeSheetThen([self, table] { self->newOrder(table); });
      },
      true);
  // closeSheetThen finds the sheet to close through this pointer.
  self->sheetPanel_ = panel;
  // Taken before the wait, because the container is needed afterwards even if the page is gone and
  // self can no longer be read.
  ProviderContainer& container = self->container_;
  BottomSheetOptions options;
  options.heightFactor = 0.85;
  Task<OverlayHost::Result> sheet = showBottomSheet(*self, panel, options);
  co_await std::move(sheet);
  if (alive) {
    self->sheetPanel_ = nullptr;
  }
  // Runs whether or not the page is still there. If the selection stayed, the next tap on the same
  // table would toggle it off and open no sheet.
  container.read(selectedTableIdProvider.notifier()).clear();
}

}  // namespace pdv
