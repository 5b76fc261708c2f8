/*
 * Turns the draft of one editor tab into a row of badges, times and action buttons, and starts the
 * work behind each button. A change in a watched provider runs update(), which compares a key of
 * the displayed facts with the last one and calls rebuild() only when they differ; a timer calls
 * tick() for the two time texts alone. Bar handlers that need the order read order_ at the click,
 * so update() renews it even without a rebuild. The coroutines are static and carry an alive
 * guard, because their widget can be destroyed while they wait.
 */
#include "pdv/pages/order_editor/details/order_details_bar.h"

#include "core/app/asset_directory.h"
#include "core/logging/logger.h"
#include "core/providers/time_providers.h"
#include "core/utils/local_time_zone.h"
#include "pdv/fiscal/fiscal_providers.h"
#include "pdv/order/draft_order_notifier.h"
#include "pdv/pages/order_editor/details/status_history_panel.h"
#include "pdv/pages/order_editor/shared/editor_style.h"
#include "pdv/pages/order_editor/widgets/order_tab_banners.h"
#include "pdv/widgets/dialogs/widget_context.h"
#include "pdv/widgets/kit/auto_accept_hold_tag.h"
#include "pdv/widgets/kit/order_status_badge.h"
#include "pdv/widgets/kit/order_type_badge.h"
#include "pdv/widgets/kit/sales_channel_badge.h"
#include "pdv/workflow/fiscal_emission_handler.h"
#include "pdv/workflow/order_action_utils.h"
#include "pdv/workflow/order_submission_handler.h"
#include "ui/app/ui_providers.h"
#include "ui/theme/theme_controller.h"
#include "ui/theme/theme_mode.h"
#include "ui/widgets/attention_pulse.h"
#include "ui/widgets/whatsapp_glyph.h"

