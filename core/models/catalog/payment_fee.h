#pragma once
// Surcharge of a payment method at one store: a fixed amount plus a percentage
// of the amount paid with the method.

#include <boost/json/object.hpp>
#include <cstdint>
#include <optional>

namespace pdv {

struct PaymentFee {
  std::optional<std::int64_t> amountCents;
  std::optional<std::int64_t> percentBps;

  static PaymentFee fromJson(const boost::json::object& json);
  boost::json::object toJson() const;

  // Fixed part plus percentOf(base, rate); a rate below 1 bps charges the
  // fixed part alone, on any base (0 included). Absent parts count 0.
  std::int64_t calculateTotalCents(std::int64_t baseCents) const;
};

}  // namespace pdv
