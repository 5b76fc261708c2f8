/*
 * Turns a route stop and its order into the Portuguese line shown on a route card. The stop's
 * status picks the wording; a delivered stop also pulls in what was collected, and a failed one
 * its reason. The collection text is built payment by payment from the order, with the order total
 * filling in only where it can belong to a single payment. Nothing here keeps state or changes its
 * arguments.
 */
#include "pdv/couriers/courier_stop_texts.h"

#include "core/constants/enums.h"
#include "core/utils/currency_utils.h"
#include "core/utils/local_time_zone.h"
#include "core/utils/text_utils.h"
#include "pdv/display/date_time_display.h"

namespace pdv {

// Uses the computer's own time zone; the other overload takes the zone.
std::string courierStopLabel(const CourierRouteStop& stop, const OrderModel* order) {
  return courierStopLabel(stop, order, &localTimeZone());
}

std::string courierStopLabel(const CourierRouteStop& stop, const OrderModel* order,
                             const date::time_zone* zone) {
  // A null order and an empty control number both give "#?".
  const std::string start =
      "#" + (order != nullptr && !order->control.empty() ? order->control : std::string("?"));
  switch (stop.status) {
    case CourierStopStatus::pending:
      return start + " a caminho";
    case CourierStopStatus::delivered: {
      std::optional<UtcTime> at = stop.resolvedAt;
      // The stop's own time wins; the order's delivery time is only a fallback, and with neither
      // the text shows "--:--".
      if (!at && order != nullptr) {
        at = order->deliveredAt;
      }
      std::string text = start + " Entregue às " +
                         (at ? DateTimeDisplayExtensions::localTime(*at, zone) : "--:--");
      if (order != nullptr) {
        text += " (" + courierCollectLabel(*order) + ")";
      }
      if (stop.farFromAddress) {
        text += " · longe do endereço";
      }
      return text;
    }
    case CourierStopStatus::failed:
      return start + " Não entregue: " + courierFailureText(stop);
    case CourierStopStatus::canceled:
      return start + " cancelado";
    default:
      return start;
  }
}

std::string courierFailureText(const CourierRouteStop& stop) {
  if (stop.failureReason) {
    switch (*stop.failureReason) {
      case StopFailureReason::noAnswer:
        return "Cliente não atende";
      case StopFailureReason::addressNotFound:
        return "Endereço não encontrado";
      case StopFailureReason::refused:
        return "Cliente recusou";
      default:
        break;
    }
  }
  // Reached without a reason or with one that has no fixed text. A note of only white space counts
  // as none, so the line never ends after the colon.
  if (!stop.failureNote) {
    return "Outro";
  }
  const std::string_view note = trimUnicodeSpace(*stop.failureNote);
  return note.empty() ? "Outro" : std::string(note);
}

std::string courierCollectLabel(const OrderModel& order) {
  if (!order.payments || order.payments->empty()) {
    return "nada a receber";
  }
  const std::vector<OrderPayment>& payments = *order.payments;
  // The order total can stand in only for a sole payment: with two payments lacking amounts, each
  // would otherwise claim the full 4500 cents of a 4500 order. They show 0 instead.
  const std::int64_t fallback = payments.size() == 1 ? order.totalPriceCents : 0;
  std::string text;
  for (const OrderPayment& payment : payments) {
    if (!text.empty()) {
      text += " + ";
    }
    text += courierCollectPart(payment, fallback);
  }
  return text;
}

std::string courierCollectPart(const OrderPayment& payment, std::int64_t fallbackCents) {
  // Requested amount first, then paid amount, then the fallback. A requested amount of 0 is
  // present, so it is kept.
  const std::int64_t cents =
      payment.amountRequestCents.value_or(payment.amountPaidCents.value_or(fallbackCents));
  const std::string amount = CurrencyUtils::format(cents);
  if (payment.online) {
    // An online payment without a status is treated as paid; only a status other than "paid" shows
    // as waiting, with its amount.
    if (payment.status && *payment.status != "paid") {
      return payment.displayName() + " aguardando " + amount;
    }
    return "pago online";
  }
  switch (PaymentType::fromString(payment.paymentKind)) {
    case PaymentType::money:
      return "receber " + amount + " em dinheiro";
    case PaymentType::creditCard:
    case PaymentType::debitCard:
    case PaymentType::foodVoucher:
    case PaymentType::mealVoucher:
      return "maquininha " + amount;
    default:
      return payment.displayName() + " " + amount;
  }
}

}  // namespace pdv