namespace pdv {

namespace {

// The row is managed and goes with its parent, while `text` stays the caller's: the bar passes its
// own member labels, so tick() can keep changing them after they are packed.
Gtk::Box* detailsIconText(const char* icon, Gtk::Label& text) {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
  auto* image = Gtk::make_managed<Gtk::Image>();
  image->set_from_icon_name(icon, Gtk::ICON_SIZE_BUTTON);
  image->set_pixel_size(16);
  image->get_style_context()->add_class("pdv-muted");
  row->pack_start(*image, Gtk::PACK_SHRINK);
  row->pack_start(text, Gtk::PACK_SHRINK);
  row->get_style_context()->add_class("pdv-details-chip");
  return row;
}

// Watches `provider`, or gives `fallback` when the watch throws a std::exception, so a failing
// fiscal input costs the bar one control and not the whole update. Anything else thrown passes
// through.
template <class T>
T detailsWatchOr(ProviderSubscriptionSet& watches, const auto& provider, T fallback) {
  try {
    return static_cast<T>(watches.watch(provider));
  } catch (const std::exception& e) {
    createLogger("OrderEditor")->debug("Details bar input unavailable: {}", e.what());
    return fallback;
  }
}

}  // namespace

// --- Conversation -----------------------------------------------------------------

OpenConversationButton::OpenConversationButton(ProviderContainer& container,
                                               const OrderModel& order)
    : container_(container), order_(order.copy()) {
  set_name("open-conversation-button");
  get_style_context()->add_class("pdv-bar-action");
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  auto* glyph = Gtk::make_managed<WhatsAppGlyph>(16, WhatsAppGlyph::kMessengerGreen);
  row->pack_start(*glyph, Gtk::PACK_SHRINK);
  row->pack_start(*Gtk::make_managed<Gtk::Label>("Abrir conversa"), Gtk::PACK_SHRINK);
  add(*row);
  set_tooltip_text(conversationTooltip(orderConversationUsesInbox(container, order)));
  // Tests opening_ as well as relying on the disabled state, so a second click cannot start
  // another opening before the first one ends.
  signal_clicked().connect([this] {
    if (!opening_) {
      open(this, alive_.guard()).detach();
    }
  });
}

// Runs detached. The failure is kept rather than left to escape at once, so that the button is
// enabled again on success and on error alike, and only then rethrown to the task.
Task<void> OpenConversationButton::open(OpenConversationButton* self, AliveToken::Guard guard) {
  self->opening_ = true;
  self->set_sensitive(false);
  std::exception_ptr failure;
  try {
    Task<void> opening = openOrderConversation(*self, self->container_, self->order_.copy());
    co_await std::move(opening);
  } catch (...) {
    failure = std::current_exception();
  }
  // A rebuild of the bar deletes this button, possibly while the opening is still awaited; from
  // here on `self` may be touched only if the guard says it lives.
  if (guard.alive()) {
    self->opening_ = false;
    self->set_sensitive(true);
  }
  if (failure) {
    std::rethrow_exception(failure);
  }
}

// --- Bar --------------------------------------------------------------------------

OrderDetailsBar::OrderDetailsBar(ProviderContainer& container, std::string tabId)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 12),
      container_(container),
      tabId_(std::move(tabId)),
      watches_(container, [this] { update(); }) {
  ensureEditorStyle(container);
  set_name("order-details-bar");
  get_style_context()->add_class("pdv-details-bar");
  // Keeps a parent's show_all() from revealing the bar: whether it is visible is decided in
  // update() alone.
  set_no_show_all(true);
  // Scrolls sideways only; with the vertical policy at never and the natural height propagated,
  // the bar grows as tall as its content instead of clipping it.
  scroller_.set_policy(Gtk::POLICY_AUTOMATIC, Gtk::POLICY_NEVER);
  scroller_.set_propagate_natural_height(true);
  scroller_.set_hexpand(true);
  control_.get_style_context()->add_class("pdv-details-control");
  scrollRow_.pack_start(control_, Gtk::PACK_SHRINK);
  scrollRow_.pack_start(*detailsIconText("preferences-system-time-symbolic", elapsed_),
                        Gtk::PACK_SHRINK);
  scrollRow_.pack_start(badges_, Gtk::PACK_SHRINK);
  scroller_.add(scrollRow_);
  // Only the scroller expands. The creation time and the actions are packed outside it, so in a
  // narrow window the identity scrolls while they keep their place.
  pack_start(scroller_, Gtk::PACK_EXPAND_WIDGET);
  created_.get_style_context()->add_class("body-small");
  pack_start(*detailsIconText("x-office-calendar-symbolic", created_), Gtk::PACK_SHRINK);
  pack_start(actions_, Gtk::PACK_SHRINK);
  elapsed_.get_style_context()->add_class("body-small");
  // Skips the work while the bar is hidden or on a tab that is not showing; rebuild() calls tick()
  // itself, so a new order never waits for the first period.
  refresh_ = container_.read(schedulerProvider)->every(kOrderDetailsRefresh, [this] {
    if (get_mapped()) {
      tick();
    }
  });
  // The bar's no-show-all flag also stops a show_all() on the bar from reaching its children, so
  // each child is shown directly.
  for (Gtk::Widget* child : get_children()) {
    child->show_all();
  }
  // The first call also registers the watches; without it no change would ever call back.
  update();
}

// The timer's callback holds a plain `this`, so it must not fire once destruction has begun.
OrderDetailsBar::~OrderDetailsBar() {
  refresh_.cancel();
}

// Reads createdAt_, which rebuild() sets first. Both texts come from the same `now`, so they
// cannot disagree about the moment, and a label is touched only when its text changes, which
// spares a new layout on most periods.
void OrderDetailsBar::tick() {
  const UtcTime now =
      std::chrono::floor<std::chrono::microseconds>(container_.read(clockProvider)->nowUtc());
  const std::string text = orderDetailsElapsedText(orderDetailsElapsed(createdAt_, now));
  if (elapsed_.get_text() != text) {
    elapsed_.set_text(text);
  }
  const std::string created = orderCreatedAtText(createdAt_, now, &localTimeZone());
  if (created_.get_text() != created) {
    created_.set_text(created);
  }
}

