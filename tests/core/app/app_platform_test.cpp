#include "core/app/app_platform.h"

#include <glib.h>
#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

#include <clocale>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/async/unhandled_error.h"
#include "base/time/virtual_time.h"
#include "core/app/global_error_hooks.h"
#include "core/logging/log_persistence_service.h"
#include "tests/support/log_capture.h"
#include "tests/support/main_loop_pump.h"

namespace pdv {
namespace app_platform_test {
namespace {

// Steps that record their order; any of them can be told to fail.
class RecordingSteps {
 public:
  std::vector<std::string> calls;
  // Matched as prefixes, so "preferences" also hits the recorded name "preferences /data/dir".
  std::vector<std::string> failing;

  // The returned functions point back to this object, which must outlive the start-up that runs
  // them.
  AppPlatformSteps steps() {
    AppPlatformSteps s;
    s.loadTimeZones = [this] { step("timeZones"); };
    s.installTrustStore = [this] { step("trustStore"); };
    s.setNumericLocale = [this] { step("numericLocale"); };
    // Not a coroutine, so a failing step throws from the call itself, before there is a task that
    // could carry the error.
    s.initAudio = [this]() -> Task<void> {
      step("audio");
      return ready();
    };
    s.initPaths = [this] {
      step("paths");
      return std::filesystem::path("/data/dir");
    };
    s.openPreferences = [this](const std::filesystem::path& dir) {
      step("preferences " + dir.string());
      return PreferencesStore::inMemory();
    };
    s.startLogPersistence = [this](std::shared_ptr<LogEntryRepository> logs,
                                   std::shared_ptr<PreferencesStore> preferences) {
      // A missing or non-empty repository, or missing preferences, turns the name into "logs?",
      // and the comparison with the expected order then fails.
      step(std::string("logs") + (logs && logs->getTotalCount() == 0 && preferences ? "" : "?"));
    };
    s.installUiErrorHook = [this] { step("uiHook"); };
    s.installAsyncErrorHook = [this] { step("asyncHook"); };
    return s;
  }

