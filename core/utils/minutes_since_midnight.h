#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace pdv {

// Name of the logger that reports unparseable clock times.
inline constexpr const char* kClockTimeLoggerName = "ClockTime";

// Minutes since midnight of a clock-time text, "HH:MM" or four digits
// "HHMM". Hours and minutes are whole decimal integers (optional sign and
// surrounding white space allowed) and are not range-checked: "25:99" gives
// 1599. Pieces after the second ":" and characters after the fourth are
// ignored. A text without ":" shorter than four characters gives nothing; a
// piece that does not parse gives nothing and logs at debug level. Never
// throws.
std::optional<std::int64_t> minutesSinceMidnight(std::string_view text);

}  // namespace pdv
