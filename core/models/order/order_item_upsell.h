#pragma once

#include <boost/json/object.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pdv {

// An upsell offer the customer accepted for a line.
struct OrderItemUpsell {
  std::string upsellId;
  std::string name;
  std::string offerId;
  std::string offerTitle;
  std::optional<std::int64_t> discountBps;
  std::optional<std::int64_t> discountAmountCents;  // whole line
  std::optional<std::int64_t> maxQuantity;

  static OrderItemUpsell fromJson(const boost::json::object& json);
  boost::json::object toJson() const;
};

}  // namespace pdv
