#pragma once
// Discount of a payment method at one store. A percentage that is absent or
// below 1 grants nothing.

#include <boost/json/object.hpp>
#include <cstdint>
#include <optional>

namespace pdv {

struct PaymentDiscount {
  std::optional<std::int64_t> percentBps;

  static PaymentDiscount fromJson(const boost::json::object& json);
  boost::json::object toJson() const;
};

}  // namespace pdv
