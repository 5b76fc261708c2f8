/*
 * Draws the orders board and rebuilds its parts whenever a watched provider changes. Clicks and
 * typed text are written to providers, and the widgets learn of the result through their own
 * watches, so no click handler restyles a button directly. In the page, refreshBody() chooses the
 * content and a key for it, and show() puts that content into the stack, moves the keyboard focus
 * over and releases the old one. The key decides whether the change fades, and for some contents
 * whether anything is built at all.
 */
#include "pdv/pages/board/dashboard_page.h"

#include <algorithm>
#include <functional>
#include <optional>

#include "core/models/order/order_model.h"
#include "core/providers/repository_providers.h"
#include "pdv/board/board_order_actions.h"
#include "pdv/board/board_orders.h"
#include "pdv/board/board_view_rules.h"
#include "pdv/board/route_selection.h"
#include "pdv/couriers/courier_board.h"
#include "pdv/pages/board/board_quick_action_prompts.h"
#include "pdv/pages/board/board_style.h"
#include "pdv/pages/board/orders_filter_panel.h"
#include "pdv/pages/board/orders_list_views.h"
#include "pdv/pages/cashier/cashier_flows.h"
#include "pdv/pages/couriers/courier_shift_strip.h"
#include "pdv/pages/couriers/route_assembly_bar.h"
#include "pdv/shell/app_top_bar.h"
#include "pdv/widgets/dialogs/widget_context.h"
#include "pdv/workflow/ports/navigation_port.h"
#include "ui/widgets/accessible_state.h"
#include "ui/app/ui_providers.h"
#include "ui/theme/theme_mode.h"
#include "ui/widgets/accessible_name.h"
#include "ui/widgets/drawn_area.h"
#include "ui/widgets/keyboard_focus.h"
#include "ui/widgets/state_panels.h"
#include "ui/widgets/widget_disposal.h"
#include "ui/widgets/widget_style.h"
#include "ui/widgets/widget_walk.h"

namespace pdv {

namespace {

struct ViewModeSpec {
  OrdersViewMode mode;
  const char* label;
  const char* icon;
};
// Keep the rows in the order of the enum's values: ViewModeSelector::button() indexes the buttons
// by the enum value, while refresh() matches them to this table by position.
constexpr ViewModeSpec kViewModes[] = {{OrdersViewMode::kanban, "Kanban", "view-grid-symbolic"},
                                       {OrdersViewMode::list, "Lista", "view-list-symbolic"},
                                       {OrdersViewMode::cards, "Cards", "view-app-grid-symbolic"}};

Gtk::Button* toolbarIconButton(const std::string& icon, const std::string& tooltip) {
  auto* button = Gtk::make_managed<Gtk::Button>();
  button->set_image(*boardIcon(icon, 20));
  setIconTooltip(*button, tooltip);
  button->set_relief(Gtk::RELIEF_NONE);
  button->get_style_context()->add_class("pdv-icon-button");
  button->set_valign(Gtk::ALIGN_CENTER);
  return button;
}


// The board's orders in a view, in their order on screen: the cards and the
// list's rows, each named after its order.
std::vector<Gtk::Widget*> orderEntries(Gtk::Widget& view) {
  std::vector<Gtk::Widget*> entries;
  walkWidgets(view, [&entries](Gtk::Widget& widget) {
    const std::string name = widget.get_name();
    // rfind with position 0 tests for a prefix: "order-card-7" matches, "my-order-card-7" does
    // not.
    if (name.rfind("order-card-", 0) == 0 || name.rfind("order-row-", 0) == 0) {
      entries.push_back(&widget);
      // Nothing inside an entry is visited, so an entry counts once and its inner widgets never
      // appear in the list.
      return WidgetWalk::skipBelow;
    }
    return WidgetWalk::descend;
  });
  return entries;
}

// The order entry of `view` the focus is on or in: its name, its place
// among the entries and the place of the focused control inside it.
struct FocusedEntry {
  std::string name;
  std::size_t place = 0;
  std::size_t control = 0;
};
// Empty when the focus is outside the view's entries, for example in the search field; show() then
// leaves the focus alone.
std::optional<FocusedEntry> focusedEntry(Gtk::Widget& view) {
  const std::vector<Gtk::Widget*> entries = orderEntries(view);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (std::optional<FocusMark> mark = markFocus(*entries[i])) {
      return FocusedEntry{entries[i]->get_name(), i, mark->place};
    }
  }
  return std::nullopt;
}

// In the view built anew: the same order's entry and control, or, when the
// order left the view, the entry now in its place.
void refocusEntry(Gtk::Widget& view, const FocusedEntry& focused) {
  const std::vector<Gtk::Widget*> entries = orderEntries(view);
  if (entries.empty()) {
    return;
  }
  const auto same = std::find_if(entries.begin(), entries.end(), [&](Gtk::Widget* entry) {
    return entry->get_name() == focused.name;
  });
  if (same != entries.end()) {
    restoreFocus(**same, FocusMark{"", focused.control});
  } else {
    // The place is clamped to the last entry. With the focus on place 4 of five entries and four
    // left, min(4, 3) picks place 3. The early return for an empty view keeps size() - 1 from
    // wrapping around.
    restoreFocus(*entries[std::min(focused.place, entries.size() - 1)], FocusMark{"", 0});
  }
}

}  // namespace

