#pragma once

#include <boost/json/object.hpp>
#include <optional>
#include <vector>

#include "core/models/order/order_querana_food_coupon.h"

namespace pdv {

// The regional delivery marketplace's block of an order: its coupons.
struct OrderQueranaFood {
  std::optional<std::vector<OrderQueranaFoodCoupon>> coupons;

  static OrderQueranaFood fromJson(const boost::json::object& json);
  boost::json::object toJson() const;
};

}  // namespace pdv
