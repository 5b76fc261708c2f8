/*
 * Sends lines through a real spdlog logger into the service's sink and checks what reaches the
 * repository and when. A captured line waits in the service's buffer until the buffer fills, the
 * flush interval passes on the virtual clock, or flush() or dispose() is called. Settings come
 * from a preferences store when init() runs, so a case that needs a stored value sets it before
 * that call. The log level is process-wide spdlog state, which the fixture puts back after its
 * tests. The last test leaves the fixture aside and looks at the application's shared service
 * instance.
 */
#include "core/logging/log_persistence_service.h"

#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

#include <thread>

#include "base/time/virtual_time.h"
#include "core/logging/logger.h"
#include "core/store/preferences_store.h"
#include "tests/support/log_capture.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/temp_home.h"

namespace pdv {
namespace log_persistence_service_test {
namespace {

class LogPersistenceServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // spdlog refuses to register two loggers under one name, so the counter gives each test its
    // own. The member initialisers have already run by now, so service_ can supply its sink.
    logger_ = std::make_shared<spdlog::logger>("persistence-test-" + std::to_string(++counter_),
                                               service_->sink());
    // A directly built spdlog logger does not take on the global level, and a later
    // spdlog::set_level reaches only registered loggers. Both steps are needed for the service's
    // minimum level to act on this logger.
    logger_->set_level(spdlog::get_level());
    spdlog::register_logger(logger_);
  }
  void TearDown() override {
    spdlog::drop(logger_->name());
    // init() and setMinLevel() change the global level, and the next SetUp copies it. Without the
    // reset, a test that ended at fatal would silence the lines of the one after it.
    spdlog::set_level(spdlog::level::info);
  }

  // One virtual clock serves both time parameters, so a single advance() moves everything the
  // service measures.
  void start() { service_->init(repository_, preferences_, time_, time_); }

