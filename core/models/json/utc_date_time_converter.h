#pragma once

#include <array>
#include <string>
#include <string_view>

#include "core/utils/utc_time.h"

namespace pdv {

// Date-times of server records. Reads ISO-8601: a date ("2024-03-01" or
// "20240301", years of 4 to 6 digits with an optional sign), optionally a
// time after "T" or a blank (hours, optional minutes, seconds and a fraction
// with "." or ","; colons optional), optionally a zone ("Z" or ±HH[:MM],
// optionally after a blank). Without a zone the text is the terminal's local
// time. Fractions beyond microseconds are cut off. A text that is not such a
// date-time (or names a day that does not exist) throws JsonFormatError.
//
// Writes UTC as 2024-03-01T15:00:00.000Z, with three more digits when the
// value has microseconds.
struct UtcDateTimeConverter {
  static UtcTime fromJson(std::string_view text);
  static std::string toJson(UtcTime value);

  // The same text written into `buffer`, for callers that put it straight
  // into a JSON string of their own storage; the view points into `buffer`.
  using Buffer = std::array<char, 48>;
  static std::string_view toJson(UtcTime value, Buffer& buffer);
};

}  // namespace pdv
