/*
 * Checks how PreferencesStore keeps typed values in a JSON file, and how
 * recoverUnreadablePreferences deals with a file that open rejects. Content that was read but is
 * not a JSON object is moved aside and an empty store is returned. A file that cannot be read at
 * all raises a filesystem error and stays where it is. A fixed clock makes the moved file's name
 * predictable, and reopening the path shows what is really on disk.
 */
#include "core/store/preferences_store.h"

#include <date/tz.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "base/time/clock.h"
#include "core/app/preferences_recovery.h"
#include "core/utils/utc_time.h"
#include "tests/support/fixtures.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_home.h"

namespace pdv {
namespace preferences_store_test {
namespace {

class FixedClock : public Clock {
 public:
  // This instant, in milliseconds since the epoch, is the suffix expected on the moved file's
  // name.
  UtcTime nowUtc() const override { return UtcTime(std::chrono::milliseconds(1714567890123)); }
  MonotonicTime monotonic() const override { return {}; }
  const date::time_zone* localZone() const override { return date::locate_zone("UTC"); }
};

// Replaces the whole file. The temporary stream closes at the end of the statement, so the text is
// complete before the next line opens the path; binary mode keeps the bytes as given.
void writeText(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// The mask drops the file type bits and leaves the permissions. If stat fails, the expectation
// reports it and the zeroed struct yields 0.
mode_t modeOf(const std::filesystem::path& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0);
  return info.st_mode & 0777;
}

class PreferencesStoreTest : public ::testing::Test {
 protected:
  test::TempHome home_;
  std::filesystem::path file_ = home_.path() / "preferences.json";
};

TEST_F(PreferencesStoreTest, TypedValuesSurviveReopening) {
  {
    auto store = PreferencesStore::open(file_);
    // Opening a path with no file is not an error; it gives an empty store.
    EXPECT_TRUE(store->keys().empty());
    store->setString("saved_email", "ana@loja.com");
    store->setBool("remember_email", true);
    store->setInt("fiscal_next_number", 9007199254740993);  // beyond a double's exact range
    store->setInt("theme_mode", -1);
    store->setString("active_store_id", "");
  }
  auto reopened = PreferencesStore::open(file_);
  EXPECT_EQ(reopened->getString("saved_email"), "ana@loja.com");
  EXPECT_EQ(reopened->getBool("remember_email"), true);
  // Passing through a double would round this to 9007199254740992, so equality proves the number
  // stays an integer on the way to the file and back.
  EXPECT_EQ(reopened->getInt("fiscal_next_number"), 9007199254740993);
  EXPECT_EQ(reopened->getInt("theme_mode"), -1);
  EXPECT_EQ(reopened->getString("active_store_id"), "");
  EXPECT_EQ(reopened->getString("missing"), std::nullopt);

  reopened->remove("saved_email");
  EXPECT_FALSE(PreferencesStore::open(file_)->contains("saved_email"));
}

TEST_F(PreferencesStoreTest, WrongTypeFailsTheRead) {
  auto store = PreferencesStore::open(file_);
  store->setString("fiscal_serie", "1");
  EXPECT_THROW(store->getInt("fiscal_serie"), PreferenceTypeError);
  EXPECT_THROW(store->getBool("fiscal_serie"), PreferenceTypeError);
  // Each value is near the requested type but not it: 1.5 has a fraction, 1 is a number and not a
  // bool, and 18446744073709551615 exceeds the signed 64-bit maximum of 9223372036854775807. No
  // read may convert or truncate.
  writeText(file_, R"({"n": 1.5, "b": 1, "big": 18446744073709551615})");
  auto reread = PreferencesStore::open(file_);
  EXPECT_THROW(reread->getInt("n"), PreferenceTypeError);
  EXPECT_THROW(reread->getBool("b"), PreferenceTypeError);
  EXPECT_THROW(reread->getInt("big"), PreferenceTypeError);
}

TEST_F(PreferencesStoreTest, WritesAreAtomicAndPrivate) {
  auto store = PreferencesStore::open(file_);
  store->setString("k", "v");
  EXPECT_EQ(modeOf(file_), 0600u);
  // The temporary file must be gone once the write has finished.
  EXPECT_FALSE(std::filesystem::exists(file_.string() + ".tmp"));
  EXPECT_EQ(test::readFile(file_), R"({"k":"v"})");

  // A write that cannot reach the disk changes neither the file nor the
  // values in memory.
  std::filesystem::create_directory(file_.string() + ".tmp");
  // An entry inside keeps the directory from being removed by a plain remove, so the obstacle
  // stays in place.
  writeText(file_.string() + ".tmp/blocker", "x");
  EXPECT_THROW(store->setString("k", "w"), std::filesystem::filesystem_error);
  EXPECT_EQ(store->getString("k"), "v");
  EXPECT_EQ(test::readFile(file_), R"({"k":"v"})");
}

TEST_F(PreferencesStoreTest, NotJsonIsMovedAsideAndTheStoreOpensEmpty) {
  test::LogCapture logs;
  // Plain text, an array where an object is required, truncated JSON and an empty file.
  for (const std::string bad : {"not json", "[1,2]", "{\"a\":", ""}) {
    SCOPED_TRACE(bad);
    writeText(file_, bad);
    // open only reports the problem; moving the file is left to the recovery call below.
    EXPECT_THROW(PreferencesStore::open(file_), PreferencesFormatError);
    const auto store = recoverUnreadablePreferences(file_, FixedClock());
    EXPECT_TRUE(store->keys().empty());
    const auto moved = home_.path() / "preferences.json.corrupt-1714567890123";
    ASSERT_TRUE(std::filesystem::exists(moved));
    EXPECT_EQ(test::readFile(moved), bad);
    // Recovery does not write a new file; one appears with the first set.
    EXPECT_FALSE(std::filesystem::exists(file_));
    EXPECT_TRUE(
        logs.contains(spdlog::level::err, "Unreadable preferences moved to " + moved.string()));
    // The clock is fixed, so every round moves to this same name; removing it keeps one round from
    // satisfying the next one's check.
    std::filesystem::remove(moved);
    // The next start finds an empty, working store.
    store->setBool("inbox_enabled", false);
    EXPECT_EQ(PreferencesStore::open(file_)->getBool("inbox_enabled"), false);
    std::filesystem::remove(file_);
  }
}

TEST_F(PreferencesStoreTest, AnUnreadableFileStopsStartUp) {
  // Something that cannot be read as a file (this works as root too, where
  // permissions would not stop the read).
  std::filesystem::create_directory(file_);
  // Content that was never read cannot be judged corrupt, so recovery must throw here and not move
  // the entry or start empty, which would hide the owner's settings.
  EXPECT_THROW(recoverUnreadablePreferences(file_, FixedClock()),
               std::filesystem::filesystem_error);
  EXPECT_TRUE(std::filesystem::is_directory(file_));
  std::filesystem::remove(file_);

  // Root bypasses permission bits, so this half has meaning only for other users.
  if (::geteuid() != 0) {
    writeText(file_, R"({"a":1})");
    std::filesystem::permissions(file_, std::filesystem::perms::none);
    EXPECT_THROW(recoverUnreadablePreferences(file_, FixedClock()),
                 std::filesystem::filesystem_error);
    EXPECT_TRUE(std::filesystem::exists(file_));
    std::filesystem::permissions(
        file_, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  }
}

TEST_F(PreferencesStoreTest, ValidJsonOpensUnchanged) {
  writeText(file_, R"({"a":1})");
  const auto store = recoverUnreadablePreferences(file_, FixedClock());
  EXPECT_EQ(store->getInt("a"), 1);
  // A needless corrupt copy would raise the count to 5.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(home_.path()),
                          std::filesystem::directory_iterator()),
            4);  // the file and TempHome's three XDG folders
}

}  // namespace
}  // namespace preferences_store_test
}  // namespace pdv