  static inline int counter_ = 0;
  VirtualTime time_;
  std::shared_ptr<LogPersistenceService> service_ = LogPersistenceService::create();
  std::shared_ptr<LogEntryRepository> repository_ = std::make_shared<LogEntryRepository>();
  std::shared_ptr<PreferencesStore> preferences_ = PreferencesStore::inMemory();
  std::shared_ptr<spdlog::logger> logger_;
};

TEST_F(LogPersistenceServiceTest, MinimumLevelFiltersConsoleAndStoreAlike) {
  start();
  test::LogCapture console;
  service_->setMinLevel(LogLevel::warning);
  // The preference keeps the level as a number: warning is 2, between the 0 for debug and the 3
  // for error used in the settings table further down.
  EXPECT_EQ(preferences_->getInt("log_min_level"), 2);
  logger_->info("quiet info");
  logger_->error("loud error");
  service_->flush();
  EXPECT_FALSE(console.contains("quiet info"));
  EXPECT_TRUE(console.contains(spdlog::level::err, "loud error"));
  ASSERT_EQ(repository_->getTotalCount(), 1u);
  EXPECT_EQ(repository_->getLogs().front().message, "loud error");
  EXPECT_EQ(repository_->getLogs().front().level, LogLevel::error);
}

TEST_F(LogPersistenceServiceTest, FlushesAtFiftyEntriesOrEveryTwoSeconds) {
  start();
  // 49 entries stay one short of the size limit, and virtual time stands still while the loop
  // logs, so neither trigger can fire yet.
  for (int i = 0; i < 49; ++i) {
    logger_->info("entry {}", i);
  }
  EXPECT_EQ(repository_->getTotalCount(), 0u);
  EXPECT_EQ(service_->bufferedCount(), 49u);
  // 1999 ms is just under the interval and the next millisecond completes 2000 ms, which pins the
  // boundary exactly.
  time_.advance(std::chrono::milliseconds(1999));
  EXPECT_EQ(repository_->getTotalCount(), 0u);
  time_.advance(std::chrono::milliseconds(1));
  EXPECT_EQ(repository_->getTotalCount(), 49u);

  for (int i = 0; i < 49; ++i) {
    logger_->info("more {}", i);
  }
  EXPECT_EQ(repository_->getTotalCount(), 49u);
  // The fiftieth line flushes within the logging call, with no clock movement: 49 stored earlier
  // plus 50 now makes 99.
  logger_->info("the fiftieth");
  EXPECT_EQ(repository_->getTotalCount(), 99u);
  EXPECT_EQ(service_->bufferedCount(), 0u);
  // getLogs() returns the newest entry first, so front() is the line logged last.
  EXPECT_EQ(repository_->getLogs().front().message, "the fiftieth");
}

TEST_F(LogPersistenceServiceTest, EntriesBeforeInitWaitForTheFirstFlush) {
  logger_->warn("early");
  EXPECT_EQ(service_->bufferedCount(), 1u);
  start();
  time_.advance(LogPersistenceService::kFlushInterval);
  ASSERT_EQ(repository_->getTotalCount(), 1u);
  EXPECT_EQ(repository_->getLogs().front().message, "early");
}

TEST_F(LogPersistenceServiceTest, StoredSettingsAreLoadedWhenSane) {
  struct Case {
    std::optional<std::int64_t> level;
    std::optional<std::int64_t> days;
    LogLevel expectedLevel;
    int expectedDays;
  };
  // A missing or out-of-range value falls back to its default, info or 3 days. Level 7 and level
  // -1 both give info, and -1 or 100000 days both give 3. Zero is a valid value for either setting
  // and must not be taken for "not set".
  const Case cases[] = {
      {std::nullopt, std::nullopt, LogLevel::info, 3},
      {3, 7, LogLevel::error, 7},
      {0, 0, LogLevel::debug, 0},
      {7, -1, LogLevel::info, 3},
      {-1, 100000, LogLevel::info, 3},
  };
  for (const auto& c : cases) {
    auto service = LogPersistenceService::create();
    auto preferences = PreferencesStore::inMemory();
    if (c.level) {
      preferences->setInt("log_min_level", *c.level);
    }
    if (c.days) {
      preferences->setInt("log_ttl_days", *c.days);
    }
    service->init(repository_, preferences, time_, time_);
    EXPECT_EQ(service->minLevel(), c.expectedLevel);
    EXPECT_EQ(service->ttlDays(), c.expectedDays);
    // init() also applies the loaded level to spdlog as a whole, not just to the service's own
    // field.
    EXPECT_EQ(spdlog::get_level(), toSpdlogLevel(c.expectedLevel));
  }
  auto typed = PreferencesStore::inMemory();
  // A value stored under the right key but as a string counts as unusable and gives the default;
  // init() does not fail on it.
  typed->setString("log_min_level", "warning");
  auto service = LogPersistenceService::create();
  service->init(repository_, typed, time_, time_);
  EXPECT_EQ(service->minLevel(), LogLevel::info);

  service->setTtlDays(5);
  EXPECT_EQ(typed->getInt("log_ttl_days"), 5);
}

TEST_F(LogPersistenceServiceTest, CleanupUsesTheRetentionInDays) {
  preferences_->setInt("log_ttl_days", 2);
  start();
  LogEntry old;
  old.message = "three days old";
  old.timestamp = time_.nowUtc() - std::chrono::hours(72);
  LogEntry recent;
  recent.message = "one day old";
  recent.timestamp = time_.nowUtc() - std::chrono::hours(24);
  // Inserting straight into the repository allows backdated timestamps. With a retention of 2 days
  // (48 hours), the 72-hour entry goes and the 24-hour one stays.
  repository_->insertBatch({old, recent});
  service_->cleanup();
  ASSERT_EQ(repository_->getTotalCount(), 1u);
  EXPECT_EQ(repository_->getLogs().front().message, "one day old");
}

TEST_F(LogPersistenceServiceTest, StructuredEventsAreErrorsDroppedOnlyBelowFatal) {
  start();
  service_->addStructuredEvent("boom", "Unhandled exception: boom");
  service_->flush();
  ASSERT_EQ(repository_->getTotalCount(), 1u);
  const auto stored = repository_->getLogs().front();
  EXPECT_EQ(stored.level, LogLevel::error);
  EXPECT_EQ(stored.error, "boom");
  EXPECT_EQ(stored.timestamp, time_.nowUtc());

  // Structured events carry the level error, so a minimum of fatal is the one setting that drops
  // them; the count stays at 1.
  service_->setMinLevel(LogLevel::fatal);
  service_->addStructuredEvent("x", "dropped");
  service_->flush();
  EXPECT_EQ(repository_->getTotalCount(), 1u);
}

TEST_F(LogPersistenceServiceTest, LiveStreamAndDispose) {
  start();
  std::vector<std::string> live;
  auto subscription =
      service_->logStream().listen([&](const LogEntry& e) { live.push_back(e.message); });
  logger_->info("one");
  logger_->warn("two");
  // Listeners are served through the main loop, so it has to be pumped before the received lines
  // can be compared.
  test::pumpUntil([&] { return live.size() == 2; });
  EXPECT_EQ(live, (std::vector<std::string>{"one", "two"}));

  // Neither line was flushed until here, so the count of 2 shows that dispose() writes out the
  // remaining buffer.
  service_->dispose();
  EXPECT_EQ(repository_->getTotalCount(), 2u);
  logger_->info("after dispose");
  test::pumpPending();
  EXPECT_EQ(live.size(), 2u);
  time_.advance(std::chrono::seconds(10));
  EXPECT_EQ(repository_->getTotalCount(), 2u);  // the timer is gone
}

TEST_F(LogPersistenceServiceTest, TheLastDaysSurviveARestartOfTheApplication) {
  test::TempHome home;
  const auto file = home.configDir() / "Corvel" / LogEntryRepository::kFileName;
  {
    // The first session: a week-old line from earlier, then today's.
    auto logs = std::make_shared<LogEntryRepository>(file);
    LogEntry weekOld;
    weekOld.level = LogLevel::warning;
    weekOld.message = "a week ago";
    weekOld.timestamp = time_.nowUtc() - std::chrono::hours(24 * 7);
    logs->insertBatch({weekOld});
    // start() is not used because this session needs the repository backed by the file.
    service_->init(logs, preferences_, time_, time_);
    logger_->error("first session");
    service_->dispose();  // the orderly exit
  }
  time_.advance(std::chrono::hours(1));
  // The next start: a new store read from the file, pruned to the retention.
  auto logs = std::make_shared<LogEntryRepository>(file);
  auto next = LogPersistenceService::create();
  next->init(logs, preferences_, time_, time_);
  // No retention is stored, so the default 3 days apply. By now the old line is 169 hours old,
  // beyond the 72 allowed, and the other is one hour old.
  next->cleanup();
  std::vector<std::string> shown;
  for (const auto& e : logs->getLogs()) {
    shown.push_back(e.message);
  }
  EXPECT_EQ(shown, std::vector<std::string>{"first session"});
  // Another repository built from the same file shows what was really written, independent of the
  // entries held in memory by logs.
  EXPECT_EQ(LogEntryRepository(file).getTotalCount(), 1u) << "pruned on disk too";
  next->dispose();
}

TEST_F(LogPersistenceServiceTest, WorkerThreadLinesArriveOnTheUiThread) {
  start();
  std::thread worker([this] { logger_->warn("from a worker"); });
  worker.join();
  // join() only ensures that the logging call has returned. The line enters the buffer once the
  // main loop runs, so flushing without pumping first could find nothing.
  ASSERT_TRUE(test::pumpUntil([&] { return service_->bufferedCount() == 1; }));
  service_->flush();
  EXPECT_EQ(repository_->getLogs().front().message, "from a worker");
}

TEST(CreateLoggerTest, NewLoggersAreCapturedFromTheirFirstLine) {
  test::LogCapture capture;
  const auto logger = createLogger("CreateLoggerTest.fresh");
  logger->warn("first line");
  const auto lines = capture.lines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back().logger, "CreateLoggerTest.fresh");
  EXPECT_EQ(lines.back().message, "first line");
  // Asking again for the same name returns the same logger object, where registering a second one
  // would make spdlog throw.
  EXPECT_EQ(createLogger("CreateLoggerTest.fresh"), logger);

  // The application's log store sees them too.
  const auto& sinks = logger->sinks();
  EXPECT_NE(std::find(sinks.begin(), sinks.end(), LogPersistenceService::instance().sink()),
            sinks.end());
}

}  // namespace
}  // namespace log_persistence_service_test
}  // namespace pdv
