#pragma once
// The strict field rules of the customer summary: a missing or misfit
// required value fails with "customer summary: " followed by the key.

#include <boost/json/object.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/utils/utc_time.h"

namespace pdv::summary_fields {

[[noreturn]] void fail(std::string_view key);

// A JSON string (empty allowed).
std::string text(const boost::json::object& json, std::string_view key);
// A JSON number, its fraction dropped; fails beyond 64 bits.
std::int64_t integer(const boost::json::object& json, std::string_view key);
// Missing or null is absent; otherwise as integer().
std::optional<std::int64_t> optInteger(const boost::json::object& json, std::string_view key);
// A text parsed as ISO-8601; without a zone it is the terminal's local time.
UtcTime date(const boost::json::object& json, std::string_view key);
// Missing or null is absent; otherwise as date().
std::optional<UtcTime> optDate(const boost::json::object& json, std::string_view key);

}  // namespace pdv::summary_fields
