/*
 * Draws the marketplace part of an order's details as a column of cards and strips that hide when
 * they have nothing to show. MarketplaceSections watches the tab's order and hands it, or an empty
 * order, to each section's update(), where most sections discard their widgets and build new ones.
 * The 99Food card instead keeps its code entry between updates and sends the code from a
 * coroutine. The 99Food banner also redraws between updates, driven by two timers. Coroutines that
 * wait on a call or a drawer carry a guard and check it before they touch the section again.
 */
#include "pdv/pages/order_editor/details/marketplace_sections_view.h"

#include <algorithm>

#include "core/logging/logger.h"
#include "core/providers/time_providers.h"
#include "core/sync/server_clock.h"
#include "core/utils/currency_utils.h"
#include "core/utils/local_time_zone.h"
#include "pdv/editor/marketplace_sections.h"
#include "pdv/input/phone_display.h"
#include "pdv/input/mask_edit.h"
#include "pdv/order/draft_order_notifier.h"
#include "pdv/order/order_changed_remotely_notifier.h"
#include "pdv/pages/order_editor/details/marketplace_ports.h"
#include "pdv/pages/order_editor/shared/editor_style.h"
#include "pdv/widgets/forms/formatted_entry.h"
#include "pdv/widgets/kit/order_tab_scope.h"
#include "pdv/widgets/kit/two_wheeler_icon.h"
#include "pdv/workflow/food99_order_service.h"
#include "ui/toast/toast_notifier.h"
#include "ui/widgets/widget_walk.h"

namespace pdv {

namespace {

Gtk::Image* marketIcon(const char* name, int size = 16) {
  auto* image = Gtk::make_managed<Gtk::Image>();
  image->set_from_icon_name(name, Gtk::ICON_SIZE_BUTTON);
  image->set_pixel_size(size);
  return image;
}

// An empty `onCopy` is accepted: the button still appears, but a click does nothing.
Gtk::Button* copyButtonOf(std::function<void()> onCopy) {
  Gtk::Button* button = editorIconButton("edit-copy-symbolic", "Copiar", 14);
  button->get_style_context()->add_class("pdv-copy");
  button->set_valign(Gtk::ALIGN_CENTER);
  button->signal_clicked().connect([fn = std::move(onCopy)] {
    if (fn) {
      fn();
    }
  });
  return button;
}

// An amber, blue or red strip with its icon and text across the width.
Gtk::Box* marketStrip(const char* tone, const char* icon, const std::string& text) {
  auto* strip = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  strip->get_style_context()->add_class(tone);
  strip->pack_start(*marketIcon(icon, 18), Gtk::PACK_SHRINK);
  auto* label = editorLabel(text, {"body-medium", "pdv-semibold"});
  label->set_line_wrap(true);
  label->set_hexpand(true);
  strip->pack_start(*label, Gtk::PACK_EXPAND_WIDGET);
  return strip;
}

Gtk::Box* marketCard() {
  auto* card = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  card->get_style_context()->add_class("pdv-market-card");
  return card;
}

}  // namespace

// --- Rows ------------------------------------------------------------------------

InfoRow::InfoRow(const std::string& label, const std::string& value, std::function<void()> onCopy)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 8) {
  label_ = editorLabel(label, {"body-small", "pdv-muted"});
  // The caption takes the spare width, which pushes the value and its copy button to the right
  // edge. The value is also selectable, so part of it can be copied by hand.
  label_->set_hexpand(true);
  pack_start(*label_, Gtk::PACK_EXPAND_WIDGET);
  value_ = editorLabel(value, {"body-medium", "pdv-semibold"});
  value_->set_selectable(true);
  pack_start(*value_, Gtk::PACK_SHRINK);
  copy_ = copyButtonOf(std::move(onCopy));
  pack_start(*copy_, Gtk::PACK_SHRINK);
}

