/*
 * Turns weekly opening hours into what the screens show of a leg: its shifts today, whether one
 * runs now, the next change and the labels. resolveStoreLegStatus finds the store's zone and local
 * date, expands the hours into dated shifts with storeShiftsOn, searches them for the next change
 * and builds the detail label last. The summary then combines two finished leg statuses. Dates and
 * labels use the store's wall clock, while comparisons with now use instants.
 */
#include "pdv/store_status/store_opening_schedule.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>

#include "core/logging/logger.h"

namespace pdv {

namespace {

using date::days;
using std::chrono::minutes;
using std::chrono::seconds;

// Both tables start on Monday, in the order weekdayIndex counts.
constexpr std::array<const char*, 7> kLongWeekdays{"segunda-feira", "terça-feira", "quarta-feira",
                                                   "quinta-feira",  "sexta-feira", "sábado",
                                                   "domingo"};
constexpr std::array<const char*, 7> kShortWeekdays{"seg", "ter", "qua", "qui",
                                                    "sex", "sáb", "dom"};

// locate_zone throws for a name it does not know; the null pointer lets the caller go on without a
// schedule.
const date::time_zone* findZone(std::string_view name) {
  try {
    return date::locate_zone(name);
  } catch (const std::exception&) {
    return nullptr;
  }
}

// A wall-clock time of the zone as an instant. A time skipped by a
// daylight-saving change resolves to the change itself, a repeated one to
// its first occurrence.
StoreDateTime atWallClock(const date::time_zone& zone, date::local_seconds wall) {
  return StoreDateTime(&zone, wall, date::choose::earliest);
}

// The date in the time's own zone, which can differ from the UTC date: 01:30 UTC is still the
// previous day in a zone at UTC-3.
date::local_days localDay(const StoreDateTime& time) {
  return date::floor<days>(time.get_local_time());
}

std::string clockText(const StoreDateTime& time) {
  const auto local = time.get_local_time();
  const date::hh_mm_ss clock(local - date::floor<days>(local));
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "%02d:%02d", static_cast<int>(clock.hours().count()),
                static_cast<int>(clock.minutes().count()));
  return buffer;
}

// ISO weekdays run from 1 (Monday) to 7 (Sunday), so the result is 0 to 6 and fits the name
// tables.
std::size_t weekdayIndex(const StoreDateTime& time) {
  return date::weekday(localDay(time)).iso_encoding() - 1;
}

const char* openWord(bool open) {
  return open ? "Aberta" : "Fechada";
}

// The prefix brings its own leading space, so a change today adds nothing to the label. A change 7
// days ahead gets the name of today's weekday.
std::string longDayPrefix(const StoreScheduleChange& change, std::int64_t days) {
  if (days == 0) {
    return "";
  }
  if (days == 1) {
    return " amanhã";
  }
  return std::string(" ") + kLongWeekdays[weekdayIndex(change.at)];
}

std::string shortDayPrefix(const StoreScheduleChange& change, std::int64_t days) {
  if (days == 0) {
    return "";
  }
  if (days == 1) {
    return " amanhã";
  }
  return std::string(" ") + kShortWeekdays[weekdayIndex(change.at)];
}

// For an automatic, closed leg that opens tomorrow at 08:00 this gives "Fechada, abre amanhã às
// 08:00". The manual case is tested first because a manual leg has no next change either.
std::string detailLabel(const StoreLegStatus& leg) {
  if (!leg.isAuto) {
    return std::string(openWord(leg.open)) + " manualmente, ignora o horário";
  }
  if (!leg.nextChange) {
    return std::string(openWord(leg.open)) + ", nenhum horário cadastrado";
  }
  const StoreScheduleChange& change = *leg.nextChange;
  return std::string(leg.open ? "Aberta agora" : "Fechada") + ", " +
         (change.opens ? "abre" : "fecha") + longDayPrefix(change, leg.daysUntilChange) + " às " +
         clockText(change.at);
}

// The end is exclusive: a shift from 08:00 to 12:00 runs at 08:00 but no longer at 12:00, so at
// the joint of two adjoining shifts only the later one runs.
bool runsAt(const StoreShiftWindow& shift, UtcTime now) {
  return shift.start.get_sys_time() <= now && now < shift.end.get_sys_time();
}

// An open leg looks for the end of the shift running now, a closed one for the next start. The
// open flag is the leg's reported status, not one derived from the hours.
std::optional<StoreScheduleChange> nextChange(const std::vector<StoreOpeningHour>& hours,
                                              const date::time_zone& zone, date::local_days today,
                                              UtcTime now, bool open) {
  if (open) {
    // Yesterday is included for shifts that cross midnight: at 01:00, a shift from 18:00 to 02:00
    // belongs to yesterday's date.
    for (const auto day : {today - days(1), today}) {
      for (const auto& shift : storeShiftsOn(hours, day, zone)) {
        if (runsAt(shift, now)) {
          return StoreScheduleChange{shift.end, false};
        }
      }
    }
    return std::nullopt;
  }
  // Offset 7 is needed for a store with one weekly shift: closed on Monday at 09:00 with a shift
  // that began at 08:00, its next start is Monday of the following week.
  for (int offset = 0; offset <= 7; ++offset) {
    for (const auto& shift : storeShiftsOn(hours, today + days(offset), zone)) {
      if (shift.start.get_sys_time() > now) {
        return StoreScheduleChange{shift.start, true};
      }
    }
  }
  return std::nullopt;
}

}  // namespace

