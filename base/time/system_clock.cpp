#include "base/time/system_clock.h"

#include <date/tz.h>

#include <cstdlib>
#include <exception>

namespace pdv {
namespace {

std::string currentTzVariable() {
  const char* tz = std::getenv("TZ");
  return tz ? std::string(tz) : std::string();
}

const date::time_zone* zoneFor(const std::string& tzVariable) {
  std::string name = tzVariable;
  // POSIX allows a leading colon before a zone name.
  if (!name.empty() && name.front() == ':') {
    name.erase(0, 1);
  }
  if (!name.empty()) {
    try {
      return date::locate_zone(name);
    } catch (const std::exception&) {
      // Not a zone name (a POSIX rule string or a typo): fall through to the
      // system zone rather than fail start-up.
    }
  }
  try {
    return date::current_zone();
  } catch (const std::exception&) {
    return date::locate_zone("UTC");
  }
}

}  // namespace

Clock::UtcTime SystemClock::nowUtc() const {
  return std::chrono::system_clock::now();
}

Clock::MonotonicTime SystemClock::monotonic() const {
  return std::chrono::steady_clock::now();
}

const date::time_zone* SystemClock::localZone() const {
  std::string tz = currentTzVariable();
  std::lock_guard lock(mutex_);
  if (!cachedTz_ || *cachedTz_ != tz || !cachedZone_) {
    cachedZone_ = zoneFor(tz);
    cachedTz_ = std::move(tz);
  }
  return cachedZone_;
}

const date::time_zone* SystemClock::resolveLocalZone() {
  return zoneFor(currentTzVariable());
}

}  // namespace pdv
