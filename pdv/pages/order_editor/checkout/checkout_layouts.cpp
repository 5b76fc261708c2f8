/*
 * Lays out the checkout for wide and narrow windows and keeps its parts in step with the tab's
 * order. The wide form sets cart, order type and payments in three columns; the narrow one stacks
 * a header, a cart card, a scrolling column and the submit button. PaymentPanel and MobileCheckout
 * watch the order and pass each change to their children through update(). Edits made here go the
 * other way, to the notifier of the tab's order provider, found by tab id. The order info bar runs
 * apart from this, on a one-second timer.
 */
#include "pdv/pages/order_editor/checkout/checkout_layouts.h"

#include "core/constants/enums.h"
#include "core/sync/server_clock.h"
#include "core/theme/app_palette.h"
#include "core/theme/domain_colors.h"
#include "core/utils/local_time_zone.h"
#include "pdv/display/date_time_display.h"
#include "pdv/editor/cart_rules.h"
#include "pdv/editor/checkout_rules.h"
#include "pdv/order/cart_line.h"
#include "pdv/order/draft_order_notifier.h"
#include "pdv/pages/order_editor/checkout/checkout_payment_section.h"
#include "pdv/pages/order_editor/checkout/mobile_submit_button.h"
#include "pdv/pages/order_editor/checkout/order_summary_section.h"
#include "pdv/pages/order_editor/details/marketplace_sections_view.h"
#include "pdv/pages/order_editor/order_type/order_type_panel.h"
#include "pdv/pages/order_editor/shared/bottom_sheet.h"
#include "pdv/pages/order_editor/shared/editor_style.h"
#include "pdv/pages/order_editor/widgets/cart_panel.h"
#include "pdv/pages/order_editor/widgets/cart_panel_checkout.h"
#include "pdv/pages/order_editor/widgets/order_tab_banners.h"
#include "pdv/widgets/kit/order_tab_scope.h"
#include "ui/widgets/accessible_name.h"
#include "ui/widgets/widget_style.h"

