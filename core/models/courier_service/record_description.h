#pragma once
// Developer views of the courier service's records, which have no JSON form
// of their own: every field under its name, in declaration order, nothing as
// null and enumerations by member name. Used by pdv-probe and by tests.

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <boost/json/value_from.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/models/json/utc_date_time_converter.h"
#include "core/utils/utc_time.h"

namespace pdv {

class RecordDescription {
 public:
  template <typename T>
  RecordDescription& field(std::string_view name, const T& value) {
    json_[name] = toValue(value);
    return *this;
  }

  boost::json::object take() { return std::move(json_); }

 private:
  template <typename T>
  static boost::json::value toValue(const T& value) {
    if constexpr (requires { value.has_value(); }) {
      return value ? toValue(*value) : boost::json::value(nullptr);
    } else if constexpr (requires { value.describe(); }) {
      return value.describe();
    } else if constexpr (requires {
                           value.name();
                           value.wire();
                         }) {
      return boost::json::string(value.name());
    } else if constexpr (std::is_same_v<T, UtcTime>) {
      return boost::json::string(UtcDateTimeConverter::toJson(value));
    } else if constexpr (requires {
                           value.begin();
                           value.end();
                         } &&
                         !std::is_convertible_v<T, std::string_view>) {
      boost::json::array out;
      for (const auto& element : value) {
        out.push_back(toValue(element));
      }
      return out;
    } else {
      return boost::json::value_from(value);
    }
  }

  boost::json::object json_;
};

}  // namespace pdv
