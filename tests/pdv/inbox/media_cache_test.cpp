// The inbox media cache on a real folder in a temporary HOME, on virtual
// time: names, the index file and its recovery, retention, the size cap,
// the stray sweep and the janitor.
#include "pdv/inbox/media_cache.h"

#include <gtest/gtest.h>

#include <fstream>

#include "base/crypto/digest.h"
#include "base/time/virtual_time.h"
#include "pdv/display/media_size_text.h"
#include "tests/support/log_capture.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/temp_home.h"

namespace pdv {
namespace media_cache_test {
namespace {

namespace fs = std::filesystem;
using std::chrono::days;
using std::chrono::hours;
using std::chrono::seconds;

// Long enough, and made of characters plain enough, to be used as a file's stem unhashed, so the
// tests can predict its file names.
constexpr const char* kPhotoId = "3EB0A1B2C3D4E5F60718";  // 20 hex characters

std::string readText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Makes the folder as well, so a test can lay out files before any cache exists. The stream is a
// temporary, closed at the end of the statement, so the bytes are on disk when the function
// returns.
void writeText(const fs::path& file, std::string_view text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

Bytes bytesOf(std::string_view text) {
  return Bytes(text.begin(), text.end());
}

// Lists folders and leftovers too. Comparing the whole set therefore also proves that no partial
// file stayed behind.
std::set<std::string> namesIn(const fs::path& dir) {
  std::set<std::string> out;
  for (const auto& entry : fs::directory_iterator(dir)) {
    out.insert(entry.path().filename().string());
  }
  return out;
}

class MediaCacheTest : public ::testing::Test {
 protected:
  // Each call gives a cache with its own memory over the same folder, which is how the tests
  // imitate a restart. The clock reads the fixture's virtual time, so items age only when a test
  // advances it.
  std::shared_ptr<MediaCache> makeCache() {
    return MediaCache::create(
        [dir = dir_] { return ready(dir); },
        [this] { return std::chrono::floor<UtcTime::duration>(time_.nowUtc()); });
  }

  // Runs the main loop until the task is done. A task that failed throws here, which the tests of
  // failing writes depend on.
  template <class T>
  T run(Task<T> task) {
    return test::runToCompletion(std::move(task));
  }

  // The index stores last uses as milliseconds since 1970; this gives the current virtual time in
  // the same unit.
  std::int64_t millisNow() const {
    return std::chrono::floor<std::chrono::milliseconds>(time_.nowUtc()).time_since_epoch().count();
  }

  test::TempHome home_;
  VirtualTime time_;
  // Built from home_, so it has to be declared after it: members are initialised in the order of
  // their declaration.
  fs::path dir_ = home_.cacheDir() / "com.corvel.pdv" / "inbox_media";
};

TEST(MediaCacheNames, StemsExtensionsAndSizeTexts) {
  struct Case {
    std::string id;
    std::optional<std::string> hint;
    std::string expected;
  };
  const std::string sevenHash = sha1Hex(std::string_view("abcdefg"));
  // An id serves as the stem if it is plain: seven characters are too few, 64 still pass and 65 do
  // not, and a dot, an underscore or a leading dash is refused. Refused ids are replaced by their
  // SHA-1. From the hint only the last extension is used, trimmed and in lower case; an unaccepted
  // one such as "gz" or "sh" is left out, and folders in the hint have no effect.
  const std::vector<Case> cases = {
      {kPhotoId, "IMG-1.jpg", std::string(kPhotoId) + ".jpg"},
      {"abcdefg", "a.jpg", sevenHash + ".jpg"},
      {"abc.defgh", std::nullopt, sha1Hex(std::string_view("abc.defgh"))},
      {"abc_defgh", std::nullopt, sha1Hex(std::string_view("abc_defgh"))},
      {"-abcdefgh", std::nullopt, sha1Hex(std::string_view("-abcdefgh"))},
      {std::string(64, 'a'), std::nullopt, std::string(64, 'a')},
      {std::string(65, 'a'), std::nullopt, sha1Hex(std::string(65, 'a'))},
      {kPhotoId, "  Relatório Final.PDF  ", std::string(kPhotoId) + ".pdf"},
      {kPhotoId, "foto.jpeg", std::string(kPhotoId) + ".jpeg"},
      {kPhotoId, "backup.tar.gz", kPhotoId},
      {kPhotoId, "run.sh", kPhotoId},
      {kPhotoId, "nome.", kPhotoId},
      {kPhotoId, ".bashrc", kPhotoId},
      {kPhotoId, "../../x.pdf", std::string(kPhotoId) + ".pdf"},
      {kPhotoId, std::nullopt, kPhotoId},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(mediaCacheFileName(c.id, c.hint), c.expected) << c.id << " " << c.hint.value_or("-");
  }

  // Kilobytes are rounded up, so one byte shows as "1 KB" and 1025 bytes as "2 KB". Just below
  // 1048576 bytes the text is still "1024 KB"; from there on it has one decimal after a comma, as
  // in 524288000 / 1048576 = 500,0.
  const std::vector<std::pair<std::int64_t, std::string>> sizes = {{0, "0 KB"},
                                                                   {1, "1 KB"},
                                                                   {1025, "2 KB"},
                                                                   {1048575, "1024 KB"},
                                                                   {1048576, "1,0 MB"},
                                                                   {1073741824, "1,0 GB"},
                                                                   {1610612736, "1,5 GB"},
                                                                   {524288000, "500,0 MB"}};
  for (const auto& [bytes, text] : sizes) {
    EXPECT_EQ(formatMediaBytes(bytes), text) << bytes;
  }
}

TEST_F(MediaCacheTest, PutWritesTheFileAndTheIndexAndGetHandsItBack) {
  auto cache = makeCache();
  EXPECT_FALSE(fs::exists(dir_)) << "the folder is made by the first write, not before";
  EXPECT_EQ(run(cache->get(kPhotoId)), std::nullopt);

  const fs::path file = run(cache->put(kPhotoId, bytesOf("jpeg-bytes"), "IMG-1.JPG"));
  EXPECT_EQ(file, dir_ / (std::string(kPhotoId) + ".jpg"));
  EXPECT_EQ(readText(file), "jpeg-bytes");
  // The exact set shows that the ".part" files used for writing were renamed away.
  EXPECT_EQ(namesIn(dir_), (std::set<std::string>{std::string(kPhotoId) + ".jpg", "index.json"}));
  // The whole text is compared because the next start has to read it. The size is the ten bytes of
  // "jpeg-bytes", and the last use is the time of the put.
  EXPECT_EQ(readText(dir_ / "index.json"),
            R"({"v":1,"entries":{")" + std::string(kPhotoId) + R"(":{"file":")" + kPhotoId +
                R"(.jpg","size":10,"accessed":)" + std::to_string(millisNow()) + "}}}");