CopyRow::CopyRow(const std::string& text, bool emphasised, std::function<void()> onCopy)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 8) {
  text_ = editorLabel(text, {"body-medium", emphasised ? "bold" : "pdv-semibold"});
  text_->set_hexpand(true);
  text_->set_line_wrap(true);
  pack_start(*text_, Gtk::PACK_EXPAND_WIDGET);
  copy_ = copyButtonOf(std::move(onCopy));
  pack_start(*copy_, Gtk::PACK_SHRINK);
  // Emphasis changes two things: the text goes from semibold to bold, and the whole row gets the
  // handover style.
  if (emphasised) {
    get_style_context()->add_class("pdv-market-handover");
  }
}

// --- Sections --------------------------------------------------------------------

MarketplaceSection::MarketplaceSection(ProviderContainer& container)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 8), container_(container) {
  ensureEditorStyle(container);
  // A section starts hidden and opts out of show_all(), so a parent that shows its whole tree
  // cannot reveal a section that has no content. Visibility is decided in the section's own update
  // code.
  set_no_show_all(true);
  hide();
}

std::vector<std::string> MarketplaceSection::texts() const {
  // The label walk takes a mutable widget, hence the cast in this const method.
  return shownLabelTexts(const_cast<MarketplaceSection&>(*this));
}

// Removes and deletes every child. Pointers that a section keeps to its child widgets dangle after
// this call, so callers reset them right away (rows_, fee_, view_, answer_). Food99OrderSection
// must not use it, because some of its direct children are members and not heap widgets.
void MarketplaceSection::clear() {
  for (Gtk::Widget* child : get_children()) {
    remove(*child);
    delete child;
  }
}

// Builds the click handler of a copy button. It owns its strings and holds the container pointer
// and a guard instead of `this`. The clipboard is written first and in any case; the toast follows
// only if the section is still alive. The container must outlive the handler.
std::function<void()> MarketplaceSection::copyAction(std::string value, std::string toast) {
  ProviderContainer* container = &container_;
  AliveToken::Guard guard = alive_.guard();
  return [container, guard, value = std::move(value), toast = std::move(toast)] {
    container->read(clipboardWriterProvider)(value);
    if (guard.alive()) {
      container->read(toastProvider.notifier()).success(toast);
    }
  };
}

IFoodDeliverySection::IFoodDeliverySection(ProviderContainer& container)
    : MarketplaceSection(container) {
  set_name("ifood-delivery-section");
}

void IFoodDeliverySection::update(const OrderModel& order) {
  clear();
  rows_.clear();
  fee_ = nullptr;
  // Delivery data and courier are independent: either one is enough to show the card. `delivery`
  // can therefore be null further down while a courier is drawn, which is why each code row tests
  // it again.
  const OrderDelivery* delivery =
      order.ifood && order.ifood->delivery ? &*order.ifood->delivery : nullptr;
  if (delivery == nullptr && !order.courier) {
    hide();
    return;
  }
  Gtk::Box* card = marketCard();
  card->pack_start(*editorLabel("IFOOD", {"pdv-market-title"}), Gtk::PACK_SHRINK);
  if (delivery != nullptr && delivery->localizer && !delivery->localizer->empty()) {
    rows_.push_back(
        Gtk::make_managed<InfoRow>("Localizador", *delivery->localizer,
                                   copyAction(*delivery->localizer, "Localizador copiado")));
  }
  if (delivery != nullptr && delivery->pickupCode && !delivery->pickupCode->empty()) {
    rows_.push_back(
        Gtk::make_managed<InfoRow>("Código de coleta", *delivery->pickupCode,
                                   copyAction(*delivery->pickupCode, "Código de coleta copiado")));
  }
  for (InfoRow* row : rows_) {
    card->pack_start(*row, Gtk::PACK_SHRINK);
  }
  if (order.courier) {
    card->pack_start(*Gtk::make_managed<Gtk::Separator>(), Gtk::PACK_SHRINK);
    auto* courier = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
    auto* icon = Gtk::make_managed<TwoWheelerIcon>();
    icon->set_size_request(24, 24);
    icon->set_valign(Gtk::ALIGN_CENTER);
    courier->pack_start(*icon, Gtk::PACK_SHRINK);
    auto* who = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
    who->pack_start(*editorLabel("Entregador iFood", {"body-small", "pdv-muted"}),
                    Gtk::PACK_SHRINK);
    who->pack_start(*editorLabel(order.courier->name, {"body-medium", "pdv-semibold"}),
                    Gtk::PACK_SHRINK);
    if (order.courier->phone && !order.courier->phone->empty()) {
      who->pack_start(*editorLabel(displayPhone(*order.courier->phone), {"body-small"}), Gtk::PACK_SHRINK);
    }
    who->set_hexpand(true);
    courier->pack_start(*who, Gtk::PACK_EXPAND_WIDGET);
    // The fee is in cents and gets a label only when positive: 750 is formatted and shown, while 0
    // leaves fee_ null and the courier block without an amount.
    if (const std::int64_t fee = ifoodCourierFeeCents(order); fee > 0) {
      fee_ = editorLabel(CurrencyUtils::format(fee), {"pdv-market-fee"});
      fee_->set_valign(Gtk::ALIGN_CENTER);
      courier->pack_start(*fee_, Gtk::PACK_SHRINK);
    }
    card->pack_start(*courier, Gtk::PACK_SHRINK);
  }
  pack_start(*card, Gtk::PACK_SHRINK);
  // show_all() on the section itself would return at once because of its no-show-all flag. The
  // card's tree is shown first, then the section with a plain show().
  card->show_all();
  show();
}

