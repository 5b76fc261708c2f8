#include "core/logging/log_entry_repository.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/log_capture.h"
#include "tests/support/planted_link.h"
#include "tests/support/temp_home.h"

namespace pdv {
namespace log_entry_repository_test {
namespace {

using Clock = std::chrono::system_clock;
// A fixed instant instead of the current time keeps cutoffs and timestamp comparisons exact on
// each run.
const Clock::time_point kStart = Clock::time_point(std::chrono::hours(480000));

// The number sets the time in seconds after kStart, also when a message is given. An empty message
// means "line n", so this helper cannot make an entry whose message is empty.
LogEntry entry(int n, LogLevel level = LogLevel::info, std::string message = {},
               std::optional<std::string> error = std::nullopt) {
  LogEntry e;
  e.level = level;
  e.message = message.empty() ? "line " + std::to_string(n) : message;
  e.error = std::move(error);
  e.timestamp = kStart + std::chrono::seconds(n);
  return e;
}

// The range leaves out its end, so numbered(0, 1500) and numbered(1500, 2100) join without a gap
// or a repeat.
std::vector<LogEntry> numbered(int from, int to) {
  std::vector<LogEntry> out;
  for (int i = from; i < to; ++i) {
    out.push_back(entry(i));
  }
  return out;
}

// Of 2100 entries the store keeps 100 to 2099. A default page has 50, so the first runs from 2099
// down to 2050.
TEST(LogEntryRepositoryTest, KeepsTheNewest2000AndPagesNewestFirst) {
  LogEntryRepository store;
  store.insertBatch(numbered(0, 1500));
  store.insertBatch(numbered(1500, 2100));
  EXPECT_EQ(store.getTotalCount(), 2000u);

  const auto first = store.getLogs();
  ASSERT_EQ(first.size(), 50u);
  EXPECT_EQ(first.front().message, "line 2099");
  EXPECT_EQ(first.back().message, "line 2050");

  // An offset equal to the count or beyond it gives an empty page, not an error. Offset 1990
  // leaves the ten oldest, 109 to 100.
  EXPECT_TRUE(store.getLogs(std::nullopt, std::nullopt, 2000).empty());
  EXPECT_TRUE(store.getLogs(std::nullopt, std::nullopt, 5000).empty());
  const auto last = store.getLogs(std::nullopt, std::nullopt, 1990);
  ASSERT_EQ(last.size(), 10u);
  EXPECT_EQ(last.front().message, "line 109");
  EXPECT_EQ(last.back().message, "line 100");  // the oldest 100 are gone
}

TEST(LogEntryRepositoryTest, FiltersByLevelAndSearchText) {
  LogEntryRepository store;
  store.insertBatch({
      entry(1, LogLevel::info, "Sync connected"),
      entry(2, LogLevel::error, "Queue pass failed", "Connection REFUSED by peer"),
      entry(3, LogLevel::warning, "Slow frame"),
      entry(4, LogLevel::error, "Snapshot write failed", "disk full"),
      entry(5, LogLevel::info, "Ação concluída"),
  });
  auto messages = [](const std::vector<LogEntry>& page) {
    std::vector<std::string> out;
    for (const auto& e : page) {
      out.push_back(e.message);
    }
    return out;
  };
  using V = std::vector<std::string>;
  EXPECT_EQ(messages(store.getLogs(LogLevel::error)),
            (V{"Snapshot write failed", "Queue pass failed"}));
  // The error text matches although the message does not; case is ignored.
  EXPECT_EQ(messages(store.getLogs(std::nullopt, std::string("refused"))),
            (V{"Queue pass failed"}));
  EXPECT_EQ(messages(store.getLogs(std::nullopt, std::string("FAILED"))),
            (V{"Snapshot write failed", "Queue pass failed"}));
  // Level and search text must both match: the two "failed" messages are errors, so none is left
  // at info level.
  EXPECT_EQ(messages(store.getLogs(LogLevel::info, std::string("FAILED"))), V{});
  // Ignoring case has to work beyond ASCII, since "Ç" and "Ã" must match their small forms.
  EXPECT_EQ(messages(store.getLogs(std::nullopt, std::string("AÇÃO"))), (V{"Ação concluída"}));
  // An empty search text filters nothing, just like nullopt.
  EXPECT_EQ(store.getLogs(std::nullopt, std::string("")).size(), 5u);
  // The offset counts entries after filtering: it skips the newer of the two errors, whatever
  // other levels lie between them.
  EXPECT_EQ(messages(store.getLogs(LogLevel::error, std::nullopt, 1)), (V{"Queue pass failed"}));

  // Levels without entries must be present with a zero, as at() throws for a missing key.
  const auto counts = store.getCountsByLevel();
  EXPECT_EQ(counts.size(), 5u);
  EXPECT_EQ(counts.at(LogLevel::debug), 0u);
  EXPECT_EQ(counts.at(LogLevel::info), 2u);
  EXPECT_EQ(counts.at(LogLevel::warning), 1u);
  EXPECT_EQ(counts.at(LogLevel::error), 2u);
  EXPECT_EQ(counts.at(LogLevel::fatal), 0u);

  store.clearAll();
  EXPECT_EQ(store.getTotalCount(), 0u);
}

// The current time is passed in, so the cutoff is 10 - 6 = 4. An entry exactly at the cutoff
// stays, and the return value is the number removed.
TEST(LogEntryRepositoryTest, CleanupDropsEntriesOlderThanTheAge) {
  LogEntryRepository store;
  store.insertBatch(numbered(0, 10));
  // Cutoff at second 4: seconds 0..3 go.
  EXPECT_EQ(store.cleanupOld(std::chrono::seconds(6), kStart + std::chrono::seconds(10)), 4u);
  EXPECT_EQ(store.getTotalCount(), 6u);
  EXPECT_EQ(store.getLogs().back().message, "line 4");
}

// The application's store is backed by a file: what it held comes back
// with the next start, removals stay removed, and the file stays bounded.
class LogEntryRepositoryFileTest : public ::testing::Test {
 protected:
  std::filesystem::path file() const { return home_.configDir() / "Corvel" / "app-log.jsonl"; }
  // Reads the file anew on each call. A missing file gives an empty list, just like an empty one,
  // so tests that care about the difference ask the file system.
  std::vector<std::string> fileLines() const {
    std::ifstream in(file());
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
      lines.push_back(line);
    }
    return lines;
  }
  // Collects the whole store, newest first, page by page.
  static std::vector<std::string> messagesOf(const LogEntryRepository& store) {
    std::vector<std::string> out;
    for (std::size_t offset = 0;; offset += LogEntryRepository::kPageSize) {
      const auto page = store.getLogs(std::nullopt, std::nullopt, offset);
      for (const auto& e : page) {
        out.push_back(e.message);
      }
      // A page that is not full is the last. With 2000 entries the forty pages are full, and the
      // empty one after them ends the loop.
      if (page.size() < LogEntryRepository::kPageSize) {
        return out;
      }
    }
  }

