#include "core/models/json/iso_date_time.h"

#include <gtest/gtest.h>

#include "core/models/json/json_format_error.h"
#include "core/models/json/utc_date_time_converter.h"

namespace pdv {
namespace iso_date_time_test {
namespace {

TEST(IsoDateTimeTest, KeepsZoneLessTextsZoneLessAndNormalisesZonedOnesToUtc) {
  struct Case {
    const char* text;
    bool isUtc;
    const char* written;
  };
  const Case cases[] = {
      {"2024-03-01T12:00:00", false, "2024-03-01T12:00:00.000"},
      {"2024-03-01 12:00", false, "2024-03-01T12:00:00.000"},
      {"2024-03-01", false, "2024-03-01T00:00:00.000"},
      {"20240301T120000,5", false, "2024-03-01T12:00:00.500"},
      {"2024-03-01T12:00:00.123456", false, "2024-03-01T12:00:00.123456"},
      {"2024-03-01T15:00:00.000Z", true, "2024-03-01T15:00:00.000Z"},
      {"2024-03-01T15:00:00z", true, "2024-03-01T15:00:00.000Z"},
      {"2024-03-01T12:00:00-03:00", true, "2024-03-01T15:00:00.000Z"},
      {"2024-03-01T12:00:00-0300", true, "2024-03-01T15:00:00.000Z"},
      {"2024-03-01T23:30:00+05", true, "2024-03-01T18:30:00.000Z"},
      {"2024-03-01T00:00:00.000001-03:00", true, "2024-03-01T03:00:00.000001Z"},
  };
  for (const Case& c : cases) {
    const IsoDateTime value = IsoDateTime::parse(c.text);
    EXPECT_EQ(value.isUtc(), c.isUtc) << c.text;
    EXPECT_EQ(value.toIso(), c.written) << c.text;
    // What was written reads back as the same value.
    EXPECT_EQ(IsoDateTime::parse(value.toIso()), value) << c.text;
  }
}

TEST(IsoDateTimeTest, ZoneLessValueIsTheTerminalsLocalTime) {
  const IsoDateTime local = IsoDateTime::parse("2024-07-15T12:00:00");
  // The shared converter takes a zone-less text as local time too.
  EXPECT_EQ(local.toUtc(), UtcDateTimeConverter::fromJson("2024-07-15T12:00:00"));
  EXPECT_EQ(IsoDateTime::parse("2024-07-15T12:00:00Z").toUtc(),
            UtcDateTimeConverter::fromJson("2024-07-15T12:00:00Z"));
}

TEST(IsoDateTimeTest, RefusesWhatTheSharedParserRefuses) {
  for (const char* text : {"", "yesterday", "2024-02-30T10:00:00", "2024-03-01T12:00:00 ",
                           "2024-03-01T12:00:00ZZ", "2024-03-01T25:00:00", "2024-03-01T",
                           "+10000-01-01T00:00:00", "2024-03-01T12:00:00+03:00Z"}) {
    EXPECT_THROW(IsoDateTime::parse(text), JsonFormatError) << '"' << text << '"';
  }
}

}  // namespace
}  // namespace iso_date_time_test
}  // namespace pdv