IFoodSchedulingSection::IFoodSchedulingSection(ProviderContainer& container)
    : MarketplaceSection(container) {
  set_name("ifood-scheduling-section");
}

void IFoodSchedulingSection::update(const OrderModel& order) {
  clear();
  const IfoodScheduleTimes times = ifoodScheduleTimes(order);
  // The start time decides whether the order counts as scheduled here; without one the card stays
  // hidden.
  if (!times.start) {
    hide();
    return;
  }
  // The delivery window and the preparation notice get the same zone, so both give their hours on
  // one local clock.
  const date::time_zone* zone = &localTimeZone();
  Gtk::Box* card = marketCard();
  auto* title = editorLabel("PEDIDO AGENDADO PARA", {"pdv-market-title"});
  title->set_xalign(0.5);
  card->pack_start(*title, Gtk::PACK_SHRINK);
  if (times.end) {
    auto* window = editorLabel(ifoodDeliveryWindowText(*times.start, *times.end, zone),
                               {"title-small", "pdv-semibold"});
    window->set_xalign(0.5);
    card->pack_start(*window, Gtk::PACK_SHRINK);
  }
  // The notice is optional: when the helper returns nothing, the card has no red strip.
  if (std::optional<std::string> notice = ifoodPreparationNotice(order, zone)) {
    card->pack_start(*marketStrip("pdv-strip-red", "alarm-symbolic", *notice), Gtk::PACK_SHRINK);
  }
  pack_start(*card, Gtk::PACK_SHRINK);
  card->show_all();
  show();
}

DisputeBanner::DisputeBanner(ProviderContainer& container) : MarketplaceSection(container) {
  set_name("dispute-banner");
}

void DisputeBanner::update(const OrderModel& order) {
  clear();
  view_ = nullptr;
  const std::optional<DisputeBannerLook> look = disputeBannerLook(order);
  if (!look) {
    hide();
    return;
  }
  // The click comes after update() has returned, so the section keeps its own copy and does not
  // hold the caller's reference.
  order_ = order.copy();
  open_ = look->open;
  Gtk::Box* strip =
      marketStrip(open_ ? "pdv-strip-amber" : "pdv-strip-blue",
                  open_ ? "dialog-warning-symbolic" : "object-select-symbolic", look->text);
  view_ = Gtk::make_managed<Gtk::Button>("Visualizar");
  view_->get_style_context()->add_class("pdv-tonal");
  view_->set_valign(Gtk::ALIGN_CENTER);
  // The opener is read at click time, so the binding in force at that moment is used. The drawer
  // gets its own copy of the order, which a later update() cannot change, and the task is detached
  // because a signal handler cannot await it.
  view_->signal_clicked().connect(
      [this] { container_.read(handshakeDisputeDrawerProvider)(*this, order_.copy()).detach(); });
  strip->pack_start(*view_, Gtk::PACK_SHRINK);
  pack_start(*strip, Gtk::PACK_SHRINK);
  strip->show_all();
  show();
}

