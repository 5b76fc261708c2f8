/*
 * Draws the submit control from watched state and starts the order workflow behind its parts.
 * update() runs at construction and again when a watched provider changes; it asks
 * submitControlFor() for the wanted control and rebuilds the buttons if that or the busy flag
 * differs from what is drawn. A tap goes to run(), which works on a copy of the order and starts a
 * detached task. finish(), move() and startPreparation() are static coroutines given the button
 * and an alive guard, since the button can be destroyed while they wait.
 */
#include "pdv/pages/order_editor/checkout/mobile_submit_button.h"

#include "core/models/courier/courier_model.h"
#include "core/models/order/order_model.h"
#include "core/models/store/store_model.h"
#include "core/providers/repository_providers.h"
#include "pdv/order/draft_order_notifier.h"
#include "pdv/order/order_changed_remotely_notifier.h"
#include "pdv/pages/cashier/cashier_flows.h"
#include "pdv/pages/order_editor/selection/courier_selection_panel.h"
#include "pdv/pages/order_editor/shared/editor_style.h"
#include "pdv/pages/order_editor/shared/slot_config_panel.h"
#include "pdv/printing/addition_print_types.h"
#include "pdv/settings/settings_notifier.h"
#include "pdv/widgets/dialogs/print_prompt.h"
#include "pdv/widgets/dialogs/widget_context.h"
#include "pdv/workflow/ifood_order_service.h"
#include "pdv/workflow/order_action_lock.h"
#include "pdv/workflow/order_action_utils.h"
#include "pdv/workflow/order_quick_actions.h"
#include "pdv/workflow/order_submission_handler.h"
#include "pdv/workflow/order_validation.h"
#include "pdv/workflow/ports/toast_port.h"
#include "ui/widgets/equal_width_row.h"
#include "ui/widgets/split_action_button.h"
#include "ui/widgets/state_panels.h"

namespace pdv {

namespace {

// While busy the spinner takes the icon's place at the same size value, 18, and the label stays,
// so the operator still sees which action the button stands for.
Gtk::Widget* submitButtonContent(const SubmitPart& part, bool busy) {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  row->set_halign(Gtk::ALIGN_CENTER);
  if (busy) {
    row->pack_start(*Gtk::make_managed<InlineLoadingIcon>(18), Gtk::PACK_SHRINK);
  } else {
    auto* icon = Gtk::make_managed<Gtk::Image>();
    icon->set_from_icon_name(part.icon, Gtk::ICON_SIZE_BUTTON);
    icon->set_pixel_size(18);
    row->pack_start(*icon, Gtk::PACK_SHRINK);
  }
  row->pack_start(*Gtk::make_managed<Gtk::Label>(part.label), Gtk::PACK_SHRINK);
  return row;
}

// A status change followed by the print prompt.
TransitionOptions printingTransition(std::optional<std::string> errorMessage = std::nullopt,
                                     std::set<std::string> newItemIds = {}) {
  TransitionOptions options;
  // Without a message the default held by TransitionOptions stays in force; acceptance relies on
  // this, while the other callers pass their own text.
  if (errorMessage) {
    options.errorMessage = std::move(*errorMessage);
  }
  options.newItemIds = std::move(newItemIds);
  options.promptToPrint = true;
  return options;
}

}  // namespace

Task<std::optional<CourierChoice>> promptCourierForDispatch(Gtk::Widget& context,
                                                            ProviderContainer& container) {
  Task<std::optional<CourierSelectionResult>> asking =
      CourierSelectionPanel::show(context, container, std::nullopt);
  const std::optional<CourierSelectionResult> chosen = co_await std::move(asking);
  if (!chosen) {
    co_return std::nullopt;
  }
  if (chosen->cleared || !chosen->courier) {
    // The explicit CourierChoice matters: it fills the outer optional and leaves the inner one
    // empty. A bare std::nullopt would empty the outer one, and move() would take it for a closed
    // prompt and stop.
    co_return CourierChoice(std::nullopt);
  }
  co_return CourierChoice(*chosen->courier);
}

MobileSubmitButton::MobileSubmitButton(ProviderContainer& container, std::string tabId)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 8),
      container_(container),
      tabId_(std::move(tabId)),
      watches_(container, [this] { update(); }) {
  ensureEditorStyle(container);
  set_name("mobile-submit-button");
  set_homogeneous(true);
  // Shown or hidden by the control alone, whatever the layout shows.
  set_no_show_all(true);
  update();
}

