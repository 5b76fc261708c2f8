#pragma once
// A time zone argument: an IANA name, or null for the zone TZ names (the
// terminal's own, as the screens read it from the clock).

#include <date/tz.h>

#include <exception>
#include <optional>
#include <string>

#include "core/utils/local_time_zone.h"
#include "tools/probe/probe_registry.h"

namespace pdv::probe {

inline const date::time_zone* probeZoneArg(const std::optional<std::string>& zone) {
  if (!zone) {
    return &localTimeZone();
  }
  try {
    return date::locate_zone(*zone);
  } catch (const std::exception&) {
    throw UsageError("unknown time zone " + *zone);
  }
}

}  // namespace pdv::probe