// --- 99Food card -----------------------------------------------------------------

Food99OrderSection::Food99OrderSection(ProviderContainer& container)
    : MarketplaceSection(container) {
  set_name("food99-order-section");
  get_style_context()->add_class("pdv-market-card");
  pack_start(*editorLabel("99FOOD", {"pdv-market-title"}), Gtk::PACK_SHRINK);
  // The rows box, divider and code row are members that last as long as the card. update() refills
  // just the rows, so a half-typed code survives a change of the order.
  pack_start(rows_, Gtk::PACK_SHRINK);
  pack_start(divider_, Gtk::PACK_SHRINK);
  // The divider and the code row are left out of show_all(); update() shows them together when the
  // order's code can be verified.
  divider_.set_no_show_all(true);

  codeRow_.set_name("food99-code-row");
  codeRow_.set_no_show_all(true);
  Gtk::Label* caption = editorLabel("Código do cliente", {"body-small", "pdv-semibold"});
  codeRow_.pack_start(*caption, Gtk::PACK_SHRINK);
  auto* line = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  entry_.set_name("food99-code-entry");
  entry_.set_placeholder_text("Peça ao cliente o código de 4 dígitos");
  // The input purpose is only a hint to the input method and does not reject letters. The
  // formatter attached below does the filtering.
  entry_.set_input_purpose(Gtk::INPUT_PURPOSE_DIGITS);
  entry_.set_max_length(static_cast<int>(kFood99CodeLength));
  entry_.set_width_chars(12);
  entry_.set_hexpand(true);
  // Each edit is filtered and the caret placed again. The caret is counted in digits, since other
  // characters may have been dropped before it, and it is capped at the length of the kept text: a
  // count of 5 with 4 characters kept ends at 4. The second callback then clears the previous
  // error and reevaluates the button.
  attachFormatter(
      entry_,
      [](const TextEditingValue&, const TextEditingValue& typed) {
        std::string kept = food99CodeInput(typed.text);
        const std::int64_t caret = std::min<std::int64_t>(mask_edit::digitsBeforeCaret(typed),
                                                          static_cast<std::int64_t>(kept.size()));
        return TextEditingValue::collapsed(std::move(kept), caret);
      },
      [this] {
        codeError_.reset();
        refreshCodeRow();
      });
  entry_.signal_activate().connect([this] { verify(); });
  line->pack_start(entry_, Gtk::PACK_EXPAND_WIDGET);
  verify_.set_name("food99-verify-button");
  verify_.get_style_context()->add_class("suggested-action");
  auto* face = Gtk::make_managed<Gtk::Label>("Concluir na 99");
  // The names "label" and "spinner" are the keys refreshCodeRow() uses to switch the button's
  // face, so they must match there.
  verifyFace_.add(*face, "label");
  spinner_.set_size_request(16, 16);
  verifyFace_.add(spinner_, "spinner");
  verify_.add(verifyFace_);
  verify_.signal_clicked().connect([this] { verify(); });
  line->pack_start(verify_, Gtk::PACK_SHRINK);
  codeRow_.pack_start(*line, Gtk::PACK_SHRINK);
  hint_.get_style_context()->add_class("pdv-code-hint");
  hint_.set_xalign(0);
  hint_.set_text("A 99 aguarda o código do cliente");
  hint_.set_no_show_all(true);
  codeRow_.pack_start(hint_, Gtk::PACK_SHRINK);
  error_.get_style_context()->add_class("pdv-code-error");
  error_.set_xalign(0);
  error_.set_line_wrap(true);
  error_.set_lines(3);
  error_.set_ellipsize(Pango::ELLIPSIZE_END);
  error_.set_no_show_all(true);
  codeRow_.pack_start(error_, Gtk::PACK_SHRINK);
  pack_start(codeRow_, Gtk::PACK_SHRINK);
  // The card has the no-show-all flag itself, so its children are shown one by one. The divider
  // and code row carry the flag too and stay hidden here.
  for (Gtk::Widget* child : get_children()) {
    child->show_all();
  }
  // The row keeps its own visibility, so show_all never reaches inside it.
  caption->show();
  // This also makes both faces of the button's stack visible, which GTK requires before a stack
  // can switch to a child. The hint and the error are left out, as refreshCodeRow() decides on
  // them.
  line->show_all();
}