// --- view mode selector ----------------------------------------------------------

ViewModeSelector::ViewModeSelector(ProviderContainer& container)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 2),
      container_(container),
      watches_(container, [this] { refresh(); }) {
  set_name("view-mode-selector");
  set_size_request(-1, 40);
  for (const ViewModeSpec& spec : kViewModes) {
    auto* button = Gtk::make_managed<Gtk::Button>();
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
    row->pack_start(*boardIcon(spec.icon, 18), false, false);
    row->pack_start(*Gtk::make_managed<Gtk::Label>(spec.label), false, false);
    button->add(*row);
    button->set_relief(Gtk::RELIEF_NONE);
    // One view at a time: read as the options of one choice.
    setAccessibleRole(*button, ATK_ROLE_RADIO_BUTTON);
    setAccessibleName(*button, spec.label);
    const OrdersViewMode mode = spec.mode;
    // The click only stores the mode. The highlight follows through refresh(), which watches the
    // same provider, so a mode set from elsewhere is shown as well.
    button->signal_clicked().connect(
        [this, mode] { container_.read(ordersViewModeProvider.notifier()).set(mode); });
    buttons_.push_back(button);
    pack_start(*button, false, false);
  }
  // The first call is made by hand: it paints the buttons and also registers the watches that
  // trigger the later calls.
  refresh();
}

void ViewModeSelector::refresh() {
  const OrdersViewMode selected = watches_.watch(ordersViewModeProvider);
  // The board's colours are its widgets' own styles: they follow a change
  // of theme only when built again.
  watches_.watch(themeModeProvider);
  const ThemeData& theme = boardTheme(container_);
  setWidgetStyle(
      *this, "box { background-color: " + theme.surface + "; border-radius: 10px; padding: 2px; }");
  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    const bool on = kViewModes[i].mode == selected;
    setAccessibleChecked(*buttons_[i], on);
    setWidgetStyle(*buttons_[i],
                   "button { border: none; box-shadow: none; background-image: none; "
                   "border-radius: 8px; padding: 4px 12px; transition: background-color 200ms; "
                   "background-color: " +
                       (on ? theme.primaryContainer : std::string("transparent")) +
                       "; } button label { font-weight: " + (on ? "700" : "500") + "; }");
  }
}

// --- search field -------------------------------------------------------------------

OrdersSearchField::OrdersSearchField(ProviderContainer& container, bool autofocus)
    : container_(container) {
  set_name("orders-search");
  set_placeholder_text("Buscar por cliente, mesa ou #nº (ex.: #1,2,3)");
  nameFieldByHint(*this);
  // Filled before the changed handler is connected, so the initial text does not start the timer
  // or write the query back.
  set_text(container.read(ordersFiltersProvider).searchQuery);
  set_icon_from_icon_name("edit-find-symbolic", Gtk::ENTRY_ICON_PRIMARY);
  set_input_purpose(Gtk::INPUT_PURPOSE_FREE_FORM);
  set_activates_default(false);
  setWidgetStyle(*this, "entry { padding: 6px 10px; }");
  set_hexpand(true);
  // Captures only `this` and is copied into the handler below, because this local is gone once the
  // constructor returns.
  auto clearIcon = [this] {
    set_icon_from_icon_name(get_text().empty() ? "" : "edit-clear-symbolic",
                            Gtk::ENTRY_ICON_SECONDARY);
    set_icon_tooltip_text("Limpar", Gtk::ENTRY_ICON_SECONDARY);
  };
  clearIcon();
  signal_changed().connect([this, clearIcon] {
    clearIcon();
    // Each keystroke drops the waiting write and starts the delay again. Keys at 0, 150 and 300 ms
    // give a single write at 700 ms, with the last text.
    timer_.cancel();
    const std::string text = get_text();
    timer_ = container_.read(uiSchedulerProvider)->after(kDebounce, [this, text] {
      container_.read(ordersFiltersProvider.notifier()).setSearchQuery(text);
    });
  });
  signal_icon_release().connect([this](Gtk::EntryIconPosition position, const GdkEventButton*) {
    if (position == Gtk::ENTRY_ICON_SECONDARY) {
      clearSearch();
    }
  });
  if (autofocus) {
    grab_focus();
  }
}

