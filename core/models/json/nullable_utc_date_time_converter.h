/*
 * Wraps UtcDateTimeConverter for values that may be absent: an empty optional stays empty in both
 * directions, and anything else goes to that converter, whose exceptions pass through to the
 * caller.
 */
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/models/json/utc_date_time_converter.h"

namespace pdv {

// UtcDateTimeConverter for optional date-times: nothing passes through.
struct NullableUtcDateTimeConverter {
  static std::optional<UtcTime> fromJson(std::optional<std::string_view> text) {
    if (!text) {
      return std::nullopt;
    }
    return UtcDateTimeConverter::fromJson(*text);
  }
  static std::optional<std::string> toJson(const std::optional<UtcTime>& value) {
    if (!value) {
      return std::nullopt;
    }
    return UtcDateTimeConverter::toJson(*value);
  }
};

}  // namespace pdv
