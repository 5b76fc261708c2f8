#pragma once

#include <boost/json/object.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/models/order/order_balcony.h"
#include "core/models/order/order_command.h"
#include "core/models/order/order_courier.h"
#include "core/models/order/order_customer.h"
#include "core/models/order/order_food99.h"
#include "core/models/order/order_freight.h"
#include "core/models/order/order_ifood.h"
#include "core/models/order/order_item.h"
#include "core/models/order/order_payment.h"
#include "core/models/order/order_querana_food.h"
#include "core/models/order/order_schedule_window.h"
#include "core/models/order/order_scheduling.h"
#include "core/models/order/order_service_charge.h"
#include "core/models/order/order_shipping_address.h"
#include "core/models/order/order_table.h"
#include "core/models/order/status_history.h"
#include "core/utils/utc_time.h"

namespace pdv {

// The order. It travels in two forms:
// - the stored form (fromJson/toJson) of the snapshot files;
// - the wire form of the server (fromWireJson/toWireJson): the same keys, with
//   each line in its wire pricing, payments trimmed to what the server
//   accepts and no "delivered_at".
// The workflow changes an order in place while it is edited; the store keeps
// copy()s, so later edits never reach a stored order.
struct OrderModel {
  std::string id;
  // Local only: the signed-in user's company, stamped when the order is
  // prepared for saving. Empty after a read.
  std::string companyId;
  std::string tenantId;
  std::string storeId;
  std::string saleschannel;   // SalesChannel wire text
  std::string type;           // OrderType wire text
  std::string control;        // control number, empty until allocated
  std::string statusCurrent;  // OrderStatusValue wire text, or the editor's "draft"
  std::optional<std::vector<StatusHistory>> statusHistory;
  std::vector<OrderItem> items;
  std::optional<OrderTable> table;
  std::optional<OrderCommand> command;
  std::optional<OrderCustomer> customer;
  std::optional<std::string> customerName;  // typed name without a registered customer
  std::optional<OrderShippingAddress> shippingAddress;
  std::optional<OrderFreight> freight;
  std::optional<OrderCourier> courier;
  std::optional<OrderBalcony> balcony;
  // Absent and empty are different: an absent list writes no key at all.
  std::optional<std::vector<OrderPayment>> payments;
  std::optional<OrderServiceCharge> serviceCharge;
  std::optional<std::string> observation;
  std::optional<std::string> invoiceDocument;  // buyer's CPF/CNPJ for the NFC-e
  std::optional<OrderIfood> ifood;
  std::optional<OrderScheduling> scheduling;
  std::optional<OrderScheduleWindow> schedule;
  std::optional<OrderQueranaFood> queranaFood;
  std::optional<OrderFood99> food99;
  std::optional<std::int64_t> paymentFeeCents;
  std::optional<std::int64_t> discountCents;
  std::optional<std::int64_t> paymentDiscountCents;
  std::int64_t subTotalCents = 0;
  std::int64_t totalPriceCents = 0;
  UtcTime createdAt{};
  UtcTime updatedAt{};
  std::optional<UtcTime> deliveredAt;  // reported by the server, never set here

  static OrderModel fromJson(const boost::json::object& json);
  boost::json::object toJson() const;

  // Reads the wire form and turns every line back to the memory pricing.
  static OrderModel fromWireJson(const boost::json::object& json);
  // Validates every payment first; the first payment without a payment
  // method throws OrderWireValidationException and nothing is produced.
  boost::json::object toWireJson() const;

  // An independent deep copy: what a write and a read of the stored form
  // give, plus the local-only company id and, position by position, the
  // lines' manual-discount flags and the complements' share flags. The
  // schedule window's product ids are not carried.
  OrderModel copy() const;

  // Derived values.
  bool isComplete() const;
  bool isExternalChannel() const;
  bool isIfoodChannel() const;
  bool isFood99Channel() const;
  bool isLockedMarketplaceChannel() const;
  bool isIfoodDelivery() const;
  // Against ServerClock::now().
  bool food99CancelApplyOpen() const;
  std::optional<UtcTime> scheduledDeliveryStart() const;
  std::int64_t freightPriceCents() const;
  std::optional<std::string> freightId() const;
  std::optional<std::string> courierId() const;
  std::optional<std::string> tableId() const;
  std::optional<std::string> displayCustomerName() const;

  // Payment values of the whole order (see OrderPaymentValues).
  std::int64_t totalPaidCents() const;
  std::int64_t remainingAmountCents() const;
  bool isPaid() const;
  bool hasPaymentMismatch() const;
  std::int64_t totalChangeCents() const;
  std::int64_t totalPaymentFeesCents() const;
  bool awaitingOnlinePayment() const;
  std::optional<UtcTime> onlinePaymentExpiresAt() const;

 private:
  static OrderModel read(const boost::json::object& json,
                         OrderItem (*readLine)(const boost::json::object&));
  boost::json::array validatedWirePayments() const;
};

}  // namespace pdv