void OrdersSearchField::clearSearch() {
  // The order matters: set_text() runs the changed handler, which may arm the timer, so the cancel
  // has to come after it. The empty query is then written directly, without the delay.
  set_text("");
  timer_.cancel();
  container_.read(ordersFiltersProvider.notifier()).setSearchQuery("");
}

// --- toolbar ----------------------------------------------------------------------------

OrdersToolbar::OrdersToolbar(ProviderContainer& container)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 8),
      container_(container),
      watches_(container, [this] { refresh(); }) {
  set_name("orders-toolbar");
  set_border_width(12);
  set_margin_start(4);
  viewModes_ = Gtk::make_managed<ViewModeSelector>(container);
  pack_start(*viewModes_, false, false);
  search_ = Gtk::make_managed<OrdersSearchField>(container);
  pack_start(*search_, true, true);

  filter_ = toolbarIconButton("preferences-system-symbolic", "Filtrar pedidos");
  auto* filterOverlay = Gtk::make_managed<Gtk::Overlay>();
  filterOverlay->add(*filter_);
  badge_ = boardLabel("", {"label-small", "bold"},
                      "color: #FFFFFF; background-color: " + argbToCss(AppPalette::accent) +
                          "; border-radius: 9999px; padding: 0 5px;");
  badge_->set_halign(Gtk::ALIGN_END);
  badge_->set_valign(Gtk::ALIGN_START);
  // Keeps the page's show_all() from revealing the badge; refresh() alone decides whether it is
  // visible.
  badge_->set_no_show_all(true);
  addDecoration(*filterOverlay, *badge_);
  pack_start(*filterOverlay, false, false);
  filter_->signal_clicked().connect(
      [this] { showOrdersFilterPanel(*filter_, container_).detach(); });

  sort_ = toolbarIconButton("go-down-symbolic", "Mais recentes primeiro");
  // The image made by toolbarIconButton() is kept so that refresh() can change its icon in place.
  sortIcon_ = dynamic_cast<Gtk::Image*>(sort_->get_image());
  sort_->signal_clicked().connect(
      [this] { container_.read(ordersSortModeProvider.notifier()).toggle(); });
  pack_start(*sort_, false, false);

  history_ = toolbarIconButton("document-open-recent-symbolic", "Ver histórico");
  history_->signal_clicked().connect(
      [this] { container_.read(navigationPortProvider)->go("/dashboard/history"); });
  pack_start(*history_, false, false);
  refresh();
}

// Goes by visibility and not by the text, because refresh() writes "0" into the hidden badge too.
std::optional<std::string> OrdersToolbar::filterBadge() const {
  if (!badge_->get_visible()) {
    return std::nullopt;
  }
  return badge_->get_text();
}

void OrdersToolbar::refresh() {
  // Two active filters show "2"; none leaves the text "0" in a hidden label.
  const int active = watches_.watch(ordersFiltersProvider).activeFilterCount();
  badge_->set_text(std::to_string(active));
  badge_->set_visible(active > 0);
  const bool recent = watches_.watch(ordersSortModeProvider) == OrdersSortMode::recent;
  sortIcon_->set_from_icon_name(recent ? "go-down-symbolic" : "go-up-symbolic",
                                Gtk::ICON_SIZE_BUTTON);
  sortIcon_->set_pixel_size(20);
  setIconTooltip(*sort_, recent ? "Mais recentes primeiro" : "Mais antigos primeiro");
}

// --- page ---------------------------------------------------------------------------------

