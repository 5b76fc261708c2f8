#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "tests/support/scoped_env.h"

namespace pdv::test {

// A fresh, empty home directory for the lifetime of the object: HOME and the
// XDG base directories (config, data, cache, created under it as on a normal
// desktop) point into it, and the previous environment comes back afterwards,
// variables that were unset included. The directory and everything the test
// wrote there is removed at the end. Works as a gtest fixture member.
//
// GLib caches g_get_home_dir() and g_get_user_*_dir() on first use, so code
// under test must read the environment (getenv) to see this HOME.
class TempHome {
 public:
  TempHome();
  TempHome(const TempHome&) = delete;
  TempHome& operator=(const TempHome&) = delete;
  TempHome(TempHome&&) = delete;
  TempHome& operator=(TempHome&&) = delete;
  ~TempHome();

  const std::filesystem::path& path() const { return root_; }
  std::filesystem::path configDir() const { return root_ / ".config"; }
  std::filesystem::path dataDir() const { return root_ / ".local" / "share"; }
  std::filesystem::path cacheDir() const { return root_ / ".cache"; }

 private:
  std::filesystem::path root_;
  std::vector<std::unique_ptr<ScopedEnv>> env_;
};

}  // namespace pdv::test