// Picks the entries of the day's weekday and places their times on that date. An entry without a
// usable opening or closing time is left out, and the others still count.
std::vector<StoreShiftWindow> storeShiftsOn(const std::vector<StoreOpeningHour>& openingHours,
                                            date::local_days day, const date::time_zone& zone) {
  const auto weekday = static_cast<int>(date::weekday(day).iso_encoding());
  std::vector<StoreShiftWindow> out;
  for (const auto& hour : openingHours) {
    if (hour.isoWeekday() != weekday) {
      continue;
    }
    const auto open = hour.openMinutes();
    const auto close = hour.closeMinutes();
    if (!open || !close) {
      continue;
    }
    const date::local_seconds start = day + minutes(*open);
    // 18:00 to 02:00 gives 1080 and 120 minutes, so the closing falls on the next day. Equal times
    // also do, making 00:00 to 00:00 a shift over the whole day.
    const date::local_days closingDay = *close <= *open ? day + days(1) : day;
    const date::local_seconds end = closingDay + minutes(*close);
    out.push_back(
        StoreShiftWindow{hour.open, hour.close, atWallClock(zone, start), atWallClock(zone, end)});
  }
  // nextChange returns the first later start it meets, so it relies on this order. Entries with
  // equal starts keep their order in the list.
  std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
    return a.start.get_sys_time() < b.start.get_sys_time();
  });
  return out;
}

StoreLegStatus resolveStoreLegStatus(const std::vector<StoreOpeningHour>& openingHours, UtcTime now,
                                     std::string_view status, std::string_view mode,
                                     std::string_view timeZone) {
  StoreLegStatus leg;
  // Any status but "opened" counts as closed, and any mode but "auto" as manual.
  leg.open = status == "opened";
  leg.isAuto = mode == "auto";
  const date::time_zone* zone = findZone(timeZone);
  if (zone == nullptr) {
    createLogger(kStoreScheduleLoggerName)->debug("Unknown time zone \"{}\"", timeZone);
    leg.detailLabel = detailLabel(leg);
    return leg;
  }
  const date::local_days today =
      date::floor<days>(zone->to_local(std::chrono::floor<seconds>(now)));
  leg.todayShifts = storeShiftsOn(openingHours, today, *zone);
  const auto yesterdayShifts = storeShiftsOn(openingHours, today - days(1), *zone);
  const auto running = [now](const StoreShiftWindow& shift) { return runsAt(shift, now); };
  // A shift from yesterday that is still running counts here although todayShifts does not list
  // it.
  leg.withinShift = std::any_of(yesterdayShifts.begin(), yesterdayShifts.end(), running) ||
                    std::any_of(leg.todayShifts.begin(), leg.todayShifts.end(), running);
  if (leg.isAuto) {
    leg.nextChange = nextChange(openingHours, *zone, today, now, leg.open);
  }
  if (leg.nextChange) {
    // Counts calendar dates, not spans of 24 hours: at 23:50, a change at 00:30 is 1 day away and
    // reads "amanhã".
    leg.daysUntilChange = (localDay(leg.nextChange->at) - today).count();
  }
  // Needs nextChange and daysUntilChange, so it comes after both are set.
  leg.detailLabel = detailLabel(leg);
  return leg;
}

std::string storeLegShortLabel(const StoreLegStatus& leg) {
  if (!leg.nextChange) {
    return openWord(leg.open);
  }
  const StoreScheduleChange& change = *leg.nextChange;
  return std::string(openWord(leg.open)) + " · " + (change.opens ? "abre" : "fecha") +
         shortDayPrefix(change, leg.daysUntilChange) + " " + clockText(change.at);
}

StoreStatusSummary resolveStoreStatusSummary(const StoreLegStatus& balcony,
                                             const StoreLegStatus& delivery) {
  if (balcony.open != delivery.open) {
    return StoreStatusSummary{StoreStatusTone::mixed,
                              std::string("Delivery ") + (delivery.open ? "aberta" : "fechada") +
                                  " · Balcão " + (balcony.open ? "aberta" : "fechada")};
  }
  const StoreLegStatus* first = nullptr;
  // Picks the leg whose change comes first. Delivery leads and the comparison is strict, so
  // delivery wins a tie.
  for (const StoreLegStatus* leg : {&delivery, &balcony}) {
    if (leg->nextChange && (first == nullptr || leg->nextChange->at.get_sys_time() <
                                                    first->nextChange->at.get_sys_time())) {
      first = leg;
    }
  }
  // Both legs have the same open flag at this point, so delivery's stands for both.
  const StoreStatusTone tone = delivery.open ? StoreStatusTone::open : StoreStatusTone::closed;
  return StoreStatusSummary{
      tone, first != nullptr ? storeLegShortLabel(*first) : std::string(openWord(delivery.open))};
}

}  // namespace pdv