DashboardPage::DashboardPage(ProviderContainer& container)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      container_(container),
      watches_(container, [this] { refreshBody(); }) {
  set_name("dashboard-page");
  get_style_context()->add_class("pdv-page");
  // These callbacks are handed to each orders view when it is built, so they must be filled before
  // the first refreshBody() at the end of the constructor.
  callbacks_.onOrderTap = [this](const OrderModel& order) {
    BoardOrderActions::openOrder(container_, order);
  };
  callbacks_.onQuickAction = [this](const OrderModel& order, OrderQuickAction action) {
    // The action runs as a detached task that may go on after `order` has gone out of reach, so it
    // is given its own copy.
    BoardOrderActions::quickAction(WidgetContext::of(*this), container_, order.copy(), action,
                                   boardQuickActionPrompts(container_))
        .detach();
  };
  // Unlike the quick action, this one returns its result, so the view that calls it can follow the
  // outcome.
  callbacks_.onFinishDelivered = [this](std::vector<OrderModel> orders) {
    return BoardOrderActions::finishDelivered(WidgetContext::of(*this), container_,
                                              std::move(orders), cashierOpenFlow(container_));
  };

  newOrder_ = Gtk::make_managed<Gtk::Button>();
  auto* newRow = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  newRow->pack_start(*boardIcon("list-add-symbolic", 18, "#FFFFFF"), false, false);
  newRow->pack_start(*Gtk::make_managed<Gtk::Label>("Novo Pedido"), false, false);
  newOrder_->add(*newRow);
  newOrder_->get_style_context()->add_class("pdv-filled");
  setWidgetStyle(*newOrder_, "button { padding: 8px 16px; }");
  newOrder_->set_halign(Gtk::ALIGN_START);
  newOrder_->set_valign(Gtk::ALIGN_CENTER);
  newOrder_->signal_clicked().connect([this] { BoardOrderActions::openNewOrder(container_); });
  pack_start(*Gtk::make_managed<AppTopBar>(
                 container, AppTopBarOptions{.title = newOrder_, .implyBackButton = false}),
             false, false);
  toolbar_ = Gtk::make_managed<OrdersToolbar>(container);
  pack_start(*toolbar_, false, false);
  courierStrip_ = Gtk::make_managed<CourierShiftStrip>(container);
  pack_start(*courierStrip_, false, false);
  // Only the view shown asks for width: the one fading out (a kanban wider
  // than a small window) must not hold the window at its width.
  body_.set_hhomogeneous(false);
  body_.set_transition_type(Gtk::STACK_TRANSITION_TYPE_CROSSFADE);
  body_.set_transition_duration(250);
  pack_start(body_, true, true);
  routeBar_ = Gtk::make_managed<RouteSelectionBar>(container);
  pack_start(*routeBar_, false, false);
  // Fills the body at once and registers the page's watches; later calls come from those watches.
  refreshBody();
  show_all();
}

DashboardPage::~DashboardPage() = default;

// `content` is what the stack displays and `view` the part of it that shows orders, or null for
// the spinner and the empty and error states. The same key as before means the same kind of
// content, which is swapped without a fade.
void DashboardPage::show(Gtk::Widget* content, Gtk::Widget* view, std::string key) {
  // Compared before currentKey_ is overwritten below.
  const bool fade = key != currentKey_;
  Gtk::Widget* old = current_;
  current_ = content;
  currentView_ = view;
  currentKey_ = std::move(key);
  // The old content stays in the stack for a while, so each child needs a name of its own:
  // "content-1", "content-2" and so on.
  const std::string name = "content-" + std::to_string(++generation_);
  body_.add(*content, name);
  // Must come before the switch, since a Gtk::Stack only changes to a child that is visible.
  content->show_all();
  // An order's card or row that had the focus is made anew with the view:
  // the focus goes to its new self (or to the entry in its place) before
  // the old view goes, never through nothing, nor to the new view's first
  // control as the stack would put it.
  if (old != nullptr) {
    if (std::optional<FocusedEntry> focused = focusedEntry(*old)) {
      refocusEntry(*content, *focused);
    }
  }
  body_.set_visible_child(
      name, fade ? Gtk::STACK_TRANSITION_TYPE_CROSSFADE : Gtk::STACK_TRANSITION_TYPE_NONE);
  if (old) {
    // Gone once the cross-fade is over.
    auto release = [old] { discardWidget(old); };
    if (fade) {
      // 300 ms leaves a margin over the 250 ms transition. track_obj ties the callback to the
      // page, so it is dropped if the page is destroyed first.
      Glib::signal_timeout().connect_once(sigc::track_obj(release, *this), 300);
    } else {
      // Even without a fade the old content is released from the main loop, not here: this call
      // may come from a signal handler of a widget inside it.
      Glib::signal_idle().connect_once(sigc::track_obj(release, *this));
    }
  }
}

