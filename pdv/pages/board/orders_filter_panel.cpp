/*
 * Builds the side panel that edits the board's chip filters, and opens it over the board. The
 * constructor lays out a fixed header and footer around a scrolling body, then calls rebuild,
 * which fills the body from ordersFiltersProvider and runs again when that provider changes. A
 * tapped chip or the clear button only writes to the provider's notifier; the subtitle, the clear
 * button's state and the chips follow through rebuild. showOrdersFilterPanel hands the slot panel
 * a builder for this content and waits until the panel has closed.
 */
#include "pdv/pages/board/orders_filter_panel.h"

#include <algorithm>

#include "pdv/board/board_view_rules.h"
#include "pdv/board/orders_filters.h"
#include "pdv/pages/board/board_style.h"
#include "pdv/pages/order_editor/shared/slot_config_panel.h"
#include "ui/overlay/overlay_host.h"
#include "ui/widgets/accessible_name.h"
#include "ui/widgets/chip_group.h"
#include "ui/widgets/widget_disposal.h"
#include "ui/widgets/widget_style.h"
#include "ui/widgets/widget_walk.h"

namespace pdv {

namespace {

// Compares wire strings rather than typed values, because the chip groups describe all four filter
// sets with the same wire and label pairs. E only has to offer wire(). An empty selection matches
// no chip.
template <class E>
bool filterChosen(const std::vector<E>& chosen, const std::string& wire) {
  return std::any_of(chosen.begin(), chosen.end(),
                     [&wire](const E& value) { return value.wire() == wire; });
}

void closeFilterPanel(Gtk::Widget& panel) {
  closeSlotConfigPanel(panel);
}

}  // namespace

// The box is the content of `panel` and keeps references to it and to the container, so both must
// outlive it. watches_ receives its callback here, but nothing is watched until rebuild runs.
OrdersFilterPanel::OrdersFilterPanel(ProviderContainer& container, Gtk::Widget& panel)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      container_(container),
      panel_(panel),
      watches_(container, [this] { rebuild(); }) {
  set_name("orders-filter-panel");
  // The panel lies over the blurred board: without a fill of its own the
  // board would show through its chips.
  setWidgetStyle(*this, "#orders-filter-panel { background-color: " +
                            boardTheme(container).surface + "; }");
  auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  header->set_border_width(16);
  auto* titles = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  Gtk::Label* title = boardLabel("Filtrar Pedidos", {"title-large", "bold"});
  title->set_ellipsize(Pango::ELLIPSIZE_END);
  titles->pack_start(*title, false, false);
  subtitle_ = boardLabel("", {"body-small"}, "color: " + boardTheme(container).outline + ";");
  titles->pack_start(*subtitle_, false, false);
  header->pack_start(*titles, true, true);
  close_ = Gtk::make_managed<Gtk::Button>();
  close_->set_image(*boardIcon("window-close-symbolic", 20));
  setAccessibleName(*close_, "Fechar");
  close_->get_style_context()->add_class("pdv-icon-button");
  close_->set_valign(Gtk::ALIGN_START);
  close_->signal_clicked().connect([this] { closeFilterPanel(panel_); });
  header->pack_end(*close_, false, false);
  pack_start(*header, false, false);

  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  body_.set_border_width(16);
  scroller->add(body_);
  pack_start(*scroller, true, true);

  auto* footer = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  footer->set_border_width(16);
  footer->set_homogeneous(true);
  clear_ = Gtk::make_managed<Gtk::Button>();
  auto* clearRow = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  clearRow->set_halign(Gtk::ALIGN_CENTER);
  clearRow->pack_start(*boardIcon("edit-clear-all-symbolic", 18), false, false);
  clearRow->pack_start(*Gtk::make_managed<Gtk::Label>("Limpar"), false, false);
  clear_->add(*clearRow);
  clear_->get_style_context()->add_class("pdv-text");
  clear_->signal_clicked().connect(
      [this] { container_.read(ordersFiltersProvider.notifier()).clearChipFilters(); });
  auto* closeButton = Gtk::make_managed<Gtk::Button>("Fechar");
  closeButton->get_style_context()->add_class("pdv-filled");
  closeButton->signal_clicked().connect([this] { closeFilterPanel(panel_); });
  footer->pack_start(*clear_, true, true);
  footer->pack_start(*closeButton, true, true);
  pack_end(*footer, false, false);
  // Has to come after subtitle_ and clear_ are made, since rebuild writes to both without a null
  // check. This first run also places the watch that brings the later ones.
  rebuild();
  show_all();
}

// Searches the chips of the latest rebuild. A change of filters discards them all and makes new
// ones, so look a chip up again rather than keep the pointer.
ToggleChip* OrdersFilterPanel::chip(const std::string& label) {
  return findWidget<ToggleChip>(
      body_, [&label](ToggleChip& chip) { return chip.label().get_text() == label; });
}

void OrdersFilterPanel::rebuild() {
  const OrdersFilters& filters = watches_.watch(ordersFiltersProvider);
  subtitle_->set_text(filterPanelSubtitle(filters.activeFilterCount()));
  clear_->set_sensitive(filters.hasActiveChipFilters());
  discardChildren(body_);
  // The toggles below hold this notifier by reference, so it has to live as long as the chips do.
  auto& notifier = container_.read(ordersFiltersProvider.notifier());
  for (const FilterChipGroup& group : ordersFilterChipGroups()) {
    std::vector<Gtk::Widget*> chips;
    for (const auto& [wire, label] : group.chips) {
      bool selected = false;
      std::function<void()> toggle;
      switch (group.set) {
        case FilterChipGroup::Set::statuses:
          selected = filterChosen(filters.statuses, wire);
          // The toggle owns a copy of the wire string, so it does not depend on the loop's
          // variables, and turns it into a typed value only when tapped.
          toggle = [&notifier, w = wire] {
            notifier.toggleStatus(OrderStatusValue::fromString(w));
          };
          break;
        case FilterChipGroup::Set::channels:
          selected = filterChosen(filters.channels, wire);
          toggle = [&notifier, w = wire] { notifier.toggleChannel(SalesChannel::fromString(w)); };
          break;
        case FilterChipGroup::Set::types:
          selected = filterChosen(filters.types, wire);
          toggle = [&notifier, w = wire] { notifier.toggleType(OrderType::fromString(w)); };
          break;
        case FilterChipGroup::Set::paymentTypes:
          selected = filterChosen(filters.paymentTypes, wire);
          toggle = [&notifier, w = wire] {
            notifier.togglePaymentType(PaymentType::fromString(w));
          };
          break;
      }
      // The state the chip reports is dropped: the notifier's methods are toggles and need only
      // the value.
      chips.push_back(Gtk::make_managed<ToggleChip>(label, selected, [toggle](bool) { toggle(); }));
    }
    body_.pack_start(*Gtk::make_managed<ChipGroup>(group.caption, chips), false, false);
  }
  body_.show_all();
}

// The overlay's result is dropped, because each tap has already changed the filters and closing
// carries no decision of its own. The container is captured as a pointer and has to outlive the
// panel built from it.
Task<void> showOrdersFilterPanel(Gtk::Widget& context, ProviderContainer& container) {
  ProviderContainer* owner = &container;
  SlotPanelBuilder builder = [owner](Gtk::Widget& panel) -> Gtk::Widget* {
    return Gtk::make_managed<OrdersFilterPanel>(*owner, panel);
  };
  Task<OverlayHost::Result> opened = openSlotConfigPanel(context, container, std::move(builder));
  co_await opened;
}

}  // namespace pdv