// Reads its inputs through watches_, so a change in one of them brings control back here. The
// buttons are replaced only when the result differs from what is drawn.
void MobileSubmitButton::update() {
  const OrderModel& order = watches_.watch(orderTabProvider(tabId_));
  const bool busy = watches_.watch(orderActionLockProvider).contains(tabId_);
  const bool finishNow = watches_.watch(balconyFinishNowProvider);
  const auto& store = watches_.watch(activeStoreConfigProvider);
  const auto& couriers = watches_.watch(allCouriersProvider);
  // Kept for move(), which decides from this list whether to ask for a courier. It is empty while
  // the provider has no value.
  couriers_ = couriers.valueIfAny();
  if (tracksOnlinePayment(order)) {
    const auto& stored = watches_.watch(storedOrderProvider(order.id));
    // Two checks: the provider may have no value yet, and the value it has may hold no order.
    if (stored.valueIfAny() && *stored.valueIfAny()) {
      const OrderModel copy = (*stored.valueIfAny())->copy();
      // Adopting publishes only when something changed; the next update
      // then draws the order's next action.
      container_.read(orderTabProvider(tabId_).notifier()).adoptOnlinePaymentState(copy);
    }
  }
  // Stands in for the store while its configuration has no value, so the tracker rule sees an
  // empty store.
  const std::optional<StoreModel> noStore;
  SubmitControl next = submitControlFor(
      order,
      {.tracker = orderTrackerEnabled(order, store.valueIfAny() ? *store.valueIfAny() : noStore),
       .finishNow = finishNow});
  // built_ lets the first call through. Without it, a first control equal to the
  // default-constructed one would return here and rebuild() would not run.
  if (built_ && next == control_ && busy == busy_) {
    return;
  }
  // Both fields must be set before rebuild(), which reads the layout, the parts and the busy state
  // from them.
  control_ = std::move(next);
  busy_ = busy;
  rebuild();
}

Gtk::Button* MobileSubmitButton::filledButton(const SubmitPart& part, bool outlined) {
  auto* button = Gtk::make_managed<Gtk::Button>();
  button->get_style_context()->add_class(outlined ? "pdv-submit-outline" : "pdv-submit-filled");
  button->add(*submitButtonContent(part, busy_));
  button->set_hexpand(true);
  button->set_sensitive(!busy_ && !control_.alwaysDisabled);
  // The action is copied because the part may not outlive this call: the "Salvar" part in
  // rebuild() is a temporary.
  const SubmitAction action = part.action;
  button->signal_clicked().connect([this, action] { run(action); });
  return button;
}

void MobileSubmitButton::rebuild() {
  built_ = true;
  for (Gtk::Widget* child : get_children()) {
    remove(*child);
    delete child;
  }
  // The accessors hand these pointers out, so they are cleared along with the deleted buttons. A
  // layout that lacks a part leaves its pointer null.
  main_ = nullptr;
  save_ = nullptr;
  split_ = nullptr;
  // Builds the split button for both the split layout and the right half of a pair, and records it
  // in split_ and its main part in main_. Actions are captured by value, so the callbacks do not
  // refer back to the control.
  auto splitFor = [this](const SubmitControl& control) {
    std::vector<SplitAction> menu;
    for (const SubmitPart& part : control.menu) {
      const SubmitAction action = part.action;
      menu.push_back({part.label, part.icon, [this, action] { run(action); }});
    }
    const SubmitAction mainAction = control.main.action;
    auto* split = Gtk::make_managed<SplitActionButton>(
        control.main.label, control.main.icon, [this, mainAction] { run(mainAction); },
        std::move(menu), busy_);
    split->set_hexpand(true);
    split_ = split;
    main_ = &split->mainPart();
    return split;
  };
  switch (control_.layout) {
    case SubmitLayout::nothing:
      break;
    case SubmitLayout::single:
      main_ = filledButton(control_.main);
      pack_start(*main_, Gtk::PACK_EXPAND_WIDGET);
      break;
    case SubmitLayout::split:
      pack_start(*splitFor(control_), Gtk::PACK_EXPAND_WIDGET);
      break;
    case SubmitLayout::pair: {
      // Two halves while both labels fit whole; in a narrower column "Salvar"
      // stands above the main action rather than either being cut.
      auto* pair = Gtk::make_managed<EqualWidthRow>(8);
      save_ = filledButton({"Salvar", "document-save-symbolic", SubmitAction::save}, true);
      pair->add(*save_);
      if (control_.rightIsSplit) {
        pair->add(*splitFor(control_));
      } else {
        main_ = filledButton(control_.main);
        pair->add(*main_);
      }
      pack_start(*pair, Gtk::PACK_EXPAND_WIDGET);
      break;
    }
  }
  // This box opts out of show_all, so the new children are shown one by one. set_visible() then
  // decides about the box itself, which is hidden for the empty layout.
  for (Gtk::Widget* child : get_children()) {
    child->show_all();
  }
  set_visible(control_.layout != SubmitLayout::nothing);
}

