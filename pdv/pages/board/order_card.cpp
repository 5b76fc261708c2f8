#include "pdv/pages/board/order_card.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "core/app/asset_directory.h"
#include "core/logging/logger.h"
#include "core/models/courier/courier_model.h"
#include "core/models/order/order_model.h"
#include "core/models/store/store_model.h"
#include "core/providers/repository_providers.h"
#include "core/providers/time_providers.h"
#include "core/theme/domain_colors.h"
#include "core/utils/currency_utils.h"
#include "pdv/alerts/alert_providers.h"
#include "pdv/alerts/order_notification_service.h"
#include "pdv/board/board_courier_port.h"
#include "pdv/board/order_quick_action_handler.h"
#include "pdv/board/route_selection.h"
#include "pdv/display/order_badge_texts.h"
#include "pdv/order/scheduling_rules.h"
#include "pdv/pages/board/board_style.h"
#include "pdv/store_status/store_clock.h"
#include "pdv/widgets/kit/auto_accept_hold_tag.h"
#include "pdv/widgets/kit/order_status_badge.h"
#include "pdv/widgets/kit/order_type_badge.h"
#include "pdv/widgets/kit/sales_channel_badge.h"
#include "pdv/workflow/order_action_lock.h"
#include "ui/theme/theme_mode.h"
#include "ui/widgets/accessible_name.h"
#include "ui/widgets/accessible_state.h"
#include "ui/widgets/drawn_area.h"
#include "ui/widgets/keyboard_focus.h"
#include "ui/widgets/end_wrap_row.h"
#include "ui/widgets/padded_event_box.h"
#include "ui/widgets/state_panels.h"
#include "ui/widgets/tap_area.h"
#include "ui/widgets/widget_disposal.h"
#include "ui/widgets/widget_style.h"
#include "ui/widgets/widget_walk.h"