 private:
  // The name is recorded before the throw, so a failing step still shows up as the last one
  // reached.
  void step(const std::string& name) {
    calls.push_back(name);
    for (const auto& f : failing) {
      if (name.starts_with(f)) {
        throw std::runtime_error(f + " broke");
      }
    }
  }
};

// "callback" is no step: the tests' onDataDir function adds it. It has to come once the path is
// known and before the preferences are opened.
const std::vector<std::string> kFullOrder{
    "timeZones", "trustStore", "numericLocale",         "audio",
    "paths",     "callback",   "preferences /data/dir", "logs",
    "uiHook",    "asyncHook"};

TEST(AppPlatformTest, StepsRunInOrderAndHandBackWhatTheyMade) {
  RecordingSteps recorder;
  std::filesystem::path seen;
  auto onDataDir = [&](const std::filesystem::path& dir) {
    recorder.calls.push_back("callback");
    seen = dir;
  };
  const AppPlatform platform = test::runToCompletion(initAppPlatform(onDataDir, recorder.steps()));
  EXPECT_EQ(recorder.calls, kFullOrder);
  EXPECT_EQ(seen, "/data/dir");
  EXPECT_EQ(platform.dataDir, "/data/dir");
  EXPECT_NE(platform.preferences, nullptr);
  ASSERT_NE(platform.logs, nullptr);
  EXPECT_EQ(platform.logs->getTotalCount(), 0u);
}

TEST(AppPlatformTest, TrustStoreLocaleAndAudioFailuresAreLoggedAndSkipped) {
  test::LogCapture logs;
  RecordingSteps recorder;
  recorder.failing = {"trustStore", "numericLocale", "audio"};
  auto onDataDir = [&](const std::filesystem::path&) { recorder.calls.push_back("callback"); };
  test::runToCompletion(initAppPlatform(onDataDir, recorder.steps()));
  // All ten names are present although three of the steps threw.
  EXPECT_EQ(recorder.calls, kFullOrder);
  EXPECT_TRUE(logs.contains(
      spdlog::level::err, "Trust store failed to load packages/corvel_core/assets/ca/cacert.pem"));
  EXPECT_TRUE(logs.contains(spdlog::level::err, "trustStore broke"));
  EXPECT_TRUE(
      logs.contains(spdlog::level::warn, "Failed to set LC_NUMERIC=C: numericLocale broke"));
  EXPECT_TRUE(logs.contains(spdlog::level::warn, "Audio back end unavailable: audio broke"));
}

TEST(AppPlatformTest, OtherFailuresStopStartUp) {
  struct Case {
    const char* failing;
    // Ends with the failing step itself; anything after it would mean that the start-up went on.
    std::vector<std::string> reached;
  };
  const Case cases[] = {
      {"timeZones", {"timeZones"}},
      {"paths", {"timeZones", "trustStore", "numericLocale", "audio", "paths"}},
      {"preferences",
       {"timeZones", "trustStore", "numericLocale", "audio", "paths", "callback",
        "preferences /data/dir"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.failing);
    RecordingSteps recorder;
    recorder.failing = {c.failing};
    auto onDataDir = [&](const std::filesystem::path&) { recorder.calls.push_back("callback"); };
    EXPECT_THROW(test::runToCompletion(initAppPlatform(onDataDir, recorder.steps())),
                 std::runtime_error);
    EXPECT_EQ(recorder.calls, c.reached);
  }
}

TEST(AppPlatformTest, NumericLocaleBecomesC) {
  // A program starts in the "C" locale, so without this change the check below would hold even if
  // setNumericLocaleC() did nothing.
  ASSERT_NE(std::setlocale(LC_NUMERIC, "C.UTF-8"), nullptr);
  setNumericLocaleC();
  // A null locale only queries the current setting.
  EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
}

class GlobalErrorHooksTest : public ::testing::Test {
 protected:
  // Virtual time stands still here, so the tests call flush() to get entries into the repository
  // instead of advancing it.
  void SetUp() override { service_->init(repository_, nullptr, time_, time_); }
  void TearDown() override {
    // Both hooks are process-wide and were installed for this test's service, so they are removed
    // before the service goes.
    setUnhandledTaskErrorHandler(nullptr);
    g_log_set_default_handler(g_log_default_handler, nullptr);
    spdlog::set_level(spdlog::level::info);
  }

  // Declared before the service that is initialised with it, so it is destroyed after it.
  VirtualTime time_;
  std::shared_ptr<LogPersistenceService> service_ = LogPersistenceService::create();
  std::shared_ptr<LogEntryRepository> repository_ = std::make_shared<LogEntryRepository>();
};

Task<void> failLater() {
  // Suspends first, so the exception comes only when the loop resumes the task, after detach() has
  // left nobody to await it.
  co_await yieldToLoop();
  throw std::runtime_error("lost task");
}

TEST_F(GlobalErrorHooksTest, UnhandledAsyncErrorsAreRecordedAndTheProcessGoesOn) {
  // Passing null hands back the handler that was in place, which the end of the test installs
  // again.
  const auto previous = setUnhandledTaskErrorHandler(nullptr);
  installAsyncErrorHook(*service_);
  failLater().detach();
  ASSERT_TRUE(test::pumpUntil([&] {
    // Flushed on every look because the entry does not exist until the loop has resumed the task
    // and the hook has run.
    service_->flush();
    return repository_->getTotalCount() == 1;
  }));
  const auto entry = repository_->getLogs().front();
  EXPECT_EQ(entry.level, LogLevel::error);
  EXPECT_EQ(entry.message, "Unhandled exception: lost task");
  EXPECT_EQ(entry.error, "lost task");
  setUnhandledTaskErrorHandler(previous);
}

TEST_F(GlobalErrorHooksTest, CriticalLibraryMessagesAreRecordedAsUiErrors) {
  installUiErrorHook(*service_);
  g_log("Gtk", G_LOG_LEVEL_CRITICAL, "gtk_widget_show: assertion 'GTK_IS_WIDGET (widget)' failed");
  g_log("Gtk", G_LOG_LEVEL_MESSAGE, "just a message");
  service_->flush();
  // Two messages were logged but one entry is expected: the critical one is recorded, the ordinary
  // one is not.
  ASSERT_EQ(repository_->getTotalCount(), 1u);
  const auto entry = repository_->getLogs().front();
  EXPECT_EQ(entry.message,
            "UI framework error: Gtk: gtk_widget_show: assertion 'GTK_IS_WIDGET (widget)' failed");
  EXPECT_EQ(entry.level, LogLevel::error);

  reportUiFrameworkError(*service_, "exception in a signal handler", "std::bad_alloc");
  service_->flush();
  // The later report is expected at the front, so getLogs() lists the newest entry first. The
  // detail "std::bad_alloc" is not part of the message.
  EXPECT_EQ(repository_->getLogs().front().message,
            "UI framework error: exception in a signal handler");
}

}  // namespace
}  // namespace app_platform_test
}  // namespace pdv
