#pragma once

#include <chrono>

namespace pdv {

// Every date-time a record holds: an instant in UTC with microsecond
// precision (the finest the wire form carries).
using UtcTime = std::chrono::sys_time<std::chrono::microseconds>;

// The device clock, in UTC.
inline UtcTime deviceNowUtc() {
  return std::chrono::floor<std::chrono::microseconds>(std::chrono::system_clock::now());
}

}  // namespace pdv