namespace pdv {

namespace {

constexpr Argb kCardControlGrey = 0xFFA3A3A3;
constexpr int kCardPadding = 12;
constexpr int kCheckSize = 20;
constexpr int kCheckInset = 6;
// How far the header stops short of the card's padding while the check
// stands in the corner: the check and a 4 px gap before it.
constexpr int kCheckRoom = kCheckInset + kCheckSize + 4 - kCardPadding;

// Pango markup takes "#RRGGBB", not CSS functions.
std::string pangoColour(Argb colour) {
  char text[8];
  std::snprintf(text, sizeof text, "#%06X", static_cast<unsigned>(colour & 0xFFFFFFU));
  return text;
}

UtcTime cardClockNow(const std::shared_ptr<Clock>& clock) {
  return std::chrono::time_point_cast<microseconds>(clock->nowUtc());
}

std::string_view quickActionTooltip(OrderQuickAction action) {
  switch (action) {
    case OrderQuickAction::ready:
      return "Mover para pronto";
    case OrderQuickAction::dispatch:
      return "Enviar para entrega";
    case OrderQuickAction::finish:
      return "Finalizar pedido";
    case OrderQuickAction::switchPayment:
      break;
  }
  return "Cliente pagou com outra forma";
}

const char* quickActionIcon(OrderQuickAction action) {
  switch (action) {
    case OrderQuickAction::ready:
    case OrderQuickAction::dispatch:
      return "go-next-symbolic";
    case OrderQuickAction::finish:
      return "object-select-symbolic";
    case OrderQuickAction::switchPayment:
      break;
  }
  return "media-playlist-shuffle-symbolic";
}

// A small rounded label in `colour` on that colour at 10 %.
Gtk::Widget* cardTag(const std::string& icon, const std::string& text, Argb colour) {
  auto* box = Gtk::make_managed<PaddedEventBox>();
  setWidgetStyle(*box, "* { background-color: " + argbToCss(colour, 10) +
                           "; border-radius: 6px; padding: 4px 6px; }");
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
  row->pack_start(*boardIcon(icon, 16, argbToCss(colour)), false, false);
  Gtk::Label* label =
      boardLabel(text, {"label-small", "bold"}, "color: " + argbToCss(colour) + ";");
  label->set_line_wrap(true);
  label->set_lines(2);
  label->set_ellipsize(Pango::ELLIPSIZE_END);
  row->pack_start(*label, true, true);
  box->add(*row);
  return box;
}

}  // namespace

// ---------------------------------------------------------------------------

OrderQuickActionsRow::OrderQuickActionsRow(ProviderContainer& container, OrderModel order,
                                           QuickActionCallback onAction)
    : DialogButtonRow(Gtk::ALIGN_END, 4),
      container_(container),
      order_(std::move(order)),
      onAction_(std::move(onAction)),
      watches_(container, [this] { rebuild(); }) {
  // Shown by rebuild() only when there are buttons.
  set_no_show_all(true);
  rebuild();
}

void OrderQuickActionsRow::setOrder(OrderModel order) {
  order_ = std::move(order);
  rebuild();
}

std::vector<Gtk::Button*> OrderQuickActionsRow::buttons() const {
  std::vector<Gtk::Button*> out;
  for (Gtk::Widget* child : const_cast<OrderQuickActionsRow*>(this)->get_children()) {
    if (auto* button = dynamic_cast<Gtk::Button*>(child)) {
      out.push_back(button);
    }
  }
  return out;
}

void OrderQuickActionsRow::rebuild() {
  // The buttons go with every change (a running action disables them, a
  // new status changes them): a focus on one stays with the card.
  const bool hadFocus = holdsFocus(*this);
  rebuildButtons();
  if (!hadFocus) {
    return;
  }
  for (Gtk::Widget* up = get_parent(); up != nullptr; up = up->get_parent()) {
    if (up->get_can_focus()) {
      up->grab_focus();
      return;
    }
  }
}

void OrderQuickActionsRow::showBusy(bool busy) {
  for (Gtk::Button* button : buttons()) {
    button->set_sensitive(!busy);
  }
  if (primaryRow_ != nullptr && primaryIcon_ != nullptr) {
    discardWidget(primaryIcon_);
    primaryIcon_ = busy ? static_cast<Gtk::Widget*>(Gtk::make_managed<InlineLoadingIcon>(14))
                        : static_cast<Gtk::Widget*>(boardIcon(quickActionIcon(primaryAction_), 16));
    primaryRow_->pack_start(*primaryIcon_, false, false);
    primaryIcon_->show();
  }
  shownBusy_ = busy;
}

void OrderQuickActionsRow::rebuildButtons() {
  const bool routing = watches_.watch(routeSelectionProvider).active;
  watches_.watch(activeStoreConfigProvider);
  const std::vector<OrderQuickAction> actions =
      routing ? std::vector<OrderQuickAction>{}
              : orderQuickActions(order_, boardTrackerEnabled(container_, order_));
  const bool busy = watches_.watch(orderActionLockProvider).contains(order_.id);
  const bool canSwitch = !routing && canSwitchPaymentAtDelivery(order_);
  // The same buttons again: a running action of the order only disables
  // them. Made again, the focused one would go, and a screen reader would
  // lose where the operator was (the dialog the action opens would be
  // presented without its title).
  std::vector<int> wanted{routing ? 1 : 0, canSwitch ? 1 : 0};
  for (OrderQuickAction action : actions) {
    wanted.push_back(static_cast<int>(action));
  }
  if (wanted == shownActions_ && !get_children().empty()) {
    if (busy != shownBusy_) {
      showBusy(busy);
    }
    return;
  }
  discardChildren(*this);
  shownActions_ = wanted;
  shownBusy_ = busy;
  primaryRow_ = nullptr;
  primaryIcon_ = nullptr;
  if (routing) {
    hide();
    return;
  }
  if (actions.empty() && !canSwitch) {
    hide();
    return;
  }
  if (std::find(actions.begin(), actions.end(), OrderQuickAction::dispatch) != actions.end()) {
    // Loaded before the dispatch decides whether to ask for a courier.
    watches_.watch(allCouriersProvider);
  }
  auto addButton = [this, busy](OrderQuickAction action, bool primary) {
    auto* button = Gtk::make_managed<Gtk::Button>();
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
    Gtk::Label* label =
        boardLabel(orderQuickActionLabel(order_, action), {"label-medium"}, "font-weight: 600;");
    label->set_ellipsize(Pango::ELLIPSIZE_END);
    row->pack_start(*label, true, true);
    Gtk::Widget* icon = busy && primary
                            ? static_cast<Gtk::Widget*>(Gtk::make_managed<InlineLoadingIcon>(14))
                            : static_cast<Gtk::Widget*>(boardIcon(quickActionIcon(action), 16));
    row->pack_start(*icon, false, false);
    if (primary) {
      primaryRow_ = row;
      primaryIcon_ = icon;
      primaryAction_ = action;
    }
    button->add(*row);
    button->set_tooltip_text(std::string(quickActionTooltip(action)));
    // Beside the same button of every other card it says whose it is.
    setAccessibleName(*button, orderActionReading(orderQuickActionLabel(order_, action), order_));
    button->get_style_context()->add_class(primary ? "pdv-filled" : "pdv-outlined");
    setWidgetStyle(*button, "button { padding: 0 8px; min-height: 32px; box-shadow: none; }");
    button->set_sensitive(!busy);
    button->signal_clicked().connect([this, action] {
      if (onAction_) {
        onAction_(order_, action);
      }
    });
    add(*button);
    button->show_all();
  };
  // Laid out straight from `actions` rather than gathered into a second
  // vector first: GCC 12 at -O2 took the copy of the middle actions into
  // that vector for a write past its end (-Wstringop-overflow, a false
  // alarm inside the vector's insert).
  if (canSwitch) {
    addButton(OrderQuickAction::switchPayment, false);
  }
  for (std::size_t i = 1; i < actions.size(); ++i) {
    addButton(actions[i], false);
  }
  if (!actions.empty()) {
    addButton(actions.front(), true);
  }
  show();
}

// ---------------------------------------------------------------------------

OrderCard::OrderCard(ProviderContainer& container, OrderModel order, OrderCardOptions options)
    : container_(container),
      order_(std::move(order)),
      options_(std::move(options)),
      watches_(container, [this] { refresh(); }) {
  get_style_context()->add_class("pdv-order-card");
  set_visible_window(false);
  add_events(Gdk::ENTER_NOTIFY_MASK | Gdk::LEAVE_NOTIFY_MASK);
  content_.set_border_width(kCardPadding);
  overlay_.add(content_);
  check_.set_from_icon_name("emblem-ok-symbolic", Gtk::ICON_SIZE_BUTTON);
  check_.set_pixel_size(kCheckSize);
  check_.set_halign(Gtk::ALIGN_END);
  check_.set_valign(Gtk::ALIGN_START);
  check_.set_margin_top(kCheckInset);
  check_.set_margin_end(kCheckInset);
  setWidgetStyle(check_, "image { color: " + argbToCss(AppPalette::accent) + "; }");
  check_.set_no_show_all(true);
  addDecoration(overlay_, check_);
  frame_.pack_start(overlay_, true, true);
  if (options_.onQuickAction) {
    actions_ = Gtk::make_managed<OrderQuickActionsRow>(container_, order_, options_.onQuickAction);
    actions_->set_margin_start(12);
    actions_->set_margin_end(12);
    actions_->set_margin_bottom(12);
    frame_.pack_start(*actions_, false, false);
  }
  add(frame_);
  if (options_.onTap) {
    // Not a plain release handler: the release of a click on a quick-action
    // button comes up through the card too, and must not open the order.
    // The keyboard stops on the card, then on its quick actions.
    connectTapControl(*this, orderCardReading(order_), [this] { options_.onTap(); }, 8);
  }
  signal_enter_notify_event().connect([this](GdkEventCrossing* event) {
    if (event->detail != GDK_NOTIFY_INFERIOR) {
      hovered_ = true;
      refresh();
    }
    return false;
  });
  signal_leave_notify_event().connect([this](GdkEventCrossing* event) {
    if (event->detail != GDK_NOTIFY_INFERIOR) {
      hovered_ = false;
      refresh();
    }
    return false;
  });
  // The notification streams are followed from the first frame on.
  firstFrame_ = signal_map().connect([this] {
    if (!statusChanges_.active()) {
      subscribeToNotifications();
    }
  });
  refresh();
  show_all();
}

OrderCard::~OrderCard() {
  firstFrame_.disconnect();
  removeTickCallback(*this, tickId_);
}

void OrderCard::setOrder(OrderModel order) {
  order_ = std::move(order);
  if (actions_) {
    actions_->setOrder(order_);
  }
  refresh();
}

Argb OrderCard::statusColour() const {
  return DomainColors::getStatusColor(OrderStatusValue::fromString(order_.statusCurrent));
}

void OrderCard::subscribeToNotifications() {
  std::shared_ptr<OrderNotificationService> service;
  try {
    service = container_.read(orderNotificationServiceProvider);
  } catch (const std::exception& e) {
    createLogger("OrderCard")->warn("Status change stream error: {}", e.what());
    return;
  }
  if (!service) {
    return;
  }
  statusChanges_ = service->statusChanges().listen([this](const std::string& id) {
    if (id == order_.id) {
      runPulse();
    }
  });
  alertPulses_ = service->alertPulses().listen([this](const std::vector<std::string>& ids) {
    if (std::find(ids.begin(), ids.end(), order_.id) != ids.end()) {
      runShake();
    }
  });
  if (service->wasRecentlyChanged(order_.id)) {
    runPulse();
  }
}

void OrderCard::runPulse() {
  pulseStart_ = -1;
  pulse_ = 1e-6;
  if (tickId_ == 0) {
    tickId_ = add_tick_callback(sigc::mem_fun(*this, &OrderCard::onFrame));
  }
}

void OrderCard::runShake() {
  shakeStart_ = -1;
  shake_ = 1e-6;
  if (tickId_ == 0) {
    tickId_ = add_tick_callback(sigc::mem_fun(*this, &OrderCard::onFrame));
  }
}

bool OrderCard::onFrame(const Glib::RefPtr<Gdk::FrameClock>& clock) {
  const std::int64_t now = clock->get_frame_time();
  auto advance = [now](double& value, std::int64_t& start, int durationMs) {
    if (value <= 0) {
      return;
    }
    if (start < 0) {
      start = now;
    }
    value = static_cast<double>(now - start) / (durationMs * 1000.0);
    if (value >= 1) {
      value = 0;
    } else if (value <= 0) {
      value = 1e-6;
    }
  };
  advance(pulse_, pulseStart_, kPulseMs);
  advance(shake_, shakeStart_, kShakeMs);
  queue_draw();
  if (pulse_ <= 0 && shake_ <= 0) {
    tickId_ = 0;
    return false;
  }
  return true;
}

bool OrderCard::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  if (pulse_ <= 0 && shake_ <= 0) {
    return Gtk::EventBox::on_draw(cr);
  }
  const double width = get_allocated_width();
  const double height = get_allocated_height();
  const double s = pulse_ > 0 ? std::sin(std::numbers::pi * pulse_) : 0;
  cr->save();
  if (shake_ > 0) {
    cr->translate(3 * (1 - shake_) * std::sin(6 * std::numbers::pi * shake_), 0);
  }
  if (s > 0) {
    const double scale = 1 + 0.1 * s;
    cr->translate(width / 2, height / 2);
    cr->scale(scale, scale);
    cr->translate(-width / 2, -height / 2);
  }
  const Argb colour = statusColour();
  auto rgb = [colour](int shift) { return ((colour >> shift) & 0xFF) / 255.0; };
  auto roundedCard = [&cr, width, height](double inset) {
    const double r = 8;
    cr->begin_new_sub_path();
    cr->arc(width - r - inset, r + inset, r, -std::numbers::pi / 2, 0);
    cr->arc(width - r - inset, height - r - inset, r, 0, std::numbers::pi / 2);
    cr->arc(r + inset, height - r - inset, r, std::numbers::pi / 2, std::numbers::pi);
    cr->arc(r + inset, r + inset, r, std::numbers::pi, 3 * std::numbers::pi / 2);
    cr->close_path();
  };
  if (s > 0 && !lowEnd_) {
    // The glow: a few widening rings that fade out.
    for (int ring = 1; ring <= 4; ++ring) {
      cr->set_source_rgba(rgb(16), rgb(8), rgb(0), 0.9 * s / (ring * 3.0));
      cr->set_line_width(ring * 3.0);
      roundedCard(-ring);
      cr->stroke();
    }
  }
  Gtk::EventBox::on_draw(cr);
  if (s > 0) {
    cr->set_source_rgba(rgb(16), rgb(8), rgb(0), 0.28 * s);
    roundedCard(0);
    cr->fill();
  }
  cr->restore();
  // Not handled: the focus ring is drawn after the card.
  return false;
}

