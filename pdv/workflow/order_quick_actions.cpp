/*
 * Computes, from an order's status, type and channel, which steps are open to it and how they are
 * labelled. orderQuickActions() works from effectiveOrderStatus(), and orderDropAction() picks
 * from its result, so a card's buttons and a drop on a column follow one rule. The payment and
 * courier checks stand apart from that chain.
 */
#include "pdv/workflow/order_quick_actions.h"

#include <algorithm>
#include <array>

#include "core/constants/enums.h"

namespace pdv {

std::string_view orderQuickActionName(OrderQuickAction action) {
  switch (action) {
    case OrderQuickAction::ready:
      return "ready";
    case OrderQuickAction::dispatch:
      return "dispatch";
    case OrderQuickAction::finish:
      return "finish";
    case OrderQuickAction::switchPayment:
      return "switchPayment";
  }
  return "";
}

std::optional<std::string_view> orderQuickActionTargetStatus(OrderQuickAction action) {
  switch (action) {
    case OrderQuickAction::ready:
      return "ready";
    case OrderQuickAction::dispatch:
      return "delivery";
    case OrderQuickAction::finish:
      return "finished";
    case OrderQuickAction::switchPayment:
      return std::nullopt;
  }
  return std::nullopt;
}

std::string effectiveOrderStatus(const OrderModel& order) {
  // An unanswered handshake hides the stored status, so orderQuickActions() matches no case and
  // offers nothing until it is answered.
  if (order.ifood && order.ifood->handshake && !order.ifood->handshake->isAnswered()) {
    return "cancellation_requested";
  }
  return order.statusCurrent;
}

std::vector<OrderQuickAction> orderQuickActions(const OrderModel& order, bool trackerEnabled) {
  const std::string status = effectiveOrderStatus(order);
  const OrderType type = OrderType::fromString(order.type);
  const bool delivery = type == OrderType::delivery;
  if (status == "ready") {
    return {delivery ? OrderQuickAction::dispatch : OrderQuickAction::finish};
  }
  if (status == "delivery") {
    return {OrderQuickAction::finish};
  }
  if (status != "pending" && status != "processing") {
    return {};
  }
  if (delivery) {
    return {OrderQuickAction::ready, OrderQuickAction::dispatch};
  }
  // A table or command order from outside these two channels can just be finished; from within
  // them it goes on to the tracker rule.
  const bool marketplace = order.saleschannel == "ifood" || order.saleschannel == "food99";
  if (!marketplace && type != OrderType::balcony && type != OrderType::takeout) {
    return {OrderQuickAction::finish};
  }
  // With the tracker on, finish is held back until the order is ready, so that step is not
  // skipped.
  if (trackerEnabled) {
    return {OrderQuickAction::ready};
  }
  return {OrderQuickAction::ready, OrderQuickAction::finish};
}

bool orderTrackerEnabled(const OrderModel& order, const std::optional<StoreModel>& store) {
  if (store && store->config.tracker.store) {
    return true;
  }
  return order.saleschannel == "ifood" || order.saleschannel == "querana_food" ||
         order.saleschannel == "food99";
}

std::optional<OrderQuickAction> orderDropAction(const OrderModel& order,
                                                const std::vector<std::string>& columnStatuses,
                                                bool trackerEnabled) {
  // The first match wins. For a pending delivery order dropped on a column holding "delivery" and
  // "finished", the candidates are ready and dispatch; "ready" is not in the column, so dispatch
  // is returned.
  for (OrderQuickAction action : orderQuickActions(order, trackerEnabled)) {
    const std::optional<std::string_view> target = orderQuickActionTargetStatus(action);
    if (target &&
        std::find(columnStatuses.begin(), columnStatuses.end(), *target) != columnStatuses.end()) {
      return action;
    }
  }
  return std::nullopt;
}

std::string orderQuickActionLabel(const OrderModel& order, OrderQuickAction action) {
  switch (action) {
    case OrderQuickAction::ready:
      return "Pronto";
    case OrderQuickAction::dispatch:
      return "Saiu p/ entrega";
    case OrderQuickAction::switchPayment:
      return "Trocou a forma na entrega";
    case OrderQuickAction::finish: {
      const OrderType type = OrderType::fromString(order.type);
      // For a table or command the status does not matter; for other types it decides the wording.
      if (type == OrderType::table || type == OrderType::command) {
        return "Fechar conta";
      }
      const std::string status = effectiveOrderStatus(order);
      if (status == "ready") {
        return "Retirado";
      }
      if (status == "delivery") {
        return "Entregue";
      }
      return "Finalizar";
    }
  }
  return "";
}

std::optional<std::chrono::microseconds> readyWait(const OrderModel& order, UtcTime now) {
  if (!order.statusHistory) {
    return std::nullopt;
  }
  for (auto it = order.statusHistory->rbegin(); it != order.statusHistory->rend(); ++it) {
    if (it->status == "ready") {
      // An entry dated 12:05 read at 12:00 gives minus five minutes, which max() raises to zero.
      return std::max(now - it->createdAt, std::chrono::microseconds::zero());
    }
  }
  return std::nullopt;
}

bool canSwitchPaymentAtDelivery(const OrderModel& order) {
  const OrderType type = OrderType::fromString(order.type);
  if (type != OrderType::delivery && type != OrderType::takeout && type != OrderType::balcony) {
    return false;
  }
  static constexpr std::array<std::string_view, 5> kClosed{"finished", "canceled", "refused",
                                                           "refunded", "canceling"};
  // Reads the stored status, not effectiveOrderStatus(), so an open dispute does not by itself
  // rule out the switch.
  if (std::find(kClosed.begin(), kClosed.end(), order.statusCurrent) != kClosed.end()) {
    return false;
  }
  const std::vector<OrderPayment> none;
  // The empty vector gives the reference something to bind to when the order has no payments; both
  // tests below then find nothing.
  const std::vector<OrderPayment>& payments = order.payments ? *order.payments : none;
  if (std::any_of(payments.begin(), payments.end(),
                  [](const OrderPayment& p) { return p.online; })) {
    return false;
  }
  // The switch is offered just where a payment discount is at stake, on the order as a whole or on
  // one payment.
  if (order.paymentDiscountCents.value_or(0) > 0) {
    return true;
  }
  return std::any_of(payments.begin(), payments.end(), [](const OrderPayment& p) {
    return p.discount && p.discount->percentBps.value_or(0) > 0;
  });
}

bool nfceLocksPayments(const std::vector<FiscalDocumentModel>& documents) {
  return std::any_of(documents.begin(), documents.end(), [](const FiscalDocumentModel& d) {
    // A note whose outcome is still open, "pending" or "unknown", locks like an issued one; an
    // empty list locks nothing.
    return d.statusCurrent == "issued" || d.statusCurrent == "contingency" ||
           d.statusCurrent == "pending" || d.statusCurrent == "unknown";
  });
}

bool shouldPromptForCourier(
    const std::optional<std::vector<std::shared_ptr<CourierModel>>>& couriers,
    const OrderModel& order) {
  if (order.courier) {
    return false;
  }
  // Unknown and empty differ: an absent list prompts, while a loaded list with no active courier
  // does not.
  if (!couriers) {
    return true;
  }
  return std::any_of(couriers->begin(), couriers->end(),
                     [](const std::shared_ptr<CourierModel>& c) { return c && c->isActive; });
}

}  // namespace pdv
