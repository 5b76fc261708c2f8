/*
 * Reads fields for a record that must be complete, throwing where the lenient inbox readers would
 * return nothing. The required and optional forms share one conversion each and differ only in the
 * lookup: the optional ones first treat null as missing. A value that is present but does not fit
 * fails in both forms, and each failure names its key.
 */
#include "core/models/inbox/summary_fields.h"

#include <cmath>

#include "core/models/json/json_format_error.h"
#include "core/models/json/json_integer.h"
#include "core/models/json/utc_date_time_converter.h"

namespace pdv::summary_fields {

namespace {

// Folds JSON null into the null pointer, so the optional readers have a single case to test.
const boost::json::value* present(const boost::json::object& json, std::string_view key) {
  const auto* value = json.if_contains(key);
  return value == nullptr || value->is_null() ? nullptr : value;
}

// Accepts the null pointer so that a required key that is missing fails here; `key` serves only
// the error text.
std::int64_t toInteger(const boost::json::value* value, std::string_view key) {
  if (value == nullptr) {
    fail(key);
  }
  // Tried first so that whole numbers do not pass through a double, which cannot hold every
  // integer above 2^53.
  if (const auto whole = jsonInt64(*value)) {
    return *whole;
  }
  if (value->is_double()) {
    // Truncates toward zero: 2.9 gives 2 and -2.9 gives -2. The range test must precede the cast,
    // which is undefined for values that do not fit.
    const double truncated = std::trunc(value->get_double());
    // 2^63 is the first value that does not fit.
    if (std::isfinite(truncated) && truncated >= -9223372036854775808.0 &&
        truncated < 9223372036854775808.0) {
      return static_cast<std::int64_t>(truncated);
    }
  }
  fail(key);
}

UtcTime toDate(const boost::json::value* value, std::string_view key) {
  if (value == nullptr || !value->is_string()) {
    fail(key);
  }
  // The parser's own message is replaced by one that names the key.
  try {
    return UtcDateTimeConverter::fromJson(value->get_string());
  } catch (const JsonFormatError&) {
    fail(key);
  }
}

}  // namespace

// Being [[noreturn]], it lets the helpers above end on a call to it without returning a value.
void fail(std::string_view key) {
  throw JsonFormatError("customer summary: " + std::string(key));
}

std::string text(const boost::json::object& json, std::string_view key) {
  const auto* value = json.if_contains(key);
  if (value == nullptr || !value->is_string()) {
    fail(key);
  }
  return std::string(value->get_string());
}

std::int64_t integer(const boost::json::object& json, std::string_view key) {
  return toInteger(json.if_contains(key), key);
}

std::optional<std::int64_t> optInteger(const boost::json::object& json, std::string_view key) {
  const auto* value = present(json, key);
  return value == nullptr ? std::nullopt : std::optional(toInteger(value, key));
}

UtcTime date(const boost::json::object& json, std::string_view key) {
  return toDate(json.if_contains(key), key);
}

std::optional<UtcTime> optDate(const boost::json::object& json, std::string_view key) {
  const auto* value = present(json, key);
  return value == nullptr ? std::nullopt : std::optional(toDate(value, key));
}

}  // namespace pdv::summary_fields
