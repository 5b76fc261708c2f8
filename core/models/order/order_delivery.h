#pragma once

#include <boost/json/object.hpp>
#include <optional>
#include <string>

namespace pdv {

// iFood delivery codes and who delivers. Its presence on an iFood order marks
// an iFood delivery.
struct OrderDelivery {
  std::optional<std::string> localizer;
  std::optional<std::string> pickupCode;
  std::optional<std::string> deliveredBy;  // "IFOOD" or another non-blank text: own delivery

  static OrderDelivery fromJson(const boost::json::object& json);
  boost::json::object toJson() const;
};

}  // namespace pdv
