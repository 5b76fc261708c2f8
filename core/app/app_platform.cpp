#include "core/app/app_platform.h"

#include <date/tz.h>

#include <clocale>
#include <stdexcept>

#include "base/error_text.h"
#include "core/app/app_paths.h"
#include "core/app/global_error_hooks.h"
#include "core/app/preferences_recovery.h"
#include "core/app/trust_store_service.h"
#include "core/logging/log_persistence_service.h"
#include "core/logging/logger.h"

namespace pdv {

void setNumericLocaleC() {
  if (std::setlocale(LC_NUMERIC, "C") == nullptr) {
    throw std::runtime_error("setlocale(LC_NUMERIC, \"C\") was refused");
  }
}

AppPlatformSteps AppPlatformSteps::defaults(Scheduler& scheduler, const Clock& clock) {
  AppPlatformSteps steps;
  steps.loadTimeZones = [] { (void)date::get_tzdb(); };
  // Decoded after the first frame, or by the first request made before it.
  steps.installTrustStore = [] {
    TrustStoreService::installLater(TrustStoreService::bundledCaFile());
  };
  steps.setNumericLocale = setNumericLocaleC;
  // Alert sounds arrive with the audio layer; until then there is nothing
  // to start.
  steps.initAudio = [] { return ready(); };
  steps.initPaths = [] { return AppPaths::init(); };
  steps.openPreferences = [&clock](const std::filesystem::path& dataDir) {
    return recoverUnreadablePreferences(dataDir / PreferencesStore::kFileName, clock);
  };
  steps.startLogPersistence = [&scheduler, &clock](std::shared_ptr<LogEntryRepository> logs,
                                                   std::shared_ptr<PreferencesStore> preferences) {
    auto& service = LogPersistenceService::instance();
    service.init(std::move(logs), std::move(preferences), scheduler, clock);
    service.cleanup();
  };
  steps.installUiErrorHook = [] { pdv::installUiErrorHook(LogPersistenceService::instance()); };
  steps.installAsyncErrorHook = [] {
    pdv::installAsyncErrorHook(LogPersistenceService::instance());
  };
  return steps;
}

Task<AppPlatform> initAppPlatform(std::function<void(const std::filesystem::path&)> onDataDir,
                                  AppPlatformSteps steps) {
  const auto log = createLogger("AppPlatform");

  steps.loadTimeZones();

  try {
    steps.installTrustStore();
  } catch (...) {
    TrustStoreService::logInstallFailure(std::current_exception());
  }

  try {
    steps.setNumericLocale();
  } catch (...) {
    log->warn("Failed to set LC_NUMERIC=C: {}",
              errorText(std::current_exception(), "unrecognised exception"));
  }

  std::exception_ptr audioFailure;
  try {
    co_await steps.initAudio();
  } catch (...) {
    audioFailure = std::current_exception();
  }
  if (audioFailure) {
    log->warn("Audio back end unavailable: {}", errorText(audioFailure, "unrecognised exception"));
  }

  AppPlatform platform;
  platform.dataDir = steps.initPaths();
  if (onDataDir) {
    onDataDir(platform.dataDir);
  }
  platform.preferences = steps.openPreferences(platform.dataDir);
  // The log store keeps its entries in the data directory, so the log page
  // still shows the last days after a restart.
  platform.logs =
      std::make_shared<LogEntryRepository>(platform.dataDir / LogEntryRepository::kFileName);
  steps.startLogPersistence(platform.logs, platform.preferences);
  steps.installUiErrorHook();
  steps.installAsyncErrorHook();
  co_return platform;
}

}  // namespace pdv
