/*
 * Checks when a schedule group counts as open, by building groups from small JSON schedules and
 * asking isOpenAt about chosen moments. Most cases go through a table of wall-clock times in March
 * 2024, which involve no time zone; one test passes UTC instants together with a zone and expects
 * the same rules after conversion. Together they fix the edges: both ends of a shift are inclusive
 * to the minute, a shift may run past midnight, and an empty schedule differs from one whose
 * shifts cannot be read.
 */
#include "core/models/catalog/schedule_group_model.h"

#include <date/tz.h>
#include <gtest/gtest.h>

#include "core/models/json/json_text.h"
#include "core/models/json/utc_date_time_converter.h"
#include "tests/core/models/catalog/catalog_fixture.h"

namespace pdv {
namespace schedule_group_model_test {
namespace {

using date::March;
using namespace date::literals;
using namespace std::chrono_literals;

// The schedule argument is JSON array text spliced in unquoted; the other keys are fixed filler so
// that a test shows just the days and shifts it is about.
ScheduleGroupModel group(const std::string& schedule) {
  return ScheduleGroupModel::fromJson(testing::parseObject(
      R"({"id": "sg", "tenant_id": "t", "name": "g", "schedule": )" + schedule +
      R"(, "created_at": "2024-01-01T00:00:00Z", "updated_at": "2024-01-01T00:00:00Z"})"));
}

// 2024-03-04 is a Monday.
ScheduleGroupModel::WallTime wall(unsigned day, std::chrono::minutes clock) {
  // A local_days value carries no zone, so the results do not depend on the zone of the machine
  // that runs the tests.
  return date::local_days{2024_y / March / day} + clock;
}

// Here day is the day of the month in March 2024, not the schedule's weekday number: 3 is Sunday,
// 4 is Monday (schedule day 1), 5 is Tuesday and 6 is Wednesday.
struct OpenCase {
  const char* name;
  unsigned day;
  std::chrono::minutes clock;
  bool open;
};

void expectOpen(const ScheduleGroupModel& g, std::initializer_list<OpenCase> cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(g.isOpenAt(wall(c.day, c.clock)), c.open);
  }
}

// A close earlier than the open moves the end to the next day: Monday 18:00 to 02:00 covers
// Tuesday 00:00 through 02:00. Early Monday would need a Sunday shift, so 01:00 on Monday is
// closed.
TEST(ScheduleGroupOpen, OvernightShiftCountsFromTheDayBefore) {
  const auto g = group(R"([{"id": "d", "day": 1, "enabled": true,
                            "shifts": [{"id": "s", "open": "18:00", "close": "02:00"}]}])");
  expectOpen(g, {
                    {"Monday 17:59", 4, 17h + 59min, false},
                    {"Monday 18:00", 4, 18h, true},
                    {"Monday 23:59", 4, 23h + 59min, true},
                    {"Tuesday 00:00", 5, 0h, true},
                    {"Tuesday 02:00", 5, 2h, true},
                    {"Tuesday 02:01", 5, 2h + 1min, false},
                    {"Monday 01:00 (Sunday has no shift)", 4, 1h, false},
                    {"Tuesday 18:00", 5, 18h, false},
                });
  // Seconds inside the closing minute still count as that minute.
  EXPECT_TRUE(g.isOpenAt(wall(5, 2h) + 59s));
}

TEST(ScheduleGroupOpen, DisabledDaysOpenNothingNotEvenTheNextMorning) {
  const auto g = group(R"([{"id": "d", "day": 1, "enabled": false,
                            "shifts": [{"id": "s", "open": "18:00", "close": "02:00"}]}])");
  // Tuesday 01:00 would be the tail of Monday's shift, so the disabled flag has to be checked on
  // the day the shift starts, not just on the day asked about.
  expectOpen(g, {{"Monday 20:00", 4, 20h, false}, {"Tuesday 01:00", 5, 1h, false}});
  // A day read without "enabled" is disabled; without "day" it is Sunday.
  const auto defaults = group(R"([{"id": "d", "shifts": [{"id": "s", "open": "00:00",
                                                          "close": "23:59"}]},
                                  {"id": "e", "enabled": true,
                                   "shifts": [{"id": "s", "open": "10:00", "close": "11:00"}]}])");
  // Both entries fall on Sunday. The first spans the whole day but is disabled, so 12:00 is
  // closed, and it does not hide the second, which opens 10:30.
  expectOpen(defaults, {{"Sunday 10:30", 3, 10h + 30min, true},
                        {"Sunday 12:00", 3, 12h, false},
                        {"Monday 10:30", 4, 10h + 30min, false}});
}

