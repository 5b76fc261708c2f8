#pragma once

#include <date/date.h>

#include <boost/json/value.hpp>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "core/models/json/record_reader.h"
#include "core/utils/utc_time.h"

namespace pdv {

// A date-time of a document only this terminal writes (queue items, the
// order-screen settings). Unlike server records these are not forced to UTC:
// the value is kept the way its text was written, so a text with a zone ("Z"
// or an offset) is a UTC instant and is written back with "Z", and a text
// without one is a wall-clock time of the terminal and is written back
// without a zone. Re-reading a written value therefore gives the same value,
// whatever zone the machine is in when it reads it again.
class IsoDateTime {
 public:
  using LocalTime = date::local_time<std::chrono::microseconds>;

  static IsoDateTime utc(UtcTime instant) { return IsoDateTime(instant.time_since_epoch(), true); }
  static IsoDateTime local(LocalTime wallClock) {
    return IsoDateTime(wallClock.time_since_epoch(), false);
  }

  // Any text UtcDateTimeConverter accepts; throws JsonFormatError otherwise.
  static IsoDateTime parse(std::string_view text);

  // 2024-03-01T15:00:00.000Z for a UTC value, 2024-03-01T12:00:00.000 for a
  // wall-clock one; three more digits when the value has microseconds.
  std::string toIso() const;

  bool isUtc() const { return isUtc_; }
  // The date and time as written, without applying any zone (for a UTC
  // value, the UTC wall clock).
  LocalTime wallClock() const { return LocalTime{ticks_}; }
  // The instant; a wall-clock value is taken in the terminal's local zone.
  UtcTime toUtc() const;

  friend bool operator==(const IsoDateTime&, const IsoDateTime&) = default;

 private:
  IsoDateTime(std::chrono::microseconds ticks, bool isUtc) : ticks_(ticks), isUtc_(isUtc) {}

  std::chrono::microseconds ticks_;  // since 1970-01-01T00:00 UTC, or wall clock
  bool isUtc_;
};

// Reader and writer glue for RecordReader/RecordWriter: the key must hold a
// string; a missing or null key fails the required form and gives nothing in
// the optional one.
IsoDateTime readIsoDateTime(const RecordReader& reader, std::string_view key);
std::optional<IsoDateTime> readOptIsoDateTime(const RecordReader& reader, std::string_view key);
// Null for nothing, which RecordWriter::value leaves out.
boost::json::value isoDateTimeJson(const std::optional<IsoDateTime>& value);

}  // namespace pdv
