#pragma once

#include <date/tz.h>

namespace pdv {

// The terminal's local time zone. The TZ environment variable wins over the
// system setting (":Area/City" and "Area/City" both work); a TZ that the
// time-zone database does not know falls back to the system zone.
const date::time_zone& localTimeZone();

}  // namespace pdv
