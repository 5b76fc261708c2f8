#pragma once

#include <spdlog/common.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace pdv {

// Severity of a log entry. The position is the severity order (debug lowest)
// and is what the log collector's minimum-level filter and its stored
// preference use.
class LogLevel {
 public:
  enum Value : std::uint8_t { debug, info, warning, error, fatal };
  static constexpr std::string_view kTypeName = "LogLevel";
  static constexpr std::array<Value, 5> kValues{debug, info, warning, error, fatal};

  constexpr LogLevel(Value value) noexcept : value_(value) {}  // NOLINT: members convert
  constexpr operator Value() const noexcept { return value_; }
  constexpr int position() const noexcept { return value_; }

  // trace and debug → debug, ..., critical → fatal; off and anything else the
  // logging library may add → debug. Never fails.
  static LogLevel fromLoggerLevel(spdlog::level::level_enum level) noexcept;

  std::string_view name() const noexcept;
  // "LogLevel.warning"
  std::string toString() const;

 private:
  Value value_;
};

}  // namespace pdv
