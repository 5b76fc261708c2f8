#pragma once

#include <boost/json/object.hpp>
#include <cstdint>
#include <optional>
#include <string>

namespace pdv {

// The courier assigned to a delivery.
struct OrderCourier {
  std::string id;  // "courier_id"
  std::string name;
  // The courier's share of the freight price; the editor shows
  // percentOf(freight price, payoutPercentBps) as the courier's fee.
  std::optional<std::int64_t> payoutPercentBps;
  std::optional<std::int64_t> feeCents;  // carried for the server, never computed here
  std::optional<std::string> phone;

  static OrderCourier fromJson(const boost::json::object& json);
  boost::json::object toJson() const;
};

}  // namespace pdv
