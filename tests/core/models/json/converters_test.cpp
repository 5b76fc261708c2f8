#include <gtest/gtest.h>

#include <cmath>
#include <ctime>

#include "core/models/json/int_from_dynamic_converter.h"
#include "core/models/json/json_format_error.h"
#include "core/models/json/json_text.h"
#include "core/models/json/nullable_utc_date_time_converter.h"
#include "core/models/json/string_from_dynamic_converter.h"
#include "core/models/json/utc_date_time_converter.h"

namespace pdv {
namespace converters_test {
namespace {

// Independent oracle for local times: the C library's own conversion, which
// follows TZ like the converter must.
UtcTime localToUtc(int y, int mo, int d, int h, int mi, int s) {
  std::tm tm{};
  tm.tm_year = y - 1900;
  tm.tm_mon = mo - 1;
  tm.tm_mday = d;
  tm.tm_hour = h;
  tm.tm_min = mi;
  tm.tm_sec = s;
  tm.tm_isdst = -1;
  tzset();
  return UtcTime{std::chrono::seconds{mktime(&tm)}};
}

std::string roundTrip(std::string_view text) {
  return UtcDateTimeConverter::toJson(UtcDateTimeConverter::fromJson(text));
}

TEST(UtcDateTimeConverterTest, TextsWithZoneGiveThatInstant) {
  struct Case {
    const char* text;
    const char* written;
  };
  const Case cases[] = {
      {"2024-03-01T12:00:00-03:00", "2024-03-01T15:00:00.000Z"},
      {"2024-03-01T15:00:00Z", "2024-03-01T15:00:00.000Z"},
      {"2024-03-01T15:00:00.000Z", "2024-03-01T15:00:00.000Z"},
      {"2024-03-01 15:00:00z", "2024-03-01T15:00:00.000Z"},
      {"2024-03-01T15:00:00.5Z", "2024-03-01T15:00:00.500Z"},
      {"2024-03-01T15:00:00,25Z", "2024-03-01T15:00:00.250Z"},
      {"2024-03-01T15:00:00.123456Z", "2024-03-01T15:00:00.123456Z"},
      {"2024-03-01T15:00:00.1234567Z", "2024-03-01T15:00:00.123456Z"},
      {"2024-03-01T15:00:00.123400Z", "2024-03-01T15:00:00.123400Z"},
      {"2024-03-01T15:00:00.123000Z", "2024-03-01T15:00:00.123Z"},
      {"20240301T150000Z", "2024-03-01T15:00:00.000Z"},
      {"2024-03-01T1500+0130", "2024-03-01T13:30:00.000Z"},
      {"2024-03-01T15+01", "2024-03-01T14:00:00.000Z"},
      {"2024-03-01T23:30:00-03:00", "2024-03-02T02:30:00.000Z"},
      {"2024-02-29T00:00:00Z", "2024-02-29T00:00:00.000Z"},
      {"2024-03-01T24:00:00Z", "2024-03-02T00:00:00.000Z"},
      {"1969-12-31T23:59:59.999Z", "1969-12-31T23:59:59.999Z"},
      {"0001-01-01T00:00:00Z", "0001-01-01T00:00:00.000Z"},
      {"2024-03-01T15:00:00 +00:00", "2024-03-01T15:00:00.000Z"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(roundTrip(c.text), c.written) << c.text;
  }
}

TEST(UtcDateTimeConverterTest, TextsWithoutZoneAreLocalTime) {
  EXPECT_EQ(UtcDateTimeConverter::fromJson("2024-03-01T12:00:00"),
            localToUtc(2024, 3, 1, 12, 0, 0));
  EXPECT_EQ(UtcDateTimeConverter::fromJson("2024-03-01 12:00"), localToUtc(2024, 3, 1, 12, 0, 0));
  EXPECT_EQ(UtcDateTimeConverter::fromJson("2024-07-15"), localToUtc(2024, 7, 15, 0, 0, 0));
  EXPECT_EQ(UtcDateTimeConverter::fromJson("2024-03-01T12:00:00.250"),
            localToUtc(2024, 3, 1, 12, 0, 0) + std::chrono::milliseconds{250});
  // A year when the local zone still had summer time.
  EXPECT_EQ(UtcDateTimeConverter::fromJson("2018-01-10T12:00:00"),
            localToUtc(2018, 1, 10, 12, 0, 0));
}

TEST(UtcDateTimeConverterTest, TextsThatAreNotDateTimesFail) {
  for (const char* text : {"",
                           "2024",
                           "2024-03",
                           "2024-3-1",
                           "01/03/2024",
                           "2024-03-01T",
                           "2024-03-01T1",
                           "2024-03-01X12:00",
                           "2024-13-01",
                           "2024-02-30",
                           "2023-02-29",
                           "2024-00-10",
                           "2024-03-01T25:00:00Z",
                           "2024-03-01T12:60:00Z",
                           "2024-03-01T12:00:61Z",
                           "2024-03-01T24:00:01Z",
                           "2024-03-01T12:00:00+2400",
                           "2024-03-01T12:00:00Q",
                           "2024-03-01T12:00:00.Z",
                           " 2024-03-01",
                           "2024-03-01 ",
                           "+999999-01-01T00:00:00Z",
                           "99999-01-01"}) {
    EXPECT_THROW(UtcDateTimeConverter::fromJson(text), JsonFormatError) << text;
  }
}

TEST(UtcDateTimeConverterTest, WritesYearsOutsideFourDigitsWithSign) {
  EXPECT_EQ(roundTrip("+012345-01-01T00:00:00Z"), "+012345-01-01T00:00:00.000Z");
  EXPECT_EQ(roundTrip("-000001-06-01T00:00:00Z"), "-000001-06-01T00:00:00.000Z");
}

TEST(NullableUtcDateTimeConverterTest, NothingPassesThrough) {
  EXPECT_EQ(NullableUtcDateTimeConverter::fromJson(std::nullopt), std::nullopt);
  EXPECT_EQ(NullableUtcDateTimeConverter::toJson(std::nullopt), std::nullopt);
  EXPECT_EQ(NullableUtcDateTimeConverter::toJson(
                NullableUtcDateTimeConverter::fromJson("2024-03-01T12:00:00-03:00")),
            "2024-03-01T15:00:00.000Z");
}

TEST(IntFromDynamicConverterTest, TableOfValues) {
  struct Case {
    const char* json;
    std::optional<std::int64_t> expected;
  };
  const Case cases[] = {
      {"null", std::nullopt},
      {"1250", 1250},
      {"1249.5", 1250},
      {"-1249.5", -1250},
      {"2.5", 3},
      {"-2.5", -3},
      {"2.4999", 2},
      {"\"1250\"", 1250},
      {"\"1249.5\"", 1250},
      {"\"  42 \"", 42},
      {"\"\\u00a042\\t\"", 42},
      {"\"+7\"", 7},
      {"\"-7\"", -7},
      {"\"0x1F\"", 31},
      {"\"-0x10\"", -16},
      {"\"0X1f\"", 31},
      {"\"1e3\"", 1000},
      {"\".5\"", 1},
      {"\"5.\"", 5},
      {"\"1250,5\"", std::nullopt},
      {"\"\"", std::nullopt},
      {"\"   \"", std::nullopt},
      {"\"abc\"", std::nullopt},
      {"\"0x\"", std::nullopt},
      {"\"0xZZ\"", std::nullopt},
      {"\"Infinity\"", std::nullopt},
      {"\"NaN\"", std::nullopt},
      {"\"1e400\"", std::nullopt},
      {"\"99999999999999999999\"", std::nullopt},
      {"\"9223372036854775807\"", INT64_MAX},
      {"1e300", std::nullopt},
      {"18446744073709551615", std::nullopt},
      {"true", std::nullopt},
      {"[1]", std::nullopt},
      {"{\"a\":1}", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IntFromDynamicConverter::fromJson(parseJsonText(c.json)), c.expected) << c.json;
  }
  EXPECT_EQ(IntFromDynamicConverter::fromJson(boost::json::value(std::nan(""))), std::nullopt);
  EXPECT_EQ(IntFromDynamicConverter::fromJson(nullptr), std::nullopt);
  EXPECT_EQ(IntFromDynamicConverter::toJson(1250), boost::json::value(1250));
}

TEST(StringFromDynamicConverterTest, TableOfValues) {
  struct Case {
    const char* json;
    std::optional<std::string> expected;
  };
  const Case cases[] = {
      {"null", std::nullopt},
      {"\"12A\"", "12A"},
      {"\"\"", ""},
      {"12", "12"},
      {"-3", "-3"},
      {"12.5", "12.5"},
      {"12.0", "12.0"},
      {"1e21", "1e+21"},
      {"0.000001", "0.000001"},
      {"1.5e-7", "1.5e-7"},
      {"true", "true"},
      {"false", "false"},
      {"[1,\"a\"]", "[1, a]"},
      {"{\"a\":1}", "{a: 1}"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StringFromDynamicConverter::fromJson(parseJsonText(c.json)), c.expected) << c.json;
  }
}

}  // namespace
}  // namespace converters_test
}  // namespace pdv
