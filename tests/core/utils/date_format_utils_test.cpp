#include "core/utils/date_format_utils.h"

#include <gtest/gtest.h>

#include <ctime>

#include "core/models/json/utc_date_time_converter.h"

namespace pdv {
namespace date_format_utils_test {
namespace {

using std::chrono::seconds;

std::tm localOf(UtcTime t) {
  tzset();
  const std::time_t secs = std::chrono::floor<seconds>(t).time_since_epoch().count();
  std::tm tm{};
  localtime_r(&secs, &tm);
  return tm;
}

std::string strftimeLocal(UtcTime t, const char* pattern) {
  const std::tm tm = localOf(t);
  char buf[64];
  std::strftime(buf, sizeof buf, pattern, &tm);
  return buf;
}

UtcTime at(const char* text) {
  return UtcDateTimeConverter::fromJson(text);
}

TEST(DateFormatUtilsTest, TextsAreInLocalTime) {
  // A local time written without zone comes back as the same wall clock.
  EXPECT_EQ(DateFormatUtils::formatDateTime(at("2025-03-05T14:07:59")), "05/03/2025 14:07");
  EXPECT_EQ(DateFormatUtils::formatShortDateTime(at("2025-03-05T14:07:59")), "05/03 14:07");
  for (const char* text : {"2025-03-05T02:30:00Z", "2024-12-31T23:59:00Z", "2018-11-04T03:30:00Z",
                           "1999-01-01T00:00:00Z"}) {
    EXPECT_EQ(DateFormatUtils::formatDateTime(at(text)), strftimeLocal(at(text), "%d/%m/%Y %H:%M"))
        << text;
    EXPECT_EQ(DateFormatUtils::formatShortDateTime(at(text)),
              strftimeLocal(at(text), "%d/%m %H:%M"))
        << text;
  }
  // Years before 1000 keep four digits.
  EXPECT_NE(DateFormatUtils::formatDateTime(at("0950-06-01T12:00:00")).find("/06/0950 12:00"),
            std::string::npos);
}

TEST(DateFormatUtilsTest, DayBoundsAreLocalMidnightPlusExactlyOneDay) {
  // 2018-11-04 had no local midnight in São Paulo (the clock jumped to 01:00);
  // 2019-02-16 had two 23:00s.
  for (const char* text : {"2025-03-05T23:59:59", "2025-03-05T00:00:00", "2018-11-04T12:00:00",
                           "2019-02-16T23:30:00", "2024-02-29T10:00:00Z"}) {
    const UtcTime value = at(text);
    const UtcTime start = DateFormatUtils::startOfDay(value);
    const UtcTime end = DateFormatUtils::endOfDay(value);
    EXPECT_EQ(end - start, seconds{86400}) << text;
    EXPECT_LE(start, value) << text;
    const std::tm startTm = localOf(start);
    const std::tm valueTm = localOf(value);
    EXPECT_EQ(startTm.tm_mday, valueTm.tm_mday) << text;
    // The first instant of the local day: one second earlier is the day before.
    EXPECT_NE(localOf(start - seconds{1}).tm_mday, valueTm.tm_mday) << text;
  }
  EXPECT_EQ(DateFormatUtils::formatDateTime(DateFormatUtils::startOfDay(at("2025-03-05T23:59:59"))),
            "05/03/2025 00:00");
}

}  // namespace
}  // namespace date_format_utils_test
}  // namespace pdv
