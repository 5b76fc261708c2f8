/*
 * Runs the data wipe against a temporary home directory and checks what disappears, what stays and
 * when the wipe refuses to start. The fixture points the cleaner's locations into that home and
 * hands it a preferences store and a secret store, so files, settings and credentials can be
 * checked together after a run. Each wipe uses a newly built cleaner over the same state, which
 * lets a test wipe, change the disk and wipe again.
 */
#include "pdv/settings/app_data_cleaner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/store/in_memory_secret_store.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/temp_home.h"

namespace pdv {
namespace app_data_cleaner_test {
namespace {

namespace fs = std::filesystem;

// Creates the missing parent folders and a one-byte file. An existing file is overwritten.
void touch(const fs::path& file) {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << "x";
}

class AppDataCleanerTest : public ::testing::Test {
 protected:
  AppDataCleanerTest()
      : dataDir_(home_.configDir() / "Corvel"),
        preferences_(PreferencesStore::inMemory()),
        secretStore_(std::make_shared<InMemorySecretStore>()) {}

  // An empty dataDir stands for a data directory that could not be determined. The preferences
  // store is taken when the cleaner is built, so a test may replace preferences_ before it calls
  // wipe.
  AppDataCleaner cleaner(std::optional<fs::path> dataDir) {
    AppDataLocations locations;
    locations.dataDir = [dataDir] { return dataDir; };
    locations.supportDir = [this] { return home_.dataDir() / "com.corvel.pdv"; };
    locations.cacheDir = [this] { return home_.cacheDir() / "com.corvel.pdv"; };
    locations.homeDir = [this] { return home_.path(); };
    return AppDataCleaner(preferences_, std::make_shared<SecureStorageService>(secretStore_),
                          locations);
  }

  // Waits for the wipe to finish and returns its failures; an empty list means that everything
  // went.
  std::vector<AppDataWipeFailure> wipe(std::optional<fs::path> dataDir) {
    return test::runToCompletion(cleaner(std::move(dataDir)).wipeAll());
  }

