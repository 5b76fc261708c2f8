#include "core/models/json/iso_date_time.h"

#include <boost/json/string.hpp>

#include "core/models/json/json_format_error.h"
#include "core/models/json/utc_date_time_converter.h"
#include "core/utils/local_time_zone.h"

namespace pdv {

namespace {

// The shared parser converts a zone-less text to UTC through the local zone
// and does not say whether the text had a zone. Giving it the text with "Z"
// appended tells both at once: that only parses when the text had no zone of
// its own, and then yields the wall clock unchanged. A date alone needs a time
// before the zone.
std::optional<IsoDateTime::LocalTime> parseWallClock(std::string_view text) {
  if (text.empty() || text.back() == ' ') {
    return std::nullopt;  // the shared parser refuses these; "Z" would hide that
  }
  for (const std::string_view suffix : {"Z", "T00Z"}) {
    try {
      const UtcTime asUtc = UtcDateTimeConverter::fromJson(std::string(text) + std::string(suffix));
      return IsoDateTime::LocalTime{asUtc.time_since_epoch()};
    } catch (const JsonFormatError&) {
    }
  }
  return std::nullopt;
}

}  // namespace

IsoDateTime IsoDateTime::parse(std::string_view text) {
  if (auto wallClock = parseWallClock(text)) {
    // Still refuse what the shared parser refuses for a local time (years the
    // time-zone database cannot place).
    UtcDateTimeConverter::fromJson(text);
    return local(*wallClock);
  }
  return utc(UtcDateTimeConverter::fromJson(text));
}

std::string IsoDateTime::toIso() const {
  std::string text = UtcDateTimeConverter::toJson(UtcTime{ticks_});
  if (!isUtc_) {
    text.pop_back();  // the "Z"
  }
  return text;
}

UtcTime IsoDateTime::toUtc() const {
  if (isUtc_) {
    return UtcTime{ticks_};
  }
  // The same choice as the shared parser for skipped and repeated local times.
  return localTimeZone().to_sys(LocalTime{ticks_}, date::choose::earliest);
}

IsoDateTime readIsoDateTime(const RecordReader& reader, std::string_view key) {
  auto value = readOptIsoDateTime(reader, key);
  if (!value) {
    reader.fail(key, "required value is missing");
  }
  return *value;
}

std::optional<IsoDateTime> readOptIsoDateTime(const RecordReader& reader, std::string_view key) {
  const boost::json::value* v = reader.find(key);
  if (v == nullptr) {
    return std::nullopt;
  }
  if (!v->is_string()) {
    reader.fail(key, "expected a date-time string");
  }
  try {
    return IsoDateTime::parse(v->get_string());
  } catch (const JsonFormatError& e) {
    reader.fail(key, e.what());
  }
}

boost::json::value isoDateTimeJson(const std::optional<IsoDateTime>& value) {
  if (!value) {
    return nullptr;
  }
  return boost::json::string(value->toIso());
}

}  // namespace pdv
