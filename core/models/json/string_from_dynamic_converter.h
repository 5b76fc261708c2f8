#pragma once

#include <boost/json/value.hpp>
#include <optional>
#include <string>

namespace pdv {

// Text fields that some sources send as numbers (the house number of an
// address). Never fails: strings pass unchanged, null gives nothing, any other
// value gives its text form (12 → "12", 12.5 → "12.5", true → "true").
struct StringFromDynamicConverter {
  static std::optional<std::string> fromJson(const boost::json::value& value);
  static std::optional<std::string> fromJson(const boost::json::value* value) {
    return value == nullptr ? std::nullopt : fromJson(*value);
  }
  static boost::json::value toJson(const std::string& value) { return boost::json::string(value); }
};

}  // namespace pdv