void OrderCard::refresh() {
  const bool complete = order_.isComplete();
  // Completed cards do not follow the clock.
  const UtcTime now = complete ? cardClockNow(container_.read(clockProvider))
                               : watches_.watch(storeStatusClockProvider)
                                     .valueIfAny()
                                     .value_or(cardClockNow(container_.read(clockProvider)));
  const RouteSelectionState& route = watches_.watch(routeSelectionProvider);
  selected_ = route.active && std::find(route.orderIds.begin(), route.orderIds.end(), order_.id) !=
                                  route.orderIds.end();
  lowEnd_ = watches_.watch(lowEndModeProvider);
  const std::optional<microseconds> overdue =
      orderDeliveredOverdue(order_, cardClockNow(container_.read(courierClockProvider)));

  const ThemeData& theme = boardTheme(container_);
  const bool dark = boardDark(container_);
  std::string border = "1px solid " + theme.divider;
  if (selected_) {
    border = "2px solid " + argbToCss(AppPalette::accent);
  } else if (overdue) {
    border = "2px solid " + argbToCss(AppPalette::warningDeep);
  }
  std::string css =
      "box { border-radius: 8px; border: " + border + "; background-color: " +
      (hovered_ ? (dark ? std::string("#222230") : std::string("#FAFAFA")) : theme.card) +
      "; transition: background-color 150ms ease-out;";
  if (options_.showStatusStripe && !complete) {
    css += " border-left: 4px solid " + argbToCss(statusColour()) + ";";
  }
  setWidgetStyle(frame_, css + " }");
  check_.set_visible(selected_);
  makeRoomForCheck();
  if (options_.onTap) {
    setTapName(*this, orderCardReading(order_));
    if (route.active) {
      setAccessibleSelected(*this, selected_);
    }
  }

  const OrderCardTime time =
      orderCardTime(order_, now, container_.read(clockProvider)->localZone());
  std::string key = order_.id + "|" + order_.statusCurrent + "|" +
                    std::to_string(order_.updatedAt.time_since_epoch().count()) + "|" +
                    (overdue ? orderDurationLabel(*overdue) : "") + "|" +
                    std::to_string(static_cast<int>(time.kind)) + (time.warn ? "w" : "") +
                    (dark ? "d" : "l");
  if (key != shownKey_) {
    shownKey_ = key;
    rebuildContent();
  } else if (timeLabel_ && timeLabel_->get_text() != time.text) {
    timeLabel_->set_text(time.text);
  }
}

