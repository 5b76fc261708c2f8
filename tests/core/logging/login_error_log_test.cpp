/*
 * Checks the text file that collects failed logins: where it lives, how a record is laid out, when
 * it is emptied and how it treats links at its path. The path depends on process-wide AppPaths
 * state, so nothing is written until AppPaths::init() has run. Each record takes its time from the
 * virtual clock, which the fixture fixes so that whole file contents can be compared.
 */
#include "core/logging/login_error_log.h"

#include <date/tz.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "base/time/virtual_time.h"
#include "core/app/app_paths.h"
#include "core/exceptions/auth_exception.h"
#include "core/exceptions/storage_exception.h"
#include "tests/support/fixtures.h"
#include "tests/support/log_capture.h"
#include "tests/support/planted_link.h"
#include "tests/support/temp_home.h"

namespace pdv {
namespace login_error_log_test {
namespace {

class LoginErrorLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Path state outlives a test, so it is cleared on both sides; otherwise a later test could
    // start with a directory already set.
    AppPaths::resetForTesting();
    // Records show local time. São Paulo is three hours behind UTC on this date, so 15:00:00.250
    // UTC appears as 12:00:00.250.
    time_.setLocalZone(date::locate_zone("America/Sao_Paulo"));
    time_.setNowUtc(std::chrono::sys_days(std::chrono::year(2024) / 5 / 1) +
                    std::chrono::hours(15) + std::chrono::milliseconds(250));
  }
  void TearDown() override { AppPaths::resetForTesting(); }

  std::filesystem::path file() const { return home_.configDir() / "Corvel" / "login-errors.log"; }

  test::TempHome home_;
  VirtualTime time_;
};

TEST_F(LoginErrorLogTest, DoesNothingBeforeTheDataDirectoryExists) {
  EXPECT_EQ(LoginErrorLog::filePath(), std::nullopt);
  // An early failure must neither throw nor create the directory as a side effect.
  LoginErrorLog::write(std::make_exception_ptr(std::runtime_error("x")), "", time_);
  EXPECT_FALSE(std::filesystem::exists(home_.configDir() / "Corvel"));
}

TEST_F(LoginErrorLogTest, AppendsOneRecordPerFailure) {
  AppPaths::init();
  EXPECT_EQ(LoginErrorLog::filePath(), file());
  LoginErrorLog::write(std::make_exception_ptr(AuthException("Login request failed", 401)),
                       "#0 signIn", time_);
  LoginErrorLog::write(std::make_exception_ptr(StorageException::readFailed(nullptr)), "", time_);
  LoginErrorLog::write(std::make_exception_ptr(std::runtime_error("socket closed")), "", time_);
  // A record is a header line, the stack text, then a line of three dashes. An empty stack still
  // takes its line, hence the blank one in the last two records.
  EXPECT_EQ(test::readFile(file()),
            "[2024-05-01T12:00:00.250] AuthException: Login request failed (status: 401)\n"
            "#0 signIn\n---\n"
            "[2024-05-01T12:00:00.250] StorageException: Falha ao ler dados armazenados "
            "(READ_FAILED)\n\n---\n"
            "[2024-05-01T12:00:00.250] std::runtime_error: socket closed\n\n---\n");
  struct stat info {};
  ASSERT_EQ(::stat(file().c_str(), &info), 0);
  // The mask drops the file type bits and leaves the permissions: read and write for the owner,
  // nothing for others.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(LoginErrorLogTest, EmptiedOnlyWhenLargerThanTheLimit) {
  AppPaths::init();
  const auto error = std::make_exception_ptr(std::runtime_error("e"));
  // The limit itself is still allowed. At 204800 bytes the record is appended and the file grows;
  // at 204801 the old content is dropped first, leaving only the new 53-byte record.
  for (const std::uintmax_t size : {std::uintmax_t{204800}, std::uintmax_t{204801}}) {
    SCOPED_TRACE(size);
    std::ofstream(file(), std::ios::binary | std::ios::trunc) << std::string(size, 'x');
    LoginErrorLog::write(error, "", time_);
    const auto after = std::filesystem::file_size(file());
    if (size == 204800) {
      EXPECT_GT(after, size);
    } else {
      EXPECT_LT(after, 100u);
    }
  }
}

// A link planted at the log's name never takes a record, nor is what it
// names emptied when it is larger than the limit: a symbolic one is refused
// (logged, left for inspection), another name of an outside file gives way
// to a file of the log's own.
TEST_F(LoginErrorLogTest, ALinkAtTheLogsNameIsNeverWrittenThrough) {
  AppPaths::init();
  const std::filesystem::path outside = home_.path() / "outside.txt";
  const auto error = std::make_exception_ptr(std::runtime_error("e"));
  // Both sizes are needed because emptying an oversized log is a second way to alter the target,
  // apart from appending to it.
  for (const bool large : {false, true}) {
    for (const test::PlantedLink link : test::kPlantedLinks) {
      SCOPED_TRACE(std::string(test::plantedLinkName(link)) + (large ? ", large" : ""));
      test::plantLink(link, outside, file());
      std::string before = test::kOutsideBytes;
      // A dangling link has no target to fill, and writing here would create one and spoil the
      // case. 300000 extra bytes put the others well over the limit.
      if (large && link != test::PlantedLink::dangling) {
        before += std::string(300000, 'x');
        std::ofstream(outside, std::ios::binary | std::ios::trunc) << before;
      }
      test::LogCapture log;
      LoginErrorLog::write(error, "", time_);
      if (link == test::PlantedLink::hard) {
        // The log's name now holds just the new record, while the outside file keeps its bytes
        // under its own name.
        EXPECT_EQ(test::readFile(file()), "[2024-05-01T12:00:00.250] std::runtime_error: e\n\n---\n");
      } else {
        EXPECT_TRUE(log.contains(spdlog::level::err, "symbolic link"));
        EXPECT_TRUE(std::filesystem::is_symlink(file()));
      }
      if (link == test::PlantedLink::dangling) {
        EXPECT_TRUE(test::outsideUntouched(link, outside));
      } else {
        EXPECT_EQ(test::readFile(outside), before);
      }
    }
  }
}

}  // namespace
}  // namespace login_error_log_test
}  // namespace pdv