  // A fresh cache (the next start) reads the index back.
  auto again = makeCache();
  EXPECT_EQ(run(again->get(kPhotoId)), file);

  // Stored again under another extension: the old file goes.
  const fs::path pdf = run(again->put(kPhotoId, bytesOf("pdf"), "doc.pdf"));
  // One id has one file. Without this removal the ".jpg" would stay behind with no entry pointing
  // to it.
  EXPECT_FALSE(fs::exists(file));
  EXPECT_EQ(readText(pdf), "pdf");
  EXPECT_EQ(run(again->get(kPhotoId)), pdf);
}

TEST_F(MediaCacheTest, AccessTimesReachTheFileOnlyWhenAnHourOld) {
  auto cache = makeCache();
  run(cache->put(kPhotoId, bytesOf("x"), "a.png"));
  const std::string written = readText(dir_ / "index.json");

  // The put stored the first access time, so at 59 minutes the one on disk is not yet an hour old
  // and the file is left as it is.
  time_.advance(std::chrono::minutes(59));
  ASSERT_TRUE(run(cache->get(kPhotoId)));
  EXPECT_EQ(readText(dir_ / "index.json"), written) << "a recent access is kept in memory only";

  // Now 119 minutes after the time on disk and 60 after the access held in memory, so this get
  // writes the current time.
  time_.advance(hours(1));
  ASSERT_TRUE(run(cache->get(kPhotoId)));
  EXPECT_NE(readText(dir_ / "index.json").find(std::to_string(millisNow())), std::string::npos);
}

