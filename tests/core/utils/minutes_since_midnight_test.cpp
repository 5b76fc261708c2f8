#include "core/utils/minutes_since_midnight.h"

#include <gtest/gtest.h>
#include <spdlog/sinks/ringbuffer_sink.h>

#include "core/logging/logger.h"

namespace pdv {
namespace minutes_since_midnight_test {
namespace {

// Captures what the clock-time logger writes during one test.
class ClockTimeLog : public ::testing::Test {
 protected:
  void SetUp() override {
    logger_ = createLogger(kClockTimeLoggerName);
    previousLevel_ = logger_->level();
    logger_->set_level(spdlog::level::debug);
    logger_->sinks().push_back(sink_);
  }
  void TearDown() override {
    auto& sinks = logger_->sinks();
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink_), sinks.end());
    logger_->set_level(previousLevel_);
  }
  std::vector<std::string> lines() { return sink_->last_formatted(); }

  std::shared_ptr<spdlog::logger> logger_;
  spdlog::level::level_enum previousLevel_ = spdlog::level::info;
  std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sink_ =
      std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(16);
};

TEST_F(ClockTimeLog, ParsesBothFormsWithoutRangeCheck) {
  struct Case {
    const char* text;
    std::optional<std::int64_t> minutes;
  };
  const Case cases[] = {
      {"08:30", 510},        {"8:5", 485},       {"00:00", 0},         {"23:59", 1439},
      {"25:99", 1599},       {"0830", 510},      {"083015", 510},      {"12:30:45", 750},
      {" 8 : 30 ", 510},     {"+8:-30", 450},    {"-1:00", -60},       {"1:2:3:4", 62},
      {"083", std::nullopt}, {"", std::nullopt}, {"12", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(minutesSinceMidnight(c.text), c.minutes) << '"' << c.text << '"';
  }
  // Too short is not an error worth logging.
  EXPECT_TRUE(lines().empty());
}

TEST_F(ClockTimeLog, UnparseablePiecesGiveNothingAndLogTheText) {
  for (const char* text : {"ab:cd", "12:", ":30", "8h30", "12:3O", "0x10:00", "1.5:00",
                           "99999999999999999999:00", "12é4", "153722867280912931:07"}) {
    EXPECT_EQ(minutesSinceMidnight(text), std::nullopt) << text;
  }
  const auto logged = lines();
  ASSERT_EQ(logged.size(), 10u);
  EXPECT_NE(logged[0].find("Unparseable clock time \"ab:cd\""), std::string::npos) << logged[0];
  EXPECT_NE(logged[0].find("[debug]"), std::string::npos) << logged[0];
  EXPECT_NE(logged[3].find("Unparseable clock time \"8h30\""), std::string::npos) << logged[3];
}

}  // namespace
}  // namespace minutes_since_midnight_test
}  // namespace pdv
