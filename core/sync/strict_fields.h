#pragma once

#include <boost/json/object.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/models/json/json_format_error.h"
#include "core/models/json/utc_date_time_converter.h"
#include "core/utils/utc_time.h"

namespace pdv {

namespace detail {

// Field readers of the strict push readers: any misfit fails with the
// reader's prefix followed by the wire key.
class StrictFields {
 public:
  StrictFields(const boost::json::object& json, std::string prefix)
      : json_(json), prefix_(std::move(prefix)) {}

  [[noreturn]] void fail(std::string_view key) const {
    throw JsonFormatError(prefix_ + std::string(key));
  }

  std::string nonEmptyText(std::string_view key) const {
    const auto* value = json_.if_contains(key);
    if (value == nullptr || !value->is_string() || value->get_string().empty()) {
      fail(key);
    }
    return std::string(value->get_string());
  }

  std::optional<std::string> optText(std::string_view key) const {
    const auto* value = json_.if_contains(key);
    if (value == nullptr || value->is_null()) {
      return std::nullopt;
    }
    if (!value->is_string()) {
      fail(key);
    }
    return std::string(value->get_string());
  }

  // Only a time with a zone designator is an instant.
  std::optional<UtcTime> optZonedTime(std::string_view key) const {
    const auto text = optText(key);
    if (!text) {
      return std::nullopt;
    }
    if (!hasZone(*text)) {
      fail(key);
    }
    try {
      return UtcDateTimeConverter::fromJson(*text);
    } catch (const JsonFormatError&) {
      fail(key);
    }
  }

  std::int64_t integer(std::string_view key) const {
    const auto* value = json_.if_contains(key);
    if (value == nullptr) {
      fail(key);
    }
    if (value->is_int64()) {
      return value->get_int64();
    }
    if (value->is_uint64() && value->get_uint64() <= static_cast<std::uint64_t>(INT64_MAX)) {
      return static_cast<std::int64_t>(value->get_uint64());
    }
    fail(key);
  }

  bool boolean(std::string_view key) const {
    const auto* value = json_.if_contains(key);
    if (value == nullptr || !value->is_bool()) {
      fail(key);
    }
    return value->get_bool();
  }

 private:
  // "Z", or "+HH:MM" / "-HHMM" / "+HH" after the time part.
  static bool hasZone(std::string_view text) {
    if (text.empty()) {
      return false;
    }
    if (text.back() == 'Z' || text.back() == 'z') {
      return true;
    }
    const auto t = text.find_first_of("Tt ");
    if (t == std::string_view::npos) {
      return false;
    }
    return text.find_first_of("+-", t) != std::string_view::npos;
  }

  const boost::json::object& json_;
  std::string prefix_;
};

}  // namespace detail

}  // namespace pdv