namespace pdv {

namespace {

// The notifier is looked up at each call instead of being kept, so the returned function depends
// only on the container, which must outlive it.
std::function<void()> toggleServiceChargeOf(ProviderContainer& container, std::string tabId) {
  ProviderContainer* owner = &container;
  return [owner, tabId = std::move(tabId)] {
    owner->read(orderTabProvider(tabId).notifier()).toggleServiceCharge();
  };
}

// Styles a label that the caller owns and returns its address, so that it can be packed in the
// same expression. Text, fill and border all derive from the one colour.
Gtk::Label* infoPill(Gtk::Label& label, const std::string& text, Argb color) {
  label.set_text(text);
  label.get_style_context()->add_class("pdv-info-pill");
  setWidgetStyle(label, "label { color: " + argbToCss(color) +
                            "; background-color: " + argbToCss(color, 15) + "; border: 1px solid " +
                            argbToCss(color, 30) + "; }");
  return &label;
}

// The row and the image are managed, but the label stays the caller's: OrderInfoBar passes its own
// members, so that it can change their text later.
Gtk::Box* iconAndText(const char* icon, Gtk::Label& text) {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
  auto* image = Gtk::make_managed<Gtk::Image>();
  image->set_from_icon_name(icon, Gtk::ICON_SIZE_BUTTON);
  // An explicit pixel size overrides the named icon size given above.
  image->set_pixel_size(16);
  row->pack_start(*image, Gtk::PACK_SHRINK);
  row->pack_start(text, Gtk::PACK_SHRINK);
  return row;
}

}  // namespace

// --- Payment panel -------------------------------------------------------------

PaymentPanel::PaymentPanel(ProviderContainer& container, std::string tabId)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      container_(container),
      tabId_(std::move(tabId)),
      watches_(container, [this] { update(); }) {
  set_name("payment-panel");
  get_style_context()->add_class("pdv-pay-panel");
  set_margin_start(8);
  set_margin_top(16);
  set_margin_end(16);
  set_margin_bottom(16);
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  // No horizontal scrolling: the content's width counts towards the panel's, and only the height
  // scrolls.
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroller->set_vexpand(true);
  payments_ = Gtk::make_managed<CheckoutPaymentSection>(container_, tabId_);
  payments_->set_border_width(16);
  scroller->add(*payments_);
  // Only the payments scroll. The summary and the submit button are packed outside the scroller,
  // so they stay in view however long the payments get.
  pack_start(*scroller, Gtk::PACK_EXPAND_WIDGET);
  // Gives the order for the first summary and also registers this panel, so that later changes of
  // the order call update().
  const OrderModel& order = watches_.watch(orderTabProvider(tabId_));
  summary_ = Gtk::make_managed<OrderSummarySection>(order, order.hasPaymentMismatch(),
                                                    toggleServiceChargeOf(container_, tabId_));
  summary_->set_border_width(16);
  pack_start(*summary_, Gtk::PACK_SHRINK);
  submit_ = Gtk::make_managed<MobileSubmitButton>(container_, tabId_);
  submit_->set_margin_start(16);
  submit_->set_margin_end(16);
  submit_->set_margin_bottom(16);
  pack_start(*submit_, Gtk::PACK_SHRINK);
  show_all();
  update();
}

// Only the summary is handed the order here; the payment section and the submit button were given
// the container and the tab id instead. The mismatch flag is worked out anew from the order each
// time.
void PaymentPanel::update() {
  const OrderModel& order = watches_.watch(orderTabProvider(tabId_));
  summary_->update(order, order.hasPaymentMismatch());
}

// --- Info bar ------------------------------------------------------------------

OrderInfoBar::OrderInfoBar(const OrderModel& order) : createdAt_(order.createdAt) {
  // Status, channel and creation time are written once, here; afterwards only the elapsed time
  // changes. A new status therefore needs a new bar, which MobileCheckout::update() builds when
  // its header key changes.
  set_name("order-info-bar");
  get_style_context()->add_class("pdv-info-bar");
  set_selection_mode(Gtk::SELECTION_NONE);
  set_column_spacing(12);
  set_row_spacing(6);
  // The pills and the times are the two children: they share a line when there is room, and the
  // times wrap below the pills when there is not.
  set_max_children_per_line(2);
  set_homogeneous(false);
  const OrderStatusValue status = OrderStatusValue::fromString(order.statusCurrent);
  auto* pills = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  pills->pack_start(
      *infoPill(status_, std::string(status.stageLabel()), DomainColors::getStatusColor(status)),
      Gtk::PACK_SHRINK);
  pills->pack_start(
      *infoPill(channel_, std::string(SalesChannel::fromString(order.saleschannel).label()),
                AppPalette::accent),
      Gtk::PACK_SHRINK);
  add(*pills);
  auto* times = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  const date::time_zone* zone = &localTimeZone();
  created_.set_text(DateTimeDisplayExtensions::localDateShort(order.createdAt, zone) + " " +
                    DateTimeDisplayExtensions::localTime(order.createdAt, zone));
  times->pack_start(*iconAndText("x-office-calendar-symbolic", created_), Gtk::PACK_SHRINK);
  elapsed_.get_style_context()->add_class("pdv-tabular");
  times->pack_start(*iconAndText("preferences-system-time-symbolic", elapsed_), Gtk::PACK_SHRINK);
  add(*times);
  // Fills the clock right away; the timer first fires after a second, and until then the label
  // would be blank.
  tick();
  timer_ = Glib::signal_timeout().connect_seconds(
      [this] {
        // Returning true keeps the timer running; false would stop it after one tick.
        tick();
        return true;
      },
      1);
  show_all();
}

// The timer's lambda holds a bare this and is not disconnected by itself, so without this line it
// would go on calling tick() on a destroyed bar.
OrderInfoBar::~OrderInfoBar() {
  timer_.disconnect();
}

// Counts from the order's creation to the server clock's present time, not the local clock's. The
// cast drops the fraction, so 59.9 seconds counts as 59.
void OrderInfoBar::tick() {
  const auto elapsed =
      std::chrono::duration_cast<std::chrono::seconds>(ServerClock::now() - createdAt_);
  const std::string text = elapsedClockText(elapsed);
  // Setting the label only when its text differs spares needless layout work.
  if (elapsed_.get_text() != text) {
    elapsed_.set_text(text);
  }
}

// --- Cart summary card and read-only sheet -------------------------------------

CartSummaryCard::CartSummaryCard(std::int64_t lines, std::function<void()> onTap)
    : onTap_(std::move(onTap)) {
  set_name("cart-summary-card");
  get_style_context()->add_class("pdv-cart-summary-card");
  set_relief(Gtk::RELIEF_NONE);
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  auto* icon = Gtk::make_managed<Gtk::Image>();
  icon->set_from_icon_name("emblem-shared-symbolic", Gtk::ICON_SIZE_BUTTON);
  icon->set_pixel_size(22);
  icon->get_style_context()->add_class("pdv-tone-primary");
  row->pack_start(*icon, Gtk::PACK_SHRINK);
  count_.get_style_context()->add_class("pdv-semibold");
  row->pack_start(count_, Gtk::PACK_SHRINK);
  auto* chevron = Gtk::make_managed<Gtk::Image>();
  chevron->set_from_icon_name("go-next-symbolic", Gtk::ICON_SIZE_BUTTON);
  row->pack_end(*chevron, Gtk::PACK_SHRINK);
  add(*row);
  // Connected once. The handler reads onTap_ at the moment of the click, so update() can swap the
  // action without reconnecting; an empty action makes the click do nothing.
  signal_clicked().connect([this] {
    if (onTap_) {
      onTap_();
    }
  });
  // Passes a copy of the action just stored, because update() replaces onTap_ with whatever it is
  // given, and an empty argument would clear it.
  update(lines, onTap_);
  show_all();
}

// Takes both the count and the action, since a change in the order can alter either: the card may
// have to switch between the editable cart and the read-only sheet.
void CartSummaryCard::update(std::int64_t lines, std::function<void()> onTap) {
  onTap_ = std::move(onTap);
  const std::string text = cartSummaryCountText(lines);
  if (count_.get_text() != text) {
    count_.set_text(text);
  }
}

void showReadOnlyCart(Gtk::Widget& context, ProviderContainer& container,
                      const std::string& tabId) {
  // The sheet's content carries its own tab scope, as it is not placed under the calling widget.
  auto* scope = Gtk::make_managed<OrderTabScope>(tabId);
  scope->set_name("readonly-cart-sheet");
  auto* cart = Gtk::make_managed<CartPanel>(container, tabId, nullptr, true, true);
  cart->set_vexpand(true);
  scope->pack_start(*cart, Gtk::PACK_EXPAND_WIDGET);
  // Detached because the caller does not wait for the sheet to close. It opens at 0.75 and can be
  // dragged between 0.5 and 0.9.
  showBottomSheet(context, scope,
                  BottomSheetOptions{
                      .heightFactor = 0.75, .draggable = true, .minFactor = 0.5, .maxFactor = 0.9})
      .detach();
}

// --- Desktop ---------------------------------------------------------------------

DesktopCheckout::DesktopCheckout(ProviderContainer& container, std::string tabId,
                                 std::function<void()> addItems) {
  set_name("desktop-checkout");
  set_vexpand(true);
  cart_ = Gtk::make_managed<CartPanelCheckout>(container, tabId, std::move(addItems));
  cart_->set_vexpand(true);
  append(*cart_, 3);
  // The order type and, for a saved marketplace order, its sections come
  // here.
  auto* middle = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  middle->set_name("checkout-order-column");
  middle->set_vexpand(true);
  // The marketplace sections take just their own height at the top; the order type panel, packed
  // from the end, fills the rest of the column.
  middle->pack_start(*Gtk::make_managed<MarketplaceSections>(container, tabId), Gtk::PACK_SHRINK);
  orderType_ = Gtk::make_managed<OrderTypePanel>(container, tabId, true);
  middle->pack_end(*orderType_, Gtk::PACK_EXPAND_WIDGET);
  append(*middle, 4);
  // The tab id is moved only here, at its last use; the widgets above each needed it intact.
  payments_ = Gtk::make_managed<PaymentPanel>(container, std::move(tabId));
  payments_->set_vexpand(true);
  append(*payments_, 3);
  show_all();
}

// --- Narrow ---------------------------------------------------------------------

MobileCheckout::MobileCheckout(ProviderContainer& container, std::string tabId,
                               std::function<void()> addItems, std::function<void()> openCart)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      container_(container),
      tabId_(std::move(tabId)),
      openCart_(std::move(openCart)),
      watches_(container, [this] { update(); }) {
  set_name("mobile-checkout");
  header_.set_border_width(12);
  pack_start(header_, Gtk::PACK_SHRINK);

  auto* cartRow = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  cartRow->set_margin_start(12);
  cartRow->set_margin_end(12);
  // The zero and the empty action are placeholders: the update() that ends this constructor sets
  // the real count and action.
  cartCard_ = Gtk::make_managed<CartSummaryCard>(0, nullptr);
  cartCard_->set_hexpand(true);
  cartRow->pack_start(*cartCard_, Gtk::PACK_EXPAND_WIDGET);
  addItems_ = Gtk::make_managed<Gtk::Button>();
  addItems_->set_name("checkout-add-items");
  addItems_->get_style_context()->add_class("pdv-add-square");
  addItems_->set_image_from_icon_name("list-add-symbolic", Gtk::ICON_SIZE_BUTTON);
  setIconTooltip(*addItems_, "Adicionar itens");
  addItems_->signal_clicked().connect([fn = std::move(addItems)] {
    if (fn) {
      fn();
    }
  });
  // Keeps show_all() from revealing the button on an order that cannot be edited; update() alone
  // decides whether it is visible.
  addItems_->set_no_show_all(true);
  cartRow->pack_start(*addItems_, Gtk::PACK_SHRINK);
  pack_start(*cartRow, Gtk::PACK_SHRINK);

  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroller->set_vexpand(true);
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 16);
  column->set_border_width(12);
  orderType_ = Gtk::make_managed<OrderTypePanel>(container_, tabId_, false);
  column->pack_start(*orderType_, Gtk::PACK_SHRINK);
  payments_ = Gtk::make_managed<CheckoutPaymentSection>(container_, tabId_);
  column->pack_start(*payments_, Gtk::PACK_SHRINK);
  const OrderModel& order = watches_.watch(orderTabProvider(tabId_));
  ProviderContainer* owner = &container_;
  std::string tab = tabId_;
  // Typed text goes to the tab's notifier, and update() hands the order's text back to the field.
  // The callback captures the container and a copy of the tab id, not this.
  observation_ = Gtk::make_managed<ObservationField>(
      order.observation,
      [owner, tab](const std::string& text) {
        owner->read(orderTabProvider(tab).notifier()).setObservation(text);
      },
      cartIsEditable(order), true);
  column->pack_start(*observation_, Gtk::PACK_SHRINK);
  summary_ = Gtk::make_managed<OrderSummarySection>(order, order.hasPaymentMismatch(),
                                                    toggleServiceChargeOf(container_, tabId_));
  column->pack_start(*summary_, Gtk::PACK_SHRINK);
  scroller->add(*column);
  pack_start(*scroller, Gtk::PACK_EXPAND_WIDGET);
  // Packed after the scroller and outside it, so the button stays at the bottom while the column
  // scrolls.
  submit_ = Gtk::make_managed<MobileSubmitButton>(container_, tabId_);
  submit_->set_border_width(12);
  pack_start(*submit_, Gtk::PACK_SHRINK);
  show_all();
  update();
}