TEST_F(MediaCacheTest, AMissingFileDropsItsEntryAndTellsTheListenersOnce) {
  auto cache = makeCache();
  const fs::path file = run(cache->put(kPhotoId, bytesOf("x"), "a.png"));
  std::vector<std::set<std::string>> heard;
  const auto id = cache->addRemovalListener([&](const auto& ids) { heard.push_back(ids); });
  // This listener throws on each call. The failure must end in the log, without disturbing the get
  // or the other listener.
  cache->addRemovalListener([](const auto&) { throw std::runtime_error("listener broke"); });
  test::LogCapture log;

  // Deleted behind the cache's back, so the entry is still in the index when the get looks for the
  // file.
  fs::remove(file);
  EXPECT_EQ(run(cache->get(kPhotoId)), std::nullopt);
  // The first get already dropped the entry, so there is nothing left to remove and the listeners
  // are not called again.
  EXPECT_EQ(run(cache->get(kPhotoId)), std::nullopt);
  EXPECT_EQ(heard, (std::vector<std::set<std::string>>{{kPhotoId}}));
  EXPECT_TRUE(log.contains(spdlog::level::warn, "Inbox media removal listener failed"));
  EXPECT_EQ(readText(dir_ / "index.json"), R"({"v":1,"entries":{}})");

  cache->removeRemovalListener(id);
  run(cache->put(kPhotoId, bytesOf("x"), "a.png"));
  fs::remove(dir_ / (std::string(kPhotoId) + ".png"));
  // This drops the entry a second time, but the recording listener has been removed by its id, so
  // its count stays at 1.
  run(cache->get(kPhotoId));
  EXPECT_EQ(heard.size(), 1u);
}

TEST_F(MediaCacheTest, AnUnreadableIndexIsRebuiltFromTheFiles) {
  const std::string hashed = sha1Hex(std::string_view("msg.with.dots"));
  writeText(dir_ / "ABCDEFGH12.ogg", "audio");
  writeText(dir_ / (hashed + ".pdf"), "document");
  // This file, the next one and the folder must not become entries: a half-written item, an
  // extension the cache does not use, and something that is not a file.
  writeText(dir_ / "ABCDEFGH12.ogg.part", "half");
  writeText(dir_ / "notes.txt.exe", "foreign");
  fs::create_directories(dir_ / "sub-folder-1");

  // Two ways to be unreadable: text that is not JSON, and valid JSON whose entries are a list
  // instead of an object. Both lead to the same rebuilt index, but only the first logs this
  // warning.
  for (const bool notJson : {true, false}) {
    writeText(dir_ / "index.json", notJson ? "{not json" : R"({"v":1,"entries":[]})");
    test::LogCapture log;
    auto cache = makeCache();
    EXPECT_EQ(run(cache->get("ABCDEFGH12")), dir_ / "ABCDEFGH12.ogg");
    EXPECT_EQ(log.contains(spdlog::level::warn,
                           "Inbox media index unreadable; rebuilding it from the files"),
              notJson);
    // Rebuilt entries are keyed by the file's stem: a hashed item is found
    // under its hash, not under the message id it came from.
    EXPECT_EQ(run(cache->get("msg.with.dots")), std::nullopt);
    EXPECT_EQ(run(cache->get(hashed)), dir_ / (hashed + ".pdf"));
    // The get that rebuilt the entries has also written them back. The size comes from the file
    // itself: "audio" has five bytes.
    const std::string index = readText(dir_ / "index.json");
    EXPECT_NE(index.find(R"("ABCDEFGH12":{"file":"ABCDEFGH12.ogg","size":5)"), std::string::npos);
    EXPECT_EQ(index.find("part"), std::string::npos);
    EXPECT_EQ(index.find("notes"), std::string::npos);
  }
}

