#include "core/models/logging/log_level.h"

namespace pdv {

LogLevel LogLevel::fromLoggerLevel(spdlog::level::level_enum level) noexcept {
  switch (level) {
    case spdlog::level::trace:
    case spdlog::level::debug:
      return debug;
    case spdlog::level::info:
      return info;
    case spdlog::level::warn:
      return warning;
    case spdlog::level::err:
      return error;
    case spdlog::level::critical:
      return fatal;
    default:
      return debug;
  }
}

std::string_view LogLevel::name() const noexcept {
  static constexpr std::array<std::string_view, 5> kNames{"debug", "info", "warning", "error",
                                                          "fatal"};
  return kNames[value_];
}

std::string LogLevel::toString() const {
  return std::string(kTypeName) + "." + std::string(name());
}

}  // namespace pdv
