/*
 * Works out the user's data directory, creates it with owner-only access and remembers it for the
 * whole process. init() has to succeed before dataDir(), which throws otherwise, while
 * cachedDataDir() returns an empty optional instead. One mutex guards the remembered path in all
 * of them.
 */
#include "core/app/app_paths.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <system_error>
#include <vector>

namespace pdv {

namespace {

std::mutex& pathMutex() {
  static std::mutex mutex;
  return mutex;
}

std::optional<std::filesystem::path>& cachedPath() {
  static std::optional<std::filesystem::path> path;
  return path;
}

std::optional<std::filesystem::path> homeFromPasswordDatabase() {
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  while (true) {
    const int rc = getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found);
    // ERANGE means the entry did not fit, so the buffer doubles, from 16384 bytes in six steps to
    // 1 MiB; if that is still too small, found stays null and the result is empty.
    if (rc == ERANGE && buffer.size() < (1u << 20)) {
      buffer.resize(buffer.size() * 2);
      continue;
    }
    break;
  }
  if (found == nullptr || found->pw_dir == nullptr) {
    return std::nullopt;
  }
  std::filesystem::path home(found->pw_dir);
  if (!home.is_absolute()) {
    return std::nullopt;
  }
  // The entry's strings live in the local buffer, so the path must hold its own copy by now.
  return home;
}

// Creates each missing component with mode 0700; existing ones are left as
// they are, except the data directory itself, which is ours to keep private.
void createPrivateDirectories(const std::filesystem::path& dir) {
  std::filesystem::path current;
  // For /home/u/.config/Corvel the first part is "/", and mkdir answers EEXIST for it as for other
  // existing components.
  for (const auto& part : dir) {
    current /= part;
    if (::mkdir(current.c_str(), 0700) != 0 && errno != EEXIST) {
      throw std::filesystem::filesystem_error("cannot create directory", current,
                                              std::error_code(errno, std::generic_category()));
    }
  }
  // EEXIST is also reported for a plain file, which the loop lets through.
  if (!std::filesystem::is_directory(dir)) {
    throw std::filesystem::filesystem_error("not a directory", dir,
                                            std::make_error_code(std::errc::not_a_directory));
  }
  if (::chmod(dir.c_str(), 0700) != 0) {
    throw std::filesystem::filesystem_error("cannot restrict permissions", dir,
                                            std::error_code(errno, std::generic_category()));
  }
}

}  // namespace

std::filesystem::path AppPaths::homeDirectory() {
  const char* env = std::getenv("HOME");
  // An unset, empty or relative HOME falls through to the password database.
  if (env != nullptr && env[0] != '\0') {
    std::filesystem::path home(env);
    if (home.is_absolute()) {
      return home;
    }
  }
  if (auto home = homeFromPasswordDatabase()) {
    return *home;
  }
  throw HomeDirectoryMissing(
      "No home directory: HOME is not set to an absolute path and the password database has no "
      "entry for this user");
}

std::filesystem::path AppPaths::init() {
  std::lock_guard lock(pathMutex());
  if (cachedPath()) {
    return *cachedPath();
  }
  const std::filesystem::path dir = homeDirectory() / ".config" / "Corvel";
  createPrivateDirectories(dir);
  // Stored only after creation succeeded, so a throw leaves the cache empty and a later init()
  // tries again.
  cachedPath() = dir;
  return dir;
}

std::filesystem::path AppPaths::dataDir() {
  std::lock_guard lock(pathMutex());
  if (!cachedPath()) {
    throw std::logic_error("AppPaths not initialized. Call init() first.");
  }
  return *cachedPath();
}

std::optional<std::filesystem::path> AppPaths::cachedDataDir() {
  std::lock_guard lock(pathMutex());
  return cachedPath();
}

// Forgets the path but leaves the directory on disk; the next init() resolves the home again.
void AppPaths::resetForTesting() {
  std::lock_guard lock(pathMutex());
  cachedPath().reset();
}

}  // namespace pdv
