#pragma once
// Writes one record's JSON object under the shared record conventions: keys
// in the order they are added (declaration order), optional fields that hold
// nothing left out, never a null. A record's toJson is one chain:
//
//   boost::json::object StatusHistory::toJson() const {
//     return RecordWriter()
//         .text("status", status)
//         .dateTime("created_at", createdAt)
//         .text("user_id", userId)  // std::optional: omitted when empty
//         .take();
//   }

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <boost/json/value.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/utils/utc_time.h"

namespace pdv {

class RecordWriter {
 public:
  RecordWriter& text(std::string_view key, std::string_view value);
  RecordWriter& text(std::string_view key, const std::string& value) {
    return text(key, std::string_view(value));
  }
  RecordWriter& text(std::string_view key, const char* value) {
    return text(key, std::string_view(value));
  }
  RecordWriter& text(std::string_view key, const std::optional<std::string>& value);

  RecordWriter& integer(std::string_view key, std::int64_t value);
  RecordWriter& integer(std::string_view key, const std::optional<std::int64_t>& value);

  RecordWriter& real(std::string_view key, double value);
  RecordWriter& real(std::string_view key, const std::optional<double>& value);

  RecordWriter& boolean(std::string_view key, bool value);
  RecordWriter& boolean(std::string_view key, const std::optional<bool>& value);

  // Through UtcDateTimeConverter: UTC, milliseconds, "Z".
  RecordWriter& dateTime(std::string_view key, UtcTime value);
  RecordWriter& dateTime(std::string_view key, const std::optional<UtcTime>& value);

  template <typename T>
  using Writer = boost::json::object (T::*)() const;

  template <typename T>
  RecordWriter& record(std::string_view key, const T& value, Writer<T> writer = &T::toJson) {
    return put(key, (value.*writer)());
  }
  template <typename T>
  RecordWriter& record(std::string_view key, const std::optional<T>& value,
                       Writer<T> writer = &T::toJson) {
    return value ? record(key, *value, writer) : *this;
  }

  template <typename T>
  RecordWriter& records(std::string_view key, const std::vector<T>& values,
                        Writer<T> writer = &T::toJson) {
    boost::json::array array;
    array.reserve(values.size());
    for (const T& v : values) {
      array.emplace_back((v.*writer)());
    }
    return put(key, std::move(array));
  }
  template <typename T>
  RecordWriter& records(std::string_view key, const std::optional<std::vector<T>>& values,
                        Writer<T> writer = &T::toJson) {
    return values ? records(key, *values, writer) : *this;
  }

  RecordWriter& texts(std::string_view key, const std::vector<std::string>& values);
  RecordWriter& texts(std::string_view key, const std::optional<std::vector<std::string>>& values);

  RecordWriter& map(std::string_view key, const boost::json::object& value);
  RecordWriter& map(std::string_view key, const std::optional<boost::json::object>& value);

  // Any prepared value (the output of a converter, say). A null is refused:
  // the key is left out instead.
  RecordWriter& value(std::string_view key, boost::json::value value);

  const boost::json::object& json() const { return json_; }
  boost::json::object take() { return std::move(json_); }

 private:
  RecordWriter& put(std::string_view key, boost::json::value value);

  boost::json::object json_;
};

}  // namespace pdv
