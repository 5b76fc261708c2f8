/*
 * Maps an order and two flags to a button layout with its labels, icons and actions.
 * submitControlFor is an ordered list of cases where the first match wins: cancellation, an
 * awaited online payment, the statuses with a step of their own, saved pending orders, and last
 * drafts and the remaining saved orders. Small helpers keep each layout and each repeated part
 * consistent across these cases. Nothing is carried out here; the result only names the action.
 */
#include "pdv/editor/submit_button_rules.h"

#include <algorithm>

#include "core/constants/enums.h"

namespace pdv {

namespace {

const char* const kIconSave = "document-save-symbolic";
const char* const kIconCheck = "object-select-symbolic";
const char* const kIconPlus = "list-add-symbolic";
const char* const kIconForward = "go-next-symbolic";
const char* const kIconPlay = "media-playback-start-symbolic";
const char* const kIconWait = "hourglass-symbolic";
const char* const kIconCalendar = "x-office-calendar-symbolic";

SubmitControl submitSingle(SubmitPart part) {
  SubmitControl control;
  control.layout = SubmitLayout::single;
  control.main = std::move(part);
  return control;
}

SubmitControl submitSplit(SubmitPart main, std::vector<SubmitPart> menu) {
  SubmitControl control;
  control.layout = SubmitLayout::split;
  control.main = std::move(main);
  control.menu = std::move(menu);
  return control;
}

// rightIsSplit is derived from the menu, so the two cannot disagree: without a menu the right part
// is a plain button.
SubmitControl submitPair(SubmitPart right, std::vector<SubmitPart> menu = {}) {
  SubmitControl control;
  control.layout = SubmitLayout::pair;
  control.rightIsSplit = !menu.empty();
  control.main = std::move(right);
  control.menu = std::move(menu);
  return control;
}

SubmitPart finishPart() {
  return {"Finalizar", kIconCheck, SubmitAction::finish};
}
SubmitPart readyPart() {
  return {"Pronto", kIconForward, SubmitAction::ready};
}
SubmitPart dispatchPart() {
  return {"Saiu p/ entrega", kIconForward, SubmitAction::dispatch};
}

// Serves the ready and delivery statuses. Dispatch is offered only to a delivery order that is
// ready; one already in delivery, or of another type, gets finish.
SubmitControl readyGroup(const OrderModel& order, OrderStatusValue status, bool marketplace,
                         bool tracker) {
  const bool dispatchOffered =
      status == OrderStatusValue::ready && OrderType::fromString(order.type) == OrderType::delivery;
  if (!dispatchOffered) {
    return marketplace ? submitSingle(finishPart()) : submitPair(finishPart());
  }
  if (marketplace) {
    return submitSingle(dispatchPart());
  }
  // With the tracker on, dispatch comes without the shortcut to finish, so the order has to pass
  // through delivery first.
  if (tracker) {
    return submitPair(dispatchPart());
  }
  return submitPair(dispatchPart(), {finishPart()});
}

// A delivery order leads with ready and keeps dispatch in the menu, so the ready step can be
// skipped. Finish joins that menu only with the tracker off, for marketplace orders too.
SubmitControl pendingGroup(const OrderModel& order, bool marketplace, bool tracker) {
  const OrderType type = OrderType::fromString(order.type);
  if (type == OrderType::delivery) {
    std::vector<SubmitPart> menu{dispatchPart()};
    if (!tracker) {
      menu.push_back(finishPart());
    }
    return marketplace ? submitSplit(readyPart(), std::move(menu))
                       : submitPair(readyPart(), std::move(menu));
  }
  if (marketplace) {
    return submitSingle(readyPart());
  }
  // Table and command orders go straight to finish, whatever the tracker says. Marketplace orders
  // have already left above, so this does not apply to them.
  if (type == OrderType::table || type == OrderType::command) {
    return submitPair(finishPart());
  }
  if (tracker) {
    return submitPair(readyPart());
  }
  return submitPair(readyPart(), {finishPart()});
}

}  // namespace

SubmitControl submitControlFor(const OrderModel& order, const SubmitInputs& inputs) {
  const OrderStatusValue status = OrderStatusValue::fromString(order.statusCurrent);
  // An empty id marks a draft, and this decides between the create and update buttons further
  // down.
  const bool saved = !order.id.empty();
  const bool marketplace = order.saleschannel == "ifood" || order.saleschannel == "food99";
  // Tested before everything else: an order under cancellation gets the default control, whose
  // layout is nothing, and so offers no step.
  switch (status) {
    case OrderStatusValue::cancellationRequested:
    case OrderStatusValue::canceling:
      return {};
    default:
      break;
  }
  // Must come before the next switch, which would otherwise offer to accept or release an order
  // that is still waiting for its payment.
  if ((status == OrderStatusValue::open || status == OrderStatusValue::scheduled) &&
      order.awaitingOnlinePayment()) {
    SubmitControl control = submitSingle({"Aguardando pagamento", kIconWait, SubmitAction::none});
    control.alwaysDisabled = true;
    return control;
  }
  switch (status) {
    case OrderStatusValue::scheduled:
      // Both channels' cases share the label but not the action: ifood starts the preparation, the
      // others release the schedule.
      return submitSingle({"em preparo", kIconPlay,
                           order.saleschannel == "ifood" ? SubmitAction::startPreparation
                                                         : SubmitAction::releaseSchedule});
    case OrderStatusValue::open:
      return submitSingle({"Aceitar Pedido", kIconCheck, SubmitAction::accept});
    case OrderStatusValue::newItems:
      return submitSingle({"Aceitar Itens", kIconCheck, SubmitAction::acceptItems});
    case OrderStatusValue::finished:
    case OrderStatusValue::canceled:
    case OrderStatusValue::refused:
    case OrderStatusValue::refunded:
      return {};
    case OrderStatusValue::ready:
    case OrderStatusValue::delivery:
      return readyGroup(order, status, marketplace, inputs.tracker);
    default:
      break;
  }
  // The saved test sends a draft whose status is already pending on to the create buttons below.
  if (status == OrderStatusValue::pending && saved) {
    return pendingGroup(order, marketplace, inputs.tracker);
  }
  // Comes before the finishNow choice, so a scheduled draft can only be saved and is never offered
  // finish.
  if (!saved && order.schedule) {
    return submitSingle({"Agendar pedido", kIconCalendar, SubmitAction::save});
  }
  // Catches saved orders in the statuses not handled above.
  if (saved) {
    return submitSplit({"Atualizar", kIconSave, SubmitAction::save},
                       {{"Atualizar e finalizar", kIconCheck, SubmitAction::finish}});
  }
  const OrderType type = OrderType::fromString(order.type);
  // finishNow swaps which action leads: finish becomes the main part and save moves to the menu.
  // Drafts of other types lead with save even when the flag is set.
  if ((type == OrderType::balcony || type == OrderType::takeout) && inputs.finishNow) {
    return submitSplit({"Finalizar venda", kIconCheck, SubmitAction::finish},
                       {{"Criar e mandar para o preparo", kIconPlus, SubmitAction::save}});
  }
  return submitSplit({"Criar", kIconPlus, SubmitAction::save},
                     {{"Criar e finalizar", kIconCheck, SubmitAction::finish}});
}

bool tracksOnlinePayment(const OrderModel& order) {
  if (order.id.empty() || !order.payments) {
    return false;
  }
  // One payment must meet all three conditions by itself. An online payment without a transaction
  // is not completed by another payment that has one.
  return std::any_of(order.payments->begin(), order.payments->end(),
                     [](const OrderPayment& p) { return p.online && p.transaction && p.status; });
}

std::string movedOrderMessage(const std::string& control, bool toReady) {
  return "Pedido #" + control + " movido para " + (toReady ? "pronto" : "entrega") + "!";
}

}  // namespace pdv
