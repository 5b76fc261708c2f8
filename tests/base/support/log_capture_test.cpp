#include "tests/support/log_capture.h"

#include <gtest/gtest.h>
#include <spdlog/sinks/null_sink.h>
#include <spdlog/spdlog.h>

namespace pdv::test {
namespace log_capture_test {
namespace {

// A registered logger at the default level whose own output goes nowhere
// (spdlog's null_logger_mt would also switch the level off).
std::shared_ptr<spdlog::logger> quietLogger(const std::string& name) {
  auto logger =
      std::make_shared<spdlog::logger>(name, std::make_shared<spdlog::sinks::null_sink_mt>());
  spdlog::register_logger(logger);
  return logger;
}

// Loggers this test registers are dropped again so other tests see the
// registry as they found it.
class LogCaptureTest : public ::testing::Test {
 protected:
  void TearDown() override {
    for (const char* name : {"capture.early", "capture.late", "capture.derived"}) {
      spdlog::drop(name);
    }
  }
};

TEST_F(LogCaptureTest, CapturesDefaultAndRegisteredLoggersWithLevelAndName) {
  auto early = quietLogger("capture.early");
  LogCapture capture;
  spdlog::warn("disk {} almost full", "/data");
  early->error("sync failed: {}", 503);

  const auto lines = capture.lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].level, spdlog::level::warn);
  EXPECT_EQ(lines[0].logger, spdlog::default_logger()->name());
  EXPECT_EQ(lines[0].message, "disk /data almost full");
  EXPECT_EQ(lines[1].logger, "capture.early");

  EXPECT_TRUE(capture.contains(spdlog::level::warn, "almost full"));
  EXPECT_FALSE(capture.contains(spdlog::level::info, "almost full"));
  EXPECT_TRUE(capture.contains(spdlog::level::err, "sync failed: 503"));
  EXPECT_TRUE(capture.contains("503"));
  EXPECT_FALSE(capture.contains("nothing like this"));

  capture.clear();
  EXPECT_TRUE(capture.lines().empty());
}

TEST_F(LogCaptureTest, ReachesLoggersCreatedDuringTheCapture) {
  LogCapture capture;
  // Built from the default logger's sinks, as the application's factory does:
  // captured from the first message.
  const auto& defaultSinks = spdlog::default_logger()->sinks();
  auto derived =
      std::make_shared<spdlog::logger>("capture.derived", defaultSinks.begin(), defaultSinks.end());
  spdlog::register_logger(derived);
  derived->info("derived first");
  // Any other registered logger: captured once the capture has looked again.
  auto late = quietLogger("capture.late");
  EXPECT_FALSE(capture.contains("late"));
  late->info("late second");

  EXPECT_TRUE(capture.contains(spdlog::level::info, "derived first"));
  EXPECT_TRUE(capture.contains(spdlog::level::info, "late second"));
}

TEST_F(LogCaptureTest, DetachesEverywhereWhenGone) {
  auto early = quietLogger("capture.early");
  const std::size_t defaultSinks = spdlog::default_logger()->sinks().size();
  {
    LogCapture capture;
    spdlog::info("during");
    EXPECT_EQ(early->sinks().size(), 2u);
    EXPECT_EQ(spdlog::default_logger()->sinks().size(), defaultSinks + 1);
  }
  EXPECT_EQ(early->sinks().size(), 1u);
  EXPECT_EQ(spdlog::default_logger()->sinks().size(), defaultSinks);

  LogCapture next;
  spdlog::info("after");
  const auto lines = next.lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].message, "after");
}

TEST_F(LogCaptureTest, LoggerLevelStillFilters) {
  LogCapture capture;
  const auto previous = spdlog::default_logger()->level();
  spdlog::set_level(spdlog::level::info);
  spdlog::debug("hidden detail");
  spdlog::set_level(spdlog::level::debug);
  spdlog::debug("visible detail");
  spdlog::set_level(previous);
  EXPECT_FALSE(capture.contains("hidden detail"));
  EXPECT_TRUE(capture.contains(spdlog::level::debug, "visible detail"));
}

}  // namespace
}  // namespace log_capture_test
}  // namespace pdv::test
