/*
 * Looks up one key at a time and gives its value only when the JSON type fits, so a missing key, a
 * null and a wrong type all look the same to the caller. The text-based readers go through text()
 * and share its type check. Date parsing turns the parser's exception into an absent value.
 */
#include "core/models/inbox/inbox_fields.h"

#include "core/models/json/iso_date_time.h"
#include "core/models/json/json_format_error.h"
#include "core/models/json/json_integer.h"

namespace pdv::inbox_fields {

std::optional<std::string> text(const boost::json::object& json, std::string_view key) {
  const auto* value = json.if_contains(key);
  if (value == nullptr || !value->is_string()) {
    return std::nullopt;
  }
  return std::string(value->get_string());
}

std::optional<std::string> nonEmptyText(const boost::json::object& json, std::string_view key) {
  auto value = text(json, key);
  if (value && value->empty()) {
    return std::nullopt;
  }
  return value;
}

bool trueOnly(const boost::json::object& json, std::string_view key) {
  const auto* value = json.if_contains(key);
  return value != nullptr && value->is_bool() && value->get_bool();
}

std::optional<std::int64_t> integer(const boost::json::object& json, std::string_view key) {
  const auto* value = json.if_contains(key);
  return value == nullptr ? std::nullopt : jsonInt64(*value);
}

std::optional<double> number(const boost::json::object& json, std::string_view key) {
  const auto* value = json.if_contains(key);
  if (value == nullptr || !value->is_number()) {
    return std::nullopt;
  }
  // Whole numbers are accepted too: 3 reads as 3.0. The type check above matters because to_number
  // fails on a value that is not a number.
  return value->to_number<double>();
}

std::optional<UtcTime> time(const boost::json::object& json, std::string_view key) {
  const auto value = text(json, key);
  return value ? parseInboxTime(*value) : std::nullopt;
}

std::optional<UtcTime> parseInboxTime(std::string_view text) {
  // "2024-03-01T12:00:00-03:00" gives 15:00 UTC, and the same text without the offset gives 12:00
  // UTC. IsoDateTime::toUtc() would not do here, since it places zone-less text in the terminal's
  // local zone.
  try {
    // The wall clock of a zoned text is already UTC; a zone-less one is
    // taken as UTC as written.
    return UtcTime{IsoDateTime::parse(text).wallClock().time_since_epoch()};
  } catch (const JsonFormatError&) {
    return std::nullopt;
  }
}

}  // namespace pdv::inbox_fields
