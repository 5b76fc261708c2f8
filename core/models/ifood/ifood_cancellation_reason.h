#pragma once

#include <boost/json/object.hpp>
#include <string>

namespace pdv {

// A reason offered when an iFood order is cancelled. The remote call answers
// with camelCase keys; the code stays a text in both directions.
struct IfoodCancellationReason {
  std::string description;
  std::string cancelCodeId;

  static IfoodCancellationReason fromJson(const boost::json::object& json);
  boost::json::object toJson() const;
};

}  // namespace pdv
