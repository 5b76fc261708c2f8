/*
 * Checks the settings document: the defaults for null or absent keys, the types the reader
 * refuses, the way updatedAt is written, and copyWith. An optional block stays empty when its key
 * is absent, and the effective methods supply the default block in its place. The copy tests start
 * from the default settings, change a few fields and compare either the whole JSON text or single
 * fields, to show that the rest was carried over.
 */
#include "core/models/settings/settings_model.h"

#include <gtest/gtest.h>

#include "core/models/json/json_format_error.h"
#include "core/models/json/json_text.h"
#include "core/models/json/utc_date_time_converter.h"

namespace pdv {
namespace settings_model_test {
namespace {

SettingsModel read(const char* text) {
  return SettingsModel::fromJson(parseJsonText(text).as_object());
}

TEST(SettingsModelTest, NullBooleansTakeTheirOwnDefaults) {
  // Null does not simply mean false: the first and last of these flags fall back to true, the
  // middle one to false.
  const SettingsModel s = read(
      R"({"id":"settings","autoAcceptOrders":null,"additionPrintOrder":null,
          "additionPrintProduction":null})");
  EXPECT_TRUE(s.autoAcceptOrders);
  EXPECT_FALSE(s.additionPrintOrder);
  EXPECT_TRUE(s.additionPrintProduction);
  // Optional values stay empty after reading, so code that needs a usable block has to call the
  // effective method instead of dereferencing the field.
  EXPECT_FALSE(s.autoAcceptTableOrders.has_value());
  EXPECT_FALSE(s.filterSettings.has_value());
  EXPECT_FALSE(s.updatedAt.has_value());
  // An absent block means its default block.
  EXPECT_FALSE(s.effectiveAutoAcceptTableOrders().enabled);
  EXPECT_TRUE(s.effectiveAutoAcceptTableOrders().printProduction);
  EXPECT_FALSE(s.effectiveFilterSettings().enabled);
  EXPECT_TRUE(s.effectiveFilterSettings().food99);
}

TEST(SettingsModelTest, WrongTypesFailTheReader) {
  // The id is the one key that cannot be left out. Types are not converted: 1 is no boolean, "6"
  // is no hour, and updatedAt must be text, so a number fails. One number among the string ids
  // rejects the document.
  for (const char* text : {
           R"({})",
           R"({"id":1})",
           R"({"id":"settings","autoAcceptOrders":"true"})",
           R"({"id":"settings","autoAcceptHoldPaymentIds":["p1",2]})",
           R"({"id":"settings","autoAcceptHoldCategoryIds":"c1"})",
           R"({"id":"settings","filterSettings":[]})",
           R"({"id":"settings","filterSettings":{"dayStartHour":"6"}})",
           R"({"id":"settings","autoAcceptTableOrders":{"enabled":1}})",
           R"({"id":"settings","updatedAt":"agora"})",
           R"({"id":"settings","updatedAt":1709305200000})",
       }) {
    EXPECT_THROW(read(text), JsonFormatError) << text;
  }
}

// An offset is resolved on reading, so 12:00 at -03:00 is written as 15:00 with a Z. Without an
// offset there is nothing to convert: 12:00 stays 12:00 and gets milliseconds but no Z, since
// adding one would claim a zone the text never gave.
TEST(SettingsModelTest, UpdatedAtIsWrittenAsHeld) {
  // A stamp of this system is UTC; an older zone-less one stays zone-less.
  EXPECT_EQ(read(R"({"id":"settings","updatedAt":"2024-03-01T12:00:00-03:00"})")
                .toJson()
                .at("updatedAt")
                .as_string(),
            "2024-03-01T15:00:00.000Z");
  EXPECT_EQ(read(R"({"id":"settings","updatedAt":"2024-03-01T12:00:00"})")
                .toJson()
                .at("updatedAt")
                .as_string(),
            "2024-03-01T12:00:00.000");
}

TEST(SettingsModelTest, CopyWithReplacesOnlyWhatIsGiven) {
  const UtcTime then = UtcDateTimeConverter::fromJson("2024-03-01T15:00:00Z");
  const SettingsModel defaults = SettingsModel::defaults(then);

  const SettingsModel off = defaults.copyWith({.autoAcceptOrders = false});
  boost::json::object expected = defaults.toJson();
  expected["autoAcceptOrders"] = false;
  EXPECT_EQ(toJsonText(off.toJson()), toJsonText(expected));
  EXPECT_EQ(off.id, "settings");
  EXPECT_EQ(off.updatedAt, defaults.updatedAt);

  const IsoDateTime later = IsoDateTime::utc(then + std::chrono::minutes(5));
  // A block is replaced as a whole, so the new one is made from the current effective block to
  // keep its other members, such as printOrder and pdv. The designators have to follow the order
  // in which the fields are declared.
  const SettingsModel changed = defaults.copyWith({
      .autoAcceptTableOrders =
          defaults.effectiveAutoAcceptTableOrders().copyWith({.enabled = true}),
      .autoAcceptHoldPaymentIds = std::vector<std::string>{"pay-1"},
      .additionPrintOrder = true,
      .filterSettings = defaults.effectiveFilterSettings().copyWith(
          {.enabled = true, .ifood = false, .dayStartHour = 5}),
      .updatedAt = later,
  });
  EXPECT_TRUE(changed.autoAcceptTableOrders->enabled);
  EXPECT_TRUE(changed.autoAcceptTableOrders->printOrder);
  EXPECT_EQ(changed.autoAcceptHoldPaymentIds, std::vector<std::string>{"pay-1"});
  EXPECT_TRUE(changed.autoAcceptHoldCategoryIds.empty());
  EXPECT_TRUE(changed.additionPrintOrder);
  EXPECT_TRUE(changed.additionPrintProduction);
  EXPECT_TRUE(changed.filterSettings->enabled);
  EXPECT_FALSE(changed.filterSettings->ifood);
  EXPECT_TRUE(changed.filterSettings->pdv);
  EXPECT_EQ(changed.filterSettings->dayStartHour, 5);
  EXPECT_EQ(changed.updatedAt, later);
  // The source document is untouched.
  EXPECT_FALSE(defaults.filterSettings->enabled);
  EXPECT_FALSE(defaults.autoAcceptTableOrders->enabled);

  // Nothing given keeps everything, so a block cannot be removed this way.
  const SettingsModel same = changed.copyWith({});
  EXPECT_EQ(toJsonText(same.toJson()), toJsonText(changed.toJson()));
}

TEST(SettingsModelTest, DayStartHourIsNotRangeChecked) {
  // The fraction is cut off, so 30.9 becomes 30, and that value is kept although no day has such
  // an hour. Code that uses the hour cannot rely on it being between 0 and 23.
  const SettingsModel s = read(R"({"id":"settings","filterSettings":{"dayStartHour":30.9}})");
  EXPECT_EQ(s.filterSettings->dayStartHour, 30);
}

}  // namespace
}  // namespace settings_model_test
}  // namespace pdv