void MobileSubmitButton::run(SubmitAction action) {
  // Needed besides the disabled buttons, since run() is public and can be called without a tap.
  if (busy_ || control_.alwaysDisabled) {
    return;
  }
  // A copy, so the action keeps the order as it was at the tap even if the tab's draft changes
  // while it runs.
  const OrderModel order = container_.read(orderTabProvider(tabId_)).copy();
  const OrderType type = OrderType::fromString(order.type);
  // Wraps a DraftOrderNotifier method in a build callback. The callback holds the container and
  // the tab id instead of the button, and looks the draft up when it is called, so it uses the
  // draft's state at that moment.
  auto transition = [this](auto prepare, std::string success, TransitionOptions options) {
    ProviderContainer* container = &container_;
    const std::string tab = tabId_;
    TransitionBuild build = [container, tab, prepare](const std::string& userId,
                                                      const std::string& userName) {
      return (container->read(orderTabProvider(tab).notifier()).*prepare)(userId, userName);
    };
    OrderSubmissionHandler::transitionOrder(WidgetContext::ofTab(*this, tabId_), container_,
                                            std::move(build), std::move(success),
                                            std::move(options))
        .detach();
  };
  switch (action) {
    case SubmitAction::none:
      return;
    case SubmitAction::save:
      // The third argument is true here for delivery orders alone; finish() passes true for any
      // type, and move() passes true when dispatching.
      if (!OrderValidation::validate(container_, order, type == OrderType::delivery, true)) {
        return;
      }
      OrderSubmissionHandler::submitOrder(WidgetContext::ofTab(*this, tabId_), container_).detach();
      return;
    case SubmitAction::finish:
      finish(this, alive_.guard(), order).detach();
      return;
    case SubmitAction::ready:
    case SubmitAction::dispatch:
      move(this, alive_.guard(), order, action == SubmitAction::ready).detach();
      return;
    case SubmitAction::accept:
      transition(&DraftOrderNotifier::prepareForAccept, "Pedido #" + order.control + " aceito!",
                 printingTransition());
      return;
    case SubmitAction::acceptItems:
      transition(&DraftOrderNotifier::prepareForAcceptItems, "Novos itens aceitos!",
                 printingTransition("Erro ao aceitar itens", newItemIds(order)));
      return;
    case SubmitAction::releaseSchedule:
      transition(&DraftOrderNotifier::prepareForScheduleRelease,
                 "Pedido #" + order.control + " liberado para preparo!",
                 printingTransition("Erro ao liberar o pedido"));
      return;
    case SubmitAction::startPreparation:
      startPreparation(this, alive_.guard(), order).detach();
      return;
  }
}

// The order is taken by value so that it lives in the coroutine's frame across the waits.
// Validation comes first, then the confirmation, then finishOrder().
Task<void> MobileSubmitButton::finish(MobileSubmitButton* self, AliveToken::Guard guard,
                                      OrderModel order) {
  ProviderContainer& container = self->container_;
  if (!OrderValidation::validate(container, order, true)) {
    co_return;
  }
  UiContextRef context = WidgetContext::ofTab(*self, self->tabId_);
  // An order with an unmarked route stop goes to finishOrder() without this confirmation. Nothing
  // has been awaited on that path, so the alive check is needed only inside the block.
  if (!OrderSubmissionHandler::hasUnmarkedRouteStop(container, order.id)) {
    Task<bool> asking = confirmFinishIfEnabled(*self, container, order);
    const bool confirmed = co_await std::move(asking);
    if (!confirmed || !guard.alive() || !context->mounted()) {
      co_return;
    }
  }
  Task<bool> finishing =
      OrderSubmissionHandler::finishOrder(context, container, cashierOpenFlow(container));
  co_await std::move(finishing);
}