// Rebuilds the rows from the order and then sets the code row's visibility. order_ has to be
// replaced before refreshCodeRow() runs, because the hint depends on it.
void Food99OrderSection::update(const OrderModel& order) {
  for (Gtk::Widget* child : rows_.get_children()) {
    rows_.remove(*child);
    delete child;
  }
  copyRows_.clear();
  if (!order.food99) {
    hide();
    return;
  }
  order_ = order.copy();
  const date::time_zone* zone = &localTimeZone();
  for (const Food99Row& row : food99SectionRows(order, zone)) {
    Gtk::Widget* widget = nullptr;
    // Each kind must set `widget`, which is dereferenced right after the switch. A new
    // Food99RowKind needs its own case here.
    switch (row.kind) {
      case Food99RowKind::title:
        widget = editorLabel(row.text, {"title-medium", "bold"});
        break;
      case Food99RowKind::copy: {
        auto* copy = Gtk::make_managed<CopyRow>(row.text, row.emphasised,
                                                copyAction(row.copyValue, row.toast));
        copyRows_.push_back(copy);
        widget = copy;
        break;
      }
      case Food99RowKind::text:
        widget = editorLabel(row.text, {"body-medium"});
        break;
      case Food99RowKind::muted:
        widget = editorLabel(row.text, {"pdv-market-muted"});
        break;
      case Food99RowKind::completed: {
        auto* done = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
        done->get_style_context()->add_class("pdv-market-completed");
        done->pack_start(*marketIcon("object-select-symbolic", 18), Gtk::PACK_SHRINK);
        done->pack_start(*editorLabel(row.text, {"bold"}), Gtk::PACK_SHRINK);
        widget = done;
        break;
      }
    }
    rows_.pack_start(*widget, Gtk::PACK_SHRINK);
  }
  rows_.show_all();
  const bool canVerify = food99CanVerifyCode(order);
  divider_.set_visible(canVerify);
  codeRow_.set_visible(canVerify);
  refreshCodeRow();
  show();
}

// Brings the code row in line with verifying_, codeError_, order_ and the entry's length. Call it
// after changing any of them. During a call the entry is locked and the spinner replaces the
// label; otherwise the button is enabled only when the code has exactly the full length.
void Food99OrderSection::refreshCodeRow() {
  entry_.set_sensitive(!verifying_);
  verify_.set_sensitive(!verifying_ && entry_.get_text_length() == kFood99CodeLength);
  verifyFace_.set_visible_child(verifying_ ? "spinner" : "label");
  if (verifying_) {
    spinner_.start();
  } else {
    spinner_.stop();
  }
  hint_.set_visible(order_.food99 && food99AwaitingCustomerCode(order_));
  error_.set_text(codeError_.value_or(""));
  error_.set_visible(codeError_.has_value());
}

void Food99OrderSection::verify() {
  // Pressing Enter in the entry arrives here without passing through the button, so its disabled
  // state is not enough. A running check, an incomplete code or an order without an id ends the
  // call with nothing changed.
  if (verifying_ || entry_.get_text_length() != kFood99CodeLength || order_.id.empty()) {
    return;
  }
  // Set before the coroutine starts, so a second Enter or click returns at the test above until
  // runVerify() clears it.
  verifying_ = true;
  codeError_.reset();
  refreshCodeRow();
  std::shared_ptr<Food99OrderService> service;
  // Reading the service may throw. The failure is logged and `service` stays null; runVerify()
  // then skips the call and goes on with a default result.
  try {
    service = container_.read(food99OrderServiceProvider);
  } catch (const std::exception& e) {
    createLogger("OrderEditor")->warn("99Food service unavailable: {}", e.what());
  }
  // The tab is looked up now, while the card is certainly in the widget tree. Outside an
  // OrderTabScope it stays empty, and the step that expects a server change is skipped.
  std::optional<std::string> tabId;
  if (const OrderTabScope* scope = OrderTabScope::maybeOf(*this)) {
    tabId = scope->tabId();
  }
  runVerify(this, alive_.guard(), std::move(service), &container_, entry_.get_text().raw(),
            order_.id, std::move(tabId))
      .detach();
}

