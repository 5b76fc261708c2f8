#pragma once
// The lenient field rules of the inbox records: a value of the wrong JSON
// type reads as absent (or as the record's default) instead of failing.

#include <boost/json/object.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/utils/utc_time.h"

namespace pdv::inbox_fields {

// The value when it is a JSON string.
std::optional<std::string> text(const boost::json::object& json, std::string_view key);
// The value when it is a JSON string of at least one character.
std::optional<std::string> nonEmptyText(const boost::json::object& json, std::string_view key);
// True only for the JSON boolean true.
bool trueOnly(const boost::json::object& json, std::string_view key);
// The value when it is a JSON integer (2.0 and "3" are not).
std::optional<std::int64_t> integer(const boost::json::object& json, std::string_view key);
// Any JSON number, as a fraction.
std::optional<double> number(const boost::json::object& json, std::string_view key);
// A JSON string read by parseInboxTime; anything else is absent.
std::optional<UtcTime> time(const boost::json::object& json, std::string_view key);

// An ISO-8601 date or date-time: with a zone designator or offset it is
// converted to UTC, without one it is read as UTC. Absent when it does not
// parse.
std::optional<UtcTime> parseInboxTime(std::string_view text);

}  // namespace pdv::inbox_fields
