#include "core/models/logging/log_level.h"

#include <gtest/gtest.h>

namespace pdv {
namespace log_level_test {
namespace {

TEST(LogLevelTest, MapsEveryLoggerLevel) {
  struct Case {
    spdlog::level::level_enum level;
    LogLevel expected;
  };
  const Case cases[] = {
      {spdlog::level::trace, LogLevel::debug}, {spdlog::level::debug, LogLevel::debug},
      {spdlog::level::info, LogLevel::info},   {spdlog::level::warn, LogLevel::warning},
      {spdlog::level::err, LogLevel::error},   {spdlog::level::critical, LogLevel::fatal},
      {spdlog::level::off, LogLevel::debug},   {spdlog::level::n_levels, LogLevel::debug},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LogLevel::fromLoggerLevel(c.level), c.expected) << static_cast<int>(c.level);
  }
}

TEST(LogLevelTest, PositionIsTheSeverityOrderAndTextNamesTheEnumeration) {
  int expected = 0;
  for (const auto level : LogLevel::kValues) {
    EXPECT_EQ(LogLevel(level).position(), expected++);
  }
  EXPECT_EQ(LogLevel(LogLevel::warning).toString(), "LogLevel.warning");
  EXPECT_EQ(LogLevel(LogLevel::fatal).position(), 4);
}

}  // namespace
}  // namespace log_level_test
}  // namespace pdv