std::string OrderCard::displayText() const {
  std::string text;
  walkWidgets(const_cast<Gtk::Box&>(content_), [&text](Gtk::Widget& widget) {
    if (auto* label = dynamic_cast<Gtk::Label*>(&widget); label && label->get_visible()) {
      if (!text.empty()) {
        text += " | ";
      }
      text += label->get_text();
    }
    return WidgetWalk::descend;
  });
  return text;
}

Gtk::Widget* OrderCard::channelBadge() {
  const SalesChannel channel = SalesChannel::fromString(order_.saleschannel);
  auto* badge = Gtk::make_managed<SalesChannelBadge>(
      channel, container_.read(assetDirectoryProvider), boardDark(container_));
  badge->set_valign(Gtk::ALIGN_CENTER);
  return badge;
}

// The check of a selected card stands in its top right corner, where the
// header ends in the channel badge: the header gives it room instead of
// letting it cover the badge.
void OrderCard::makeRoomForCheck() {
  if (header_ != nullptr) {
    header_->set_margin_end(selected_ ? kCheckRoom : 0);
  }
}

void OrderCard::rebuildContent() {
  discardChildren(content_);
  timeLabel_ = nullptr;
  header_ = nullptr;
  const UtcTime now = cardClockNow(container_.read(clockProvider));
  if (order_.isComplete()) {
    buildCompleted(content_, now);
  } else {
    buildActive(content_, now);
  }
  if (options_.fillHeight) {
    content_.set_size_request(-1, 132);
  }
  makeRoomForCheck();
  content_.show_all();
}

