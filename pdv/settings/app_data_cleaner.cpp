#include "pdv/settings/app_data_cleaner.h"

#include <cstdlib>
#include <stdexcept>
#include <system_error>

#include "base/error_text.h"
#include "core/app/app_paths.h"
#include "core/logging/logger.h"
#include "core/providers/core_providers.h"
#include "pdv/location/error_type_name.h"

namespace pdv {

namespace fs = std::filesystem;

namespace {

constexpr const char* kCleanerLogger = "AppDataCleaner";
constexpr const char* kApplicationId = "com.corvel.pdv";

// An XDG base directory: the variable when it holds an absolute path,
// otherwise HOME/<fallback>.
fs::path xdgDir(const char* variable, const char* fallback) {
  if (const char* value = std::getenv(variable); value != nullptr && *value != '\0') {
    fs::path path(value);
    if (path.is_absolute()) {
      return path;
    }
  }
  return AppPaths::homeDirectory() / fallback;
}

// The data directory may be removed only when it is the application's own
// folder: an absolute path named "Corvel" that is not the home directory
// or the file-system root.
void ensureOwnDataDir(const fs::path& dir) {
  const fs::path normal = dir.lexically_normal();
  if (!normal.is_absolute() || normal.filename() != "Corvel" || normal == normal.root_path()) {
    throw std::runtime_error("the data directory is not the application's own folder: " +
                             normal.string());
  }
}

// Deletes a folder with its content or a file (a link is removed itself,
// never followed); a path that does not exist is no failure.
void removePath(const fs::path& path) {
  std::error_code error;
  const fs::file_status status = fs::symlink_status(path, error);
  if (error || !fs::exists(status)) {
    if (error && error != std::errc::no_such_file_or_directory) {
      throw fs::filesystem_error("cannot inspect", path, error);
    }
    return;
  }
  if (fs::is_directory(status)) {
    fs::remove_all(path);
  } else {
    fs::remove(path);
  }
}

}  // namespace

std::string AppDataWipeFailure::toString() const {
  return label + ": " + errorText(error);
}

AppDataLocations AppDataLocations::defaults() {
  AppDataLocations out;
  out.dataDir = [] { return AppPaths::cachedDataDir(); };
  out.supportDir = [] { return xdgDir("XDG_DATA_HOME", ".local/share") / kApplicationId; };
  out.cacheDir = [] { return xdgDir("XDG_CACHE_HOME", ".cache") / kApplicationId; };
  out.homeDir = [] { return AppPaths::homeDirectory(); };
  return out;
}

AppDataCleaner::AppDataCleaner(std::shared_ptr<PreferencesStore> preferences,
                               std::shared_ptr<SecureStorageService> secrets,
                               AppDataLocations locations)
    : preferences_(std::move(preferences)),
      secrets_(std::move(secrets)),
      locations_(std::move(locations)) {}

fs::path AppDataCleaner::companionRoot() const {
  return locations_.homeDir() / ".local" / "share" / "Corvel";
}

Task<std::vector<fs::path>> AppDataCleaner::targets() {
  std::vector<fs::path> out;
  if (const std::optional<fs::path> data =
          locations_.dataDir ? locations_.dataDir() : std::nullopt) {
    // "images" is the product picture cache: left behind it alone would keep
    // the data directory and its pictures on the computer.
    for (const char* name : {"cache", "sync_queue", "logs", "images", "print-config.json",
                             "update-errors.log", "login-errors.log", "performance.conf"}) {
      out.push_back(*data / name);
    }
  }
  try {
    out.push_back(locations_.supportDir());
  } catch (const std::exception& e) {
    createLogger(kCleanerLogger)->debug("Support directory unavailable: {}", errorTypeName(e));
  }
  try {
    out.push_back(locations_.cacheDir() / "inbox_media");
  } catch (const std::exception& e) {
    createLogger(kCleanerLogger)->debug("Inbox media directory unavailable: {}", errorTypeName(e));
  }
  try {
    out.push_back(companionRoot() / "PrintClientConsole");
  } catch (const std::exception& e) {
    createLogger(kCleanerLogger)->debug("Print client directory unavailable: {}", errorTypeName(e));
  }
  co_return out;
}

Task<std::vector<AppDataWipeFailure>> AppDataCleaner::wipeAll() {
  std::vector<AppDataWipeFailure> failures;
  // Without a resolved data directory nothing is touched: every other
  // target is found relative to the same home, and a wipe that guesses
  // could reach another program's files.
  std::optional<fs::path> data;
  try {
    data = locations_.dataDir ? locations_.dataDir() : std::nullopt;
    if (!data) {
      throw std::runtime_error("the data directory is not known");
    }
    ensureOwnDataDir(*data);
  } catch (const std::exception&) {
    createLogger(kCleanerLogger)->error("Local data wipe refused: data directory unresolved");
    failures.push_back({"diretório de dados", std::current_exception()});
    co_return failures;
  }

  try {
    if (!preferences_) {
      throw std::logic_error("no preferences store");
    }
    preferences_->removeAll(preferences_->keys());
    // The emptied file too: otherwise it alone keeps the data directory.
    if (const auto& file = preferences_->file()) {
      removePath(*file);
    }
  } catch (const std::exception&) {
    failures.push_back({"preferências", std::current_exception()});
  }

  std::exception_ptr secretFailure;
  try {
    if (!secrets_) {
      throw std::logic_error("no secret store");
    }
    Task<void> clearing = secrets_->clearAll();
    co_await std::move(clearing);
  } catch (const std::exception&) {
    secretFailure = std::current_exception();
  }
  if (secretFailure) {
    failures.push_back({"credenciais", secretFailure});
  }

  Task<std::vector<fs::path>> listing = targets();
  const std::vector<fs::path> paths = co_await std::move(listing);
  for (const fs::path& path : paths) {
    try {
      removePath(path);
    } catch (const std::exception&) {
      failures.push_back({path.string(), std::current_exception()});
    }
  }

  std::vector<fs::path> roots{*data};
  try {
    roots.push_back(companionRoot());
  } catch (const std::exception&) {
  }
  for (const fs::path& root : roots) {
    try {
      std::error_code error;
      if (fs::is_directory(root, error) && fs::is_empty(root)) {
        fs::remove(root);
      }
    } catch (const std::exception&) {
      failures.push_back({root.string(), std::current_exception()});
    }
  }
  co_return failures;
}

const Provider<std::shared_ptr<AppDataCleaner>> appDataCleanerProvider{
    "appDataCleanerProvider", [](Ref& ref) {
      std::shared_ptr<PreferencesService> preferences = ref.watch(preferencesServiceProvider);
      return std::make_shared<AppDataCleaner>(
          std::shared_ptr<PreferencesStore>(preferences, &preferences->store()),
          ref.watch(secureStorageServiceProvider));
    }};

}  // namespace pdv
