#pragma once

#include <memory>
#include <optional>
#include <string>

#include "base/providers/providers.h"
#include "core/config/app_config.h"
#include "core/logging/log_entry_repository.h"
#include "core/logging/log_persistence_service.h"
#include "core/models/logging/log_level.h"
#include "core/session/session_source.h"
#include "core/store/preferences_service.h"
#include "core/store/secure_storage_service.h"

namespace pdv {

// Session providers: neutral core defaults; the application binds its
// session (sign-in state) over them at start-up.

// Reading it unbound is a programming error.
inline const Provider<std::shared_ptr<SessionSource>> sessionSourceProvider{
    "sessionSourceProvider", [](Ref&) -> std::shared_ptr<SessionSource> {
      throw std::logic_error("Override sessionSourceProvider in the app");
    }};
inline const Provider<bool> sessionActiveProvider{"sessionActiveProvider",
                                                  [](Ref&) { return false; }};
inline const Provider<std::optional<std::string>> sessionTenantIdProvider{
    "sessionTenantIdProvider", [](Ref&) { return std::optional<std::string>(); }};
inline const Provider<std::optional<std::string>> activeStoreIdProvider{
    "activeStoreIdProvider", [](Ref&) { return std::optional<std::string>(); }};

// For code that only runs inside a session: the tenant / store, or a
// programming error when there is none.
inline const Provider<std::string> authenticatedTenantIdProvider{
    "authenticatedTenantIdProvider", [](Ref& ref) {
      auto tenant = ref.watch(sessionTenantIdProvider);
      if (!tenant) {
        throw std::logic_error("Not authenticated - no tenant");
      }
      return *tenant;
    }};
inline const Provider<std::string> authenticatedStoreIdProvider{
    "authenticatedStoreIdProvider", [](Ref& ref) {
      auto store = ref.watch(activeStoreIdProvider);
      if (!store) {
        throw std::logic_error("No store selected");
      }
      return *store;
    }};

// The platform's singletons.

inline const Provider<AppConfig> appConfigProvider{"appConfigProvider",
                                                   [](Ref&) { return AppConfig::instance(); }};

// Bound at start-up to the store initAppPlatform created; otherwise a
// separate empty one.
inline const Provider<std::shared_ptr<LogEntryRepository>> logEntryRepositoryProvider{
    "logEntryRepositoryProvider", [](Ref&) { return std::make_shared<LogEntryRepository>(); }};

inline const Provider<std::shared_ptr<LogPersistenceService>> logPersistenceServiceProvider{
    "logPersistenceServiceProvider", [](Ref&) { return LogPersistenceService::shared(); }};

// Bound at start-up to the preferences and secret store the platform opened.
inline const Provider<std::shared_ptr<PreferencesService>> preferencesServiceProvider =
    Provider<std::shared_ptr<PreferencesService>>::mustOverride("preferencesServiceProvider");
inline const Provider<std::shared_ptr<SecureStorageService>> secureStorageServiceProvider =
    Provider<std::shared_ptr<SecureStorageService>>::mustOverride("secureStorageServiceProvider");

// The minimum log level as UI state; set() also stores it.
class LogMinLevelNotifier : public Notifier<LogLevel::Value> {
 public:
  LogLevel::Value build(Ref& ref) override;
  void set(LogLevel level);

 private:
  std::shared_ptr<LogPersistenceService> service_;
};

inline const NotifierProvider<LogMinLevelNotifier> logMinLevelProvider{"logMinLevelProvider"};

// The application's lifecycle as the shell reports it.
enum class AppLifecycleState { resumed, inactive, hidden, paused, detached };

class AppLifecycleStateNotifier : public Notifier<AppLifecycleState> {
 public:
  AppLifecycleState build(Ref&) override { return AppLifecycleState::resumed; }
  void set(AppLifecycleState state) { setState(state); }
};

inline const NotifierProvider<AppLifecycleStateNotifier> appLifecycleStateProvider{
    "appLifecycleStateProvider"};

}  // namespace pdv
