/*
 * Looks up single fields of a reply and turns them into C++ values, deciding for each whether an
 * unusable value means nothing or an error. The accessors reach their key through find(), directly
 * or by way of another accessor, so null and missing are treated alike. The required number and
 * date readers call their optional counterparts and throw when those give nothing, so both accept
 * the same values. The reader keeps only a reference to the JSON object, which must outlive it.
 */
#include "core/models/courier_service/courier_json_reader.h"

#include <cmath>
#include <limits>

#include "core/models/json/json_text.h"
#include "core/models/json/utc_date_time_converter.h"

namespace pdv {

namespace {

std::string_view messageKeyOr(std::string_view messageKey, std::string_view key) {
  return messageKey.empty() ? key : messageKey;
}

// A JSON number as an integer, a real truncated toward zero; nothing for a
// non-number or one outside the 64-bit range (a truncation there would be
// undefined).
std::optional<std::int64_t> truncatedInteger(const boost::json::value& v) {
  if (v.is_int64()) {
    return v.get_int64();
  }
  if (v.is_uint64()) {
    const std::uint64_t u = v.get_uint64();
    // Without this test 9223372036854775808, one above the signed maximum, would turn negative in
    // the cast.
    if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
      return std::nullopt;
    }
    return static_cast<std::int64_t>(u);
  }
  if (v.is_double()) {
    // Truncation drops the fraction on either side of zero: 7.9 gives 7 and -7.9 gives -7.
    const double d = std::trunc(v.get_double());
    // 2^63 is exactly representable; anything at or above it does not fit.
    constexpr double kLimit = 9223372036854775808.0;
    // The lower bound itself is allowed, since -2^63 fits. The finite test is needed for NaN,
    // which would pass both comparisons.
    if (!std::isfinite(d) || d >= kLimit || d < -kLimit) {
      return std::nullopt;
    }
    return static_cast<std::int64_t>(d);
  }
  return std::nullopt;
}

}  // namespace

void failMissingOrInvalid(std::string_view key) {
  throw CourierFormatError("Missing or invalid \"" + std::string(key) + "\"");
}

const boost::json::value* CourierJsonReader::find(std::string_view key) const {
  const boost::json::value* v = json_.if_contains(key);
  return v == nullptr || v->is_null() ? nullptr : v;
}

std::string CourierJsonReader::requiredString(std::string_view key,
                                              std::string_view messageKey) const {
  const boost::json::value* v = find(key);
  // The order matters: the type is checked before get_string() is used. An empty text fails just
  // like a missing one.
  if (v == nullptr || !v->is_string() || v->get_string().empty()) {
    failMissingOrInvalid(messageKeyOr(messageKey, key));
  }
  return std::string(v->get_string());
}

std::optional<std::string> CourierJsonReader::optionalString(std::string_view key) const {
  const boost::json::value* v = find(key);
  if (v == nullptr) {
    return std::nullopt;
  }
  // A wrong type fails here, unlike in textOrNone, which gives nothing for it and keeps an empty
  // text.
  if (!v->is_string()) {
    failMissingOrInvalid(key);
  }
  if (v->get_string().empty()) {
    return std::nullopt;
  }
  return std::string(v->get_string());
}

// A number that does not fit fails like a missing one: 1e30 gives nothing in optInt and so throws
// here, while 3.9 reads as 3.
std::int64_t CourierJsonReader::requiredInt(std::string_view key) const {
  const auto value = optInt(key);
  if (!value) {
    failMissingOrInvalid(key);
  }
  return *value;
}

double CourierJsonReader::requiredDouble(std::string_view key) const {
  const auto value = optDouble(key);
  if (!value) {
    failMissingOrInvalid(key);
  }
  return *value;
}

UtcTime CourierJsonReader::requiredDate(std::string_view key, std::string_view messageKey) const {
  const auto value = optDate(key);
  if (!value) {
    failMissingOrInvalid(messageKeyOr(messageKey, key));
  }
  return *value;
}

std::optional<std::int64_t> CourierJsonReader::optInt(std::string_view key) const {
  const boost::json::value* v = find(key);
  return v == nullptr ? std::nullopt : truncatedInteger(*v);
}

std::optional<double> CourierJsonReader::optDouble(std::string_view key) const {
  const boost::json::value* v = find(key);
  // Integers count as numbers too, so a JSON 5 reads as 5.0.
  if (v == nullptr || !v->is_number()) {
    return std::nullopt;
  }
  return v->to_number<double>();
}

std::optional<UtcTime> CourierJsonReader::optDate(std::string_view key) const {
  const boost::json::value* v = find(key);
  if (v == nullptr || !v->is_string()) {
    return std::nullopt;
  }
  try {
    return UtcDateTimeConverter::fromJson(v->get_string());
  } catch (const JsonFormatError&) {
    // Only a format failure becomes nothing; other exceptions pass through. requiredDate then
    // reports the key in the fixed message instead of the converter's own text.
    return std::nullopt;
  }
}

std::string CourierJsonReader::textOrEmpty(std::string_view key) const {
  return textOrNone(key).value_or("");
}

std::optional<std::string> CourierJsonReader::textOrNone(std::string_view key) const {
  const boost::json::value* v = find(key);
  if (v == nullptr || !v->is_string()) {
    return std::nullopt;
  }
  return std::string(v->get_string());
}

// The text "true" and the number 1 both read as false. Use optBool where false has to differ from
// missing.
bool CourierJsonReader::flag(std::string_view key) const {
  const boost::json::value* v = find(key);
  return v != nullptr && v->is_bool() && v->get_bool();
}

std::optional<bool> CourierJsonReader::optBool(std::string_view key) const {
  const boost::json::value* v = find(key);
  if (v == nullptr || !v->is_bool()) {
    return std::nullopt;
  }
  return v->get_bool();
}

const boost::json::object& CourierJsonReader::objectOrEmpty(std::string_view key) const {
  // Static, so the returned reference stays valid after the call.
  static const boost::json::object kEmpty;
  const boost::json::value* v = find(key);
  return v != nullptr && v->is_object() ? v->get_object() : kEmpty;
}

// The pointers lead into the parsed JSON and are valid only while it lives unchanged. The whole
// list is checked before maps() runs a reader, so a non-object in last place fails it before any
// element is read.
std::vector<const boost::json::object*> CourierJsonReader::objectsOf(std::string_view key) const {
  std::vector<const boost::json::object*> out;
  const boost::json::value* v = find(key);
  if (v == nullptr) {
    return out;
  }
  if (!v->is_array()) {
    throw CourierFormatError("Expected a list");
  }
  for (const boost::json::value& element : v->get_array()) {
    if (!element.is_object()) {
      throw CourierFormatError("Not an object");
    }
    out.push_back(&element.get_object());
  }
  return out;
}

// A text comes back without JSON quotes, because failUnknown puts its own around the result.
std::string jsonValueText(const boost::json::value* value) {
  if (value == nullptr || value->is_null()) {
    return "null";
  }
  if (value->is_string()) {
    return std::string(value->get_string());
  }
  return toJsonText(*value);
}

}  // namespace pdv
