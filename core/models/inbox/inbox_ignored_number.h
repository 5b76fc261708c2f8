#pragma once

#include <boost/json/object.hpp>
#include <optional>
#include <string>

#include "core/utils/utc_time.h"

namespace pdv {

// A number the bot does not answer.
struct InboxIgnoredNumber {
  std::string id;
  std::optional<std::string> phone;
  std::optional<std::string> lid;
  std::optional<std::string> label;
  std::optional<UtcTime> createdAt;

  // Fails with JsonFormatError "ignored number: missing id".
  static InboxIgnoredNumber fromJson(const boost::json::object& json);
  boost::json::object toJson() const;

  friend bool operator==(const InboxIgnoredNumber&, const InboxIgnoredNumber&) = default;
};

}  // namespace pdv
