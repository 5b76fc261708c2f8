#pragma once

#include <boost/json/value.hpp>
#include <cstdint>
#include <optional>

namespace pdv {

// Money fields that peers send as numbers or numeric strings. Never fails:
// integers pass unchanged; reals are rounded half away from zero (2.5 → 3);
// strings are trimmed and read as a decimal or "0x" hexadecimal integer, else
// as a decimal real and rounded; anything else (booleans, arrays, objects,
// "1,5", non-finite or out-of-range values) gives nothing.
struct IntFromDynamicConverter {
  static std::optional<std::int64_t> fromJson(const boost::json::value& value);
  static std::optional<std::int64_t> fromJson(const boost::json::value* value) {
    return value == nullptr ? std::nullopt : fromJson(*value);
  }
  static boost::json::value toJson(std::int64_t value) { return value; }
};

}  // namespace pdv
