#pragma once

#include <boost/json/object.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pdv {

// The campaign or manual discount of a line. discountCents means two things:
// in memory it is the discount of ONE unit of the line's amount (per piece,
// kilogram, gram, litre or millilitre), on the wire the discount of the whole
// line. OrderItem::toWireJson and OrderItem::adoptWirePricing convert.
struct OrderCampaign {
  std::optional<std::int64_t> percentBps;
  std::optional<std::int64_t> discountCents;

  static OrderCampaign fromJson(const boost::json::object& json);
  boost::json::object toJson() const;
};

}  // namespace pdv
