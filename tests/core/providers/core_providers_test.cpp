/*
 * Reads the core providers through a ProviderContainer, first with nothing bound and then with
 * overrides, and checks defaults, error texts and the addresses derived from a server URL. Tests
 * that need a container build their own, so overrides and notifier state do not pass from one to
 * another. The log level reaches further, because spdlog keeps it for the whole process. The last
 * test reads the production configuration directly, without a container.
 */
#include "core/providers/core_providers.h"

#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

#include "base/time/virtual_time.h"
#include "core/store/preferences_store.h"

namespace pdv {
namespace core_providers_test {
namespace {

// Turns an expected throw into its message so that a test can compare the exact wording. A read
// that returns normally yields "<no error>", so a missing throw shows up as an ordinary text
// mismatch.
template <class F>
std::string errorOf(F&& read) {
  try {
    read();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "<no error>";
}

TEST(CoreProvidersTest, SessionDefaultsAreNeutral) {
  ProviderContainer container;
  EXPECT_EQ(errorOf([&] { container.read(sessionSourceProvider); }),
            "Override sessionSourceProvider in the app");
  EXPECT_FALSE(container.read(sessionActiveProvider));
  EXPECT_EQ(container.read(sessionTenantIdProvider), std::nullopt);
  EXPECT_EQ(container.read(activeStoreIdProvider), std::nullopt);
  EXPECT_EQ(errorOf([&] { container.read(authenticatedTenantIdProvider); }),
            "Not authenticated - no tenant");
  EXPECT_EQ(errorOf([&] { container.read(authenticatedStoreIdProvider); }), "No store selected");
  // Compared with the shared instance instead of a literal, so a changed production address does
  // not break this check.
  EXPECT_EQ(container.read(appConfigProvider).syncConfig.apiBaseUrl,
            AppConfig::instance().syncConfig.apiBaseUrl);
  EXPECT_EQ(container.read(appLifecycleStateProvider), AppLifecycleState::resumed);
}

TEST(CoreProvidersTest, TheApplicationsBindingsWin) {
  ProviderContainer container({
      overrideWithValue(sessionTenantIdProvider, std::optional<std::string>("t1")),
      overrideWithValue(activeStoreIdProvider, std::optional<std::string>("s1")),
      overrideWithValue(sessionActiveProvider, true),
      overrideWithValue(appConfigProvider,
                        AppConfig::withServer("http://127.0.0.1:8080", "http://127.0.0.1:8081")),
  });
  // The same read that throws while the tenant is nullopt now yields the bare string, without the
  // optional around it.
  EXPECT_EQ(container.read(authenticatedTenantIdProvider), "t1");
  EXPECT_EQ(container.read(authenticatedStoreIdProvider), "s1");
  EXPECT_TRUE(container.read(sessionActiveProvider));
  const AppConfig config = container.read(appConfigProvider);
  // Built from the first argument: http becomes ws and /ws is appended, so the port is 8080, not
  // 8081. The braced parts of the feed addresses below must stay literal.
  EXPECT_EQ(config.syncConfig.wsUrl, "ws://127.0.0.1:8080/ws");
  EXPECT_EQ(config.printClientAppcastUrl,
            "http://127.0.0.1:8080/static/corvel-print/{rid}/appcast.xml");
  EXPECT_EQ(config.fiscalCliAppcastUrl,
            "http://127.0.0.1:8080/static/corvel-fiscal/{platform}/appcast.xml");
}

TEST(CoreProvidersTest, LogLevelAndLifecycleNotifiers) {
  VirtualTime time;
  auto service = LogPersistenceService::create();
  auto preferences = PreferencesStore::inMemory();
  service->init(std::make_shared<LogEntryRepository>(), preferences, time, time);
  // The container gets the very instance the test holds, which is why service->minLevel() can show
  // what the notifier changed.
  ProviderContainer container({overrideWithValue(logPersistenceServiceProvider, service)});

  EXPECT_EQ(container.read(logMinLevelProvider), LogLevel::info);
  container.read(logMinLevelProvider.notifier()).set(LogLevel::warning);
  EXPECT_EQ(container.read(logMinLevelProvider), LogLevel::warning);
  EXPECT_EQ(service->minLevel(), LogLevel::warning);
  EXPECT_EQ(preferences->getInt("log_min_level"), 2);
  // Restores the process-wide level for tests that run later in the same process.
  spdlog::set_level(spdlog::level::info);

  container.read(appLifecycleStateProvider.notifier()).set(AppLifecycleState::paused);
  EXPECT_EQ(container.read(appLifecycleStateProvider), AppLifecycleState::paused);
}

TEST(ProductionConfigTest, FeedTemplatesKeepTheirPlaceholders) {
  const AppConfig& config = AppConfig::instance();
  EXPECT_TRUE(config.fiscalConfig.enabled);
  EXPECT_TRUE(config.syncConfig.wsUrl.starts_with("wss://"));
  EXPECT_TRUE(config.syncConfig.wsUrl.ends_with("/ws"));
  EXPECT_TRUE(config.printClientAppcastUrl.ends_with("/corvel-print/{rid}/appcast.xml"));
  EXPECT_TRUE(config.fiscalCliAppcastUrl.ends_with("/corvel-fiscal/{platform}/appcast.xml"));
  EXPECT_EQ(config.syncConfig.toString(), "SyncConfig(wsUrl: " + config.syncConfig.wsUrl +
                                              ", apiBaseUrl: " + config.syncConfig.apiBaseUrl +
                                              ")");
}

}  // namespace
}  // namespace core_providers_test
}  // namespace pdv
