/*
 * Checks where ServerClock takes its time from: the device clock by default, otherwise a source
 * set for a scope or until reset. The source is shared state, so each test leaves the default in
 * place.
 */
#include "core/sync/server_clock.h"

#include <gtest/gtest.h>

namespace pdv {
namespace server_clock_test {
namespace {

using std::chrono::seconds;

TEST(ServerClockTest, DefaultsToTheDeviceClockInUtc) {
  const UtcTime before = deviceNowUtc();
  const UtcTime now = ServerClock::now();
  const UtcTime after = deviceNowUtc();
  EXPECT_LE(before, now);
  EXPECT_LE(now, after);
}

TEST(ServerClockTest, InstalledSourceWinsUntilReset) {
  const UtcTime fixed{seconds{1'700'000'000}};
  {
    ScopedServerClockSource scope([fixed] { return fixed; });
    EXPECT_EQ(ServerClock::now(), fixed);
    {
      ScopedServerClockSource inner([fixed] { return fixed + seconds{5}; });
      EXPECT_EQ(ServerClock::now(), fixed + seconds{5});
    }
    // Leaving the inner scope brings back the outer source, not the device clock.
    EXPECT_EQ(ServerClock::now(), fixed);
  }
  EXPECT_NE(ServerClock::now(), fixed);

  ServerClock::installSource([fixed] { return fixed; });
  EXPECT_EQ(ServerClock::now(), fixed);
  ServerClock::resetSource();
  // The fixed time falls in November 2023, so a correctly set device clock is past it.
  EXPECT_GT(ServerClock::now(), fixed);
}

}  // namespace
}  // namespace server_clock_test
}  // namespace pdv
