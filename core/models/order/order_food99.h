/*
 * Holds the marketplace's view of an order as plain data, filled by fromJson and written back by
 * toJson.
 */
#pragma once

#include <boost/json/object.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/models/order/order_food99_cancel_apply.h"
#include "core/models/order/order_food99_fee.h"
#include "core/utils/utc_time.h"

namespace pdv {

// What the 99Food marketplace says about an order. Written by the server and
// never changed here.
struct OrderFood99 {
  // delivery_type values.
  static constexpr std::int64_t kDeliveryPickup = 0;
  static constexpr std::int64_t kDeliveryByMarketplace = 1;
  static constexpr std::int64_t kDeliveryByStore = 2;

  std::string food99OrderId;
  std::optional<std::int64_t> orderIndex;
  std::optional<std::string> shopId;
  // Pickup is 0, so test for a value or compare with the constants: an empty optional is not equal
  // to kDeliveryPickup, whereas value_or(0) would turn it into a pickup.
  std::optional<std::int64_t> deliveryType;
  std::optional<std::int64_t> fulfillmentMode;
  std::optional<std::int64_t> payMethod;
  std::optional<std::int64_t> payChannel;
  std::optional<std::int64_t> changeForCents;
  std::optional<std::string> handoverCode;
  std::optional<std::string> takeawayCode;
  std::optional<std::string> virtualPhone;
  std::optional<std::string> locator;
  std::optional<UtcTime> expectedCookEta;
  std::optional<UtcTime> expectedArrivedEta;
  std::optional<std::int64_t> totalAdditionalFeeCents;  // added to the order total
  // An empty optional and an empty vector are different states, so check the optional before
  // looping over the fees.
  std::optional<std::vector<OrderFood99Fee>> additionalFees;
  std::optional<std::int64_t> cancelStatus;  // 901, 921, 922, …
  std::optional<OrderFood99CancelApply> cancelApply;
  // Read independently of confirmError, so the presence of one does not prove the presence of the
  // other.
  std::optional<UtcTime> confirmFailedAt;
  std::optional<std::string> confirmError;
  std::optional<bool> isTest;

  static OrderFood99 fromJson(const boost::json::object& json);
  boost::json::object toJson() const;
};

}  // namespace pdv
