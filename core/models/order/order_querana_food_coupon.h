#pragma once

#include <boost/json/object.hpp>
#include <cstdint>
#include <optional>
#include <string>

namespace pdv {

// A coupon that discounts an order of the regional delivery marketplace.
struct OrderQueranaFoodCoupon {
  std::optional<std::string> id;
  std::optional<std::string> externalId;
  std::optional<std::string> name;
  std::optional<std::string> kind;
  std::optional<std::string> code;
  std::optional<std::string> provider;  // "store" or "marketplace"
  std::optional<std::int64_t> percentBps;
  std::optional<std::int64_t> discountCents;  // part of the order's discount

  static OrderQueranaFoodCoupon fromJson(const boost::json::object& json);
  boost::json::object toJson() const;
};

}  // namespace pdv
