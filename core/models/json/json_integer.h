#pragma once

#include <boost/json/value.hpp>
#include <cstdint>
#include <optional>

namespace pdv {

// The value when it is a JSON integer that fits 64 signed bits (2.0, "3"
// and 2^63 are not).
inline std::optional<std::int64_t> jsonInt64(const boost::json::value& value) {
  if (value.is_int64()) {
    return value.get_int64();
  }
  if (value.is_uint64() && value.get_uint64() <= static_cast<std::uint64_t>(INT64_MAX)) {
    return static_cast<std::int64_t>(value.get_uint64());
  }
  return std::nullopt;
}

}  // namespace pdv
