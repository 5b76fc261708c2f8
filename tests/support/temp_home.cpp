#include "tests/support/temp_home.h"

#include <cerrno>
#include <cstdlib>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace pdv::test {

namespace {

constexpr const char* kVariables[] = {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"};

std::filesystem::path makeTempDirectory() {
  std::filesystem::path pattern = std::filesystem::temp_directory_path() / "pdv-home-XXXXXX";
  std::string buffer = pattern.string();
  if (::mkdtemp(buffer.data()) == nullptr) {
    throw std::system_error(errno, std::generic_category(), "mkdtemp " + buffer);
  }
  return buffer;
}

}  // namespace

TempHome::TempHome() : root_(makeTempDirectory()) {
  std::filesystem::create_directories(configDir());
  std::filesystem::create_directories(dataDir());
  std::filesystem::create_directories(cacheDir());
  const std::string values[] = {root_.string(), configDir().string(), dataDir().string(),
                                cacheDir().string()};
  for (std::size_t i = 0; i < std::size(kVariables); ++i) {
    env_.push_back(std::make_unique<ScopedEnv>(kVariables[i], values[i]));
  }
}

TempHome::~TempHome() {
  // Last set, first restored, so the environment ends exactly as it began.
  while (!env_.empty()) {
    env_.pop_back();
  }
  // Tests may leave read-only directories behind; open each one up before the
  // iterator descends into it so the removal below can reach everything.
  namespace fs = std::filesystem;
  std::error_code ignored;
  fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add, ignored);
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root_, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (!it->is_symlink(ignored) && it->is_directory(ignored)) {
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
  }
  fs::remove_all(root_, ignored);
}

}  // namespace pdv::test