  test::TempHome home_;
  fs::path dataDir_;
  std::shared_ptr<PreferencesStore> preferences_;
  std::shared_ptr<InMemorySecretStore> secretStore_;
};

TEST_F(AppDataCleanerTest, NothingToRemoveIsNoFailure) {
  EXPECT_TRUE(wipe(dataDir_).empty());
}

// Two unlisted files, one under the data directory and one under the tools folder, keep their
// parent folders alive through the first wipe. Removing them by hand lets the second wipe take
// both folders.
TEST_F(AppDataCleanerTest, RemovesTheListedPathsAndKeepsWhatOthersStillUse) {
  const fs::path tools = home_.dataDir() / "Corvel";
  for (const char* name :
       {"cache/t1/catalog.json", "sync_queue/t1.jsonl", "logs/a.log", "images/3f/picture.jpg",
        "print-config.json", "update-errors.log", "login-errors.log", "performance.conf"}) {
    touch(dataDir_ / name);
  }
  touch(dataDir_ / "product_images" / "p1.png");  // not listed: stays
  touch(home_.dataDir() / "com.corvel.pdv" / "state.bin");
  touch(home_.cacheDir() / "com.corvel.pdv" / "inbox_media" / "m1.jpg");
  touch(tools / "PrintClientConsole" / "print-client");
  touch(tools / "FiscalSigner" / "signer");  // another tool: stays
  preferences_->setString("auth_user_data", "{}");
  test::runToCompletion(secretStore_->write("auth_access_token", "t"));

  EXPECT_TRUE(wipe(dataDir_).empty());
  EXPECT_TRUE(preferences_->keys().empty());
  EXPECT_TRUE(secretStore_->entries().empty());
  // The cleaner's own target list is checked too, so a path added there later is covered without
  // naming it here.
  for (const fs::path& target : test::runToCompletion(cleaner(dataDir_).targets())) {
    EXPECT_FALSE(fs::exists(target)) << target;
  }
  EXPECT_TRUE(fs::exists(dataDir_ / "product_images" / "p1.png"));
  EXPECT_TRUE(fs::exists(tools / "FiscalSigner" / "signer"));
  EXPECT_TRUE(fs::exists(home_.cacheDir() / "com.corvel.pdv")) << "only inbox_media goes";

  // Once nothing else is left, the two shared roots go as well.
  fs::remove_all(dataDir_ / "product_images");
  fs::remove_all(tools / "FiscalSigner");
  EXPECT_TRUE(wipe(dataDir_).empty());
  EXPECT_FALSE(fs::exists(dataDir_));
  EXPECT_FALSE(fs::exists(tools));
  EXPECT_TRUE(fs::exists(home_.configDir())) << "never above the application's own folders";
}

// Here the preferences live in a real file inside the directory being wiped. Clearing the keys
// must not leave or write back that file, or the directory could not be removed.
TEST_F(AppDataCleanerTest, ThePreferencesFileGoesTooSoTheDataDirectoryIsLeftEmpty) {
  fs::create_directories(dataDir_);
  preferences_ = PreferencesStore::open(dataDir_ / "preferences.json");
  preferences_->setBool("developer_mode_unlocked", true);
  touch(dataDir_ / "cache" / "t1" / "orders.json");
  // Proves that the file was on disk before the wipe; otherwise its absence afterwards would show
  // nothing.
  ASSERT_TRUE(fs::exists(dataDir_ / "preferences.json"));

  EXPECT_TRUE(wipe(dataDir_).empty());
  EXPECT_FALSE(fs::exists(dataDir_)) << "nothing of the application is left";
  EXPECT_TRUE(preferences_->keys().empty());
}

TEST_F(AppDataCleanerTest, ALinkIsRemovedWithoutTouchingWhatItPointsTo) {
  const fs::path outside = home_.path() / "documents";
  touch(outside / "keep.txt");
  fs::create_directories(dataDir_);
  fs::create_directory_symlink(outside, dataDir_ / "cache");
  EXPECT_TRUE(wipe(dataDir_).empty());
  // symlink_status looks at the link itself, so a link left behind would be seen even if its
  // target were gone.
  EXPECT_FALSE(fs::exists(fs::symlink_status(dataDir_ / "cache")));
  EXPECT_TRUE(fs::exists(outside / "keep.txt"));
}

// The four refused values are an unknown directory, the home folder itself, the file system root
// and a relative path.
TEST_F(AppDataCleanerTest, RefusesToRunWithoutItsOwnDataDirectory) {
  touch(dataDir_ / "login-errors.log");
  touch(home_.dataDir() / "Corvel" / "PrintClientConsole" / "print-client");
  preferences_->setBool("developer_mode_unlocked", true);
  test::runToCompletion(secretStore_->write("auth_refresh_token", "r"));

  // All values run against the same files, settings and secrets. Each round must leave them whole,
  // or the next one would fail its checks.
  const std::optional<fs::path> refused[] = {std::nullopt, home_.path(), fs::path("/"),
                                             fs::path("relative/Corvel")};
  for (const auto& dataDir : refused) {
    SCOPED_TRACE(dataDir ? dataDir->string() : "unknown");
    const auto failures = wipe(dataDir);
    // One failure and nothing else shows that the refusal stops the whole wipe, including the
    // parts outside the data directory: the print client, the preferences and the secrets.
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].label, "diretório de dados");
    EXPECT_TRUE(fs::exists(dataDir_ / "login-errors.log"));
    EXPECT_TRUE(fs::exists(home_.dataDir() / "Corvel" / "PrintClientConsole" / "print-client"));
    EXPECT_FALSE(preferences_->keys().empty());
    EXPECT_FALSE(secretStore_->entries().empty());
  }
}

}  // namespace
}  // namespace app_data_cleaner_test
}  // namespace pdv
