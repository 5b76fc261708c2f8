/*
 * Checks run in a fixed order and stop at the first failure: items, then what the order type
 * needs, then payment. The toast wrapper runs the same checks, so an order with several gaps shows
 * one warning per attempt.
 */
#include "pdv/workflow/order_validation.h"

#include "core/constants/enums.h"
#include "pdv/workflow/ports/toast_port.h"

namespace pdv {

std::optional<std::string> OrderValidation::firstIssue(const OrderModel& order, bool requirePaid,
                                                       bool allowOverpayment) {
  if (order.items.empty()) {
    return "Adicione itens ao pedido";
  }
  switch (OrderType::fromString(order.type)) {
    case OrderType::delivery:
      if (!order.customer) {
        return "Selecione um cliente";
      }
      if (!order.shippingAddress) {
        return "Selecione um endereço de entrega";
      }
      if (!order.freight) {
        return "Selecione um frete";
      }
      break;
    case OrderType::table:
      if (!order.table) {
        return "Selecione uma mesa";
      }
      break;
    case OrderType::command:
      // A command with an empty code counts as missing, while the delivery and table cases test
      // only for presence.
      if (!order.command || order.command->code.empty()) {
        return "Informe o código da comanda";
      }
      break;
    case OrderType::balcony:
    case OrderType::takeout:
      break;
  }
  // Tested before the mismatch, so an order that must be paid and is not reports incomplete
  // payment, even when allowOverpayment is true.
  if (requirePaid && !order.isPaid()) {
    return "Pagamento incompleto";
  }
  if (order.hasPaymentMismatch() && !allowOverpayment) {
    return "Valor pago excede o total do pedido";
  }
  return std::nullopt;
}

bool OrderValidation::validate(ProviderContainer& container, const OrderModel& order,
                               bool requirePaid, bool allowOverpayment) {
  const std::optional<std::string> issue = firstIssue(order, requirePaid, allowOverpayment);
  if (issue) {
    container.read(toastPortProvider)->warning(*issue);
    return false;
  }
  return true;
}

}  // namespace pdv
