/*
 * Turns a JSON value into optional text: fromJson answers a null itself and hands anything else to
 * textOf, which calls itself for the elements of lists and maps.
 */
#include "core/models/json/string_from_dynamic_converter.h"

#include <boost/json.hpp>

#include "core/utils/text_utils.h"

namespace pdv {

namespace {

// The text form of any JSON value as the sending side's runtime prints it:
// lists as "[a, b]", maps as "{key: value}".
std::string textOf(const boost::json::value& value) {
  // Through fromJson only a nested null gets to the null case: [1, null] gives "[1, null]", while
  // a bare null gives no text.
  switch (value.kind()) {
    case boost::json::kind::null:
      return "null";
    case boost::json::kind::bool_:
      return value.get_bool() ? "true" : "false";
    case boost::json::kind::int64:
      return std::to_string(value.get_int64());
    case boost::json::kind::uint64:
      return std::to_string(value.get_uint64());
    case boost::json::kind::double_:
      return realToText(value.get_double());
    // Strings go out without quotes or escapes, inside lists and maps too, so ["a, b"] and ["a",
    // "b"] both give "[a, b]".
    case boost::json::kind::string:
      return std::string(value.get_string());
    case boost::json::kind::array: {
      std::string out = "[";
      bool first = true;
      for (const auto& element : value.get_array()) {
        out += first ? "" : ", ";
        first = false;
        out += textOf(element);
      }
      return out + "]";
    }
    case boost::json::kind::object: {
      std::string out = "{";
      bool first = true;
      for (const auto& entry : value.get_object()) {
        out += first ? "" : ", ";
        first = false;
        out += std::string(entry.key()) + ": " + textOf(entry.value());
      }
      return out + "}";
    }
  }
  return {};
}

}  // namespace

std::optional<std::string> StringFromDynamicConverter::fromJson(const boost::json::value& value) {
  if (value.is_null()) {
    return std::nullopt;
  }
  return textOf(value);
}

}  // namespace pdv
