#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>

namespace pdv {

// No home directory could be found: neither a usable HOME nor an entry in
// the password database. The application refuses to start rather than
// write its data relative to the working directory.
class HomeDirectoryMissing : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The data directory, $HOME/.config/Corvel, shared by every file the
// application writes. init() runs once at start-up; the strict dataDir()
// is for code that only runs afterwards (snapshots, outgoing queue), the
// lenient cachedDataDir() for code that may run earlier and then does nothing.
class AppPaths {
 public:
  AppPaths() = delete;

  // Creates the directory (and missing parents) with mode 0700 and caches
  // its path; later calls return the cached path without touching the disk.
  // Throws HomeDirectoryMissing, or std::filesystem::filesystem_error when
  // the directory cannot be created.
  static std::filesystem::path init();

  // The cached path; std::logic_error before init().
  static std::filesystem::path dataDir();
  static std::optional<std::filesystem::path> cachedDataDir();

  // HOME read from the environment on every call (GLib caches its own
  // answer), used when it is an absolute path; otherwise the password
  // database's entry for this user. Throws HomeDirectoryMissing.
  static std::filesystem::path homeDirectory();

  // Forgets the cached path so a test can start over in another HOME.
  static void resetForTesting();
};

}  // namespace pdv
