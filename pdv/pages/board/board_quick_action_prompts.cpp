/*
 * Builds the set of callbacks through which a quick action asks its questions. The courier, finish
 * and payment prompts first turn the context into a widget, then await the panel or dialog over
 * it; without a usable widget they open nothing and return an empty or false answer. The cashier
 * prompt is taken ready-made from its own flow.
 */
#include "pdv/pages/board/board_quick_action_prompts.h"

#include <memory>

#include "pdv/pages/board/switch_payment_dialog.h"
#include "pdv/pages/cashier/cashier_flows.h"
#include "pdv/pages/order_editor/selection/courier_selection_panel.h"
#include "pdv/widgets/dialogs/print_prompt.h"
#include "pdv/widgets/dialogs/widget_context.h"

namespace pdv {

namespace {

// Null covers two cases: the context is of another kind, or its widget is no longer mounted.
// Callers must test the result before they dereference it.
Gtk::Widget* quickPromptScreen(const UiContextRef& context) {
  auto screen = std::dynamic_pointer_cast<const WidgetContext>(context);
  if (!screen || !screen->mounted()) {
    return nullptr;
  }
  return screen->widget();
}

// The outer optional is empty when nothing was picked or no screen was left; the inner one carries
// the courier from the panel's result.
Task<std::optional<std::optional<CourierModel>>> quickPromptCourier(ProviderContainer* container,
                                                                    UiContextRef context) {
  Gtk::Widget* widget = quickPromptScreen(context);
  if (widget == nullptr) {
    co_return std::nullopt;
  }
  Task<std::optional<CourierSelectionResult>> panel =
      CourierSelectionPanel::show(*widget, *container, std::nullopt);
  std::optional<CourierSelectionResult> picked = co_await std::move(panel);
  if (!picked) {
    co_return std::nullopt;
  }
  // Spelling out the type keeps the outer optional filled whatever the courier holds, so a picked
  // result is not mistaken for a dismissed panel.
  co_return std::optional<std::optional<CourierModel>>(picked->courier);
}

Task<bool> quickPromptFinish(ProviderContainer* container, UiContextRef context, OrderModel order) {
  Gtk::Widget* widget = quickPromptScreen(context);
  if (widget == nullptr) {
    co_return false;
  }
  Task<bool> asking = confirmFinishIfEnabled(*widget, *container, order);
  co_return co_await std::move(asking);
}

Task<std::optional<PaymentModel>> quickPromptPayment(ProviderContainer* container,
                                                     UiContextRef context, OrderModel order) {
  Gtk::Widget* widget = quickPromptScreen(context);
  if (widget == nullptr) {
    co_return std::nullopt;
  }
  Task<std::optional<PaymentModel>> dialog =
      SwitchPaymentDialog::show(*widget, *container, std::move(order));
  co_return co_await std::move(dialog);
}

}  // namespace

QuickActionPrompts boardQuickActionPrompts(ProviderContainer& container) {
  ProviderContainer* owner = &container;
  QuickActionPrompts prompts;
  prompts.openCashier = cashierOpenFlow(container);
  // The lambda is not a coroutine itself: it passes `owner` on as an argument, so a running task
  // does not depend on the captures. The container must outlive the prompts.
  prompts.pickCourier = [owner](UiContextRef context) {
    return quickPromptCourier(owner, std::move(context));
  };
  prompts.confirmFinish = [owner](UiContextRef context, OrderModel order) {
    return quickPromptFinish(owner, std::move(context), std::move(order));
  };
  prompts.choosePayment = [owner](UiContextRef context, OrderModel order) {
    return quickPromptPayment(owner, std::move(context), std::move(order));
  };
  return prompts;
}

}  // namespace pdv