void OrderDetailsBar::update() {
  const OrderModel& order = watches_.watch(orderTabProvider(tabId_));
  if (order.id.empty()) {
    // Forgetting the key matters when the same order comes back: with the old key kept, the
    // comparison below would find no change and return before show(), leaving the bar hidden.
    key_.clear();
    hide();
    return;
  }
  const bool fiscalEnabled = detailsWatchOr<bool>(watches_, fiscalEnabledProvider, false);
  bool hasNote = false;
  bool refused = false;
  // The two note providers depend on the order's id and are watched only with fiscal enabled;
  // otherwise both flags stay false and cannot alter the key.
  if (fiscalEnabled) {
    hasNote = detailsWatchOr<bool>(watches_, orderFiscalNoteValueProvider(order.id), false);
    refused = detailsWatchOr<bool>(watches_, orderFiscalPendingRefusalProvider(order.id), false);
  }
  const bool conversation = canOpenOrderConversation(container_, order);
  // Holds what rebuild() needs to tell one bar from another. For example, when a note is refused
  // on an order that had none, the key gains "\nr" and the bar is rebuilt; a changed item leaves
  // the key equal. A new input that alters the bar's look must be added here, or its change will
  // not be drawn.
  const std::string key = order.id + "\n" + order.control + "\n" + order.statusCurrent + "\n" +
                          order.saleschannel + "\n" + order.type + "\n" +
                          std::to_string(order.createdAt.time_since_epoch().count()) +
                          (fiscalEnabled ? "\nf" : "") + (hasNote ? "\nn" : "") +
                          (refused ? "\nr" : "") + (conversation ? "\nc" : "");
  // Comes before the early return on purpose: printing, history and cancelling then use the latest
  // draft even when the widgets stay as they are.
  order_ = order.copy();
  if (key == key_) {
    return;
  }
  key_ = key;
  rebuild(order, fiscalEnabled, hasNote, refused);
  show();
}

// The button is managed: the box it is packed into takes it over, and the next rebuild() deletes
// it.
Gtk::Button* OrderDetailsBar::barAction(const char* icon, const std::string& label,
                                        const std::string& tooltip) {
  auto* button = Gtk::make_managed<Gtk::Button>();
  button->get_style_context()->add_class("pdv-bar-action");
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  auto* image = Gtk::make_managed<Gtk::Image>();
  image->set_from_icon_name(icon, Gtk::ICON_SIZE_BUTTON);
  image->set_pixel_size(16);
  row->pack_start(*image, Gtk::PACK_SHRINK);
  row->pack_start(*Gtk::make_managed<Gtk::Label>(label), Gtk::PACK_SHRINK);
  button->add(*row);
  button->set_tooltip_text(tooltip);
  return button;
}

