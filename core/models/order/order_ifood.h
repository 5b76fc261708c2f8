#pragma once

#include <boost/json/object.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/models/order/order_additional_fee.h"
#include "core/models/order/order_benefit.h"
#include "core/models/order/order_delivery.h"
#include "core/models/order/order_handshake.h"
#include "core/models/order/order_schedule.h"
#include "core/models/order/order_takeout.h"

namespace pdv {

// What the iFood marketplace says about an order beyond its ordinary fields.
// Written by the server; the terminal changes only the dispute's status.
struct OrderIfood {
  std::optional<std::string> timing;
  std::optional<std::int64_t> totalAdditionalFeeCents;  // added to the order total
  std::optional<OrderTakeout> takeout;
  std::optional<OrderSchedule> schedule;
  std::optional<OrderDelivery> delivery;
  std::optional<OrderHandshake> handshake;
  std::optional<std::vector<OrderBenefit>> benefits;
  std::optional<std::vector<OrderAdditionalFee>> additionalFees;

  static OrderIfood fromJson(const boost::json::object& json);
  boost::json::object toJson() const;
};

}  // namespace pdv
