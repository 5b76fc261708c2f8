// Campaign activity is judged on an injected device-clock instant, in the
// campaign's own zone. The cases are written as wall times in São Paulo
// (UTC-3 in 2024) and converted with the zone database, so they hold whatever
// the terminal's own TZ is.

#include "core/models/catalog/campaign_model.h"

#include <date/tz.h>
#include <gtest/gtest.h>
#include <spdlog/sinks/ringbuffer_sink.h>

#include "core/logging/logger.h"
#include "core/models/json/json_format_error.h"
#include "core/models/json/json_text.h"
#include "core/models/json/utc_date_time_converter.h"
#include "tests/core/models/catalog/catalog_fixture.h"

namespace pdv {
namespace campaign_model_test {
namespace {

using namespace std::chrono_literals;

// Reads an instant stated in UTC, for the cases where the exact microsecond or another zone's
// offset is the point. It goes through the project's own converter, so a fault there would show in
// these tests as well.
UtcTime utc(const std::string& iso) {
  return UtcDateTimeConverter::fromJson(iso);
}

// A wall time in a named zone, e.g. at("America/Sao_Paulo", "2024-03-01T18:00").
UtcTime at(const char* zone, const std::string& wall) {
  // The parsed value is a local_time, which carries no zone; the last line gives it one. For
  // example "2024-03-01T18:00" in São Paulo becomes 21:00 UTC.
  std::istringstream in(wall);
  date::local_time<std::chrono::microseconds> local;
  in >> date::parse("%Y-%m-%dT%H:%M", local);
  // Not an ASSERT, since those need a function that returns void. A mistyped wall time is
  // therefore reported, and the helper still goes on with the epoch value left in `local`.
  EXPECT_FALSE(in.fail()) << wall;
  // to_sys throws for a wall time that a clock change skips or repeats, and locate_zone throws for
  // a name it does not know. Wall times passed in must exist exactly once in their zone.
  return date::locate_zone(zone)->to_sys(local);
}
UtcTime saoPaulo(const std::string& wall) {
  return at("America/Sao_Paulo", wall);
}

// `recurrence` is pasted in as a raw JSON value. `extra` lands in front of "created_at", so when
// it is not empty it must end with its own comma. The stored "is_current" is false here, yet many
// cases below expect a current campaign, so the answer cannot come from that flag.
CampaignModel campaign(const std::string& recurrence, const std::string& extra = "") {
  return CampaignModel::fromJson(testing::parseObject(R"({
    "id": "camp", "tenant_id": "t", "name": "c",
    "start_at": "2024-01-01T00:00:00Z", "end_at": "2024-12-31T23:59:59Z",
    "recurrence": )" + recurrence + R"(,
    "discount": {"kind": "full", "full_discount_bps": 1000},
    "is_active": true, "is_current": false,)" + extra +
                                                      R"(
    "created_at": "2024-01-01T00:00:00Z", "updated_at": "2024-01-01T00:00:00Z"})"));
}

struct WindowCase {
  const char* wall;  // São Paulo wall time; 2024-03-01 is a Friday
  bool current;
};

// Each wall time is put in the trace, because the EXPECT itself would show just true against false
// and not which row failed.
void expectWindow(const CampaignModel& c, std::initializer_list<WindowCase> cases) {
  for (const auto& wc : cases) {
    SCOPED_TRACE(wc.wall);
    EXPECT_EQ(c.isCurrentlyActive(saoPaulo(wc.wall)), wc.current);
  }
}

// The start is later than the end, so the window wraps over midnight: a minute is inside when it
// is at or after 18:00, or at or before 02:00, with both end minutes included. The weekday is a
// separate test on the same local date, so the two conditions together decide each row.
TEST(CampaignActivity, OvernightWindowOnFridayIsMatchedOnTheWeekdayAlreadyBegun) {
  const auto c =
      campaign(R"({"days": [5], "tz": "America/Sao_Paulo", "start": "18:00", "end": "02:00"})");
  // 23:59 on Friday is already 02:59 UTC on Saturday. That row is true only if the weekday is
  // taken from the campaign's zone and not from the UTC date.
  expectWindow(c, {
                      {"2024-03-01T17:59", false},
                      {"2024-03-01T18:00", true},
                      {"2024-03-01T23:59", true},
                      // Friday's own early morning: the part after midnight
                      // belongs to the weekday that has begun.
                      {"2024-03-01T00:00", true},
                      {"2024-03-01T02:00", true},
                      {"2024-03-01T02:01", false},
                      // Nor does Friday's window carry into Saturday 01:00: that
                      // minute is matched on Saturday.
                      {"2024-03-02T01:00", false},
                      {"2024-03-02T18:00", false},
                      {"2024-03-08T18:30", true},
                  });
}

TEST(CampaignActivity, EveryDayWindowsAndAllDayForms) {
  const auto overnight =
      campaign(R"({"days": [], "tz": "America/Sao_Paulo", "start": "18:00", "end": "02:00"})");
  // With no days listed the weekday test is skipped, so Saturday 01:00 is inside here, while the
  // same hours with days [5] leave it out.
  expectWindow(overnight, {{"2024-03-02T01:00", true},
                           {"2024-03-03T02:00", true},
                           {"2024-03-03T02:01", false},
                           {"2024-03-03T17:59", false}});
  // A 7 in the list stands for every day; Sunday is stored as 0. The empty start makes the whole
  // day count: 12:00 and 23:59 both lie after the 03:00 end and are still current.
  const auto sevenMeansAll =
      campaign(R"({"days": [7], "tz": "America/Sao_Paulo", "start": "", "end": "03:00"})");
  expectWindow(sevenMeansAll, {{"2024-03-02T12:00", true}, {"2024-03-03T23:59", true}});
  const auto emptyEnd =
      campaign(R"({"days": [0], "tz": "America/Sao_Paulo", "start": "10:00", "end": ""})");
  // An empty end also means all day, so Sunday 03:00 is current although it comes before the 10:00
  // start. Monday noon fails on the weekday alone: an all-day form does not switch off the day
  // list.
  expectWindow(emptyEnd, {{"2024-03-03T03:00", true}, {"2024-03-04T12:00", false}});
  const auto weekdays = campaign(
      R"({"days": [1, 2, 3, 4, 5], "tz": "America/Sao_Paulo", "start": "0800", "end": "08:00"})");
  // "0800" reads as 08:00, so start and end are equal. That gives a window of one minute, not a
  // full day: 08:00 is inside, 07:59 and 08:01 are not. The last row is a Saturday, refused by its
  // day.
  expectWindow(weekdays, {{"2024-03-04T08:00", true},
                          {"2024-03-04T08:01", false},
                          {"2024-03-04T07:59", false},
                          {"2024-03-02T08:00", false}});
  // Three characters without a colon cannot be read: never current.
  const auto unreadable =
      campaign(R"({"days": [], "tz": "America/Sao_Paulo", "start": "800", "end": "18:00"})");
  // Noon would lie inside 08:00 to 18:00, so a reader that took "800" for 08:00 would turn this
  // row true.
  expectWindow(unreadable, {{"2024-03-04T12:00", false}});
}

TEST(CampaignActivity, BothValidityBoundsBelongToThePeriodToTheMicrosecond) {
  // No days and no times leave the validity period as the one condition that can refuse an instant
  // here.
  const auto c = campaign(R"({"days": [], "tz": "America/Sao_Paulo", "start": "", "end": ""})");
  const auto start = utc("2024-01-01T00:00:00Z");
  const auto end = utc("2024-12-31T23:59:59Z");
  EXPECT_TRUE(c.isCurrentlyActive(start));
  EXPECT_TRUE(c.isCurrentlyActive(end));
  EXPECT_FALSE(c.isCurrentlyActive(start - 1us));
  // The period stops at 23:59:59 sharp, so the remainder of that last second is already outside. A
  // comparison cut to whole seconds or minutes would let this instant in.
  EXPECT_FALSE(c.isCurrentlyActive(end + 1us));
}

TEST(CampaignActivity, WindowIsReadInTheCampaignZoneWithItsDaylightRules) {
  // 00:30 UTC is 09:30 in Tokyo, whatever the terminal's zone.
  const auto tokyo =
      campaign(R"({"days": [], "tz": "Asia/Tokyo", "start": "09:00", "end": "10:00"})");
  EXPECT_TRUE(tokyo.isCurrentlyActive(utc("2024-03-04T00:30:00Z")));
  // This is 21:30 in Tokyo. Read in São Paulo it would be 09:30 and fall inside the window, so the
  // line catches a zone that is fixed instead of taken from the campaign.
  EXPECT_FALSE(tokyo.isCurrentlyActive(utc("2024-03-04T12:30:00Z")));

  // São Paulo still had summer time (UTC-2) in December 2018: 20:30 UTC was
  // 18:30 there, a Saturday.
  auto dst = CampaignModel::fromJson(testing::parseObject(R"({
    "id": "camp-dst", "tenant_id": "t", "name": "c",
    "start_at": "2018-01-01T00:00:00Z", "end_at": "2018-12-31T00:00:00Z",
    "recurrence": {"days": [6], "tz": "America/Sao_Paulo", "start": "18:00", "end": "19:00"},
    "discount": {"kind": "full"}, "is_active": true, "is_current": false,
    "created_at": "2018-01-01T00:00:00Z", "updated_at": "2018-01-01T00:00:00Z"})"));
  // At a fixed UTC-3 this instant would be 17:30, before the window opens.
  EXPECT_TRUE(dst.isCurrentlyActive(utc("2018-12-01T20:30:00Z")));
  // 19:30 in summer time, past the end; a fixed UTC-3 would give 18:30 and call it current. Both
  // lines flip if the daylight rules are ignored.
  EXPECT_FALSE(dst.isCurrentlyActive(utc("2018-12-01T21:30:00Z")));
}

TEST(CampaignActivity, SwitchedOffCampaignIsNeverCurrent) {
  auto c = campaign(R"({"days": [], "tz": "America/Sao_Paulo", "start": "", "end": ""})");
  // Noon on 4 March passes the period and the recurrence, so this flag is the one thing left to
  // refuse the campaign.
  c.isActive = false;
  EXPECT_FALSE(c.isCurrentlyActive(saoPaulo("2024-03-04T12:00")));
}

TEST(CampaignActivity, UnknownZoneIsNotCurrentAndWarnedOncePerCampaign) {
  auto sink = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(32);
  auto logger = createLogger("CampaignModel");
  // The count below works only if the model writes its warnings through this same logger object.
  // The sink holds the last 32 messages, more than the eight calls could cause at one warning
  // each.
  logger->sinks().push_back(sink);

  // Names that are file paths count as unknown zones too, even one that points at a zone file on
  // many systems. The empty name is treated the same way.
  const char* zones[] = {"Mars/Olympus", "../../../etc/localtime", "/usr/share/zoneinfo/UTC", ""};
  int n = 0;
  for (const char* zone : zones) {
    SCOPED_TRACE(zone);
    auto c =
        campaign(std::string(R"({"days": [], "tz": ")") + zone + R"(", "start": "", "end": ""})");
    // The helper gives each campaign the id "camp". Distinct ids make these four separate
    // campaigns and let the messages be told apart.
    c.id = "camp-zone-" + std::to_string(n++);
    EXPECT_FALSE(c.isCurrentlyActive(saoPaulo("2024-03-04T12:00")));
    // The second call, a minute later, must be refused again but add no line: eight calls, four
    // warnings.
    EXPECT_FALSE(c.isCurrentlyActive(saoPaulo("2024-03-04T12:01")));
  }
  // Taken off before the ASSERT below, which leaves the test on failure and would keep the sink on
  // a logger that other tests may use. pop_back removes the last sink, so nothing may be added in
  // between.
  logger->sinks().pop_back();
  const auto lines = sink->last_formatted();
  // Fatal, because the lines after it index into `lines`, which could be empty.
  ASSERT_EQ(lines.size(), std::size(zones));
  EXPECT_NE(lines[0].find("camp-zone-0"), std::string::npos);
  EXPECT_NE(lines[0].find("Mars/Olympus"), std::string::npos);
}

TEST(CampaignRecurrence, DayAndTimeTests) {
  const auto r = CampaignRecurrence::fromJson(
      testing::parseObject(R"({"days": [0, 3], "tz": "UTC", "start": "22:00", "end": "01:30"})"));
  // Numbered 1 (Monday) to 7 (Sunday): 7 is looked up as 0.
  EXPECT_TRUE(r.isActiveOnDay(7));
  EXPECT_TRUE(r.isActiveOnDay(3));
  EXPECT_FALSE(r.isActiveOnDay(1));
  // An empty list is "every day" only for isCurrentlyActive, which skips the
  // test; the rule itself finds nothing in it.
  const auto none = CampaignRecurrence::fromJson(
      testing::parseObject(R"({"days": [], "tz": "UTC", "start": "", "end": ""})"));
  EXPECT_FALSE(none.isActiveOnDay(3));

  struct {
    int hour, minute;
    bool active;
  } const times[] = {{22, 0, true}, {21, 59, false}, {0, 0, true},
                     {1, 30, true}, {1, 31, false},  {12, 0, false}};
  for (const auto& t : times) {
    SCOPED_TRACE(std::to_string(t.hour) + ":" + std::to_string(t.minute));
    // 22:00 to 01:30 wraps midnight as above. The end counts as a whole minute, so 01:30 is inside
    // and 01:31 is not.
    EXPECT_EQ(r.isActiveAtTime(t.hour, t.minute), t.active);
  }
  // Empty times match nothing at this level. That they mean all day is decided in
  // isCurrentlyActive, so other callers of the rule must handle that form themselves.
  EXPECT_FALSE(none.isActiveAtTime(12, 0));
}

TEST(CampaignRecurrence, DaysAcceptAnyNumberAndRefuseTheRest) {
  const auto r = CampaignRecurrence::fromJson(
      testing::parseObject(R"({"days": [1.9, -0.5, 6], "tz": "UTC", "start": "", "end": ""})"));
  // Fractions are cut toward zero: 1.9 becomes 1 and -0.5 becomes 0, which is Sunday. Rounding
  // down would have given -1 for the second.
  EXPECT_EQ(r.days, (std::vector<std::int64_t>{1, 0, 6}));
  // In turn: text in place of a number, a number too large for a 64-bit integer, null, a bare
  // number that is not a list, and a missing "tz". The first entry must stay the one with the bad
  // day, since bad[0] is used again below.
  const char* bad[] = {
      R"({"days": ["1"], "tz": "UTC", "start": "", "end": ""})",
      R"({"days": [1e300], "tz": "UTC", "start": "", "end": ""})",
      R"({"days": null, "tz": "UTC", "start": "", "end": ""})",
      R"({"days": 1, "tz": "UTC", "start": "", "end": ""})",
      R"({"days": [], "start": "", "end": ""})",
  };
  for (const char* json : bad) {
    SCOPED_TRACE(json);
    EXPECT_THROW(CampaignRecurrence::fromJson(testing::parseObject(json)), JsonFormatError);
  }
  // That this input throws is already checked in the loop; here the message must also name the key
  // at fault.
  try {
    CampaignRecurrence::fromJson(testing::parseObject(bad[0]));
  } catch (const JsonFormatError& e) {
    EXPECT_NE(std::string(e.what()).find("\"days\""), std::string::npos) << e.what();
  }
}

TEST(CampaignModel, RatesStoresAndMissingItems) {
  const auto full = CampaignModel::fromJson(testing::catalogFixture("campaign_model.json"));
  EXPECT_EQ(full.getProductDiscountBps("prod-1"), 1500);
  EXPECT_EQ(full.getCategoryDiscountBps("cat-1"), 1000);
  // An id is matched within its own kind, so a category's id finds no rate when asked for as a
  // product.
  EXPECT_EQ(full.getProductDiscountBps("cat-1"), std::nullopt);
  EXPECT_EQ(full.getCategoryDiscountBps("combo-1"), std::nullopt);
  EXPECT_TRUE(full.isAvailableForStore("s-1"));
  EXPECT_FALSE(full.isAvailableForStore("s-2"));  // its row is inactive
  EXPECT_FALSE(full.isAvailableForStore("s-3"));

  auto twice = campaign(R"({"days": [], "tz": "UTC", "start": "", "end": ""})");
  twice.discount = CampaignDiscountConfig::fromJson(testing::parseObject(
      R"({"kind": "items", "items": [
          {"id": "a", "kind": "product", "product_id": "p", "discount_bps": 300},
          {"id": "b", "kind": "product", "product_id": "p", "discount_bps": 900}]})"));
  // Two rows for one product are neither added nor compared: the first in the list wins, 300 and
  // not 900.
  EXPECT_EQ(twice.getProductDiscountBps("p"), 300);

  const auto noItems = campaign(R"({"days": [], "tz": "UTC", "start": "", "end": ""})");
  EXPECT_FALSE(noItems.discount.items.has_value());
  EXPECT_EQ(noItems.getProductDiscountBps("p"), std::nullopt);
  // A missing list and an empty one stay distinct. Without "items" the key is left out on writing;
  // an empty list, below, is written back as [].
  EXPECT_EQ(toJsonText(noItems.discount.toJson()), R"({"kind":"full","full_discount_bps":1000})");
  const auto emptyItems =
      CampaignDiscountConfig::fromJson(testing::parseObject(R"({"kind": "x", "items": []})"));
  EXPECT_EQ(toJsonText(emptyItems.toJson()), R"({"kind":"x","items":[]})");
}

TEST(CampaignModel, RequiredKeysFailTheWholeCampaign) {
  const auto golden = testing::catalogFixture("campaign_model.json");
  for (const char* key : {"recurrence", "discount", "is_current", "is_active", "start_at"}) {
    SCOPED_TRACE(key);
    // A fresh copy for each key, so that exactly one is missing at a time.
    auto json = golden;
    json.erase(key);
    EXPECT_THROW(CampaignModel::fromJson(json), JsonFormatError);
  }
  auto badRow = golden;
  // A broken row inside a list is not skipped; it fails the campaign that holds it.
  badRow["availabilities"].as_array()[0].as_object().erase("channels");
  EXPECT_THROW(CampaignModel::fromJson(badRow), JsonFormatError);
}

}  // namespace
}  // namespace campaign_model_test
}  // namespace pdv
