/*
 * Checks that a TempHome redirects HOME and the XDG variables into a new directory of its own, and
 * that its end puts the environment back and deletes the directory. Homes may be nested: each one
 * restores what it found, so they have to end in reverse order of creation, as scopes make them
 * do.
 */
#include "tests/support/temp_home.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>

namespace pdv::test {
namespace temp_home_test {
namespace {

namespace fs = std::filesystem;

// An unset variable comes back as nullopt, not as an empty string, which the restore checks below
// depend on.
std::optional<std::string> env(const char* name) {
  return ScopedEnv::get(name);
}

TEST(TempHomeTest, PointsHomeAndXdgDirectoriesIntoAFreshDirectory) {
  TempHome home;
  ASSERT_TRUE(fs::is_directory(home.path()));
  EXPECT_EQ(env("HOME"), home.path().string());
  EXPECT_EQ(env("XDG_CONFIG_HOME"), (home.path() / ".config").string());
  EXPECT_EQ(env("XDG_DATA_HOME"), (home.path() / ".local/share").string());
  EXPECT_EQ(env("XDG_CACHE_HOME"), (home.path() / ".cache").string());
  EXPECT_EQ(home.configDir(), home.path() / ".config");
  for (const auto& dir : {home.configDir(), home.dataDir(), home.cacheDir()}) {
    EXPECT_TRUE(fs::is_directory(dir)) << dir;
    EXPECT_TRUE(fs::is_empty(dir)) << dir;
  }

  // Both homes are alive here, so the second cannot simply reuse the first one's path.
  TempHome other;
  EXPECT_NE(other.path(), home.path());
}

TEST(TempHomeTest, RestoresEnvironmentIncludingUnsetVariablesAndRemovesEverything) {
  const auto originalHome = env("HOME");
  const auto originalConfig = env("XDG_CONFIG_HOME");
  // One variable set and one unset before any home exists: restoring must bring back the value of
  // the first and remove the second again. Both guards outlive the homes and the checks.
  const ScopedEnv cache("XDG_CACHE_HOME", "/previous/cache");
  const ScopedEnv data("XDG_DATA_HOME", std::nullopt);

  fs::path outer;
  fs::path inner;
  {
    TempHome first;
    outer = first.path();
    {
      TempHome second;
      inner = second.path();
      EXPECT_EQ(env("HOME"), inner.string());
    }
    EXPECT_EQ(env("HOME"), outer.string());
    EXPECT_EQ(env("XDG_CACHE_HOME"), (outer / ".cache").string());

    // What a test leaves behind, read-only parts included, must still go.
    const fs::path dir = first.configDir() / "Corvel" / "locked";
    fs::create_directories(dir);
    std::ofstream(dir / "data.json") << "{}";
    fs::permissions(dir / "data.json", fs::perms::owner_read);
    // Without write permission on the directory an ordinary user cannot unlink data.json, so the
    // clean-up has to restore permissions before it deletes. The file is written first for the
    // same reason.
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    fs::create_symlink("/", first.path() / "root-link");
  }
  EXPECT_FALSE(fs::exists(outer));
  EXPECT_FALSE(fs::exists(inner));
  EXPECT_TRUE(fs::exists("/etc"));  // the symlink was removed, not followed
  EXPECT_EQ(env("HOME"), originalHome);
  EXPECT_EQ(env("XDG_CONFIG_HOME"), originalConfig);
  EXPECT_EQ(env("XDG_CACHE_HOME"), "/previous/cache");
  EXPECT_EQ(env("XDG_DATA_HOME"), std::nullopt);
}

class TempHomeFixtureTest : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture object for each test, so each gets its own home, set up before
  // SetUp and removed after TearDown.
  TempHome home_;
};

TEST_F(TempHomeFixtureTest, WorksAsAFixtureMember) {
  EXPECT_EQ(env("HOME"), home_.path().string());
}

}  // namespace
}  // namespace temp_home_test
}  // namespace pdv::test
