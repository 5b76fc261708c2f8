#pragma once

#include <boost/json/object.hpp>
#include <cstdint>
#include <optional>

namespace pdv {

// What a payment method costs the store on one payment.
struct OrderPaymentFee {
  std::optional<std::int64_t> percentBps;
  std::optional<std::int64_t> amountCents;  // fixed part
  std::optional<std::int64_t> totalCents;   // the fee charged, stored by the payment rules

  static OrderPaymentFee fromJson(const boost::json::object& json);
  boost::json::object toJson() const;

  // The fee for a payment of base cents: the fixed part plus the percentage of
  // the base (no percentage below 1 bps). The stored totalCents is not read.
  std::int64_t calculateTotalCents(std::int64_t baseCents) const;
};

}  // namespace pdv