TEST_F(MediaCacheTest, EntriesTheCacheWouldNotWriteAreDropped) {
  writeText(dir_ / "GOODITEM01.png", "png");
  // Apart from the first entry, each has one thing the cache would not write: a fractional size, a
  // folder in the name, a partial file, the parent folder, the index itself, a NUL character or no
  // size.
  writeText(dir_ / "index.json", R"({"v":1,"entries":{
      "GOODITEM01":{"file":"GOODITEM01.png","size":3,"accessed":0},
      "FRACTION01":{"file":"FRACTION01.png","size":3.5,"accessed":0},
      "DIRPART001":{"file":"x/DIRPART001.png","size":3,"accessed":0},
      "PARTIAL001":{"file":"PARTIAL001.png.part","size":3,"accessed":0},
      "DOTDOT0001":{"file":"..","size":3,"accessed":0},
      "INDEXJSON1":{"file":"index.json","size":3,"accessed":0},
      "NULBYTE001":{"file":"a\u0000b.png","size":3,"accessed":0},
      "NOSIZE0001":{"file":"NOSIZE0001.png","accessed":0}}})");
  auto cache = makeCache();
  // The retention removes every surviving entry: only the good one is left
  // to be deleted, and nothing outside its own file is touched.
  EXPECT_EQ(run(cache->cleanup({}, days(30))), 3);
  EXPECT_EQ(readText(dir_ / "index.json"), R"({"v":1,"entries":{}})");
  EXPECT_EQ(namesIn(dir_), (std::set<std::string>{"index.json"}));
  // Acting on the ".." entry would have reached this folder.
  EXPECT_TRUE(fs::exists(dir_.parent_path()));
}

