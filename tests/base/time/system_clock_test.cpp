/*
 * Compares SystemClock with the standard clock and checks how the local zone is chosen from TZ,
 * with the system zone as the fallback. TZ is process-wide, so each change goes through a scoped
 * guard.
 */
#include "base/time/system_clock.h"

#include <date/tz.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace pdv {
namespace system_clock_test {
namespace {

using namespace std::chrono_literals;

// Sets TZ for one test and puts the previous value back.
class ScopedTz {
 public:
  // A null value unsets TZ for the scope.
  explicit ScopedTz(const char* value) {
    // The old value is copied into a string at once, because the pointer from getenv may not
    // survive the setenv below.
    if (const char* old = std::getenv("TZ")) {
      previous_ = old;
    }
    if (value) {
      setenv("TZ", value, 1);
    } else {
      unsetenv("TZ");
    }
  }
  ~ScopedTz() {
    if (previous_) {
      setenv("TZ", previous_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
  }

 private:
  std::optional<std::string> previous_;
};

TEST(SystemClockTest, ReadsTheDeviceClocks) {
  SystemClock clock;
  const auto before = std::chrono::system_clock::now();
  const auto now = clock.nowUtc();
  EXPECT_GE(now, before);
  EXPECT_LT(now - before, 1s);
  const auto a = clock.monotonic();
  EXPECT_LE(a, clock.monotonic());
}

TEST(SystemClockTest, LocalZoneHonoursTzFirst) {
  SystemClock clock;
  struct Case {
    const char* tz;
    std::string expected;  // empty: the system zone
  };
  const Case cases[] = {
      {"America/Sao_Paulo", "America/Sao_Paulo"},
      {":Europe/Lisbon", "Europe/Lisbon"},
      {"America/Manaus", "America/Manaus"},  // a change of TZ is seen at once
      {"Not/AZone", ""},
      {"", ""},
      {nullptr, ""},
  };
  // The guard lives inside the lambda, so TZ is back to its old value before the cases run.
  const std::string systemZone = [] {
    ScopedTz none(nullptr);
    return SystemClock::resolveLocalZone()->name();
  }();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tz ? c.tz : "(unset)");
    ScopedTz tz(c.tz);
    // One clock serves all the cases, so a zone remembered from an earlier case would fail the
    // next one.
    const date::time_zone* zone = clock.localZone();
    ASSERT_NE(zone, nullptr);
    EXPECT_EQ(zone->name(), c.expected.empty() ? systemZone : c.expected);
  }
}

}  // namespace
}  // namespace system_clock_test
}  // namespace pdv
