/*
 * Checks where AppPaths puts the data directory, that it is private to the user, and what happens
 * when the home directory or the data directory cannot be had. AppPaths remembers its path for the
 * whole process, so the fixture resets it around each test and points HOME into a temporary
 * directory.
 */
#include "core/app/app_paths.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "tests/support/scoped_env.h"
#include "tests/support/temp_home.h"

namespace pdv {
namespace app_paths_test {
namespace {

// The mask drops the file type bits, leaving permissions that compare directly with 0700. A failed
// stat fails the test and returns 0, as info starts zeroed.
mode_t modeOf(const std::filesystem::path& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0);
  return info.st_mode & 0777;
}

class AppPathsTest : public ::testing::Test {
 protected:
  // Reset on both sides: a path remembered by an earlier test would point into a home that is
  // gone, and this one must not leak either.
  void SetUp() override { AppPaths::resetForTesting(); }
  void TearDown() override { AppPaths::resetForTesting(); }
  test::TempHome home_;
};

TEST_F(AppPathsTest, StrictAccessBeforeInitFails) {
  // Caught by hand because the message is checked too, not only the type.
  try {
    (void)AppPaths::dataDir();
    FAIL() << "expected a logic error";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "AppPaths not initialized. Call init() first.");
  }
  EXPECT_EQ(AppPaths::cachedDataDir(), std::nullopt);
}

TEST_F(AppPathsTest, CreatesAPrivateDataDirectoryOnce) {
  // With .config gone, init() has to create both levels, and both must end up private.
  std::filesystem::remove_all(home_.configDir());
  const auto dir = AppPaths::init();
  EXPECT_EQ(dir, home_.path() / ".config" / "Corvel");
  EXPECT_TRUE(std::filesystem::is_directory(dir));
  EXPECT_EQ(modeOf(dir), 0700u);
  EXPECT_EQ(modeOf(home_.configDir()), 0700u);
  EXPECT_EQ(AppPaths::dataDir(), dir);
  EXPECT_EQ(AppPaths::cachedDataDir(), dir);

  // The second call uses the cached path and creates nothing.
  std::filesystem::remove(dir);
  EXPECT_EQ(AppPaths::init(), dir);
  EXPECT_FALSE(std::filesystem::exists(dir));
}

TEST_F(AppPathsTest, AnExistingDirectoryIsMadePrivate) {
  const auto dir = home_.configDir() / "Corvel";
  std::filesystem::create_directories(dir);
  ::chmod(dir.c_str(), 0755);
  EXPECT_EQ(AppPaths::init(), dir);
  EXPECT_EQ(modeOf(dir), 0700u);
}

TEST_F(AppPathsTest, WithoutAUsableHomeThePasswordDatabaseDecides) {
  const passwd* entry = ::getpwuid(::getuid());
  for (const std::optional<std::string>& home :
       {std::optional<std::string>(), std::optional<std::string>(""),
        std::optional<std::string>("relative/home")}) {
    SCOPED_TRACE(home.value_or("<unset>"));
    test::ScopedEnv env("HOME", home);
    // The expected result depends on the machine: an absolute path in the password entry is used,
    // anything else must throw.
    if (entry != nullptr && entry->pw_dir != nullptr && entry->pw_dir[0] == '/') {
      EXPECT_EQ(AppPaths::homeDirectory(), std::filesystem::path(entry->pw_dir));
    } else {
      EXPECT_THROW(AppPaths::homeDirectory(), HomeDirectoryMissing);
    }
    // Never a path under the working directory.
    EXPECT_FALSE(std::filesystem::exists(".config/Corvel"));
  }
}

TEST_F(AppPathsTest, ADirectoryThatCannotBeCreatedStopsStartUp) {
  // ".config" is a file, so nothing can be created under it (root included).
  std::filesystem::remove_all(home_.configDir());
  // The temporary stream closes at the end of the statement, so the file is in place before init()
  // runs.
  std::ofstream(home_.configDir()) << "x";
  EXPECT_THROW(AppPaths::init(), std::filesystem::filesystem_error);
  // A failed init() must not leave a path behind that later callers would take for a usable
  // directory.
  EXPECT_EQ(AppPaths::cachedDataDir(), std::nullopt);
}

}  // namespace
}  // namespace app_paths_test
}  // namespace pdv
