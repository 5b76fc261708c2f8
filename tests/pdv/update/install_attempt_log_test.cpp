/*
 * Exercises the marker that records an installation attempt and the error log that receives the
 * outcome, using real files in a temporary home. An attempt leaves install-attempt.json; reconcile
 * later compares its version with the running one, removes the marker and the installer's log, and
 * writes a note when the update did not apply. The other tests cover the error log's size limit
 * and links planted at its name. AppPaths must be initialised before anything can be written,
 * which the first test leaves out on purpose.
 */
#include "pdv/update/install_attempt_log.h"

#include <gtest/gtest.h>

#include <fstream>

#include "core/app/app_paths.h"
#include "pdv/update/update_error_log.h"
#include "tests/support/fixtures.h"
#include "tests/support/log_capture.h"
#include "tests/support/planted_link.h"
#include "tests/support/temp_home.h"

namespace pdv {
namespace install_attempt_log_test {
namespace {

namespace fs = std::filesystem;

// Replaces the whole content. The stream is a temporary, so it is flushed and closed at the end of
// the statement and the bytes can be read back at once.
void writeFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

class InstallAttemptLogTest : public ::testing::Test {
 protected:
  // The paths are static state shared by the whole process. Resetting them before and after keeps
  // one test's data directory from reaching the next, and the first test depends on starting
  // without one.
  void SetUp() override { AppPaths::resetForTesting(); }
  void TearDown() override { AppPaths::resetForTesting(); }

  fs::path dir() const { return AppPaths::dataDir(); }
  // A missing file reads as empty text, so "no note was written" can be checked by a plain
  // comparison.
  std::string errorLog() const {
    const auto path = dir() / "update-errors.log";
    return fs::exists(path) ? test::readFile(path) : "";
  }