  // As a fixture member it outlives the stores a test creates in its body, so the directory is
  // still there when they are destroyed.
  test::TempHome home_;
};

TEST_F(LogEntryRepositoryFileTest, EntriesComeBackWithTheNextStartAsTheyWere) {
  // Quotes, a line break and non-ASCII letters are the characters that a careless line format
  // would damage.
  LogEntry detailed = entry(7, LogLevel::error, "Falha ao gravar \"pedido\"\nsegunda linha",
                            std::string("disk full: ção"));
  detailed.stackTrace = "#0 main\n#1 start";
  // A fraction finer than milliseconds must survive the round trip through the file.
  detailed.timestamp += std::chrono::microseconds(123456);
  {
    // The inner block destroys this store before the file is inspected and opened again, as the
    // end of the program would.
    LogEntryRepository first(file());
    EXPECT_EQ(first.getTotalCount(), 0u) << "no file yet";
    first.insertBatch({entry(1, LogLevel::debug), entry(2, LogLevel::warning)});
    first.insertBatch({detailed});
  }
  struct stat info {};
  ASSERT_EQ(::stat(file().c_str(), &info), 0);
  // The mask drops the file type bits and leaves the permissions: read and write for the owner,
  // nothing for others.
  EXPECT_EQ(info.st_mode & 0777, 0600u) << "logs may name customers";
  // Three entries make three lines although one message contains a line break, so the break must
  // be escaped in the file.
  EXPECT_EQ(fileLines().size(), 3u);

  LogEntryRepository second(file());
  const auto page = second.getLogs();
  ASSERT_EQ(page.size(), 3u);
  EXPECT_EQ(page[0].level, LogLevel::error);
  EXPECT_EQ(page[0].message, detailed.message);
  EXPECT_EQ(page[0].error, detailed.error);
  EXPECT_EQ(page[0].stackTrace, detailed.stackTrace);
  EXPECT_EQ(page[0].timestamp, detailed.timestamp);
  EXPECT_EQ(page[1].level, LogLevel::warning);
  // An absent field comes back absent, not as an empty string.
  EXPECT_EQ(page[1].error, std::nullopt);
  EXPECT_EQ(page[1].stackTrace, std::nullopt);
  EXPECT_EQ(page[2].level, LogLevel::debug);
  EXPECT_EQ(page[2].timestamp, kStart + std::chrono::seconds(1));
}

TEST_F(LogEntryRepositoryFileTest, RemovalsStayRemovedAfterARestart) {
  {
    LogEntryRepository store(file());
    store.insertBatch(numbered(0, 10));
    EXPECT_EQ(store.cleanupOld(std::chrono::seconds(6), kStart + std::chrono::seconds(10)), 4u);
  }
  {
    LogEntryRepository store(file());
    EXPECT_EQ(store.getTotalCount(), 6u);
    EXPECT_EQ(store.getLogs().back().message, "line 4");
    store.clearAll();
  }
  // A third store on the same path shows that clearing reached the file and not just the memory of
  // the second.
  EXPECT_EQ(LogEntryRepository(file()).getTotalCount(), 0u);
  EXPECT_TRUE(fileLines().empty());
}

// After detaching, the store works on in memory only. Inserting, cleaning up and clearing are each
// tried, because any of them could otherwise create the file again. The final count is 1, the
// entry added after clearAll.
TEST_F(LogEntryRepositoryFileTest, ADetachedStoreRemovesItsFileAndNeverWritesItAgain) {
  LogEntryRepository store(file());
  store.insertBatch(numbered(0, 3));
  ASSERT_TRUE(std::filesystem::exists(file()));
  store.detachFile();
  EXPECT_FALSE(std::filesystem::exists(file()));
  EXPECT_EQ(store.file(), std::nullopt);
  // The wipe logs on after the files are gone; none of it may come back.
  store.insertBatch(numbered(3, 5));
  store.cleanupOld(std::chrono::seconds(1), kStart + std::chrono::seconds(4));
  store.clearAll();
  store.insertBatch(numbered(5, 6));
  EXPECT_FALSE(std::filesystem::exists(file()));
  EXPECT_EQ(store.getTotalCount(), 1u);
}

// Only the two lines made by logEntryLine load. The others fail one by one: no JSON, no fields, an
// unknown level, a time that is no date, two dates out of range, and a line cut off in the middle.
// A 64-bit count of nanoseconds from 1970 reaches only from about 1677 to 2262. One bad line must
// not cost the good ones after it.
TEST_F(LogEntryRepositoryFileTest, UnreadableLinesAreSkippedAndTheFileStaysBounded) {
  std::filesystem::create_directories(file().parent_path());
  {
    std::ofstream out(file());
    out << logEntryLine(entry(1)) << "\n"
        << "not json\n"
        << "{}\n"
        << R"({"level":"loud","time":"2024-01-01T00:00:00.000Z","message":"x"})"
        << "\n"
        << R"({"level":"info","time":"yesterday","message":"x"})"
        << "\n"
        // Dates the entries' clock cannot hold (it counts nanoseconds).
        << R"({"level":"info","time":"8032-01-01T10:00:00.000Z","message":"x"})"
        << "\n"
        << R"({"level":"info","time":"1500-01-01T10:00:00.000Z","message":"x"})"
        << "\n"
        << logEntryLine(entry(2)) << "\n"
        << R"({"level":"info","time":"2024-01-01T00:00:00.000Z","mess)";  // cut short
  }
  LogEntryRepository store(file());
  EXPECT_EQ(messagesOf(store), (std::vector<std::string>{"line 2", "line 1"}));