// Runs at the end of the constructor and on each change of the watched order. The header is
// rebuilt only when its key differs, while the card, the add button, the observation and the
// summary are refreshed every time.
void MobileCheckout::update() {
  const OrderModel& order = watches_.watch(orderTabProvider(tabId_));
  const bool editable = cartIsEditable(order);
  // An empty id marks an order not yet saved, which gets no info bar and no marketplace sections.
  const bool saved = !order.id.empty();
  const bool newItems =
      OrderStatusValue::fromString(order.statusCurrent) == OrderStatusValue::newItems;
  // The header changes only with what it shows, so the clock keeps ticking.
  const std::string key = saved ? order.id + "\n" + order.statusCurrent + "\n" +
                                      order.saleschannel + (newItems ? "\nnew" : "")
                                : "";
  // With id 7, status S and channel C the key is those three joined by line breaks. A saved
  // order's key thus has at least two breaks and cannot equal the empty key of an unsaved one. A
  // change of payments alone leaves the key as it was, so the bar and its timer survive.
  if (key != headerKey_) {
    headerKey_ = key;
    for (Gtk::Widget* child : header_.get_children()) {
      header_.remove(*child);
      delete child;
    }
    // The old bar is gone with the other children, so the pointer is cleared; it stays null when
    // the order is unsaved.
    infoBar_ = nullptr;
    if (saved) {
      infoBar_ = Gtk::make_managed<OrderInfoBar>(order);
      header_.pack_start(*infoBar_, Gtk::PACK_SHRINK);
      header_.pack_start(*Gtk::make_managed<MarketplaceSections>(container_, tabId_),
                         Gtk::PACK_SHRINK);
      if (newItems) {
        header_.pack_start(*Gtk::make_managed<CurrentOrderItems>(order.items), Gtk::PACK_SHRINK);
      }
    }
    header_.set_visible(saved);
    header_.show_all();
  }
  std::function<void()> tap;
  if (editable) {
    // Copied, not moved: openCart_ is needed again at the next update.
    tap = openCart_;
  } else {
    ProviderContainer* owner = &container_;
    std::string tab = tabId_;
    // Using this as the sheet's context is sound because the action is kept in the card, a child
    // of this widget.
    tap = [this, owner, tab] { showReadOnlyCart(*this, *owner, tab); };
  }
  // The action is replaced on every update, so a card that opened the editable cart turns to the
  // read-only sheet as soon as the order stops being editable.
  cartCard_->update(cartLineCount(order.items), std::move(tap));
  addItems_->set_visible(editable);
  observation_->update(order.observation, editable);
  summary_->update(order, order.hasPaymentMismatch());
}

}  // namespace pdv
