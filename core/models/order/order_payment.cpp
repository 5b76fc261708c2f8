/*
 * Converts one payment to and from JSON and derives its label, the amount it settles and its
 * change. Cash is the special case, because the amount tendered can differ from the amount
 * applied, so both amount methods branch on the parsed kind. displayName() also serves OrderModel,
 * for the text of a rejected payment and for a missing name on the wire.
 */
#include "core/models/order/order_payment.h"

#include "core/constants/enums.h"
#include "core/models/json/record_reader.h"
#include "core/models/json/record_writer.h"
#include "core/utils/cents_math.h"
#include "core/utils/text_utils.h"

namespace pdv {

OrderPayment OrderPayment::fromJson(const boost::json::object& json) {
  RecordReader r(json, "OrderPayment");
  OrderPayment out;
  out.id = r.optText("id");
  out.paymentId = r.optText("payment_id");
  out.paymentKind = r.text("type");
  out.amountRequestCents = r.optInteger("amount_request_cents");
  out.amountPaidCents = r.optInteger("amount_paid_cents");
  out.brand = r.optText("brand");
  out.transaction = r.optText("transaction");
  out.emvqr = r.optText("emvqr");
  out.fee = r.optRecord<OrderPaymentFee>("fee");
  out.discount = r.optRecord<OrderPaymentDiscount>("discount");
  out.issueInvoice = r.booleanOr("issue_invoice", false);
  out.online = r.booleanOr("online", false);
  out.provider = r.optText("provider");
  out.sellerId = r.optText("seller_id");
  out.paymentName = r.optText("payment_name");
  // The stored form keeps these three online values, while OrderModel::validatedWirePayments
  // strips them before sending.
  out.status = r.optText("status");
  out.paidAt = r.optDateTime("paid_at");
  out.expiresAt = r.optDateTime("expires_at");
  return out;
}

boost::json::object OrderPayment::toJson() const {
  return RecordWriter()
      .text("id", id)
      .text("payment_id", paymentId)
      .text("type", paymentKind)
      .integer("amount_request_cents", amountRequestCents)
      .integer("amount_paid_cents", amountPaidCents)
      .text("brand", brand)
      .text("transaction", transaction)
      .text("emvqr", emvqr)
      .record("fee", fee)
      .record("discount", discount)
      .boolean("issue_invoice", issueInvoice)
      .boolean("online", online)
      .text("provider", provider)
      .text("seller_id", sellerId)
      .text("payment_name", paymentName)
      .text("status", status)
      .dateTime("paid_at", paidAt)
      .dateTime("expires_at", expiresAt)
      .take();
}

std::string OrderPayment::displayName() const {
  if (paymentName) {
    // The view points into paymentName, so a new string is built for the caller.
    const std::string_view name = trimUnicodeSpace(*paymentName);
    if (!name.empty()) {
      return std::string(name);
    }
  }
  return kindName();
}

std::string OrderPayment::kindName() const {
  // Compared exactly, like PaymentType::fromString, but spelt out so the texts
  // stay next to the kinds they name.
  if (paymentKind == "credit_card")
    return "Crédito";
  if (paymentKind == "debit_card")
    return "Débito";
  if (paymentKind == "money")
    return "Dinheiro";
  if (paymentKind == "pix")
    return "Pix";
  if (paymentKind == "qrcode")
    return "QR Code";
  if (paymentKind == "food_voucher")
    return "Vale Alimentação";
  if (paymentKind == "meal_voucher")
    return "Vale Refeição";
  // Reached by unknown, empty or differently cased kinds, so "PIX" gives "Outro" rather than
  // "Pix".
  return "Outro";
}

// Cash with 5000 tendered and 3200 applied settles 3200. For other kinds the paid amount wins,
// even when it is 0, and the requested amount stands in only while no paid amount is present. With
// neither, the payment settles 0.
std::int64_t OrderPayment::effectivePaidAmountCents() const {
  if (PaymentType::fromString(paymentKind) == PaymentType::money) {
    return amountRequestCents.value_or(0);
  }
  return amountPaidCents ? *amountPaidCents : amountRequestCents.value_or(0);
}

std::int64_t OrderPayment::changeCents() const {
  // Change needs both amounts, so a cash payment missing one of them gives 0. With 5000 tendered
  // and 3200 applied the result is 1800.
  if (PaymentType::fromString(paymentKind) != PaymentType::money || !amountRequestCents ||
      !amountPaidCents) {
    return 0;
  }
  return cents::sub(*amountPaidCents, *amountRequestCents);
}

}  // namespace pdv
