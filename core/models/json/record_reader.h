#pragma once
// Reads one record from its JSON object under the shared record conventions.
// A record's fromJson builds a RecordReader and asks for each field in a line:
//
//   StatusHistory StatusHistory::fromJson(const boost::json::object& json) {
//     RecordReader r(json, "StatusHistory");
//     StatusHistory out;
//     out.status = r.text("status");
//     out.createdAt = r.dateTime("created_at");
//     out.userId = r.optText("user_id");
//     return out;
//   }
//
// Conventions applied by every getter:
// - a key holding null reads exactly like a missing key;
// - a required getter (text, integer, real, boolean, dateTime, record,
//   records, texts, map) throws JsonFormatError when the key is missing, null
//   or of another JSON type;
// - opt* getters give nothing for missing/null and still throw on a value of
//   the wrong type; *Or getters put the default in for missing/null;
// - integers accept any JSON number: a real is truncated toward zero
//   (12.7 → 12) and one outside the 64-bit range (1e300) throws; a string,
//   even of digits, throws;
// - reals accept any JSON number; a non-finite value throws;
// - lists throw when any element has the wrong type;
// - free maps are held unchanged.
// The error message names the record type and the key, and the path through
// nested records.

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

class RecordReader {
 public:
  RecordReader(const boost::json::object& json, std::string_view recordType)
      : json_(json), recordType_(recordType) {}

  const boost::json::object& json() const { return json_; }
  const std::string& recordType() const { return recordType_; }

  // The value under the key, or nullptr when it is missing or null.
  const boost::json::value* find(std::string_view key) const;
  bool has(std::string_view key) const { return find(key) != nullptr; }

  std::string text(std::string_view key) const;
  std::optional<std::string> optText(std::string_view key) const;
  std::string textOr(std::string_view key, std::string_view fallback) const;

  std::int64_t integer(std::string_view key) const;
  std::optional<std::int64_t> optInteger(std::string_view key) const;
  std::int64_t integerOr(std::string_view key, std::int64_t fallback) const;

  double real(std::string_view key) const;
  std::optional<double> optReal(std::string_view key) const;
  double realOr(std::string_view key, double fallback) const;

  bool boolean(std::string_view key) const;
  std::optional<bool> optBoolean(std::string_view key) const;
  bool booleanOr(std::string_view key, bool fallback) const;

  // Through UtcDateTimeConverter / NullableUtcDateTimeConverter.
  UtcTime dateTime(std::string_view key) const;
  std::optional<UtcTime> optDateTime(std::string_view key) const;

  // Nested records, read by T::fromJson unless another reader is given (for
  // example OrderModel::fromWireJson).
  template <typename T>
  using Reader = T (*)(const boost::json::object&);

  template <typename T>
  T record(std::string_view key, Reader<T> reader = &T::fromJson) const {
    return readNested(key, requiredObject(key), reader);
  }
  template <typename T>
  std::optional<T> optRecord(std::string_view key, Reader<T> reader = &T::fromJson) const {
    const boost::json::value* v = find(key);
    if (v == nullptr) {
      return std::nullopt;
    }
    return readNested(key, asObject(key, *v), reader);
  }

  template <typename T>
  std::vector<T> records(std::string_view key, Reader<T> reader = &T::fromJson) const {
    return readList(key, requiredArray(key), reader);
  }
  template <typename T>
  std::optional<std::vector<T>> optRecords(std::string_view key,
                                           Reader<T> reader = &T::fromJson) const {
    const boost::json::value* v = find(key);
    if (v == nullptr) {
      return std::nullopt;
    }
    return readList(key, asArray(key, *v), reader);
  }
  // Missing or null gives an empty list.
  template <typename T>
  std::vector<T> recordsOr(std::string_view key, Reader<T> reader = &T::fromJson) const {
    auto list = optRecords<T>(key, reader);
    return list ? std::move(*list) : std::vector<T>{};
  }

  std::vector<std::string> texts(std::string_view key) const;
  std::optional<std::vector<std::string>> optTexts(std::string_view key) const;
  // Missing or null gives an empty list.
  std::vector<std::string> textsOr(std::string_view key) const;

  boost::json::object map(std::string_view key) const;
  std::optional<boost::json::object> optMap(std::string_view key) const;
  // Missing or null gives an empty map.
  boost::json::object mapOr(std::string_view key) const;

  // The tolerant converters; they never fail.
  std::optional<std::int64_t> dynamicInt(std::string_view key) const;
  std::optional<std::string> dynamicText(std::string_view key) const;

  // Throws JsonFormatError naming this record and the key.
  [[noreturn]] void fail(std::string_view key, std::string_view detail) const;

 private:
  const boost::json::value& required(std::string_view key) const;
  const boost::json::object& requiredObject(std::string_view key) const;
  const boost::json::array& requiredArray(std::string_view key) const;
  const boost::json::object& asObject(std::string_view key, const boost::json::value& v) const;
  const boost::json::array& asArray(std::string_view key, const boost::json::value& v) const;
  std::string asText(std::string_view key, const boost::json::value& v) const;
  std::int64_t asInteger(std::string_view key, const boost::json::value& v) const;
  double asReal(std::string_view key, const boost::json::value& v) const;
  bool asBoolean(std::string_view key, const boost::json::value& v) const;
  UtcTime asDateTime(std::string_view key, const boost::json::value& v) const;
  std::vector<std::string> asTexts(std::string_view key, const boost::json::array& a) const;
  [[noreturn]] void failNested(std::string_view key, std::optional<std::size_t> index,
                               const JsonFormatError& inner) const;

  template <typename T>
  T readNested(std::string_view key, const boost::json::object& object, Reader<T> reader) const {
    try {
      return reader(object);
    } catch (const JsonFormatError& e) {
      failNested(key, std::nullopt, e);
    }
  }

  template <typename T>
  std::vector<T> readList(std::string_view key, const boost::json::array& array,
                          Reader<T> reader) const {
    std::vector<T> out;
    out.reserve(array.size());
    for (std::size_t i = 0; i < array.size(); ++i) {
      const boost::json::object* object = array[i].if_object();
      if (object == nullptr) {
        failElement(key, i, "element is not an object");
      }
      try {
        out.push_back(reader(*object));
      } catch (const JsonFormatError& e) {
        failNested(key, i, e);
      }
    }
    return out;
  }

  [[noreturn]] void failElement(std::string_view key, std::size_t index,
                                std::string_view detail) const;

  const boost::json::object& json_;
  std::string recordType_;
  // Where the next key is looked for first. A record's fields are read in
  // the order they are written, and the rows that arrive (pulled frames,
  // snapshot files) keep that order, so the key asked for is most often the
  // one after the last found: one comparison instead of a hash or a scan.
  mutable std::size_t next_ = 0;
};

}  // namespace pdv
