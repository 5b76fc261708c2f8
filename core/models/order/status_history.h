#pragma once

#include <boost/json/object.hpp>
#include <optional>
#include <string>

#include "core/utils/utc_time.h"

namespace pdv {

// One change of an order's status, appended oldest first.
struct StatusHistory {
  std::string status;  // OrderStatusValue wire text
  UtcTime createdAt{};
  std::optional<std::string> userId;
  std::optional<std::string> userName;
  std::optional<std::string> observation;  // free note: the reason of a cancellation, …
  std::optional<std::string> code;         // machine code of the event

  static StatusHistory fromJson(const boost::json::object& json);
  boost::json::object toJson() const;
};

}  // namespace pdv