// Static, with everything needed for the call passed by value or as a container pointer, so
// nothing is read through `self` while the request is pending. `self` may be destroyed during any
// co_await; the guard is tested after each one before the card is used again.
Task<void> Food99OrderSection::runVerify(Food99OrderSection* self, AliveToken::Guard guard,
                                         std::shared_ptr<Food99OrderService> service,
                                         ProviderContainer* container, std::string code,
                                         std::string orderId, std::optional<std::string> tabId) {
  RpcResult result;
  if (service) {
    Task<RpcResult> call = service->verifyDeliveryCode(std::move(code), std::move(orderId));
    result = co_await std::move(call);
  }
  if (!guard.alive()) {
    co_return;
  }
  self->verifying_ = false;
  // On failure the typed code stays in the entry so it can be corrected. The message lasts until
  // the next edit or the next attempt.
  if (!result.success) {
    self->codeError_ = food99CodeError(result.code);
    self->refreshCodeRow();
    co_return;
  }
  self->codeError_.reset();
  self->refreshCodeRow();
  // The tab's notifier is told to expect a server change before the entry is cleared and the
  // success toast appears. This await is another point where the card may go away, so the guard is
  // tested again.
  if (tabId) {
    Task<void> expecting =
        container->read(orderChangedRemotelyProvider(*tabId).notifier()).expectServerChange();
    co_await std::move(expecting);
    if (!guard.alive()) {
      co_return;
    }
  }
  self->entry_.set_text("");
  container->read(toastProvider.notifier()).success("Pedido concluído na 99");
}

// --- 99Food banner ---------------------------------------------------------------

Food99Banner::Food99Banner(ProviderContainer& container) : MarketplaceSection(container) {
  set_name("food99-banner");
  set_spacing(8);
  // The refresh runs from the banner's creation for as long as it lives; it
  // only redraws while the order is canceling or a request is open.
  periodic_ = container_.read(schedulerProvider)->every(kFood99BannerRefresh, [this] {
    if (food99BannerRefreshes(order_, ServerClock::now())) {
      rebuild();
    }
  });
}

Food99Banner::~Food99Banner() {
  // Both timer callbacks capture a bare `this`, so they must be cancelled before the banner's
  // members go away.
  expiry_.cancel();
  periodic_.cancel();
}

void Food99Banner::update(const OrderModel& order) {
  // The copy comes first: scheduleExpiry() and rebuild() both read order_, and so do the timers
  // later on.
  order_ = order.copy();
  scheduleExpiry();
  rebuild();
}

void Food99Banner::scheduleExpiry() {
  // Cancelling first keeps at most one expiry timer armed. If the order has no deadline to wait
  // for, the method ends with none.
  expiry_.cancel();
  const std::optional<std::chrono::milliseconds> wait =
      food99ExpiryWait(order_, ServerClock::now());
  if (!wait) {
    return;
  }
  expiry_ = container_.read(schedulerProvider)->after(*wait, [this] {
    rebuild();
    // A deadline beyond the longest wait is armed again from here.
    scheduleExpiry();
  });
}