void OrderCard::buildActive(Gtk::Box& column, UtcTime now) {
  const std::string outline = boardTheme(container_).outline;
  auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  header->pack_start(*boardLabel("#" + order_.control, {"label-small"},
                                 "font-weight: 600; color: " + argbToCss(kCardControlGrey) + ";"),
                     false, false);
  Gtk::Label* name = boardLabel(orderCardDisplayName(order_), {"title-small", "bold"});
  name->set_ellipsize(Pango::ELLIPSIZE_END);
  header->pack_start(*name, true, true);
  header->pack_end(*channelBadge(), false, false);
  column.pack_start(*header, false, false);
  header_ = header;

  if (order_.scheduling || (order_.ifood && order_.ifood->schedule)) {
    auto* box = Gtk::make_managed<PaddedEventBox>();
    setWidgetStyle(*box, "* { background-color: " + argbToCss(AppPalette::success, 12) +
                             "; border-radius: 6px; padding: 2px 6px; }");
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
    const std::string green = "color: " + argbToCss(AppPalette::success) + ";";
    row->pack_start(*boardIcon("x-office-calendar-symbolic", 14, argbToCss(AppPalette::success)),
                    false, false);
    row->pack_start(*boardLabel("agendado", {"label-small", "bold"}, green), false, false);
    row->pack_start(
        *boardLabel(formatScheduleWindow(order_).value_or("Agendado"), {"label-small"}, green),
        false, false);
    box->add(*row);
    column.pack_start(*box, false, false);
  }
  auto* hold = Gtk::make_managed<AutoAcceptHoldTag>(container_, order_, true);
  if (hold->content()) {
    hold->set_margin_top(4);
    column.pack_start(*hold, false, false);
  } else {
    delete hold;
  }
  if (std::optional<std::string> failure = orderCourierFailure(order_)) {
    column.pack_start(*cardTag("dialog-error-symbolic", *failure, AppPalette::error), false, false);
  }
  if (std::optional<microseconds> overdue =
          orderDeliveredOverdue(order_, cardClockNow(container_.read(courierClockProvider)))) {
    column.pack_start(*cardTag("document-open-recent-symbolic", orderDeliveredOverdueText(*overdue),
                               AppPalette::warningDeep),
                      false, false);
  }
  if (const int added = orderNewItemCount(order_); added > 0) {
    auto* box = Gtk::make_managed<PaddedEventBox>();
    setWidgetStyle(*box, "* { background-color: " + argbToCss(AppPalette::information, 10) +
                             "; border-radius: 6px; padding: 2px 6px; }");
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
    const std::string blue = argbToCss(AppPalette::information);
    row->pack_start(*boardIcon("list-add-symbolic", 14, blue), false, false);
    row->pack_start(
        *boardLabel(orderNewItemsText(added), {"label-small", "bold"}, "color: " + blue + ";"),
        false, false);
    box->add(*row);
    column.pack_start(*box, false, false);
  }
  const OrderCardPreview preview = orderCardPreview(order_);
  for (const CartLine& line : preview.lines) {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
    Gtk::Label* text = boardLabel(orderCardLineText(line), {"body-small"});
    text->set_ellipsize(Pango::ELLIPSIZE_END);
    row->pack_start(*text, true, true);
    if (line.isNew) {
      row->pack_start(*Gtk::make_managed<NewItemBadge>(), false, false);
    }
    column.pack_start(*row, false, false);
  }
  if (preview.more) {
    column.pack_start(*boardLabel(*preview.more, {"label-small"}, "color: " + outline + ";"), false,
                      false);
  }
  if (options_.fillHeight) {
    column.pack_start(*Gtk::make_managed<Gtk::Box>(), true, true);
  }
  auto* separator = Gtk::make_managed<Gtk::Separator>();
  setWidgetStyle(*separator,
                 "separator { background: none; min-height: 1px; border-top: 1px "
                 "dashed " +
                     boardTheme(container_).divider + "; }");
  column.pack_start(*separator, false, false);

  auto* badge = Gtk::make_managed<OrderTypeBadge>(OrderType::fromString(order_.type),
                                                  orderTypeBadgeLabel(order_));
  const OrderCardTime time =
      orderCardTime(order_, container_.read(storeStatusClockProvider).valueIfAny().value_or(now),
                    container_.read(clockProvider)->localZone());
  auto* timeRow = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
  std::string colour = outline;
  std::string weight;
  if (time.kind == OrderCardTime::Kind::late) {
    colour = argbToCss(AppPalette::error);
    weight = " font-weight: 700;";
    auto* dot = Gtk::make_managed<Gtk::Box>();
    dot->set_size_request(6, 6);
    dot->set_valign(Gtk::ALIGN_CENTER);
    setWidgetStyle(*dot, "box { background-color: " + colour + "; border-radius: 3px; }");
    timeRow->pack_start(*dot, false, false);
  } else {
    if (time.warn) {
      colour = argbToCss(AppPalette::warningDeep);
      weight = " font-weight: 700;";
    }
    timeRow->pack_start(*boardIcon("document-open-recent-symbolic", 14, colour), false, false);
  }
  timeLabel_ = boardLabel(time.text, {"label-small"}, "color: " + colour + ";" + weight);
  timeLabel_->set_ellipsize(Pango::ELLIPSIZE_END);
  timeRow->pack_start(*timeLabel_, true, true);
  // A narrow card moves the time under the type badge rather than cutting
  // "esperando há …" short; the total keeps its place at the right.
  auto* badgeAndTime = Gtk::make_managed<DialogButtonRow>(Gtk::ALIGN_START, 6);
  badgeAndTime->add(*badge);
  badgeAndTime->add(*timeRow);
  auto* total = boardLabel(CurrencyUtils::format(order_.totalPriceCents), {"title-small", "bold"});
  total->set_valign(Gtk::ALIGN_START);
  // In a column too narrow for both, the total goes under the badge instead
  // of making every column (and the window) wider.
  column.pack_start(*Gtk::make_managed<EndWrapRow>(*badgeAndTime, *total, 6, 4), false, false);
}