// Serves both "ready" and "dispatch". Only dispatch may ask for a courier, and the order type
// plays no part here beyond what the called rules make of it.
Task<void> MobileSubmitButton::move(MobileSubmitButton* self, AliveToken::Guard guard,
                                    OrderModel order, bool toReady) {
  ProviderContainer& container = self->container_;
  if (!OrderValidation::validate(container, order, !toReady)) {
    co_return;
  }
  const std::string tabId = self->tabId_;
  if (!toReady && shouldPromptForCourier(self->couriers_, order)) {
    Task<std::optional<CourierChoice>> asking = promptCourierForDispatch(*self, container);
    const std::optional<CourierChoice> choice = co_await std::move(asking);
    // A closed prompt cancels the whole move, and a destroyed button ends it as well.
    if (!choice || !guard.alive()) {
      co_return;
    }
    // The outer optional is known to be filled here, so this tests for an actual courier. With
    // "Nenhum" the draft's courier is left untouched and the move goes on. A chosen one is set
    // before the transition, so prepareForDelivery() works on a draft that has it.
    if (*choice) {
      container.read(orderTabProvider(tabId).notifier()).setCourier(**choice);
    }
  }
  // The guard is tested first because the second test already dereferences the button, as does the
  // transition below.
  if (!guard.alive() || !WidgetContext(*self).mounted()) {
    co_return;
  }
  ProviderContainer* owner = &container;
  TransitionBuild build = [owner, tabId, toReady](const std::string& userId,
                                                  const std::string& userName) {
    DraftOrderNotifier& draft = owner->read(orderTabProvider(tabId).notifier());
    return toReady ? draft.prepareForReady(userId, userName)
                   : draft.prepareForDelivery(userId, userName);
  };
  Task<bool> moving = OrderSubmissionHandler::transitionOrder(
      WidgetContext::ofTab(*self, tabId), container, std::move(build),
      movedOrderMessage(order.control, toReady));
  co_await std::move(moving);
}

// Calls the service's status change itself instead of going through OrderSubmissionHandler, so it
// also has to take the lock, show the toasts and close the tab.
Task<void> MobileSubmitButton::startPreparation(MobileSubmitButton* self, AliveToken::Guard guard,
                                                OrderModel order) {
  ProviderContainer& container = self->container_;
  UiContextRef context = WidgetContext::ofTab(*self, self->tabId_);
  // The toast port and the service are held by shared pointers, so they stay usable through the
  // wait even if the button goes away.
  std::shared_ptr<ToastPort> toasts = container.read(toastPortProvider);
  std::shared_ptr<IFoodOrderService> service = container.read(ifoodOrderServiceProvider);
  // Under the tab's lock like every other action: a second tap while the
  // first runs sends nothing.
  std::function<Task<bool>()> body = [service, order]() -> Task<bool> {
    Task<OrderModel> changing =
        service->changeStatus(OrderStatusValue::pending, "Preparação iniciada pelo PDV", order);
    co_await std::move(changing);
    co_return true;
  };
  std::optional<bool> done;
  std::exception_ptr failure;
  try {
    Task<std::optional<bool>> running =
        container.read(orderActionLockProvider.notifier()).run<bool>(self->tabId_, std::move(body));
    done = co_await std::move(running);
  } catch (...) {
    // Stored instead of reported at once, so that success and failure both pass the alive and
    // mounted check below first.
    failure = std::current_exception();
  }
  if (!guard.alive() || !context->mounted()) {
    co_return;
  }
  if (failure) {
    // Stays as the message when the thrown object is not a std::exception.
    std::string what = "erro desconhecido";
    try {
      std::rethrow_exception(failure);
    } catch (const std::exception& e) {
      what = e.what();
    } catch (...) {
    }
    toasts->error("Falha ao iniciar preparo: " + what);
    co_return;
  }
  // The body returns true or throws, so an empty result without a failure comes from the lock's
  // run() and not from the status change. It ends quietly, with the tab left open.
  if (!done) {
    co_return;
  }
  toasts->success("Pedido em preparo");
  OrderActionUtils::closeActiveOrderTab(*context, container);
}

}  // namespace pdv