// Draws the banner again from order_ and the server clock. It takes no arguments so that update(),
// both timers and the return from the drawer can all call it.
void Food99Banner::rebuild() {
  clear();
  strips_.clear();
  answer_ = nullptr;
  if (!order_.food99) {
    hide();
    return;
  }
  // The clock is read once, so the messages and the state of the cancellation request are judged
  // at the same instant.
  const UtcTime now = ServerClock::now();
  const std::vector<std::string> messages = food99BannerMessages(order_, now);
  const bool requestOpen = food99CancelApplyOpenAt(order_, now);
  if (messages.empty() && !requestOpen) {
    hide();
    return;
  }
  // The open request comes first, ahead of the messages, and is the only strip with a button.
  // strips_ records the texts in the order they are shown.
  if (requestOpen) {
    Gtk::Box* strip =
        marketStrip("pdv-strip-amber", "dialog-warning-symbolic", "Cliente pediu para cancelar");
    strip->set_name("food99-cancel-request");
    answer_ = Gtk::make_managed<Gtk::Button>("Responder");
    answer_->set_relief(Gtk::RELIEF_NONE);
    answer_->set_valign(Gtk::ALIGN_CENTER);
    answer_->signal_clicked().connect([this] { openDrawer(this, alive_.guard()).detach(); });
    strip->pack_start(*answer_, Gtk::PACK_SHRINK);
    pack_start(*strip, Gtk::PACK_SHRINK);
    strips_.emplace_back("Cliente pediu para cancelar");
  }
  for (const std::string& message : messages) {
    pack_start(*marketStrip("pdv-strip-amber", "dialog-warning-symbolic", message),
               Gtk::PACK_SHRINK);
    strips_.push_back(message);
  }
  for (Gtk::Widget* child : get_children()) {
    child->show_all();
  }
  show();
}

Task<void> Food99Banner::openDrawer(Food99Banner* self, AliveToken::Guard guard) {
  std::optional<std::string> tabId;
  if (const OrderTabScope* scope = OrderTabScope::maybeOf(*self)) {
    tabId = scope->tabId();
  }
  Food99CancelApplyDrawerOpener open = self->container_.read(food99CancelApplyDrawerProvider);
  // The banner is the drawer's context, not the button that was clicked: a rebuild while the
  // drawer is open deletes that button.
  Task<void> drawer = open(*self, self->order_.copy(), std::move(tabId));
  co_await std::move(drawer);
  // Closing the drawer may follow an answer or a lapse of time, so the strips are worked out
  // again, provided the banner still exists.
  if (guard.alive()) {
    self->rebuild();
  }
}

// --- Column ----------------------------------------------------------------------

MarketplaceSections::MarketplaceSections(ProviderContainer& container, std::string tabId)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 8),
      container_(container),
      tabId_(std::move(tabId)),
      watches_(container, [this] { update(); }) {
  set_name("marketplace-sections");
  set_no_show_all(true);
  set_margin_top(16);
  dispute_ = Gtk::make_managed<DisputeBanner>(container);
  scheduling_ = Gtk::make_managed<IFoodSchedulingSection>(container);
  delivery_ = Gtk::make_managed<IFoodDeliverySection>(container);
  food99Banner_ = Gtk::make_managed<Food99Banner>(container);
  food99_ = Gtk::make_managed<Food99OrderSection>(container);
  for (Gtk::Widget* section : std::initializer_list<Gtk::Widget*>{dispute_, scheduling_, delivery_,
                                                                  food99Banner_, food99_}) {
    pack_start(*section, Gtk::PACK_SHRINK);
  }
  // The first pass runs last because update() calls into all five sections, which must exist by
  // then. Later passes come from the callback given to watches_.
  update();
}

void MarketplaceSections::update() {
  // Reading through watches_ rather than the container is what makes a change of this tab's order
  // run update() again.
  const OrderModel& order = watches_.watch(orderTabProvider(tabId_));
  if (!showsMarketplaceSections(order)) {
    hide();
    return;
  }
  // An empty order is how a section is told to hide: with no food99 data, for instance, the 99Food
  // card and banner both hide. It also replaces the order the banner had stored, so its timers no
  // longer work from the old one.
  static const OrderModel kNone;
  dispute_->update(showsDisputeBanner(order) ? order : kNone);
  scheduling_->update(showsIfoodSchedulingSection(order) ? order : kNone);
  delivery_->update(order.isIfoodDelivery() ? order : kNone);
  food99Banner_->update(order.isFood99Channel() ? order : kNone);
  food99_->update(order.isFood99Channel() ? order : kNone);
  show();
}

}  // namespace pdv
