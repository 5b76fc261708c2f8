#pragma once

#include <boost/json/object.hpp>
#include <cstdint>
#include <optional>
#include <string>

namespace pdv {

// How a courier is paid. `mode` is "none", "fee_share" or "per_km".
struct SettlementPayRule {
  std::string mode;
  std::optional<std::int64_t> perKmCents;
  std::optional<std::int64_t> feeShareBps;  // of the delivery fee
  std::optional<std::int64_t> rainBonusCents;

  static SettlementPayRule fromJson(const boost::json::object& json);
  boost::json::object describe() const;
};

}  // namespace pdv