  test::TempHome home_;
};

TEST_F(InstallAttemptLogTest, NothingIsWrittenBeforeTheDataDirectoryExists) {
  InstallAttemptLog::record("3.22.0");
  UpdateErrorLog::note("x");
  EXPECT_FALSE(InstallAttemptLog::reconcile("3.21.0"));
  EXPECT_EQ(UpdateErrorLog::filePath(), std::nullopt);
  EXPECT_EQ(InstallAttemptLog::installerLogPath(), std::nullopt);
  EXPECT_FALSE(fs::exists(home_.configDir() / "Corvel"));
}

TEST_F(InstallAttemptLogTest, ReconcilesTheMarkerWithTheRunningVersion) {
  AppPaths::init();
  const std::string logPath = (dir() / "installer.log").string();
  std::string hundredLines;
  for (int i = 1; i <= 100; ++i) {
    hundredLines += "line " + std::to_string(i) + (i % 2 ? "\r\n" : "\n");
  }
  hundredLines.insert(hundredLines.find("line 99"), std::string(1, '\0'));
  std::string lastSixty;
  for (int i = 41; i <= 100; ++i) {
    lastSixty += (i > 41 ? "\n" : "") + ("line " + std::to_string(i));
  }

  struct Case {
    const char* marker;
    std::optional<std::string> installerLog;
    bool failed;
    std::string note;  // empty: no note
  };
  // The marker's version decides: equal to the running 3.21.0 means the update applied. A
  // startedAt of the wrong type loses only the time, but an unusable version makes both read
  // "unknown", even beside a valid startedAt.
  const Case cases[] = {
      {R"({"version":"3.21.0","startedAt":"2026-01-02T10:00:00.000"})", "old output", false, ""},
      {R"({"version":"3.22.0","startedAt":"2026-01-02T10:00:00.000"})", std::nullopt, true,
       "Update to 3.22.0 started at 2026-01-02T10:00:00.000 did not apply: still running "
       "3.21.0.\nNo installer log at " +
           logPath + "."},
      {"not json", std::nullopt, true,
       "Update to unknown started at unknown did not apply: still running 3.21.0.\nNo installer "
       "log at " +
           logPath + "."},
      {R"({"version":"3.22.0","startedAt":7})", hundredLines, true,
       "Update to 3.22.0 started at unknown did not apply: still running 3.21.0.\nInstaller log "
       "tail (" +
           logPath + "):\n" + lastSixty},
      {R"({"version":1,"startedAt":"2026-01-02T10:00:00.000"})", std::nullopt, true,
       "Update to unknown started at unknown did not apply: still running 3.21.0.\nNo installer "
       "log at " +
           logPath + "."},
  };
  for (const auto& c : cases) {
    // Removed for each row, so that the log holds at most this row's note and an earlier one
    // cannot satisfy the check.
    fs::remove(dir() / "update-errors.log");
    writeFile(dir() / "install-attempt.json", c.marker);
    if (c.installerLog) {
      writeFile(dir() / "installer.log", *c.installerLog);
    }
    EXPECT_EQ(InstallAttemptLog::reconcile("3.21.0"), c.failed) << c.marker;
    EXPECT_FALSE(fs::exists(dir() / "install-attempt.json")) << c.marker;
    // The installer's log goes in the successful case too. A leftover would also break the
    // following row, which expects "No installer log at".
    EXPECT_FALSE(fs::exists(dir() / "installer.log")) << c.marker;
    if (c.note.empty()) {
      EXPECT_EQ(errorLog(), "") << c.marker;
    } else {
      const std::string log = errorLog();
      const auto start = log.find("] [install-postmortem] ");
      // Stops here when the tag is absent, since the offset below is meaningless without it. The
      // tag is 23 characters long, so start + 23 is where the note itself begins.
      ASSERT_NE(start, std::string::npos) << log;
      EXPECT_EQ(log.substr(start + 23), c.note + "\n---\n") << c.marker;
    }
  }
  EXPECT_FALSE(InstallAttemptLog::reconcile("3.21.0")) << "no marker";
}

TEST_F(InstallAttemptLogTest, TheErrorLogIsEmptiedOnlyWhenOverItsLimit) {
  AppPaths::init();
  const auto path = dir() / "update-errors.log";
  // Filled to exactly the limit, which still counts as within it: the entry below is appended and
  // takes the file over.
  writeFile(path, std::string(UpdateErrorLog::kMaxBytes, 'x'));
  UpdateErrorLog::write(std::make_exception_ptr(std::runtime_error("boom")), "unknown");
  std::string log = test::readFile(path);
  EXPECT_EQ(log.substr(0, UpdateErrorLog::kMaxBytes), std::string(UpdateErrorLog::kMaxBytes, 'x'))
      << "exactly the limit is appended to";
  EXPECT_TRUE(log.ends_with("] [unknown] std::runtime_error: boom\n---\n")) << log.substr(204800);

  UpdateErrorLog::note("after");
  log = test::readFile(path);
  EXPECT_EQ(log.front(), '[') << "over the limit: emptied first";
  EXPECT_TRUE(log.ends_with("] [install-postmortem] after\n---\n"));
  // The first separator found is also the one that ends the file (three dashes and a line break, 4
  // characters), so no older entry survived.
  EXPECT_EQ(log.find("---"), log.size() - 4) << "one entry";
}

// A link planted at the error log's name never takes an entry, nor is what
// it names emptied when that is over the limit: a symbolic one is refused
// (and left for inspection), another name of an outside file gives way to a
// file of the log's own.
TEST_F(InstallAttemptLogTest, ALinkAtTheErrorLogsNameIsNeverWrittenThrough) {
  AppPaths::init();
  const fs::path path = dir() / "update-errors.log";
  const fs::path outside = home_.path() / "outside.txt";
  for (const bool large : {false, true}) {
    for (const test::PlantedLink link : test::kPlantedLinks) {
      SCOPED_TRACE(std::string(test::plantedLinkName(link)) + (large ? ", over the limit" : ""));
      test::plantLink(link, outside, path);
      std::string before = test::kOutsideBytes;
      // A dangling link has no file behind it. Writing one here would create the target and turn
      // the case into an ordinary symbolic link.
      if (large && link != test::PlantedLink::dangling) {
        before += std::string(UpdateErrorLog::kMaxBytes, 'x');
        writeFile(outside, before);
      }
      test::LogCapture log;
      UpdateErrorLog::note("after the link");
      // A hard link cannot be told from a regular file by its type, so the outcome differs: the
      // log gets a new file with a link count of 1, whereas a symbolic link stays in place and a
      // warning is logged.
      if (link == test::PlantedLink::hard) {
        EXPECT_EQ(fs::hard_link_count(path), 1u);
        const std::string written = test::readFile(path);
        EXPECT_EQ(written.front(), '[') << written;
        EXPECT_TRUE(written.ends_with("] [install-postmortem] after the link\n---\n")) << written;
      } else {
        EXPECT_TRUE(fs::is_symlink(path));
        EXPECT_TRUE(log.contains(spdlog::level::warn, "Could not write the update error log"));
      }
      if (link == test::PlantedLink::dangling) {
        EXPECT_TRUE(test::outsideUntouched(link, outside));
      } else {
        // Compared inside EXPECT_TRUE so that a failure does not print the whole content, which
        // exceeds kMaxBytes in the large round.
        EXPECT_TRUE(test::readFile(outside) == before) << "the file outside was written";
      }
    }
  }
}

}  // namespace
}  // namespace install_attempt_log_test
}  // namespace pdv