TEST(ScheduleGroupOpen, EmptyScheduleUnreadableShiftsAndClockForms) {
  // No schedule entries means no restriction: the group is open at any time.
  expectOpen(group("[]"), {{"any time", 6, 3h + 17min, true}});
  // Shift a fails to read because "900" has three digits, while four digits without a colon, as in
  // "1100", are accepted. One unreadable shift does not spoil its neighbours on the same day.
  const auto g = group(R"([{"id": "d", "day": 1, "enabled": true, "shifts": [
                              {"id": "a", "open": "900", "close": "12:00"},
                              {"id": "b", "open": "1100", "close": "1430"},
                              {"id": "c", "open": "16:00", "close": "16:00"},
                              {"id": "x", "open": "??", "close": "23:00"}]},
                            {"id": "e", "day": 9, "enabled": true, "shifts": [
                              {"id": "s", "open": "00:00", "close": "23:59"}]}])");
  // If "900" were read as 09:00, 09:30 would be open. Shift c opens and closes at 16:00 and lasts
  // that one minute, not a full day.
  expectOpen(g, {
                    {"09:30, only in the unreadable shift", 4, 9h + 30min, false},
                    {"11:00", 4, 11h, true},
                    {"14:30", 4, 14h + 30min, true},
                    {"14:31", 4, 14h + 31min, false},
                    {"16:00, a one-minute shift", 4, 16h, true},
                    {"16:01", 4, 16h + 1min, false},
                    {"22:00, only in the shift with an unreadable open", 4, 22h, false},
                    {"day 9 never matches", 6, 12h, false},
                });
  // Every shift unreadable: always closed.
  const auto broken = group(R"([{"id": "d", "day": 1, "enabled": true,
                                 "shifts": [{"id": "s", "open": "1", "close": "2"}]}])");
  // A schedule that has entries but no readable shift stays closed; it must not fall into the
  // open-at-any-time rule of the empty schedule.
  expectOpen(broken, {{"Monday noon", 4, 12h, false}});
}

TEST(ScheduleGroupOpen, InstantsAreSeenInTheGivenZone) {
  const auto g = group(R"([{"id": "d", "day": 1, "enabled": true,
                            "shifts": [{"id": "s", "open": "18:00", "close": "02:00"}]}])");
  // locate_zone searches the time zone database and throws if the name is not found, so the test
  // needs that data at run time.
  const auto& saoPaulo = *date::locate_zone("America/Sao_Paulo");
  // Monday 2024-03-04 18:00 in São Paulo is 21:00 UTC.
  EXPECT_FALSE(g.isOpenAt(UtcDateTimeConverter::fromJson("2024-03-04T20:59:59Z"), saoPaulo));
  // São Paulo is three hours behind UTC on this date, so 21:00Z is 18:00 on Monday, the first open
  // minute.
  EXPECT_TRUE(g.isOpenAt(UtcDateTimeConverter::fromJson("2024-03-04T21:00:00Z"), saoPaulo));
  // Tuesday 02:00 local is the last open minute.
  EXPECT_TRUE(g.isOpenAt(UtcDateTimeConverter::fromJson("2024-03-05T05:00:59.999Z"), saoPaulo));
  // 05:01Z is 02:01 on Tuesday, one minute past the inclusive close.
  EXPECT_FALSE(g.isOpenAt(UtcDateTimeConverter::fromJson("2024-03-05T05:01:00Z"), saoPaulo));
  // The same instant in UTC is Monday 21:00 and also open; Tuesday 05:00 UTC is not.
  const auto& utcZone = *date::locate_zone("UTC");
  // The zone alone changes the answer: 05:00Z is 02:00 in São Paulo, still open, but 05:00 on
  // Tuesday in UTC.
  EXPECT_FALSE(g.isOpenAt(UtcDateTimeConverter::fromJson("2024-03-05T05:00:00Z"), utcZone));
}

TEST(ScheduleGroupModel, InactiveFlagAndColourPlayNoPart) {
  auto g = ScheduleGroupModel::fromJson(testing::catalogFixture("schedule_group_model.json"));
  EXPECT_FALSE(g.isActive);
  // The inactive fixture is still open on Monday at 19:00, so isOpenAt does not take the flag into
  // account. A caller that wants inactive groups left out has to test isActive itself.
  EXPECT_TRUE(g.isOpenAt(wall(4, 19h)));
}

}  // namespace
}  // namespace schedule_group_model_test
}  // namespace pdv