void DashboardPage::refreshBody() {
  const AsyncValue<std::vector<std::shared_ptr<OrderModel>>>& stream =
      watches_.watch(ordersStreamProvider);
  // Watched only for the refresh it triggers; the value is not used here.
  watches_.watch(routeSelectionProvider);
  // Route cards follow the courier pushes even when no order changed.
  watches_.watch(courierRoutesOnBoardProvider);
  // An error replaces the board only when there are no orders to show. If an earlier value is
  // still held, the orders stay on screen.
  if (stream.hasError() && !stream.hasValue()) {
    // Built again on each refresh, so the message is current; the unchanged key means a repeated
    // error does not fade.
    show(Gtk::make_managed<EmptyState>("dialog-error-symbolic", "Erro ao carregar pedidos",
                                       stream.errorMessage(), 48),
         nullptr, "error");
    return;
  }
  if (!stream.hasValue()) {
    // A spinner already on screen is left alone, so repeated refreshes do not restart it.
    if (currentKey_ != "loading") {
      auto* spinner = Gtk::make_managed<CorvelLoading>();
      spinner->set_halign(Gtk::ALIGN_CENTER);
      spinner->set_valign(Gtk::ALIGN_CENTER);
      show(spinner, nullptr, "loading");
    }
    return;
  }
  const BoardOrders& filtered = watches_.watch(filteredOrdersProvider);
  const GroupedOrders& grouped = watches_.watch(groupedOrdersProvider);
  const OrdersViewMode mode = watches_.watch(effectiveOrdersViewModeProvider);
  const OrdersFilters& filters = watches_.watch(ordersFiltersProvider);
  const bool dark = brightnessOf(watches_.watch(themeModeProvider)) == Brightness::dark;
  const bool filtering = !filters.searchQuery.empty() || filters.hasActiveChipFilters();
  if (filtered.empty()) {
    // Two keys, because the title depends on `filtering`: starting a search on an empty board has
    // to replace the panel, while another refresh in the same state keeps it.
    const std::string key = filtering ? "empty-filtering" : "empty";
    if (key != currentKey_) {
      show(Gtk::make_managed<EmptyState>("x-office-document-symbolic",
                                         std::string(boardEmptyTitle(filtering)), std::nullopt, 64),
           nullptr, key);
    }
    return;
  }
  // A change of theme builds the view again with the new colours.
  const std::string key = std::to_string(filtered.size()) + "-" +
                          std::string(ordersViewModeName(mode)) + (dark ? "-dark" : "-light");
  if (mode == OrdersViewMode::kanban) {
    // currentView_ is null after a spinner or an empty or error state; the cast then gives null
    // and a new kanban is built. With the same key the existing kanban takes the new groups in
    // place and show() is not called.
    if (auto* kanban = dynamic_cast<OrdersKanbanView*>(currentView_);
        kanban && key == currentKey_) {
      kanban->setGrouped(grouped);
      return;
    }
    auto* kanban = Gtk::make_managed<OrdersKanbanView>(container_, callbacks_);
    // Filled before show(), which looks for the order entries in the new content when it moves the
    // focus.
    kanban->setGrouped(grouped);
    show(kanban, kanban, key);
    return;
  }
  // The list and the cards have no update in place: each refresh that gets here builds them anew.
  // With an unchanged key show() swaps them without a fade and carries the focus over.
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  column->pack_start(*Gtk::make_managed<OrdersStatusInfoBar>(container_, grouped,
                                                             static_cast<int>(filtered.size())),
                     false, false);
  Gtk::Widget* view = nullptr;
  // The table takes the flat filtered orders, the cards take the grouped ones.
  if (mode == OrdersViewMode::list) {
    view = Gtk::make_managed<OrdersTableView>(container_, filtered, callbacks_);
  } else {
    view = Gtk::make_managed<OrdersCardsView>(container_, grouped, callbacks_);
  }
  column->pack_start(*view, true, true);
  // The column with the info bar is the content, but only `view` is remembered as the orders view,
  // so currentView() returns the table or the cards without the bar.
  show(column, view, key);
}

}  // namespace pdv
