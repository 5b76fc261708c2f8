#pragma once

#include <boost/json/object.hpp>
#include <optional>
#include <string>

#include "core/utils/utc_time.h"

namespace pdv {

// A 99Food customer's request to cancel, awaiting the store's answer until
// expiresAt.
struct OrderFood99CancelApply {
  std::string applyId;
  std::optional<std::string> reason;
  UtcTime expiresAt{};

  static OrderFood99CancelApply fromJson(const boost::json::object& json);
  boost::json::object toJson() const;

  // Still answerable: the deadline lies strictly after `now`.
  bool isOpenAt(UtcTime now) const { return expiresAt > now; }
};

}  // namespace pdv
