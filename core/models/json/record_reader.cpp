/*
 * Turns the entries of one JSON object into typed values, or throws an error that says where
 * reading failed. A getter looks its key up through find, which makes null and missing the same,
 * and then usually hands the value to an as* function that checks its JSON kind and converts it.
 * Required getters throw when find gives nothing, opt getters return an empty optional, and the Or
 * getters add a default on top of those. The const getters move the shared position next_, so one
 * reader must not be used from several threads at once.
 */
#include "core/models/json/record_reader.h"

#include <cmath>

#include "base/numeric/checked.h"
#include "core/models/json/int_from_dynamic_converter.h"
#include "core/models/json/string_from_dynamic_converter.h"
#include "core/models/json/utc_date_time_converter.h"

namespace pdv {

namespace {

std::string_view kindName(const boost::json::value& v) {
  switch (v.kind()) {
    case boost::json::kind::null:
      return "null";
    case boost::json::kind::bool_:
      return "a boolean";
    case boost::json::kind::int64:
    case boost::json::kind::uint64:
    case boost::json::kind::double_:
      return "a number";
    case boost::json::kind::string:
      return "a string";
    case boost::json::kind::array:
      return "an array";
    case boost::json::kind::object:
      return "an object";
  }
  return "an unknown value";
}

// Builds the detail part of a type error, such as: expected a string, found a number.
std::string expected(std::string_view what, const boost::json::value& v) {
  return "expected " + std::string(what) + ", found " + std::string(kindName(v));
}

}  // namespace

// Tries the entry at next_ first and falls back to a lookup, so the order of calls affects speed
// but not the result. The pointer returned leads into the object given to the constructor, which
// must outlive both the reader and the pointer.
const boost::json::value* RecordReader::find(std::string_view key) const {
  const boost::json::value* v = nullptr;
  // The keys of an object are unique, so the entry found at the expected
  // place is the one a lookup would find.
  if (next_ < json_.size()) {
    const boost::json::key_value_pair& expected = json_.begin()[next_];
    if (std::string_view(expected.key()) == key) {
      v = &expected.value();
      ++next_;
    }
  }
  if (v == nullptr) {
    const auto it = json_.find(key);
    if (it != json_.end()) {
      v = &it->value();
      // Reading resumes after the entry found. With keys id, note and status, asking for id and
      // then status misses at index 1, finds index 2 and sets next_ to 3. A key that is not there
      // leaves next_ alone, so an absent optional field does not spoil the guess for the next one.
      next_ = static_cast<std::size_t>(it - json_.begin()) + 1;
    }
  }
  // A null entry is reported as missing, though next_ has already moved past it.
  return v == nullptr || v->is_null() ? nullptr : v;
}

void RecordReader::fail(std::string_view key, std::string_view detail) const {
  throw JsonFormatError(recordType_ + ": key \"" + std::string(key) + "\": " + std::string(detail));
}

void RecordReader::failElement(std::string_view key, std::size_t index,
                               std::string_view detail) const {
  throw JsonFormatError(recordType_ + ": key \"" + std::string(key) + "\"[" +
                        std::to_string(index) + "]: " + std::string(detail));
}

// The inner message already begins with its own record type, so adding this record's type and key
// in front at each level builds the path from the outermost record inwards.
void RecordReader::failNested(std::string_view key, std::optional<std::size_t> index,
                              const JsonFormatError& inner) const {
  if (index) {
    failElement(key, *index, inner.what());
  }
  fail(key, inner.what());
}

const boost::json::value& RecordReader::required(std::string_view key) const {
  const boost::json::value* v = find(key);
  if (v == nullptr) {
    fail(key, "required value is missing");
  }
  return *v;
}

const boost::json::object& RecordReader::asObject(std::string_view key,
                                                  const boost::json::value& v) const {
  if (!v.is_object()) {
    fail(key, expected("an object", v));
  }
  return v.get_object();
}

const boost::json::array& RecordReader::asArray(std::string_view key,
                                                const boost::json::value& v) const {
  if (!v.is_array()) {
    fail(key, expected("an array", v));
  }
  return v.get_array();
}

const boost::json::object& RecordReader::requiredObject(std::string_view key) const {
  return asObject(key, required(key));
}

const boost::json::array& RecordReader::requiredArray(std::string_view key) const {
  return asArray(key, required(key));
}

std::string RecordReader::asText(std::string_view key, const boost::json::value& v) const {
  if (!v.is_string()) {
    fail(key, expected("a string", v));
  }
  return std::string(v.get_string());
}

std::int64_t RecordReader::asInteger(std::string_view key, const boost::json::value& v) const {
  switch (v.kind()) {
    case boost::json::kind::int64:
      return v.get_int64();
    case boost::json::kind::uint64:
      // The parser only makes a uint64 of values above INT64_MAX.
      if (v.get_uint64() <= static_cast<std::uint64_t>(INT64_MAX)) {
        return static_cast<std::int64_t>(v.get_uint64());
      }
      // fail never returns, so control does not run on into the next case.
      fail(key, "number out of range for an integer");
    case boost::json::kind::double_:
      // The fraction is dropped before the range check, so -12.7 gives -12.
      if (auto truncated = checked::tryToInt64(std::trunc(v.get_double()))) {
        return *truncated;
      }
      fail(key, "number out of range for an integer");
    default:
      fail(key, expected("a number", v));
  }
}

double RecordReader::asReal(std::string_view key, const boost::json::value& v) const {
  double out = 0;
  switch (v.kind()) {
    case boost::json::kind::int64:
      // Integers beyond 2^53 may be rounded: 9007199254740993 becomes 9007199254740992.
      out = static_cast<double>(v.get_int64());
      break;
    case boost::json::kind::uint64:
      out = static_cast<double>(v.get_uint64());
      break;
    case boost::json::kind::double_:
      out = v.get_double();
      break;
    default:
      fail(key, expected("a number", v));
  }
  // Only the double case can fail here, since every 64-bit integer converts to a finite double.
  if (!std::isfinite(out)) {
    fail(key, "number is not finite");
  }
  return out;
}

bool RecordReader::asBoolean(std::string_view key, const boost::json::value& v) const {
  if (!v.is_bool()) {
    fail(key, expected("true or false", v));
  }
  return v.get_bool();
}

UtcTime RecordReader::asDateTime(std::string_view key, const boost::json::value& v) const {
  if (!v.is_string()) {
    fail(key, expected("a date-time string", v));
  }
  // The converter is given only the text, so its error is caught and thrown again with the record
  // type and key added.
  try {
    return UtcDateTimeConverter::fromJson(v.get_string());
  } catch (const JsonFormatError& e) {
    fail(key, e.what());
  }
}

std::vector<std::string> RecordReader::asTexts(std::string_view key,
                                               const boost::json::array& a) const {
  std::vector<std::string> out;
  out.reserve(a.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    // The rule that null reads as missing holds for keys, not for elements: a list of "a" and null
    // throws at index 1, and no partial list is returned.
    if (!a[i].is_string()) {
      failElement(key, i, expected("a string", a[i]));
    }
    out.emplace_back(a[i].get_string());
  }
  return out;
}

std::string RecordReader::text(std::string_view key) const {
  return asText(key, required(key));
}

// Uses find rather than required, so missing and null give nothing, while a value of another type
// still throws in asText.
std::optional<std::string> RecordReader::optText(std::string_view key) const {
  const boost::json::value* v = find(key);
  return v == nullptr ? std::nullopt : std::optional<std::string>(asText(key, *v));
}

std::string RecordReader::textOr(std::string_view key, std::string_view fallback) const {
  auto v = optText(key);
  // An empty string that is present is kept; the fallback does not replace it.
  return v ? std::move(*v) : std::string(fallback);
}

std::int64_t RecordReader::integer(std::string_view key) const {
  return asInteger(key, required(key));
}

std::optional<std::int64_t> RecordReader::optInteger(std::string_view key) const {
  const boost::json::value* v = find(key);
  return v == nullptr ? std::nullopt : std::optional<std::int64_t>(asInteger(key, *v));
}

std::int64_t RecordReader::integerOr(std::string_view key, std::int64_t fallback) const {
  // A stored 0 is a value and wins over the fallback.
  return optInteger(key).value_or(fallback);
}

double RecordReader::real(std::string_view key) const {
  return asReal(key, required(key));
}

std::optional<double> RecordReader::optReal(std::string_view key) const {
  const boost::json::value* v = find(key);
  return v == nullptr ? std::nullopt : std::optional<double>(asReal(key, *v));
}

double RecordReader::realOr(std::string_view key, double fallback) const {
  return optReal(key).value_or(fallback);
}

bool RecordReader::boolean(std::string_view key) const {
  return asBoolean(key, required(key));
}

std::optional<bool> RecordReader::optBoolean(std::string_view key) const {
  const boost::json::value* v = find(key);
  return v == nullptr ? std::nullopt : std::optional<bool>(asBoolean(key, *v));
}

bool RecordReader::booleanOr(std::string_view key, bool fallback) const {
  // A stored false stays false even when the fallback is true.
  return optBoolean(key).value_or(fallback);
}

UtcTime RecordReader::dateTime(std::string_view key) const {
  return asDateTime(key, required(key));
}

std::optional<UtcTime> RecordReader::optDateTime(std::string_view key) const {
  const boost::json::value* v = find(key);
  return v == nullptr ? std::nullopt : std::optional<UtcTime>(asDateTime(key, *v));
}

std::vector<std::string> RecordReader::texts(std::string_view key) const {
  return asTexts(key, requiredArray(key));
}

std::optional<std::vector<std::string>> RecordReader::optTexts(std::string_view key) const {
  const boost::json::value* v = find(key);
  if (v == nullptr) {
    return std::nullopt;
  }
  return asTexts(key, asArray(key, *v));
}

std::vector<std::string> RecordReader::textsOr(std::string_view key) const {
  auto v = optTexts(key);
  // A missing list and an empty one look the same here; callers that must tell them apart need
  // optTexts.
  return v ? std::move(*v) : std::vector<std::string>{};
}

// Returns a copy, so the caller can change the map without touching the record being read.
boost::json::object RecordReader::map(std::string_view key) const {
  return requiredObject(key);
}

std::optional<boost::json::object> RecordReader::optMap(std::string_view key) const {
  const boost::json::value* v = find(key);
  if (v == nullptr) {
    return std::nullopt;
  }
  return asObject(key, *v);
}

boost::json::object RecordReader::mapOr(std::string_view key) const {
  auto v = optMap(key);
  return v ? std::move(*v) : boost::json::object{};
}

std::optional<std::int64_t> RecordReader::dynamicInt(std::string_view key) const {
  // The converter gets nullptr for both missing and null, and other values without a type check,
  // so the type errors of integer do not arise here.
  return IntFromDynamicConverter::fromJson(find(key));
}

std::optional<std::string> RecordReader::dynamicText(std::string_view key) const {
  return StringFromDynamicConverter::fromJson(find(key));
}

}  // namespace pdv
