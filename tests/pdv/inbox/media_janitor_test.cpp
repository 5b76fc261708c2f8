// The media janitor as the session keeps it: started through the same
// subscription the shell takes, over the real media folder of a temporary
// HOME and the stored inbox retention, it cleans at once. Seeded with what
// a long-used terminal leaves behind: expired items, a folder over the
// 500 MiB cap (sparse files, so the sizes are real without the disk),
// leftovers of interrupted writes, a link to a file elsewhere and a
// subfolder.
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <filesystem>
#include <fstream>

#include "base/time/virtual_time.h"
#include "core/providers/core_providers.h"
#include "core/providers/time_providers.h"
#include "core/store/preference_keys.h"
#include "core/store/preferences_service.h"
#include "core/store/preferences_store.h"
#include "pdv/inbox/media_cache.h"
#include "tests/support/log_capture.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/temp_home.h"

namespace pdv {
namespace media_janitor_test {
namespace {

namespace fs = std::filesystem;
using std::chrono::days;
using std::chrono::hours;
using std::chrono::seconds;

constexpr std::int64_t kCap = MediaCache::kDefaultMaxBytes;

class MediaJanitorTest : public ::testing::Test {
 protected:
  MediaJanitorTest() {
    auto store = PreferencesStore::open(home_.path() / "preferences.json");
    store->setInt(PreferenceKeys::kInboxMediaRetentionDays.name, 7);
    container_ = std::make_unique<ProviderContainer>(std::vector<Override>{
        overrideWithValue(preferencesServiceProvider,
                          std::make_shared<PreferencesService>(std::move(store))),
        overrideWithValue(clockProvider, std::shared_ptr<Clock>(std::shared_ptr<void>(), &time_)),
        overrideWithValue(schedulerProvider,
                          std::shared_ptr<Scheduler>(std::shared_ptr<void>(), &time_)),
    });
  }

  ~MediaJanitorTest() override { container_.reset(); }

  // A file of `size` bytes whose modification time is a year old: only the
  // index's record of the last use counts, never the file's own time.
  void seed(const std::string& name, std::int64_t size) {
    const fs::path file = dir_ / name;
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary).put('x');
    fs::resize_file(file, static_cast<std::uintmax_t>(size));
    fs::last_write_time(file, fs::file_time_type::clock::now() - days(365));
  }

  std::int64_t usedAgo(std::chrono::seconds age) const {
    return std::chrono::floor<std::chrono::milliseconds>(time_.nowUtc() - age)
        .time_since_epoch()
        .count();
  }

  test::TempHome home_;
  test::LogCapture logs_;
  VirtualTime time_;
  fs::path dir_ = home_.cacheDir() / "com.corvel.pdv" / "inbox_media";
  std::unique_ptr<ProviderContainer> container_;
};

TEST_F(MediaJanitorTest, TheSessionsJanitorHoldsRetentionAndCapAndSweepsOnlyItsOwnFiles) {
  // Indexed items, by last use (retention 7 days from the stored settings).
  seed("EXPIRED001.jpg", 1000);                // 7 days and 1 second ago
  seed("CAPOLDEST1.ogg", 4096);                // 6 days ago
  seed("BIGVIDEO01.mp4", 419'430'400);         // 5 days ago
  seed("BIGVIDEO02.mp4", 104'857'600 - 2000);  // 2 days ago
  seed("RECENT0001.jpg", 2000);                // an hour ago
  // Without the oldest of them the rest is exactly at the cap.
  ASSERT_EQ(419'430'400 + (104'857'600 - 2000) + 2000, kCap);
  // Not indexed: leftovers of interrupted writes and a file nobody knows.
  seed("BIGVIDEO01.mp4.part", 777);
  seed("index.json.part", 55);
  seed("ORPHAN0001.png", 300);
  // A subfolder, and links to files elsewhere: one unknown, one indexed
  // and long expired. What they point to is not the cache's.
  seed("thumbs/THUMB00001.jpg", 64);
  const fs::path outside = home_.path() / "Documents";
  fs::create_directories(outside);
  std::ofstream(outside / "contrato.pdf", std::ios::binary) << std::string(123'456, 'p');
  std::ofstream(outside / "cardapio.pdf", std::ios::binary) << std::string(65'432, 'c');
  fs::create_symlink(outside / "contrato.pdf", dir_ / "LINKED0001.pdf");
  fs::create_symlink(outside / "cardapio.pdf", dir_ / "LINKED0002.pdf");

  boost::json::object entries;
  const auto entry = [&](const char* id, const char* file, std::int64_t size, seconds age) {
    entries[id] = {{"file", file}, {"size", size}, {"accessed", usedAgo(age)}};
  };
  entry("EXPIRED001", "EXPIRED001.jpg", 1000, days(7) + seconds(1));
  entry("CAPOLDEST1", "CAPOLDEST1.ogg", 4096, days(6));
  entry("BIGVIDEO01", "BIGVIDEO01.mp4", 419'430'400, days(5));
  entry("BIGVIDEO02", "BIGVIDEO02.mp4", 104'857'600 - 2000, days(2));
  entry("RECENT0001", "RECENT0001.jpg", 2000, hours(1));
  entry("LINKED0002", "LINKED0002.pdf", 65'432, days(60));
  std::ofstream(dir_ / "index.json")
      << boost::json::serialize(boost::json::object{{"v", 1}, {"entries", entries}});

  ProviderSubscription session = keepInboxMediaJanitor(*container_);
  ASSERT_TRUE(test::pumpUntil([&] { return logs_.contains("Inbox media cleanup freed"); }))
      << "no cleanup when the session started";

  // 1000 expired + 4096 over the cap + 777 + 55 + 300 strays; nothing of
  // what the links point to.
  EXPECT_TRUE(logs_.contains(spdlog::level::info, "Inbox media cleanup freed 6228 bytes"));
  std::set<std::string> names;
  for (const auto& item : fs::directory_iterator(dir_)) {
    names.insert(item.path().filename().string());
  }
  EXPECT_EQ(names, (std::set<std::string>{"index.json", "BIGVIDEO01.mp4", "BIGVIDEO02.mp4",
                                          "RECENT0001.jpg", "LINKED0001.pdf", "LINKED0002.pdf",
                                          "thumbs"}));
  EXPECT_TRUE(fs::is_symlink(dir_ / "LINKED0001.pdf"));
  EXPECT_TRUE(fs::exists(dir_ / "thumbs" / "THUMB00001.jpg"));
  EXPECT_EQ(fs::file_size(outside / "contrato.pdf"), 123'456u);
  EXPECT_EQ(fs::file_size(outside / "cardapio.pdf"), 65'432u);

  // The cap holds exactly: the index adds up to 500 MiB, and the next
  // oldest item was not taken as well.
  std::ifstream in(dir_ / "index.json");
  const boost::json::value index =
      boost::json::parse(std::string(std::istreambuf_iterator<char>(in), {}));
  std::int64_t total = 0;
  std::set<std::string> ids;
  for (const auto& [id, item] : index.at("entries").as_object()) {
    ids.insert(std::string(id));
    total += item.at("size").as_int64();
  }
  EXPECT_EQ(ids, (std::set<std::string>{"BIGVIDEO01", "BIGVIDEO02", "RECENT0001"}));
  EXPECT_EQ(total, kCap);

  // The end of the session disposes the janitor (on the next loop pass).
  session.cancel();
  EXPECT_TRUE(test::pumpUntil([&] { return !container_->exists(inboxMediaJanitorProvider); }));
}

}  // namespace
}  // namespace media_janitor_test
}  // namespace pdv
