#pragma once

#include <boost/json/object.hpp>
#include <cstdint>
#include <optional>

namespace pdv {

// A payment's share of the order's payment-method discount.
struct OrderPaymentDiscount {
  std::optional<std::int64_t> percentBps;
  std::optional<std::int64_t> totalCents;

  static OrderPaymentDiscount fromJson(const boost::json::object& json);
  boost::json::object toJson() const;
};

}  // namespace pdv
