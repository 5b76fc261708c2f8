#pragma once
// The tolerant reading rules of the courier service's replies. Unlike the
// shared record reader, a value of the wrong JSON type in an optional field
// reads as missing; only an identity or another required value that is
// missing or unusable fails, with one fixed message:
//   Missing or invalid "shift_id"
// Readers throw CourierFormatError; it is a JsonFormatError, so callers that
// treat any reader failure alike need nothing special.

#include <boost/json/object.hpp>
#include <boost/json/value.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/models/json/json_format_error.h"
#include "core/utils/utc_time.h"

namespace pdv {

class CourierFormatError : public JsonFormatError {
 public:
  using JsonFormatError::JsonFormatError;
};

// The message of a missing or unusable required value.
[[noreturn]] void failMissingOrInvalid(std::string_view key);

class CourierJsonReader {
 public:
  explicit CourierJsonReader(const boost::json::object& json) : json_(json) {}

  // The value under the key, or nullptr when it is missing or null.
  const boost::json::value* find(std::string_view key) const;

  // A non-empty text; messageKey names the key in the error when it differs
  // (the summary's "shift.id").
  std::string requiredString(std::string_view key, std::string_view messageKey = {}) const;
  // Missing, null or "" give nothing; a non-empty text is kept; anything
  // else fails.
  std::optional<std::string> optionalString(std::string_view key) const;
  // Any JSON number, a real truncated toward zero.
  std::int64_t requiredInt(std::string_view key) const;
  double requiredDouble(std::string_view key) const;
  UtcTime requiredDate(std::string_view key, std::string_view messageKey = {}) const;

  std::optional<std::int64_t> optInt(std::string_view key) const;
  std::optional<double> optDouble(std::string_view key) const;
  // An ISO-8601 text as the UTC converter reads it; nothing for anything
  // else, a text that does not parse included.
  std::optional<UtcTime> optDate(std::string_view key) const;

  std::string textOrEmpty(std::string_view key) const;
  std::optional<std::string> textOrNone(std::string_view key) const;
  // Only the JSON value true.
  bool flag(std::string_view key) const;
  std::int64_t count(std::string_view key) const { return optInt(key).value_or(0); }
  // The JSON value when it is a boolean, else nothing.
  std::optional<bool> optBool(std::string_view key) const;

  // The nested object, or an empty one when the value is not an object.
  const boost::json::object& objectOrEmpty(std::string_view key) const;

  template <typename T>
  using Reader = T (*)(const boost::json::object&);

  // Read only when the value is an object; the nested reader's failure
  // propagates.
  template <typename T>
  std::optional<T> nested(std::string_view key, Reader<T> reader = &T::fromJson) const {
    const boost::json::value* v = find(key);
    if (v == nullptr || !v->is_object()) {
      return std::nullopt;
    }
    return reader(v->get_object());
  }

  // Lists that survive bad elements: a value that is not a list gives an
  // empty list; an element that is not an object or fails to read is left
  // out.
  template <typename T>
  std::vector<T> skipBad(std::string_view key, Reader<T> reader = &T::fromJson) const {
    std::vector<T> out;
    const boost::json::value* v = find(key);
    if (v == nullptr || !v->is_array()) {
      return out;
    }
    for (const boost::json::value& element : v->get_array()) {
      if (!element.is_object()) {
        continue;
      }
      try {
        out.push_back(reader(element.get_object()));
      } catch (const JsonFormatError&) {
        // Dropped on purpose: one bad element must not cost the whole list.
      }
    }
    return out;
  }

  // The strict list of a route's or plan's stops: missing or null is empty,
  // anything but a list fails with "Expected a list", an element that is not
  // an object with "Not an object", and an element's failure fails the list.
  template <typename T>
  std::vector<T> maps(std::string_view key, Reader<T> reader = &T::fromJson) const {
    std::vector<T> out;
    for (const boost::json::object* element : objectsOf(key)) {
      out.push_back(reader(*element));
    }
    return out;
  }

 private:
  std::vector<const boost::json::object*> objectsOf(std::string_view key) const;

  const boost::json::object& json_;
};

// Text form of a JSON value for messages: a text as itself, null or missing
// as "null", anything else as its JSON text.
std::string jsonValueText(const boost::json::value* value);

}  // namespace pdv
