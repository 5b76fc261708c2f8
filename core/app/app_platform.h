#pragma once

#include <filesystem>
#include <functional>
#include <memory>

#include "base/async/task.h"
#include "core/logging/log_entry_repository.h"
#include "core/store/preferences_store.h"

namespace pdv {

class Clock;
class Scheduler;

// What start-up produced and the entry binds into the provider container.
struct AppPlatform {
  std::filesystem::path dataDir;
  std::shared_ptr<PreferencesStore> preferences;
  std::shared_ptr<LogEntryRepository> logs;
};

// The steps of initAppPlatform, each replaceable so tests can record the
// order and make steps fail. defaults() gives the application's own.
struct AppPlatformSteps {
  std::function<void()> loadTimeZones;
  std::function<void()> installTrustStore;
  std::function<void()> setNumericLocale;
  std::function<Task<void>()> initAudio;
  std::function<std::filesystem::path()> initPaths;
  std::function<std::shared_ptr<PreferencesStore>(const std::filesystem::path& dataDir)>
      openPreferences;
  std::function<void(std::shared_ptr<LogEntryRepository>, std::shared_ptr<PreferencesStore>)>
      startLogPersistence;
  std::function<void()> installUiErrorHook;
  std::function<void()> installAsyncErrorHook;

  // `scheduler` and `clock` must outlive the application.
  static AppPlatformSteps defaults(Scheduler& scheduler, const Clock& clock);
};

// Prepares the process before any window exists, strictly in this order:
// time-zone database; trust store (failure logged, the system roots stay;
// the application's own step only names the bundle, which
// TrustStoreService::installPending() installs after the first frame);
// LC_NUMERIC "C" (failure logged); audio back end (failure logged); data
// directory (failure stops start-up); `onDataDir` with it (the performance
// configuration); preferences, moving an unreadable file aside; the log
// store, read from its file in the data directory, with its persistence and
// age cleanup; the UI and asynchronous error
// hooks. Call once, after the UI toolkit has initialised.
Task<AppPlatform> initAppPlatform(std::function<void(const std::filesystem::path&)> onDataDir,
                                  AppPlatformSteps steps);

// The C library's LC_NUMERIC set to "C", so native libraries read and write
// decimals with a point. Throws when the C library refuses.
void setNumericLocaleC();

}  // namespace pdv
