/*
 * Keeps a scrolling row with one chip per open tab and the new-tab button at its end. A change in
 * the open orders rebuilds all chips in sync(), while a change in a single order, or the
 * one-second tick, only refreshes texts and icon in place. Selecting a chip does not restyle it:
 * the click changes the open-orders state and navigates, and the highlight follows when sync()
 * builds the chips again. Pointers in chips_ are therefore good only until the next rebuild.
 */
#include "pdv/pages/order_editor/widgets/order_tab_strip.h"

#include "core/logging/logger.h"
#include "core/providers/time_providers.h"
#include "pdv/display/order_badge_texts.h"
#include "pdv/editor/order_tab_rules.h"
#include "pdv/order/open_orders_notifier.h"
#include "pdv/pages/order_editor/order_editor_host.h"
#include "pdv/pages/order_editor/shared/editor_navigation.h"
#include "pdv/pages/order_editor/shared/editor_style.h"
#include "pdv/router/pdv_routes.h"
#include "ui/app/ui_providers.h"
#include "ui/widgets/accessible_name.h"
#include "ui/widgets/dashed_rounded_border_painter.h"
#include "ui/widgets/drawn_area.h"
#include "ui/widgets/widget_disposal.h"

namespace pdv {

namespace {

UtcTime nowOf(ProviderContainer& container) {
  // Rounds down to whole microseconds: 5.1234567 s becomes 5.123456 s. The time comes from the
  // clock provider, so a substituted clock also drives the subtitles.
  return std::chrono::floor<std::chrono::microseconds>(container.read(clockProvider)->nowUtc());
}

}  // namespace

OrderTabChip::OrderTabChip(ProviderContainer& container, const OrderTab& tab, bool active,
                           std::function<void(const std::string&)> onSelect)
    : container_(container),
      tab_(tab),
      active_(active),
      onSelect_(std::move(onSelect)),
      watches_(container, [this] { refresh(); }) {
  // The layout and the active or inactive look are fixed here and refresh() never revisits them. A
  // tab that gains an order or becomes active needs a new chip, which sync() makes.
  set_name("tab-chip " + tab.id);
  auto context = row_.get_style_context();
  context->add_class("pdv-tab-chip");
  context->add_class(active ? "active" : "inactive");
  // Only a tab with an order gets the icon and the subtitle; otherwise they are never packed, and
  // refresh() leaves before filling them.
  if (tab_.orderId) {
    typeIcon_.set_pixel_size(18);
    row_.pack_start(typeIcon_, Gtk::PACK_SHRINK);
    title_.get_style_context()->add_class("pdv-chip-title");
    subtitle_.get_style_context()->add_class("pdv-chip-subtitle");
    title_.set_ellipsize(Pango::ELLIPSIZE_END);
    title_.set_xalign(0);
    subtitle_.set_xalign(0);
    texts_.pack_start(title_, Gtk::PACK_SHRINK);
    texts_.pack_start(subtitle_, Gtk::PACK_SHRINK);
    texts_.set_valign(Gtk::ALIGN_CENTER);
    // At most 240 wide with the icon and the cross.
    title_.set_max_width_chars(22);
  } else {
    title_.get_style_context()->add_class("pdv-chip-new");
    texts_.pack_start(title_, Gtk::PACK_SHRINK);
    texts_.set_valign(Gtk::ALIGN_CENTER);
  }
  row_.pack_start(texts_, Gtk::PACK_SHRINK);
  auto* cross = Gtk::make_managed<Gtk::Image>();
  cross->set_from_icon_name("window-close-symbolic", Gtk::ICON_SIZE_BUTTON);
  cross->set_pixel_size(18);
  close_.set_image(*cross);
  close_.set_relief(Gtk::RELIEF_NONE);
  setIconTooltip(close_, "Fechar");
  close_.set_valign(Gtk::ALIGN_CENTER);
  close_.signal_clicked().connect([this] { closeOrderTab(*this, container_, tab_.id).detach(); });
  row_.pack_start(close_, Gtk::PACK_SHRINK);
  add(row_);
  // The handler below depends on release events, which a widget has to ask for.
  add_events(Gdk::BUTTON_RELEASE_MASK);
  signal_button_release_event().connect([this](GdkEventButton* event) {
    // Only the primary button selects. Returning false lets other clicks travel on to the parents,
    // while true ends the event here.
    if (event->button != 1) {
      return false;
    }
    if (onSelect_) {
      onSelect_(tab_.id);
    }
    return true;
  });
  refresh();
}

void OrderTabChip::refresh() {
  if (!tab_.orderId) {
    title_.set_text(tab_.label);
    return;
  }
  // Watching through the chip's own set means a change in this order refreshes this chip alone,
  // without a rebuild of the strip.
  const OrderModel& order = watches_.watch(orderTabProvider(tab_.id));
  const OrderType type = OrderType::fromString(order.type);
  typeIcon_.set_from_icon_name(std::string(orderTypeIconName(type)), Gtk::ICON_SIZE_BUTTON);
  // The only mark of the order's type on the tab: read as the type.
  setAccessibleName(typeIcon_, std::string(orderTypeLabel(type)));
  title_.set_text(tabChipTitle(order, tab_.label));
  // The time is taken anew on each refresh, which is what lets the tick move the subtitle although
  // the order is unchanged.
  subtitle_.set_text(tabChipSubtitle(order, nowOf(container_)));
}

OrderTabStrip::OrderTabStrip(ProviderContainer& container)
    : container_(container), watches_(container, [this] { sync(); }) {
  ensureEditorStyle(container);
  set_name("order-tab-strip");
  set_policy(Gtk::POLICY_AUTOMATIC, Gtk::POLICY_NEVER);
  set_size_request(-1, kHeight);
  set_hexpand(true);
  // Keeps the chips' total width from becoming the strip's own request, so many tabs scroll
  // instead of widening the window.
  set_propagate_natural_width(false);
  row_.set_valign(Gtk::ALIGN_END);

  auto* newTabRow = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  auto* plus = Gtk::make_managed<Gtk::Image>();
  plus->set_from_icon_name("list-add-symbolic", Gtk::ICON_SIZE_BUTTON);
  plus->set_pixel_size(18);
  newTabRow->pack_start(*plus, Gtk::PACK_SHRINK);
  newTabRow->pack_start(*Gtk::make_managed<Gtk::Label>("Novo Pedido"), Gtk::PACK_SHRINK);
  // The outline is drawn around the overlay: the space between it and the
  // plus and text is the row's margin, not the button's padding, or the
  // dashes would run through them.
  newTabRow->set_margin_top(6);
  newTabRow->set_margin_bottom(6);
  newTabRow->set_margin_start(12);
  newTabRow->set_margin_end(12);
  auto* overlay = Gtk::make_managed<Gtk::Overlay>();
  overlay->add(*newTabRow);
  auto* outline = Gtk::make_managed<DashedRoundedBorder>(0x80737373, 8);
  outline->set_name("new-tab-outline");
  outline->set_can_focus(false);
  addDecoration(*overlay, *outline);
  newTab_.add(*overlay);
  newTab_.set_relief(Gtk::RELIEF_NONE);
  newTab_.get_style_context()->add_class("pdv-new-tab");
  newTab_.set_valign(Gtk::ALIGN_CENTER);
  newTab_.signal_clicked().connect([this] { openNewTab(); });
  row_.pack_start(newTab_, Gtk::PACK_SHRINK);
  add(row_);

  // The elapsed times advance while the strip is shown; only the strip redraws.
  Scheduler* scheduler = container.read(uiSchedulerProvider);
  tick_ = scheduler->every(std::chrono::seconds(1), [this] {
    // A strip that is not on screen skips the work; its texts catch up at the first tick after it
    // is mapped again.
    if (!get_mapped()) {
      return;
    }
    for (OrderTabChip* chip : chips_) {
      chip->refresh();
    }
  });
  sync();
}

void OrderTabStrip::sync() {
  const OpenOrdersState& open = watches_.watch(openOrdersProvider);
  // The old chips go and the list is emptied before new ones are made, so the tick never finds a
  // discarded chip in it.
  for (OrderTabChip* chip : chips_) {
    discardWidget(chip);
  }
  chips_.clear();
  for (const OrderTab& tab : open.tabs) {
    auto* chip =
        Gtk::make_managed<OrderTabChip>(container_, tab, open.activeId == tab.id,
                                        [this](const std::string& tabId) { switchTo(tabId); });
    // Packing puts each chip after the button, which is first once the old chips are gone. With
    // three tabs the button then moves to index 3, behind chips 0 to 2.
    row_.pack_start(*chip, Gtk::PACK_SHRINK);
    chips_.push_back(chip);
  }
  // The new-tab button stays last.
  row_.reorder_child(newTab_, static_cast<int>(chips_.size()));
  row_.show_all();
}

void OrderTabStrip::switchTo(const std::string& tabId) {
  // The id comes from the calling chip, and this call can lead to a rebuild that discards it, so
  // the id is not used afterwards. The location is taken from the tab that is active now; with
  // none, nothing is opened.
  container_.read(openOrdersProvider.notifier()).setActive(tabId);
  if (const OrderTab* active = container_.read(openOrdersProvider).activeTab()) {
    goToLocation(container_, active->routeLocation());
  }
}

void OrderTabStrip::openNewTab() {
  // The tab must exist before navigating, because its new id is part of the route.
  const std::string id = container_.read(openOrdersProvider.notifier()).openNewTab();
  goToLocation(container_, PdvRoutes::orderNew(id));
}

}  // namespace pdv