// Sizes and last uses no medium can have: read, they overflowed the
// instants (milliseconds past what microseconds hold) and the cap's sum.
// Such entries are unreadable ones, and their files strays.
TEST_F(MediaCacheTest, SizesAndTimesNoMediumHasAreDropped) {
  const std::int64_t now = millisNow();
  const auto entry = [](const char* id, std::int64_t size, std::int64_t accessed) {
    return "\"" + std::string(id) + R"(":{"file":")" + id + R"(.png","size":)" +
           std::to_string(size) + R"(,"accessed":)" + std::to_string(accessed) + "}";
  };
  // 2^62 fits in 64 bits by itself, but two of them add up to 2^63, one more than the largest
  // signed value.
  const std::int64_t huge = std::int64_t{1} << 62;
  std::string entries = entry("GOODITEM01", 3, now);
  for (const char* id : {"HUGESIZE01", "HUGESIZE02", "HUGESIZE03"}) {
    entries += "," + entry(id, huge, now);
  }
  // About 1.7 × 10^16 milliseconds are 1.7 × 10^19 microseconds, while a signed 64-bit count ends
  // near 9.2 × 10^18. The entry after this one tests the other end, one millisecond before 1970.
  entries += "," + entry("FARFUTURE1", 1, 17'011'705'320'000'000);
  entries += "," + entry("BEFORE1970", 1, -1);
  writeText(dir_ / "index.json", R"({"v":1,"entries":{)" + entries + "}}");
  for (const char* id : {"GOODITEM01", "HUGESIZE01", "HUGESIZE02", "HUGESIZE03", "FARFUTURE1",
                         "BEFORE1970"}) {
    // All six files really exist with three bytes each, so the cleanup below can be checked by
    // what it frees.
    writeText(dir_ / (std::string(id) + ".png"), "png");
  }
  auto cache = makeCache();
  EXPECT_EQ(run(cache->get("FARFUTURE1")), std::nullopt);
  // The five files whose entries were dropped now count as strays and go, 15 bytes in all.
  // GOODITEM01 was used just now and takes little room, so neither the age nor the cap touches it.
  EXPECT_EQ(run(cache->cleanup({}, days(30))), 5 * 3);
  EXPECT_EQ(namesIn(dir_), (std::set<std::string>{"index.json", "GOODITEM01.png"}));
  EXPECT_EQ(run(cache->get("GOODITEM01")), dir_ / "GOODITEM01.png");
}

TEST_F(MediaCacheTest, RetentionAndCapSpareWhatIsOnScreen) {
  // Tiny files with large recorded sizes: the cap adds up the index.
  const std::int64_t now = millisNow();
  const std::int64_t day = 86'400'000;
  writeText(dir_ / "OLD30DAYS1.png", "a");
  writeText(dir_ / "KEEP29DAY1.png", "b");
  writeText(dir_ / "ONSCREEN01.png", "c");
  writeText(dir_ / "ONSCREEN01.jpg.part", "partial of the shown item");
  writeText(dir_ / "NEWEST0001.png", "d");
  writeText(dir_ / "STRAY00001.png.part", "stray");
  writeText(dir_ / "index.json.part", "half index");
  writeText(dir_ / "foreign.bin", "foreign");
  const auto entry = [](const char* id, std::int64_t size, std::int64_t accessed) {
    return "\"" + std::string(id) + R"(":{"file":")" + id + R"(.png","size":)" +
           std::to_string(size) + R"(,"accessed":)" + std::to_string(accessed) + "}";
  };
  // OLD30DAYS1 is one second past the 30 days. ONSCREEN01 is far older but is being shown, so
  // neither rule may remove it. KEEP29DAY1 is young enough to survive the retention and falls only
  // to the cap.
  writeText(dir_ / "index.json", R"({"v":1,"entries":{)" +
                                     entry("OLD30DAYS1", 1, now - 30 * day - 1000) + "," +
                                     entry("ONSCREEN01", 300'000'000, now - 90 * day) + "," +
                                     entry("KEEP29DAY1", 224'288'000, now - 29 * day) + "," +
                                     entry("NEWEST0001", 1, now) + "}}");
  auto cache = makeCache();

  // 300,000,000 + 224,288,000 + 1 is one byte over the cap: the least
  // recently used item that is not on screen goes.
  const std::int64_t freed = run(cache->cleanup({"ONSCREEN01"}, days(30)));
  // The partial file of the shown item is spared along with it, although its extension differs
  // from that of the stored file: the match is by stem.
  EXPECT_EQ(namesIn(dir_), (std::set<std::string>{"index.json", "ONSCREEN01.png",
                                                  "ONSCREEN01.jpg.part", "NEWEST0001.png"}));
  // Bytes really on disk, not the sizes in the index: "a" and "b" with one each, then "stray" with
  // 5, "half index" with 10 and "foreign" with 7.
  EXPECT_EQ(freed, 1 + 1 + 5 + 10 + 7);
  EXPECT_EQ(run(cache->get("KEEP29DAY1")), std::nullopt);

  // Exactly at the cap nothing more goes.
  EXPECT_EQ(run(cache->cleanup({"ONSCREEN01"}, days(30), 300'000'001)), 0);
  EXPECT_TRUE(fs::exists(dir_ / "NEWEST0001.png"));

  // Clearing everything leaves the screen's items and the index.
  run(cache->cleanup({"ONSCREEN01"}, std::chrono::microseconds(0), 0));
  EXPECT_EQ(namesIn(dir_),
            (std::set<std::string>{"index.json", "ONSCREEN01.png", "ONSCREEN01.jpg.part"}));
  // With nothing on screen the same call also takes the last item and its partial file. The index
  // is kept even with a cap of 0.
  run(cache->cleanup({}, std::chrono::microseconds(0), 0));
  EXPECT_EQ(namesIn(dir_), (std::set<std::string>{"index.json"}));
}

TEST_F(MediaCacheTest, AFolderUnderAnItemsNameIsNeverRemoved) {
  // The folder is not empty and the index lists it as an item. With no retention and a cap of 0
  // the cleanup wants it gone, yet its contents must survive.
  fs::create_directories(dir_ / "FOLDER0001.png" / "inside");
  writeText(dir_ / "index.json",
            R"({"v":1,"entries":{"FOLDER0001":{"file":"FOLDER0001.png","size":1,"accessed":0}}})");
  auto cache = makeCache();
  run(cache->cleanup({}, std::chrono::microseconds(0), 0));
  EXPECT_TRUE(fs::exists(dir_ / "FOLDER0001.png" / "inside"));
}

TEST_F(MediaCacheTest, AFailedWriteLeavesNoPartialFileAndTheIndexAlone) {
  auto cache = makeCache();
  run(cache->put(kPhotoId, bytesOf("x"), "a.png"));
  const std::string index = readText(dir_ / "index.json");
  // A folder where the new file would go makes the rename fail.
  fs::create_directories(dir_ / "SECONDITEM.png" / "x");
  EXPECT_THROW(run(cache->put("SECONDITEM", bytesOf("y"), "b.png")), std::exception);
  // The bytes are written under the ".part" name first and renamed afterwards, so a failed rename
  // has to clean that name up.
  EXPECT_FALSE(fs::exists(dir_ / "SECONDITEM.png.part"));
  // The index is unchanged because an item is entered only once its file is in place; otherwise it
  // would list a file that does not exist.
  EXPECT_EQ(readText(dir_ / "index.json"), index);
  // The chain goes on after a failure.
  EXPECT_TRUE(run(cache->get(kPhotoId)));
}

// A link planted where a ".part" goes never takes the bytes: a symbolic
// link (to a file or to nothing yet) fails the write, kept for inspection;
// another name of an outside file is replaced by a file of the cache's own.
// The file outside keeps its bytes either way.
TEST_F(MediaCacheTest, AFileOutsideLinkedAtAPartNameIsNeverWritten) {
  enum class Link { symbolic, dangling, hard };
  struct Case {
    const char* why;
    const char* part;
    // Decides how the planted link is made, and later whether the part name should still be a link
    // or be gone.
    Link link;
    bool stored;  // the item lands in the cache and its index
  };
  const std::string item = std::string(kPhotoId) + ".jpg";
  const Case cases[] = {
      {"the item's part, a symbolic link", "ITEM.part", Link::symbolic, false},
      {"the item's part, a link to nothing yet", "ITEM.part", Link::dangling, false},
      {"the item's part, a hard link", "ITEM.part", Link::hard, true},
      // The file is stored; the index keeps its old state on disk.
      {"the index's part, a symbolic link", "index.json.part", Link::symbolic, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // Each case starts with an empty folder and no outside file, so the dangling link really
    // points to nothing.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    const fs::path outside = home_.path() / "outside.txt";
    fs::remove(outside);
    if (c.link != Link::dangling) {
      writeText(outside, "not the cache's");
    }
    std::string partName = c.part;
    if (partName.starts_with("ITEM")) {
      // "ITEM" stands for the item's real file name, which is built at run time and cannot be
      // written in the table.
      partName.replace(0, 4, item);
    }
    const fs::path part = dir_ / partName;
    if (c.link == Link::hard) {
      // A hard link needs an existing file on the same file system. Both paths lie in the
      // temporary home, and this case has written the outside file just before.
      fs::create_hard_link(outside, part);
    } else {
      fs::create_symlink(outside, part);
    }
    test::LogCapture log;
    auto cache = makeCache();

    if (c.stored) {
      EXPECT_EQ(run(cache->put(kPhotoId, bytesOf("jpeg-bytes"), "a.jpg")), dir_ / item);
      EXPECT_EQ(readText(dir_ / item), "jpeg-bytes");
    } else {
      EXPECT_THROW(run(cache->put(kPhotoId, bytesOf("jpeg-bytes"), "a.jpg")), fs::filesystem_error);
      EXPECT_FALSE(fs::exists(dir_ / item));
      // The refused write must not leave an entry behind either.
      EXPECT_EQ(run(cache->get(kPhotoId)), std::nullopt);
      EXPECT_TRUE(log.contains(spdlog::level::err, "symbolic link"));
    }
    if (c.link == Link::dangling) {
      EXPECT_FALSE(fs::exists(outside)) << "nothing was created through the link";
    } else {
      EXPECT_EQ(readText(outside), "not the cache's");
    }
    if (c.link == Link::hard) {
      // The new file was renamed from the part name to the item's name, so nothing is left there.
      // A symbolic link stays where it was planted.
      EXPECT_FALSE(fs::exists(part));
    } else {
      EXPECT_TRUE(fs::is_symlink(part));
    }
  }
}

TEST(MediaOnScreenTest, CountsHolders) {
  MediaOnScreen screen;
  // A release without a retain is ignored. If it counted as -1, the two retains below would add up
  // to 1 and the first release would already take "a" off the screen.
  screen.release("a");
  screen.retain("a");
  screen.retain("a");
  screen.retain("b");
  // A copy: it still holds "a" and "b" after the releases, so a cleanup can work through it while
  // the screen changes.
  const std::set<std::string> snapshot = screen.ids();
  screen.release("a");
  EXPECT_TRUE(screen.contains("a"));
  screen.release("a");
  EXPECT_FALSE(screen.contains("a"));
  EXPECT_EQ(snapshot, (std::set<std::string>{"a", "b"}));
  EXPECT_EQ(screen.ids(), (std::set<std::string>{"b"}));
}

TEST_F(MediaCacheTest, TheJanitorCleansAtStartAndSixHoursAfterEachPass) {
  auto cache = makeCache();
  auto screen = std::make_shared<MediaOnScreen>();
  run(cache->put("FIRSTITEM1", bytesOf("1"), "a.png"));
  int asked = 0;
  // The shared pointer is made from an empty owner and the address of time_, so it refers to the
  // fixture's clock without ever deleting it. The callback is asked for the retention, one day
  // here, and its count stands for the number of passes.
  auto janitor = std::make_shared<MediaCacheJanitor>(
      cache, screen, std::shared_ptr<Scheduler>(std::shared_ptr<void>(), &time_), [&asked] {
        ++asked;
        return ready(std::optional<std::chrono::microseconds>(days(1)));
      });
  // Makes the first item two days old before the janitor starts, so the first pass finds it past
  // the retention of one day.
  time_.advance(days(2));
  janitor->start();
  // This wait is not given the clock, so it does not rely on virtual time moving: the first pass
  // belongs to the start and not to the six-hour timer.
  ASSERT_TRUE(test::pumpUntil([&] { return !fs::exists(dir_ / "FIRSTITEM1.png"); }));
  EXPECT_EQ(asked, 1);

  run(cache->put("SECONDITM1", bytesOf("2"), "a.png"));
  screen->retain("SECONDITM1");
  const auto before = time_.nowUtc();
  // From the first question to the third there are two intervals of six hours. Here the wait does
  // get the clock, so it can move virtual time on to the next timer.
  ASSERT_TRUE(test::pumpUntil([&] { return asked == 3; }, test::kHangGuard, &time_));
  EXPECT_EQ(time_.nowUtc() - before, hours(12)) << "a pass 6 hours after the end of the last";
  // Two more days put the item well past its one day, with passes due in between. Being held on
  // screen is what keeps it.
  time_.advance(days(2));
  EXPECT_TRUE(fs::exists(dir_ / "SECONDITM1.png")) << "on screen";
  screen->release("SECONDITM1");
  // The release does not delete anything by itself; the item goes with the next pass, so the wait
  // needs the clock again.
  ASSERT_TRUE(test::pumpUntil([&] { return !fs::exists(dir_ / "SECONDITM1.png"); },
                              test::kHangGuard, &time_));

  janitor->dispose();
  const int passes = asked;
  // A day would have room for four more passes. The count must stay as it was when the janitor was
  // disposed.
  time_.advance(days(1));
  test::pumpPending();
  EXPECT_EQ(asked, passes);
}

}  // namespace
}  // namespace media_cache_test
}  // namespace pdv