void OrderDetailsBar::rebuild(const OrderModel& order, bool fiscalEnabled, bool hasNote,
                              bool refused) {
  for (Gtk::Widget* child : badges_.get_children()) {
    badges_.remove(*child);
    delete child;
  }
  for (Gtk::Widget* child : actions_.get_children()) {
    actions_.remove(*child);
    delete child;
  }
  // These pointed into the boxes just emptied. Conversation, fiscal and cancel are created only
  // under a condition below, so without the reset their accessors could return deleted widgets.
  conversation_ = nullptr;
  print_ = nullptr;
  fiscal_ = nullptr;
  cancel_ = nullptr;
  fiscalControl_.reset();
  cancelControl_.reset();
  const bool dark = brightnessOf(container_.read(themeModeProvider)) == Brightness::dark;
  const OrderStatusValue status = OrderStatusValue::fromString(order.statusCurrent);

  // Identity, scrolling sideways when the width runs out.
  control_.set_text("Pedido #" + order.control);
  auto* channel = Gtk::make_managed<SalesChannelBadge>(
      SalesChannel::fromString(order.saleschannel), container_.read(assetDirectoryProvider), dark);
  channel->set_valign(Gtk::ALIGN_CENTER);
  badges_.pack_start(*channel, Gtk::PACK_SHRINK);
  auto* type = Gtk::make_managed<OrderTypeBadge>(OrderType::fromString(order.type));
  type->set_valign(Gtk::ALIGN_CENTER);
  badges_.pack_start(*type, Gtk::PACK_SHRINK);
  auto* statusBadge =
      Gtk::make_managed<OrderStatusBadge>(status, dark ? Brightness::dark : Brightness::light);
  statusBadge->set_valign(Gtk::ALIGN_CENTER);
  badges_.pack_start(*statusBadge, Gtk::PACK_SHRINK);
  auto* hold = Gtk::make_managed<AutoAcceptHoldTag>(container_, order.copy());
  hold->set_valign(Gtk::ALIGN_CENTER);
  badges_.pack_start(*hold, Gtk::PACK_SHRINK);
  // Must be set before tick(), which computes both time texts from it.
  createdAt_ = order.createdAt;
  tick();

  // Actions.
  if (canOpenOrderConversation(container_, order)) {
    conversation_ = Gtk::make_managed<OpenConversationButton>(container_, order);
    actions_.pack_start(*conversation_, Gtk::PACK_SHRINK);
  }
  history_ = barAction("document-open-recent-symbolic", "Histórico", "Histórico de Status");
  history_->set_name("details-history-button");
  history_->signal_clicked().connect(
      [this] { StatusHistoryPanel::show(*this, container_, order_).detach(); });
  actions_.pack_start(*history_, Gtk::PACK_SHRINK);

  print_ = Gtk::make_managed<Gtk::MenuButton>();
  print_->set_name("details-print-button");
  print_->get_style_context()->add_class("pdv-bar-action");
  {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
    auto* image = Gtk::make_managed<Gtk::Image>();
    image->set_from_icon_name("document-print-symbolic", Gtk::ICON_SIZE_BUTTON);
    image->set_pixel_size(16);
    row->pack_start(*image, Gtk::PACK_SHRINK);
    row->pack_start(*Gtk::make_managed<Gtk::Label>("Imprimir"), Gtk::PACK_SHRINK);
    auto* arrow = Gtk::make_managed<Gtk::Image>();
    arrow->set_from_icon_name("pan-down-symbolic", Gtk::ICON_SIZE_BUTTON);
    row->pack_start(*arrow, Gtk::PACK_SHRINK);
    print_->add(*row);
  }
  print_->set_tooltip_text("Imprimir");
  // The bar owns the menu, not the button. Replacing it here destroys the previous one, whose
  // button was already deleted above.
  printMenu_ = std::make_unique<Gtk::Menu>();
  for (const PrintMenuEntry& entry : printMenuEntries()) {
    auto* item = Gtk::make_managed<Gtk::MenuItem>(entry.label);
    // Copied because the handler outlives the loop variable.
    std::vector<PrintType> types = entry.types;
    item->signal_activate().connect(
        [this, types] { OrderActionUtils::printOrder(order_.copy(), container_, types).detach(); });
    printMenu_->append(*item);
  }
  printMenu_->show_all();
  print_->set_popup(*printMenu_);
  actions_.pack_start(*print_, Gtk::PACK_SHRINK);

  if (fiscalEnabled) {
    const FiscalControl control = fiscalControlFor(status, hasNote, refused);
    fiscalControl_ = control;
    const char* icon = control.look == FiscalControlLook::refused ? "dialog-error-symbolic"
                                                                  : "emblem-documents-symbolic";
    fiscal_ = barAction(icon, control.label, control.tooltip);
    fiscal_->set_name("details-fiscal-button");
    if (control.look == FiscalControlLook::refused) {
      fiscal_->get_style_context()->add_class("refused");
    }
    fiscal_->set_sensitive(control.enabled);
    // A disabled control gets no handler at all, only its label and tooltip.
    if (control.enabled) {
      fiscal_->signal_clicked().connect([this] {
        FiscalEmissionHandler::openTicket(WidgetContext::ofTab(*this, tabId_), order_.copy(),
                                          container_)
            .detach();
      });
    }
    // A refused note is wrapped in a pulse, which becomes the packed widget while fiscal_ still
    // points to the button inside. If the scheduler cannot be read, `shown` remains the plain
    // button and the action still works.
    Gtk::Widget* shown = fiscal_;
    if (control.look == FiscalControlLook::refused) {
      try {
        Scheduler* scheduler = container_.read(uiSchedulerProvider);
        shown = Gtk::make_managed<AttentionPulse>(*scheduler, true, *fiscal_);
      } catch (const std::exception& e) {
        createLogger("OrderEditor")->debug("No pulse for the refused note: {}", e.what());
      }
    }
    actions_.pack_start(*shown, Gtk::PACK_SHRINK);
  }

  // With no control for this status, both cancel_ and cancelControl_ stay empty and runCancel()
  // does nothing.
  if (std::optional<CancelControl> control = cancelControlFor(status)) {
    cancelControl_ = control;
    cancel_ = barAction("process-stop-symbolic", control->label, control->tooltip);
    cancel_->set_name("details-cancel-button");
    cancel_->get_style_context()->add_class("danger");
    cancel_->signal_clicked().connect([this] { runCancel(); });
    actions_.pack_start(*cancel_, Gtk::PACK_SHRINK);
  }
  // New widgets start hidden, and update() only shows the bar itself, so the contents of both
  // boxes are shown here.
  badges_.show_all();
  actions_.show_all();
}

