#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "core/models/logging/log_level.h"

namespace pdv {

// One line of the application log as the in-memory log collector keeps it.
// It has no JSON form. The timestamp is the instant the logging library
// stamped on the event (or the instant a global error hook recorded it);
// pages show it in local time.
struct LogEntry {
  std::optional<std::int64_t> id;  // nothing assigns it yet; kept for stored logs
  LogLevel level = LogLevel::debug;
  std::string message;
  std::optional<std::string> error;
  std::optional<std::string> stackTrace;
  std::chrono::system_clock::time_point timestamp;
};

}  // namespace pdv
