#pragma once
// Removes everything the application keeps on this computer: preferences,
// its secret-store entries, snapshot files, the outgoing queue, logs,
// configuration files, caches and the installed print client. It deletes
// only the paths it lists (never a whole home or shared folder), and
// refuses to touch anything when the data directory cannot be resolved.

#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/async/task.h"
#include "base/providers/providers.h"
#include "core/store/preferences_store.h"
#include "core/store/secure_storage_service.h"

namespace pdv {

// One thing the wipe could not remove.
struct AppDataWipeFailure {
  // "preferências", "credenciais", the path of a file or folder, or
  // "diretório de dados" when the wipe refused to run.
  std::string label;
  std::exception_ptr error;

  // "<label>: <error text>"
  std::string toString() const;
};

// Where the application keeps its files. Each directory that cannot be
// obtained throws; the defaults follow the XDG variables and HOME.
struct AppDataLocations {
  // The data directory ($HOME/.config/Corvel); nothing when unknown.
  std::function<std::optional<std::filesystem::path>()> dataDir;
  // $XDG_DATA_HOME/com.corvel.pdv
  std::function<std::filesystem::path()> supportDir;
  // $XDG_CACHE_HOME/com.corvel.pdv
  std::function<std::filesystem::path()> cacheDir;
  // The home directory, for the companion tools' root.
  std::function<std::filesystem::path()> homeDir;

  static AppDataLocations defaults();
};

class AppDataCleaner {
 public:
  AppDataCleaner(std::shared_ptr<PreferencesStore> preferences,
                 std::shared_ptr<SecureStorageService> secrets,
                 AppDataLocations locations = AppDataLocations::defaults());

  // The paths wipeAll removes, in order.
  Task<std::vector<std::filesystem::path>> targets();
  // Never raises; the failures in the order they happened (empty when
  // everything was removed).
  Task<std::vector<AppDataWipeFailure>> wipeAll();

  // $HOME/.local/share/Corvel
  std::filesystem::path companionRoot() const;

 private:
  std::shared_ptr<PreferencesStore> preferences_;
  std::shared_ptr<SecureStorageService> secrets_;
  AppDataLocations locations_;
};

// Over the application's preferences and secret store.
extern const Provider<std::shared_ptr<AppDataCleaner>> appDataCleanerProvider;

}  // namespace pdv