// One button serves two flows, chosen by the control of the last rebuild: rejecting the new items
// of an order, or the confirmation for cancelling it.
void OrderDetailsBar::runCancel() {
  if (!cancelControl_) {
    return;
  }
  if (cancelControl_->kind == CancelControlKind::rejectItems) {
    rejectNewItems(this, alive_.guard()).detach();
    return;
  }
  OrderActionUtils::showCancelConfirmation(WidgetContext::ofTab(*this, tabId_), container_,
                                           order_.copy())
      .detach();
}

Task<void> OrderDetailsBar::rejectNewItems(OrderDetailsBar* self, AliveToken::Guard guard) {
  // Container and tab id are taken out before the first wait, so the rest of the coroutine and the
  // build callback never go through `self`.
  ProviderContainer* container = &self->container_;
  const std::string tabId = self->tabId_;
  UiContextRef context = WidgetContext::ofTab(*self, tabId);
  Task<bool> asking = OrderActionUtils::confirmRejectNewItems(context, *container);
  const bool confirmed = co_await std::move(asking);
  // The dialog may outlast the bar or its tab; a confirmation that arrives after either is gone
  // changes nothing.
  if (!confirmed || !guard.alive() || !context->mounted()) {
    co_return;
  }
  // Called by the transition with the user's id and name; it looks up the tab's notifier only
  // then, so the change is prepared on the draft as it is at that moment.
  TransitionBuild build = [container, tabId](const std::string& userId,
                                             const std::string& userName) {
    return container->read(orderTabProvider(tabId).notifier())
        .prepareForRejectItems(userId, userName);
  };
  Task<bool> moving = OrderSubmissionHandler::transitionOrder(
      context, *container, std::move(build), "Novos itens rejeitados",
      TransitionOptions{.errorMessage = "Erro ao rejeitar itens", .newItemIds = {}});
  co_await std::move(moving);
}

}  // namespace pdv
