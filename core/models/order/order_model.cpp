/*
 * Moves an order between memory, its stored JSON and its wire JSON, and answers questions about it
 * from its current fields. Both readers share read() and differ only in the function that builds
 * each line, while toWireJson starts from toJson and then drops or replaces what differs. copy()
 * goes through the stored form and afterwards restores local values by hand. The payment sums are
 * worked out on each call by OrderPaymentValues from a view of the payment list, so no sum is
 * cached here that an edit could make stale.
 */
#include "core/models/order/order_model.h"

#include <boost/json/array.hpp>
#include <span>

#include "core/constants/enums.h"
#include "core/exceptions/order_wire_validation_exception.h"
#include "core/models/json/record_reader.h"
#include "core/models/json/record_writer.h"
#include "core/sync/server_clock.h"
#include "core/utils/order_payment_values.h"
#include "core/utils/text_utils.h"

namespace pdv {

namespace {

// Gives the payment calculations one input shape, with an absent list becoming an empty span. The
// span points into the order's own vector, so it must not outlive the order or be kept across a
// change to its payments.
std::span<const OrderPayment> paymentsOf(const OrderModel& order) {
  return order.payments ? std::span<const OrderPayment>(*order.payments)
                        : std::span<const OrderPayment>();
}

// Absent text and text of only spaces both give nullopt, so callers need a single check. For
// example, " Ana " gives "Ana".
std::optional<std::string> trimmedOrNothing(const std::optional<std::string>& text) {
  if (!text) {
    return std::nullopt;
  }
  const std::string_view t = trimUnicodeSpace(*text);
  // The view points into the caller's string, so the result is built as a string of its own.
  return t.empty() ? std::nullopt : std::optional<std::string>(t);
}

}  // namespace

// A key added here is read from both forms, since only readLine differs between them. companyId
// has no key and keeps its empty default.
OrderModel OrderModel::read(const boost::json::object& json,
                            OrderItem (*readLine)(const boost::json::object&)) {
  RecordReader r(json, "OrderModel");
  OrderModel out;
  out.id = r.text("id");
  out.tenantId = r.text("tenant_id");
  out.storeId = r.text("store_id");
  out.saleschannel = r.text("saleschannel");
  out.type = r.text("type");
  // The control number and the status fall back to empty text, so an order that has no number yet
  // can still be read.
  out.control = r.textOr("control", "");
  out.statusCurrent = r.textOr("status_current", "");
  out.statusHistory = r.optRecords<StatusHistory>("status_history");
  out.items = r.records<OrderItem>("items", readLine);
  out.table = r.optRecord<OrderTable>("table");
  out.command = r.optRecord<OrderCommand>("command");
  out.customer = r.optRecord<OrderCustomer>("customer");
  out.customerName = r.optText("customer_name");
  out.shippingAddress = r.optRecord<OrderShippingAddress>("shipping_address");
  out.freight = r.optRecord<OrderFreight>("freight");
  out.courier = r.optRecord<OrderCourier>("courier");
  out.balcony = r.optRecord<OrderBalcony>("balcony");
  out.payments = r.optRecords<OrderPayment>("payments");
  out.serviceCharge = r.optRecord<OrderServiceCharge>("service_charge");
  out.observation = r.optText("observation");
  out.invoiceDocument = r.optText("invoice_document");
  out.ifood = r.optRecord<OrderIfood>("ifood");
  out.scheduling = r.optRecord<OrderScheduling>("scheduling");
  out.schedule = r.optRecord<OrderScheduleWindow>("schedule");
  out.queranaFood = r.optRecord<OrderQueranaFood>("querana_food");
  out.food99 = r.optRecord<OrderFood99>("food99");
  out.paymentFeeCents = r.optInteger("payment_fee_cents");
  out.discountCents = r.optInteger("discount_cents");
  out.paymentDiscountCents = r.optInteger("payment_discount_cents");
  // These totals are plain integers without an absent state, unlike the optional fee and discounts
  // above.
  out.subTotalCents = r.integer("sub_total_cents");
  out.totalPriceCents = r.integer("total_price_cents");
  out.createdAt = r.dateTime("created_at");
  out.updatedAt = r.dateTime("updated_at");
  out.deliveredAt = r.optDateTime("delivered_at");
  return out;
}

OrderModel OrderModel::fromJson(const boost::json::object& json) {
  return read(json, &OrderItem::fromJson);
}

OrderModel OrderModel::fromWireJson(const boost::json::object& json) {
  // OrderItem::fromWireJson reads the line and adopts the memory pricing; a
  // failure names the line's position like any other reader failure.
  return read(json, &OrderItem::fromWireJson);
}

boost::json::object OrderModel::toJson() const {
  return RecordWriter()
      .text("id", id)
      .text("tenant_id", tenantId)
      .text("store_id", storeId)
      .text("saleschannel", saleschannel)
      .text("type", type)
      .text("control", control)
      .text("status_current", statusCurrent)
      .records("status_history", statusHistory)
      .records("items", items)
      .record("table", table)
      .record("command", command)
      .record("customer", customer)
      .text("customer_name", customerName)
      .record("shipping_address", shippingAddress)
      .record("freight", freight)
      .record("courier", courier)
      .record("balcony", balcony)
      .records("payments", payments)
      .record("service_charge", serviceCharge)
      .text("observation", observation)
      .text("invoice_document", invoiceDocument)
      .record("ifood", ifood)
      .record("scheduling", scheduling)
      .record("schedule", schedule)
      .record("querana_food", queranaFood)
      .record("food99", food99)
      .integer("payment_fee_cents", paymentFeeCents)
      .integer("discount_cents", discountCents)
      .integer("payment_discount_cents", paymentDiscountCents)
      .integer("sub_total_cents", subTotalCents)
      .integer("total_price_cents", totalPriceCents)
      .dateTime("created_at", createdAt)
      .dateTime("updated_at", updatedAt)
      .dateTime("delivered_at", deliveredAt)
      .take();
}

// Builds the payments for the wire, or throws at the first one without a usable method id. An
// absent list and an empty list both give an empty array, so the caller has to check payments
// itself to tell them apart.
boost::json::array OrderModel::validatedWirePayments() const {
  boost::json::array out;
  if (!payments) {
    return out;
  }
  out.reserve(payments->size());
  for (const OrderPayment& payment : *payments) {
    // An id of only spaces counts as missing. The trimmed id is also the one sent, not the text as
    // stored.
    const std::optional<std::string> methodId = trimmedOrNothing(payment.paymentId);
    if (!methodId) {
      throw OrderWireValidationException(
          "O pagamento \"" + payment.displayName() +
          "\" está sem forma de pagamento cadastrada. Remova e lance o pagamento novamente antes "
          "de enviar o pedido.");
    }
    // toJson returns a new object, so the erasures and replacements below leave the payment in
    // memory unchanged. stable_erase keeps the remaining keys in their order, which a plain erase
    // does not promise.
    boost::json::object json = payment.toJson();
    // The online-payment state is the server's own; sending it back could
    // overwrite a newer report.
    json.stable_erase("status");
    json.stable_erase("paid_at");
    json.stable_erase("expires_at");
    // Assigning to a present key keeps its position; a new key goes last.
    json["payment_id"] = *methodId;
    const std::optional<std::string> name = trimmedOrNothing(payment.paymentName);
    // A blank name is replaced by the label of the kind, through displayName(): kind "pix" with
    // the name "  " goes out as "Pix".
    json["payment_name"] = name ? *name : payment.displayName();
    out.emplace_back(std::move(json));
  }
  return out;
}

boost::json::object OrderModel::toWireJson() const {
  boost::json::array wirePayments = validatedWirePayments();
  // Starting from the stored form means that a key added to toJson also reaches the server, unless
  // it is erased or replaced below.
  boost::json::object json = toJson();
  json.stable_erase("delivered_at");
  boost::json::array lines;
  lines.reserve(items.size());
  for (const OrderItem& item : items) {
    lines.emplace_back(item.toWireJson());
  }
  // Overwrites the lines written by toJson, which are in the stored form.
  json["items"] = std::move(lines);
  // Without this check an absent list would go out as an empty one, and the two mean different
  // things.
  if (payments) {
    json["payments"] = std::move(wirePayments);
  }
  return json;
}

// A new member that toJson leaves out has to be carried over by hand here, as companyId is, or
// copies lose it silently.
OrderModel OrderModel::copy() const {
  OrderModel out = fromJson(toJson());
  out.companyId = companyId;
  // The smaller size bounds the loop, so neither list can be indexed past its end. Lines are
  // paired by index, which relies on the stored form keeping their order.
  const std::size_t lines = std::min(items.size(), out.items.size());
  for (std::size_t i = 0; i < lines; ++i) {
    const OrderItem& from = items[i];
    OrderItem& to = out.items[i];
    to.isManualDiscount = from.isManualDiscount;
    if (from.complements && to.complements) {
      const std::size_t n = std::min(from.complements->size(), to.complements->size());
      for (std::size_t j = 0; j < n; ++j) {
        (*to.complements)[j].isDividerShare = (*from.complements)[j].isDividerShare;
      }
    }
  }
  return out;
}

// Complete means that the order has ended in one of four ways, so a canceled, refused or refunded
// order counts as much as a finished one. Use the status itself to know whether the sale went
// through.
bool OrderModel::isComplete() const {
  const OrderStatusValue status = OrderStatusValue::fromString(statusCurrent);
  return status == OrderStatusValue::finished || status == OrderStatusValue::canceled ||
         status == OrderStatusValue::refused || status == OrderStatusValue::refunded;
}

// An order with no channel set counts as internal: "" and "pdv" give false, "ifood" gives true.
bool OrderModel::isExternalChannel() const {
  return !saleschannel.empty() && saleschannel != "pdv";
}

bool OrderModel::isIfoodChannel() const {
  return saleschannel == "ifood";
}

bool OrderModel::isFood99Channel() const {
  return saleschannel == "food99";
}

bool OrderModel::isLockedMarketplaceChannel() const {
  return isIfoodChannel() || isFood99Channel();
}

// Either sign is enough, the delivery part of the ifood block or a courier on the order. A courier
// on an order from another channel does not count.
bool OrderModel::isIfoodDelivery() const {
  return isIfoodChannel() && ((ifood && ifood->delivery) || courier);
}

// Without the food99 block or its cancel request the answer is false and the clock is not read.
// The answer can change as time passes, with no edit to the order.
bool OrderModel::food99CancelApplyOpen() const {
  return food99 && food99->cancelApply && food99->cancelApply->isOpenAt(ServerClock::now());
}

// A present scheduling block decides alone: its start is returned as it stands, with no fallback
// to the ifood schedule. The separate schedule window is not consulted.
std::optional<UtcTime> OrderModel::scheduledDeliveryStart() const {
  if (scheduling) {
    return scheduling->deliveryStartAt;
  }
  if (ifood && ifood->schedule) {
    return ifood->schedule->deliveryStartAt;
  }
  return std::nullopt;
}

// No freight and a freight priced at 0 both give 0; check freight itself to tell them apart.
std::int64_t OrderModel::freightPriceCents() const {
  return freight ? freight->priceCents : 0;
}

std::optional<std::string> OrderModel::freightId() const {
  return freight ? std::optional<std::string>(freight->id) : std::nullopt;
}

std::optional<std::string> OrderModel::courierId() const {
  return courier ? std::optional<std::string>(courier->id) : std::nullopt;
}

std::optional<std::string> OrderModel::tableId() const {
  return table ? std::optional<std::string>(table->id) : std::nullopt;
}

// The registered customer's name wins, but a blank one falls through to the typed name. A customer
// named "  " with the typed name "Bia" gives "Bia", and two blank names give nullopt.
std::optional<std::string> OrderModel::displayCustomerName() const {
  if (customer) {
    if (auto name = trimmedOrNothing(customer->name)) {
      return name;
    }
  }
  return trimmedOrNothing(customerName);
}

std::int64_t OrderModel::totalPaidCents() const {
  return OrderPaymentValues::totalPaidCents(paymentsOf(*this));
}

// Measured against the stored totalPriceCents, which is not recomputed from the lines here, so an
// edit has to update that total before this or isPaid() is asked.
std::int64_t OrderModel::remainingAmountCents() const {
  return OrderPaymentValues::remainingAmountCents(totalPriceCents, paymentsOf(*this));
}

bool OrderModel::isPaid() const {
  return OrderPaymentValues::isPaid(totalPriceCents, paymentsOf(*this));
}

bool OrderModel::hasPaymentMismatch() const {
  return OrderPaymentValues::hasPaymentMismatch(totalPriceCents, paymentsOf(*this));
}

std::int64_t OrderModel::totalChangeCents() const {
  return OrderPaymentValues::totalChangeCents(paymentsOf(*this));
}

std::int64_t OrderModel::totalPaymentFeesCents() const {
  return OrderPaymentValues::totalPaymentFeesCents(paymentsOf(*this));
}

// Depends on the order's status as well as its payments, so a change to either can alter the
// answer.
bool OrderModel::awaitingOnlinePayment() const {
  return OrderPaymentValues::awaitingOnlinePayment(statusCurrent, paymentsOf(*this));
}

std::optional<UtcTime> OrderModel::onlinePaymentExpiresAt() const {
  return OrderPaymentValues::onlinePaymentExpiresAt(paymentsOf(*this));
}

}  // namespace pdv
