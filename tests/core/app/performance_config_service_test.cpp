/*
 * Pins how performance.conf is read, created and rewritten, and what remains when it cannot be
 * read. The first test feeds text straight to parse and lowEndModeOf; the others use a service,
 * mostly with a temporary home, and check the file's exact text or the flag in memory. load tells
 * the service its directory, so it has to come before setLowEndMode for a change to stick.
 */
#include "core/app/performance_config_service.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/support/log_capture.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/temp_home.h"

namespace pdv {
namespace performance_config_service_test {
namespace {

// A missing file gives an empty string rather than an error, so it shows up as a failed
// comparison.
std::string readAll(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void writeAll(const std::filesystem::path& file, const std::string& text) {
  std::ofstream(file) << text;
}

TEST(PerformanceConfigServiceTest, LowEndRuleOverLines) {
  struct Case {
    const char* text;
    bool lowEnd;
  };
  // Keys must match in case, values need not, and blanks around either are dropped. With a
  // repeated key the last line wins. Only the first = splits, so "true=x" is one value and does
  // not count as true.
  const Case cases[] = {
      {"", false},
      {"low_end_mode=false\n", false},
      {"  low_end_mode = TRUE  \n", true},
      {"low_end_mode=yes\n", false},
      {"low_end_mode=1\n", false},
      {"LOW_END_MODE=true\n", false},
      {"# low_end_mode=true\n", false},
      {"low_end_mode\n", false},
      {"low_end_mode=true\nlow_end_mode=false\n", false},
      {"low_end_mode=false\r\nlow_end_mode=True\r\n", true},
      {"low_end_mode=true=x\n", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PerformanceConfigService::lowEndModeOf(PerformanceConfigService::parse(c.text)),
              c.lowEnd)
        << c.text;
  }
  auto entries = PerformanceConfigService::parse("a=b=c\n");
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].second, "b=c");
}

TEST(PerformanceConfigServiceTest, FirstStartCreatesTheDefaultFile) {
  test::TempHome home;
  PerformanceConfigService service;
  service.ensureConfigExists(home.path());
  service.load(home.path());
  EXPECT_EQ(readAll(home.path() / "performance.conf"), "low_end_mode=false\n");
  EXPECT_FALSE(service.lowEndMode());
}

TEST(PerformanceConfigServiceTest, TurningOnKeepsOtherKeysAndDropsComments) {
  test::TempHome home;
  writeAll(home.path() / "performance.conf", "# tuned\nfoo=bar\nlow_end_mode=false\n");
  PerformanceConfigService service;
  service.load(home.path());
  test::runToCompletion(service.setLowEndMode(true));
  EXPECT_EQ(readAll(home.path() / "performance.conf"), "foo=bar\nlow_end_mode=true\n");
  EXPECT_TRUE(service.lowEndMode());

  PerformanceConfigService restarted;
  restarted.load(home.path());
  EXPECT_TRUE(restarted.lowEndMode()) << "the flag survives a restart";
}

TEST(PerformanceConfigServiceTest, UnreadableFileKeepsDefaultsAndIsLogged) {
  test::TempHome home;
  // A directory under the file's name cannot be read as text, whatever rights the user running the
  // test has.
  std::filesystem::create_directory(home.path() / "performance.conf");
  test::LogCapture logs;
  PerformanceConfigService service;
  service.load(home.path());
  EXPECT_FALSE(service.lowEndMode());
  EXPECT_TRUE(logs.contains("Performance config unreadable, using defaults"));
  EXPECT_EQ(service.directory(), home.path()) << "remembered before the read";
}

TEST(PerformanceConfigServiceTest, WithoutDirectoryChangingWritesNothing) {
  PerformanceConfigService service;
  // The task still finishes without throwing, but the flag stays off even in memory.
  test::runToCompletion(service.setLowEndMode(true));
  EXPECT_FALSE(service.lowEndMode());
}

}  // namespace
}  // namespace performance_config_service_test
}  // namespace pdv
