#pragma once

#include <boost/json/object.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/models/order/order_sponsorship.h"

namespace pdv {

// A marketplace discount on an iFood order, with who pays it.
struct OrderBenefit {
  std::optional<std::string> id;
  std::optional<std::int64_t> amountCents;
  std::optional<std::string> target;
  std::optional<std::vector<OrderSponsorship>> sponsorships;

  static OrderBenefit fromJson(const boost::json::object& json);
  boost::json::object toJson() const;
};

}  // namespace pdv
