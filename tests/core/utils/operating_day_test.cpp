#include "core/utils/operating_day.h"

#include <date/date.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace pdv {
namespace operating_day_test {
namespace {

const date::time_zone& saoPaulo() {
  return *date::locate_zone("America/Sao_Paulo");
}

UtcTime at(const std::string& wall) {
  std::istringstream in(wall);
  date::local_seconds local;
  in >> date::parse("%F %R", local);
  return saoPaulo().to_sys(local);
}

TEST(OperatingDay, TheBusinessDayStartsAtTheClampedCutoffHour) {
  struct Case {
    const char* now;
    int cutoff;
    const char* start;
  };
  const Case cases[] = {
      {"2024-01-19 03:00", 5, "2024-01-18 05:00"},  // night shift belongs to the day before
      {"2024-01-19 05:00", 5, "2024-01-19 05:00"},  // the start is inclusive
      {"2024-01-19 04:59", 5, "2024-01-18 05:00"},
      {"2024-01-19 23:30", 5, "2024-01-19 05:00"},
      {"2024-01-19 00:00", 0, "2024-01-19 00:00"},
      {"2024-01-19 22:00", 30, "2024-01-18 23:00"},  // clamped to 23
      {"2024-01-19 23:00", 30, "2024-01-19 23:00"},
      {"2024-01-19 10:00", -4, "2024-01-19 00:00"},  // clamped to 0
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.now) + " cut-off " + std::to_string(c.cutoff));
    const OperatingDayWindow window = OperatingDay::windowFor(at(c.now), c.cutoff, saoPaulo());
    EXPECT_EQ(window.start, at(c.start));
    EXPECT_EQ(window.end - window.start, std::chrono::hours(24));
  }
}

TEST(OperatingDay, WithoutAZoneTheDevicesLocalZoneIsUsed) {
  // Registered under TZ=UTC and TZ=America/Sao_Paulo: 02:00Z is 23:00 of the
  // day before in São Paulo, so the two runs see different business days.
  const UtcTime now = date::sys_days{date::year{2024} / 1 / 19} + std::chrono::hours(2);
  const OperatingDayWindow window = OperatingDay::windowFor(now, 5);
  const date::time_zone* local = date::current_zone();
  if (const char* tz = std::getenv("TZ"); tz != nullptr && *tz != '\0') {
    local = date::locate_zone(tz[0] == ':' ? tz + 1 : tz);
  }
  const auto localStart = local->to_local(window.start);
  EXPECT_EQ(date::floor<std::chrono::hours>(localStart - date::floor<date::days>(localStart)),
            std::chrono::hours(5));
  EXPECT_LE(window.start, now);
  EXPECT_GT(window.end, now);
}

}  // namespace
}  // namespace operating_day_test
}  // namespace pdv