  // Whatever the terminal logs over time, the file holds at most twice the
  // store, and a start reads the newest entries.
  for (int from = 3; from < 5003; from += 50) {
    store.insertBatch(numbered(from, from + 50));
    ASSERT_LE(fileLines().size(), 2 * LogEntryRepository::kMaxEntries);
  }
  // The file may hold more lines than the store keeps, so loading must take its tail: 3003 to 5002
  // are exactly 2000 entries.
  const auto reread = messagesOf(LogEntryRepository(file()));
  ASSERT_EQ(reread.size(), LogEntryRepository::kMaxEntries);
  EXPECT_EQ(reread.front(), "line 5002");
  EXPECT_EQ(reread.back(), "line 3003");
}

TEST_F(LogEntryRepositoryFileTest, AFailedWriteKeepsTheEntriesInMemoryAndSaysSo) {
  // The data directory's place is taken by a file: nothing can be written.
  std::filesystem::create_directories(file().parent_path().parent_path());
  // The temporary stream closes at the end of the statement, leaving a regular file where the
  // log's directory should be.
  std::ofstream(file().parent_path()) << "not a folder";
  LogEntryRepository store(file());
  // Construction must succeed even here, and the failure shows at the first insert. The entries
  // are counted afterwards, so the exception must not undo the insert in memory.
  EXPECT_THROW(store.insertBatch(numbered(0, 3)), std::filesystem::filesystem_error);
  EXPECT_EQ(store.getTotalCount(), 3u);
}

// A link planted at the log's name never takes a line: a symbolic one
// fails the write (the entries stay in memory, the link stays for
// inspection); another name of an outside file gives way to a file of the
// store's own. The file outside keeps its bytes either way.
TEST_F(LogEntryRepositoryFileTest, ALinkAtTheLogsNameIsNeverWrittenThrough) {
  const std::filesystem::path outside = home_.path() / "outside.txt";
  for (const test::PlantedLink link : test::kPlantedLinks) {
    SCOPED_TRACE(test::plantedLinkName(link));
    test::plantLink(link, outside, file());
    // Capturing starts before the store is built, so messages from its construction are caught as
    // well.
    test::LogCapture log;
    LogEntryRepository store(file());
    if (link == test::PlantedLink::hard) {
      store.insertBatch(numbered(0, 2));
      EXPECT_EQ(fileLines().size(), 2u);
      EXPECT_FALSE(std::filesystem::is_symlink(file()));
      // A count of 1 proves that the log is now a file of its own, no longer a second name for the
      // outside one.
      EXPECT_EQ(std::filesystem::hard_link_count(file()), 1u);
    } else {
      EXPECT_THROW(store.insertBatch(numbered(0, 2)), std::filesystem::filesystem_error);
      EXPECT_TRUE(log.contains(spdlog::level::err, "symbolic link"));
      // is_symlink looks at the link itself and not its target, so this shows that the failed
      // write did not replace it.
      EXPECT_TRUE(std::filesystem::is_symlink(file()));
    }
    EXPECT_EQ(store.getTotalCount(), 2u);
    EXPECT_TRUE(test::outsideUntouched(link, outside));
  }
}

}  // namespace
}  // namespace log_entry_repository_test
}  // namespace pdv
