#pragma once

#include <boost/json/object.hpp>
#include <cstdint>
#include <optional>
#include <string>

#include "core/utils/utc_time.h"

namespace pdv {

// One of the customer's latest orders in the customer summary.
struct CustomerRecentOrder {
  std::optional<std::string> control;
  std::string id;
  std::string kind;
  // Wire key "saleschannel".
  std::string salesChannel;
  // An order status wire string.
  std::string status;
  std::int64_t totalPriceCents = 0;
  UtcTime createdAt{};

  // Strict; the first failing key in reading order is named:
  // JsonFormatError "customer summary: <key>".
  static CustomerRecentOrder fromJson(const boost::json::object& json);
  boost::json::object toJson() const;

  friend bool operator==(const CustomerRecentOrder&, const CustomerRecentOrder&) = default;
};

}  // namespace pdv
