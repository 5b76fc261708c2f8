/*
 * Checks how opening hours, a stored status and a mode resolve into the state, next change and
 * labels of one store leg, and how two legs combine into one summary. Most cases give the current
 * time as São Paulo wall-clock text, turn it into an instant, and compare the resolved leg with
 * expected Portuguese labels and a textual next change. The rest cover the order of today's
 * shifts, the choice of zone, a skipped hour and an unknown zone.
 */
#include "pdv/store_status/store_opening_schedule.h"

#include <date/date.h>
#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/logging/logger.h"
#include "tests/support/log_capture.h"

namespace pdv {
namespace store_opening_schedule_test {
namespace {

constexpr const char* kZone = "America/Sao_Paulo";  // UTC-3 all year since 2019

// An instant written as the wall-clock time of São Paulo ("2024-01-19 18:00"),
// so the cases read the way the store sees them. 2024-01-19 is a Friday.
UtcTime saoPaulo(const std::string& wall) {
  std::istringstream in(wall);
  date::local_seconds local;
  in >> date::parse("%F %R", local);
  EXPECT_FALSE(in.fail()) << wall;
  return date::locate_zone(kZone)->to_sys(local);
}

// Written in the time's own zone and with the weekday, so a result on the wrong day shows up in
// the comparison. Seconds are cut off.
std::string wallText(const StoreDateTime& time) {
  return date::format("%a %F %R", date::floor<std::chrono::minutes>(time.get_local_time()));
}

StoreOpeningHour hour(std::string day, std::string open, std::string close) {
  return StoreOpeningHour{"", std::move(day), std::move(open), std::move(close)};
}

// One row of the table: the first group of fields is the input to the resolver and the fields from
// withinShift on are what it must give.
struct LegCase {
  const char* what;
  std::vector<StoreOpeningHour> hours;
  const char* now;
  const char* status;
  const char* mode;
  bool withinShift;
  // Without a value no change is expected, which the loop compares as "none".
  std::optional<std::string> change;  // "Sat 2024-01-20 02:00 closes"
  // Counts calendar days in the store's zone, not periods of 24 hours: from Friday 18:00 to
  // Saturday 02:00 is 1, though only eight hours pass. It is 0 when there is no change.
  std::int64_t days;
  const char* detail;
  const char* shortLabel;
};

// Turns the optional change into one text, so a row can check the instant and its direction in a
// single comparison.
std::string describeChange(const StoreLegStatus& leg) {
  if (!leg.nextChange) {
    return "none";
  }
  return wallText(leg.nextChange->at) + (leg.nextChange->opens ? " opens" : " closes");
}

TEST(StoreOpeningSchedule, ResolvesLegsAroundMidnightAndShiftBoundaries) {
  // A closing time earlier than the opening one belongs to the next day. At 01:30 on Saturday the
  // running shift is therefore Friday's, and looking only at Saturday's hours would miss it.
  const std::vector<StoreOpeningHour> fridayNight{hour("friday", "18:00", "02:00")};
  // Closing at 00:00 means the midnight that ends Friday, not the one that starts it.
  const std::vector<StoreOpeningHour> fridayToMidnight{hour("friday", "18:00", "00:00")};
  const std::vector<StoreOpeningHour> weekdays{hour("monday", "11:00", "22:00"),
                                               hour("friday", "11:00", "22:00"),
                                               hour("saturday", "18:00", "23:30")};
  // Shifts include their opening minute and exclude their closing one: 18:00 is inside and 02:00
  // is outside. From Saturday 02:00 the next opening is Friday the 26th, 6 days on, so the label
  // names the weekday; a change one day ahead reads "amanhã" and one today shows the time alone.
  // With a single Monday shift already over, the search must reach the same weekday a week later,
  // 7 days on.
  const std::vector<LegCase> cases{
      {"night shift still running after midnight", fridayNight, "2024-01-20 01:30", "opened",
       "auto", true, "Sat 2024-01-20 02:00 closes", 0, "Aberta agora, fecha às 02:00",
       "Aberta · fecha 02:00"},
      {"local midnight inside the night shift", fridayNight, "2024-01-20 00:00", "opened", "auto",
       true, "Sat 2024-01-20 02:00 closes", 0, "Aberta agora, fecha às 02:00",
       "Aberta · fecha 02:00"},
      {"the closing minute is outside", fridayNight, "2024-01-20 02:00", "closed", "auto", false,
       "Fri 2024-01-26 18:00 opens", 6, "Fechada, abre sexta-feira às 18:00",
       "Fechada · abre sex 18:00"},
      {"a minute before the shift starts", fridayNight, "2024-01-19 17:59", "closed", "auto", false,
       "Fri 2024-01-19 18:00 opens", 0, "Fechada, abre às 18:00", "Fechada · abre 18:00"},
      {"the opening minute is inside", fridayNight, "2024-01-19 18:00", "opened", "auto", true,
       "Sat 2024-01-20 02:00 closes", 1, "Aberta agora, fecha amanhã às 02:00",
       "Aberta · fecha amanhã 02:00"},
      {"a shift ending at midnight closes tomorrow", fridayToMidnight, "2024-01-19 23:59", "opened",
       "auto", true, "Sat 2024-01-20 00:00 closes", 1, "Aberta agora, fecha amanhã às 00:00",
       "Aberta · fecha amanhã 00:00"},
      {"open until 22:00 today", weekdays, "2024-01-19 15:00", "opened", "auto", true,
       "Fri 2024-01-19 22:00 closes", 0, "Aberta agora, fecha às 22:00", "Aberta · fecha 22:00"},
      {"closed until tomorrow evening", weekdays, "2024-01-19 22:30", "closed", "auto", false,
       "Sat 2024-01-20 18:00 opens", 1, "Fechada, abre amanhã às 18:00",
       "Fechada · abre amanhã 18:00"},
      {"closed over the weekend until Monday", weekdays, "2024-01-20 23:45", "closed", "auto",
       false, "Mon 2024-01-22 11:00 opens", 2, "Fechada, abre segunda-feira às 11:00",
       "Fechada · abre seg 11:00"},
      {"only shift of the week already past today",
       {hour("monday", "09:00", "12:00")},
       "2024-01-15 13:00",
       "closed",
       "auto",
       false,
       "Mon 2024-01-22 09:00 opens",
       7,
       "Fechada, abre segunda-feira às 09:00",
       "Fechada · abre seg 09:00"},
      {"no opening hours",
       {},
       "2024-01-19 12:00",
       "closed",
       "auto",
       false,
       std::nullopt,
       0,
       "Fechada, nenhum horário cadastrado",
       "Fechada"},
      {"auto but open outside every shift", weekdays, "2024-01-19 23:00", "opened", "auto", false,
       std::nullopt, 0, "Aberta, nenhum horário cadastrado", "Aberta"},
      {"manual ignores the hours", weekdays, "2024-01-19 12:00", "opened", "manual", true,
       std::nullopt, 0, "Aberta manualmente, ignora o horário", "Aberta"},
      {"manual closed inside a shift", weekdays, "2024-01-19 12:00", "closed", "manual", true,
       std::nullopt, 0, "Fechada manualmente, ignora o horário", "Fechada"},
      {"equal times make a 24-hour shift",
       {hour("monday", "08:00", "08:00")},
       "2024-01-16 07:00",
       "opened",
       "auto",
       true,
       "Tue 2024-01-16 08:00 closes",
       0,
       "Aberta agora, fecha às 08:00",
       "Aberta · fecha 08:00"},
      {"unreadable times are ignored, day names in any case",
       {hour("monday", "25:00", "26:00"), hour("monday", "12:60", "13:00"),
        hour("Monday", "10:00", "11:00"), hour("funday", "09:00", "10:00")},
       "2024-01-15 08:00",
       "closed",
       "auto",
       false,
       "Mon 2024-01-15 10:00 opens",
       0,
       "Fechada, abre às 10:00",
       "Fechada · abre 10:00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const StoreLegStatus leg =
        resolveStoreLegStatus(c.hours, saoPaulo(c.now), c.status, c.mode, kZone);
    // The open flag follows the stored status, not the hours: a leg can be open outside each shift
    // or closed inside one, as the manual rows show.
    EXPECT_EQ(leg.open, std::string(c.status) == "opened");
    EXPECT_EQ(leg.isAuto, std::string(c.mode) == "auto");
    EXPECT_EQ(leg.withinShift, c.withinShift);
    EXPECT_EQ(describeChange(leg), c.change.value_or("none"));
    EXPECT_EQ(leg.daysUntilChange, c.days);
    EXPECT_EQ(leg.detailLabel, c.detail);
    EXPECT_EQ(storeLegShortLabel(leg), c.shortLabel);
  }
}

// At 15:00 on Monday the 11:00 shift is already over but still listed, and it comes first although
// it was given last. Tuesday's hours are left out, and the next change is the 18:00 opening.
TEST(StoreOpeningSchedule, TodaysShiftsAreSortedAndKeepTheirTexts) {
  const std::vector<StoreOpeningHour> hours{hour("monday", "18:00", "02:00"),
                                            hour("tuesday", "07:00", "09:00"),
                                            hour("monday", "11:00", "14:30")};
  const StoreLegStatus leg =
      resolveStoreLegStatus(hours, saoPaulo("2024-01-15 15:00"), "closed", "auto", kZone);
  ASSERT_EQ(leg.todayShifts.size(), 2u);
  EXPECT_EQ(leg.todayShifts[0].opening, "11:00");
  EXPECT_EQ(leg.todayShifts[0].closing, "14:30");
  EXPECT_EQ(wallText(leg.todayShifts[0].end), "Mon 2024-01-15 14:30");
  // The second shift counts as today's by its start, although it ends on Tuesday.
  EXPECT_EQ(wallText(leg.todayShifts[1].start), "Mon 2024-01-15 18:00");
  EXPECT_EQ(wallText(leg.todayShifts[1].end), "Tue 2024-01-16 02:00");
  EXPECT_EQ(describeChange(leg), "Mon 2024-01-15 18:00 opens");
}

TEST(StoreOpeningSchedule, ReadsTheHoursInTheStoresZoneWhateverTheDeviceZone) {
  // 01:30 in São Paulo is 00:30 in Manaus (UTC-4): the same Saturday shift
  // is judged by the store's own zone.
  const std::vector<StoreOpeningHour> hours{hour("saturday", "01:00", "03:00")};
  const UtcTime now = saoPaulo("2024-01-20 01:30");
  EXPECT_TRUE(resolveStoreLegStatus(hours, now, "opened", "auto", kZone).withinShift);
  // At 00:30 the shift that opens at 01:00 has not begun.
  EXPECT_FALSE(resolveStoreLegStatus(hours, now, "opened", "auto", "America/Manaus").withinShift);
}

TEST(StoreOpeningSchedule, AWallClockSkippedByDaylightSavingStartsAtTheChange) {
  // São Paulo still moved its clocks on 2018-11-04: 00:00 became 01:00.
  const std::vector<StoreOpeningHour> hours{hour("sunday", "00:30", "06:00")};
  // 02:00 exists on that day, so to_sys can convert it. The opening at 00:30 falls in the skipped
  // hour, so the shift is expected to start at 01:00, the first wall-clock time after the jump.
  const date::local_seconds wall =
      date::local_days{date::year{2018} / 11 / 4} + std::chrono::hours(2);
  const UtcTime now = date::locate_zone(kZone)->to_sys(wall);
  const StoreLegStatus leg = resolveStoreLegStatus(hours, now, "opened", "auto", kZone);
  ASSERT_EQ(leg.todayShifts.size(), 1u);
  EXPECT_EQ(wallText(leg.todayShifts[0].start), "Sun 2018-11-04 01:00");
  EXPECT_TRUE(leg.withinShift);
}

TEST(StoreOpeningSchedule, AnUnknownZoneIsLoggedAndGivesNoSchedule) {
  test::LogCapture capture;
  auto logger = createLogger(kStoreScheduleLoggerName);
  const auto previous = logger->level();
  // The message is written at debug level, so the logger has to let that level through while the
  // leg is resolved. The former level is put back before the checks, so that other tests keep it.
  logger->set_level(spdlog::level::debug);
  const StoreLegStatus leg =
      resolveStoreLegStatus({hour("friday", "00:00", "00:00")}, saoPaulo("2024-01-19 12:00"),
                            "closed", "auto", "Mars/Olympus_Mons");
  logger->set_level(previous);
  EXPECT_FALSE(leg.withinShift);
  EXPECT_FALSE(leg.nextChange);
  EXPECT_TRUE(leg.todayShifts.empty());
  EXPECT_EQ(leg.detailLabel, "Fechada, nenhum horário cadastrado");
  EXPECT_TRUE(capture.contains(spdlog::level::debug, "Unknown time zone \"Mars/Olympus_Mons\""));
  EXPECT_FALSE(
      resolveStoreLegStatus({}, saoPaulo("2024-01-19 12:00"), "closed", "auto", "").withinShift);
}

TEST(StoreOpeningSchedule, SummaryCombinesBothLegs) {
  const std::vector<StoreOpeningHour> delivery{hour("friday", "18:00", "23:00")};
  const std::vector<StoreOpeningHour> balcony{hour("friday", "11:00", "15:00"),
                                              hour("friday", "18:00", "22:00")};
  // Resolves one leg at a São Paulo wall-clock time; the mode is auto unless a case names another.
  const auto leg = [](const std::vector<StoreOpeningHour>& hours, const char* now,
                      const char* status, const char* mode = "auto") {
    return resolveStoreLegStatus(hours, saoPaulo(now), status, mode, kZone);
  };
  struct Case {
    const char* what;
    StoreLegStatus balcony;
    StoreLegStatus delivery;
    StoreStatusTone tone;
    const char* label;
  };
  // The summary sees only the two resolved legs, so a row may resolve them at different times to
  // get the states it needs, as the first mixed row does with 16:00 and 19:00. With closings at
  // 22:00 and 23:00 the label takes 22:00, when the first leg closes.
  const std::vector<Case> cases{
      {"both open: the earlier closing", leg(balcony, "2024-01-19 19:00", "opened"),
       leg(delivery, "2024-01-19 19:00", "opened"), StoreStatusTone::open, "Aberta · fecha 22:00"},
      {"both closed, opening at the same moment", leg(balcony, "2024-01-19 16:00", "closed"),
       leg(delivery, "2024-01-19 16:00", "closed"), StoreStatusTone::closed,
       "Fechada · abre 18:00"},
      {"both closed without changes", leg({}, "2024-01-19 16:00", "closed"),
       leg({}, "2024-01-19 16:00", "closed", "manual"), StoreStatusTone::closed, "Fechada"},
      {"delivery open, balcony closed", leg(balcony, "2024-01-19 16:00", "closed"),
       leg(delivery, "2024-01-19 19:00", "opened"), StoreStatusTone::mixed,
       "Delivery aberta · Balcão fechada"},
      {"delivery closed, balcony open", leg(balcony, "2024-01-19 12:00", "opened"),
       leg(delivery, "2024-01-19 12:00", "closed"), StoreStatusTone::mixed,
       "Delivery fechada · Balcão aberta"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The balcony goes first in the call, while the mixed label names the delivery first, so
    // swapped arguments would show up in the mixed rows.
    const StoreStatusSummary summary = resolveStoreStatusSummary(c.balcony, c.delivery);
    EXPECT_EQ(summary.tone, c.tone);
    EXPECT_EQ(summary.label, c.label);
  }
}

}  // namespace
}  // namespace store_opening_schedule_test
}  // namespace pdv