void OrderCard::buildCompleted(Gtk::Box& column, UtcTime now) {
  auto* lines = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  const SalesChannel channel = SalesChannel::fromString(order_.saleschannel);
  auto* first = Gtk::make_managed<Gtk::Label>();
  first->set_xalign(0);
  first->set_ellipsize(Pango::ELLIPSIZE_END);
  first->get_style_context()->add_class("body-medium");
  first->set_markup(
      "<span weight=\"600\">" + Glib::Markup::escape_text(orderCompletedHead(order_)) +
      "</span><span weight=\"bold\" foreground=\"" + pangoColour(salesChannelColor(channel)) +
      "\">" + Glib::Markup::escape_text(std::string(salesChannelName(channel))) + "</span>");
  lines->pack_start(*first, false, false);
  lines->pack_start(*boardLabel(orderCompletedWhen(order_, options_.showCompletedDate, now,
                                                   container_.read(clockProvider)->localZone()),
                                {"label-small"}, "color: " + boardTheme(container_).outline + ";"),
                    false, false);
  auto* total = boardLabel(CurrencyUtils::format(order_.totalPriceCents), {"title-small", "bold"});
  total->set_valign(Gtk::ALIGN_START);
  // As on an active card: in a narrow column the total goes under the
  // lines rather than widen the column.
  column.pack_start(*Gtk::make_managed<EndWrapRow>(*lines, *total, 8, 4), false, false);
}

}  // namespace pdv
