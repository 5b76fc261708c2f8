// The store's opening schedule, the business day, place matching and the
// input masks. Store date-times print as local ISO text with the offset and
// the zone name in brackets ("2024-01-19T18:00:00-03:00[America/Sao_Paulo]"),
// the same form resolveStoreStatusSummary reads its legs back from.

#include <date/date.h>
#include <date/tz.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/models/store/store_opening_hour.h"
#include "core/utils/operating_day.h"
#include "pdv/input/currency_input_formatter.h"
#include "pdv/input/input_masks.h"
#include "pdv/input/phone_display.h"
#include "pdv/location/freight_quote.h"
#include "pdv/location/geocode_hit.h"
#include "pdv/location/place_matcher.h"
#include "pdv/store_status/store_opening_schedule.h"
#include "pdv/store_status/store_status_choice.h"
#include "tools/probe/probe_areas.h"
#include "tools/probe/probe_registry.h"

namespace pdv::probe {

namespace {

namespace json = boost::json;

// The offset alone does not identify a zone, because many zones share one, so the name is
// appended. storeDateTimeFrom needs both parts to rebuild the value.
std::string storeDateTimeText(const StoreDateTime& time) {
  return date::format("%FT%T%Ez", time) + "[" + std::string(time.get_time_zone()->name()) + "]";
}

StoreDateTime storeDateTimeFrom(const json::value& v) {
  // A value that is not a string becomes an empty text, which has no bracket and so gets the same
  // format error. The bracket test comes first in the condition below, so back() is never called
  // on an empty text.
  const std::string text = v.is_string() ? std::string(v.get_string()) : "";
  const auto open = text.find('[');
  if (open == std::string::npos || text.back() != ']') {
    throw UsageError("expected a store date-time like 2024-01-19T18:00:00-03:00[Zone/Name], got " +
                     json::serialize(v));
  }
  // Only the part before the bracket is parsed. %Ez applies the offset while reading into a UTC
  // instant, so 18:00:00-03:00 is stored as 21:00:00 UTC.
  std::istringstream in(text.substr(0, open));
  date::sys_seconds instant;
  in >> date::parse("%FT%T%Ez", instant);
  // locate_zone throws for a name it does not know. The exception is swallowed and the pointer
  // stays null, so a bad zone and a bad date end in the same usage error below.
  const date::time_zone* zone = nullptr;
  try {
    // The length leaves out both brackets. In a 44-character text with the bracket at 25, 44 - 25
    // - 2 gives the 17 characters of America/Sao_Paulo.
    zone = date::locate_zone(text.substr(open + 1, text.size() - open - 2));
  } catch (const std::exception&) {
  }
  if (in.fail() || zone == nullptr) {
    throw UsageError("unreadable store date-time " + text);
  }
  // The offset has served only to fix the instant; the local time comes from the zone.
  // 2024-01-19T21:00:00+00:00[America/Sao_Paulo] is therefore accepted and prints again as
  // 18:00:00-03:00.
  return StoreDateTime(zone, instant);
}

// Writes the keys that legFromJson reads, so the output of resolveStoreLegStatus can be passed on
// to resolveStoreStatusSummary or choiceForSwitch. Renaming a key means changing both functions.
json::object legToJson(const StoreLegStatus& leg) {
  json::object out;
  out["open"] = leg.open;
  out["auto"] = leg.isAuto;
  out["detailLabel"] = leg.detailLabel;
  if (leg.nextChange) {
    out["nextChange"] = json::object{{"at", storeDateTimeText(leg.nextChange->at)},
                                     {"opens", leg.nextChange->opens}};
  } else {
    out["nextChange"] = nullptr;
  }
  out["daysUntilChange"] = leg.daysUntilChange;
  json::array shifts;
  for (const auto& shift : leg.todayShifts) {
    shifts.push_back(json::object{{"opening", shift.opening},
                                  {"closing", shift.closing},
                                  {"start", storeDateTimeText(shift.start)},
                                  {"end", storeDateTimeText(shift.end)}});
  }
  out["todayShifts"] = std::move(shifts);
  out["withinShift"] = leg.withinShift;
  return out;
}

// A leg as legToJson writes it. The labels are not read back; "open" is
// required, the rest defaults to nothing.
StoreLegStatus legFromJson(const json::object& o, std::size_t argument) {
  // `argument` already counts from 1 here, unlike the index of argumentAs, which counts from 0 and
  // is raised by one in its message.
  const auto bad = [argument](const std::string& what) {
    return UsageError("argument " + std::to_string(argument) + ": " + what);
  };
  // Only an absent key can default to false. A key that is present must hold a boolean, so null is
  // rejected even for an optional flag.
  const auto flag = [&](const char* key, bool required) {
    const json::value* v = o.if_contains(key);
    if (v == nullptr && !required) {
      return false;
    }
    if (v == nullptr || !v->is_bool()) {
      throw bad(std::string("\"") + key + "\" must be true or false");
    }
    return v->get_bool();
  };
  StoreLegStatus leg;
  leg.open = flag("open", true);
  leg.isAuto = flag("auto", false);
  leg.withinShift = flag("withinShift", false);
  // Null counts as absent here because legToJson writes null when no change is planned.
  if (const json::value* change = o.if_contains("nextChange");
      change != nullptr && !change->is_null()) {
    if (!change->is_object() || !change->get_object().contains("at")) {
      throw bad("\"nextChange\" must be null or an object with \"at\"");
    }
    // "opens" is read leniently: anything other than true, including an absent key, means that the
    // change closes the store.
    const json::value* opens = change->get_object().if_contains("opens");
    leg.nextChange = StoreScheduleChange{storeDateTimeFrom(change->get_object().at("at")),
                                         opens != nullptr && opens->is_bool() && opens->get_bool()};
  }
  // Unlike "nextChange", a null is refused here; leave the key out to keep the default.
  if (const json::value* days = o.if_contains("daysUntilChange"); days != nullptr) {
    if (!days->is_int64()) {
      throw bad("\"daysUntilChange\" must be an integer");
    }
    leg.daysUntilChange = days->get_int64();
  }
  if (const json::value* shifts = o.if_contains("todayShifts"); shifts != nullptr) {
    if (!shifts->is_array()) {
      throw bad("\"todayShifts\" must be a list");
    }
    for (const auto& shift : shifts->get_array()) {
      // if_object gives nullptr for an element of another type, so one condition covers both a
      // wrong type and missing keys.
      const json::object* s = shift.if_object();
      if (s == nullptr || !s->contains("start") || !s->contains("end")) {
        throw bad("each shift needs \"start\" and \"end\"");
      }
      // The opening and closing texts are optional and become empty when absent or not strings.
      // The start and end times are required and parsed strictly.
      const auto text = [s](const char* key) {
        const json::value* v = s->if_contains(key);
        return v != nullptr && v->is_string() ? std::string(v->get_string()) : std::string();
      };
      leg.todayShifts.push_back(StoreShiftWindow{text("opening"), text("closing"),
                                                 storeDateTimeFrom(s->at("start")),
                                                 storeDateTimeFrom(s->at("end"))});
    }
  }
  return leg;
}

std::vector<StoreOpeningHour> openingHoursFrom(const json::value& v) {
  if (!v.is_array()) {
    throw UsageError("argument 1: expected an array of opening hours");
  }
  std::vector<StoreOpeningHour> out;
  for (const auto& element : v.get_array()) {
    if (!element.is_object()) {
      throw UsageError("argument 1: opening hours must be objects");
    }
    // The element is const, so a copy is made to take the extra key. This lets hours be typed
    // without an "id"; one that is given is kept as it is.
    json::object entry = element.get_object();
    if (!entry.contains("id")) {
      entry["id"] = "";
    }
    out.push_back(StoreOpeningHour::fromJson(entry));
  }
  return out;
}

// The loop stops at the first element that is not a string, and the size comparison then notices
// the shortfall: ["a", 3, "b"] collects 1 of 3 and throws. An empty array passes, because 0 equals
// 0.
std::vector<std::string> textsFrom(const json::value& v, std::size_t argument) {
  std::vector<std::string> out;
  if (v.is_array()) {
    for (const auto& element : v.get_array()) {
      if (!element.is_string()) {
        break;
      }
      out.emplace_back(element.get_string());
    }
    if (out.size() == v.get_array().size()) {
      return out;
    }
  }
  throw UsageError("argument " + std::to_string(argument) + ": expected an array of strings");
}

// An editing value: {"text":…, "selectionBase":…, "selectionExtent":…}, or
// a plain string (no selection, so the caret counts as at its end).
TextEditingValue editingValueFrom(const json::value& v, std::size_t argument) {
  if (v.is_string()) {
    return TextEditingValue{std::string(v.get_string())};
  }
  const json::object* o = v.if_object();
  const json::value* text = o != nullptr ? o->if_contains("text") : nullptr;
  if (text == nullptr || !text->is_string()) {
    throw UsageError("argument " + std::to_string(argument) +
                     ": expected a text or {\"text\":…, \"selectionBase\":…}");
  }
  TextEditingValue out{std::string(text->get_string())};
  // An offset that is absent or not an integer becomes -1, the value used for no selection.
  const auto offset = [&](const char* key) -> std::int64_t {
    const json::value* value = o->if_contains(key);
    return value != nullptr && value->is_int64() ? value->get_int64() : -1;
  };
  out.selectionBase = offset("selectionBase");
  // Without an extent the selection collapses to a caret at the base: {"text": "123",
  // "selectionBase": 2} gives 2 and 2. An extent that is present but null does not follow the base
  // and becomes -1.
  out.selectionExtent =
      o->contains("selectionExtent") ? offset("selectionExtent") : out.selectionBase;
  return out;
}

// Uses the keys editingValueFrom reads, so a result can be fed back as the old value of the next
// edit.
json::object editingValueToJson(const TextEditingValue& value) {
  return json::object{{"text", value.text},
                      {"selectionBase", value.selectionBase},
                      {"selectionExtent", value.selectionExtent}};
}

// The lambda holds its own shared_ptr, so the formatter lives as long as the registered rule. The
// numbers 1 and 2 are the argument positions shown in error messages.
void addFormatter(ProbeRegistry& registry, const std::string& name,
                  std::shared_ptr<const TextInputFormatter> formatter) {
  registry.addFunction(name, [formatter](json::value oldValue, json::value newValue) {
    return editingValueToJson(
        formatter->formatEditUpdate(editingValueFrom(oldValue, 1), editingValueFrom(newValue, 2)));
  });
}

// The process-wide formatters live for the whole program.
std::shared_ptr<const TextInputFormatter> borrowed(const TextInputFormatter& formatter) {
  // The empty deleter keeps the shared_ptr from destroying an object it does not own, which lets
  // borrowed and owned formatters share the addFormatter signature.
  return std::shared_ptr<const TextInputFormatter>(&formatter, [](const TextInputFormatter*) {});
}

json::object placeMatchToJson(const PlaceMatch& match) {
  json::array candidates;
  for (const auto& candidate : match.candidates) {
    candidates.emplace_back(candidate);
  }
  json::object out;
  out["confidence"] = placeMatchConfidenceName(match.confidence);
  out["candidates"] = std::move(candidates);
  // A match without a chosen name prints null here, while the candidates are still listed.
  out["name"] = match.name ? json::value(*match.name) : json::value(nullptr);
  return out;
}

// Closed leaves the switch and shares the last return, which also covers a value without a case.
const char* toneName(StoreStatusTone tone) {
  switch (tone) {
    case StoreStatusTone::open:
      return "open";
    case StoreStatusTone::mixed:
      return "mixed";
    case StoreStatusTone::closed:
      break;
  }
  return "closed";
}

}  // namespace

void registerStoreAndInputEntries(ProbeRegistry& registry) {
  registry.addFunction(
      "resolveStoreLegStatus", [](json::value openingHours, UtcTime now, std::string status,
                                  std::string mode, std::string timeZone) {
        return legToJson(
            resolveStoreLegStatus(openingHoursFrom(openingHours), now, status, mode, timeZone));
      });
  registry.addFunction(
      "resolveStoreStatusSummary", [](json::object balcony, json::object delivery) {
        const StoreStatusSummary summary =
            resolveStoreStatusSummary(legFromJson(balcony, 1), legFromJson(delivery, 2));
        return json::object{{"tone", toneName(summary.tone)}, {"label", summary.label}};
      });
  registry.addFunction("choiceForSwitch", [](json::object leg, bool wanted) {
    return std::string(storeStatusChoiceName(choiceForSwitch(legFromJson(leg, 1), wanted)));
  });
  registry.addFunction("OperatingDay.windowFor", [](UtcTime time, std::int64_t cutoffHour) {
    // The clamp comes before the narrowing, because 4294967300 cast straight to int would turn
    // into the ordinary hour 4. The bounds lie one step outside 0 to 23, so a wrong hour stays
    // wrong: -5 arrives as -1 and 99 as 24.
    const auto hour = static_cast<int>(std::clamp<std::int64_t>(cutoffHour, -1, 24));
    const OperatingDayWindow window = OperatingDay::windowFor(time, hour);
    // The result object is built by hand, so each time has to be converted explicitly; the
    // registry converts only the outer result.
    return json::object{{"start", resultToJson(window.start)}, {"end", resultToJson(window.end)}};
  });

  registry.addFunction("PlaceMatcher.match", [](std::string name, json::value candidates) {
    return placeMatchToJson(PlaceMatcher::match(name, textsFrom(candidates, 2)));
  });
  registry.addFunction("PlaceMatcher._canonical",
                       [](std::string name) { return PlaceMatcher::canonical(name); });
  registry.addFunction("PlaceMatcher._similarity",
                       [](std::string a, std::string b) { return PlaceMatcher::similarity(a, b); });

  registry.addFunction("InputMasks.formatDocument",
                       [](std::string digits) { return InputMasks::formatDocument(digits); });
  registry.addFunction("InputMasks.formatPhone",
                       [](std::string text) { return InputMasks::formatPhone(text); });
  registry.addFunction("displayPhone", [](std::string text) { return displayPhone(text); });
  registry.addFunction("InputMasks.digitsOnly",
                       [](std::string text) { return InputMasks::digitsOnly(text); });
  registry.addFunction("InputMasks._applyPattern", [](std::string value, std::string pattern) {
    return InputMasks::applyPattern(value, pattern);
  });
  addFormatter(registry, "InputMasks.zipCode.formatEditUpdate", InputMasks::zipCode());
  addFormatter(registry, "InputMasks.date.formatEditUpdate", InputMasks::date());
  // The phone and document formatters are handed out by reference and need the non-owning wrapper,
  // while the two above are passed on directly.
  addFormatter(registry, "InputMasks.phone.formatEditUpdate", borrowed(InputMasks::phone()));
  // Both names reach the same formatter object, so they give the same answers; the document pair
  // below works the same way.
  addFormatter(registry, "_PhoneFormatter.formatEditUpdate", borrowed(InputMasks::phone()));
  addFormatter(registry, "InputMasks.document.formatEditUpdate", borrowed(InputMasks::document()));
  addFormatter(registry, "_DocumentFormatter.formatEditUpdate", borrowed(InputMasks::document()));

  registry.addFunction(
      "CurrencyInputFormatter.formatEditUpdate",
      [](json::value oldValue, json::value newValue, std::optional<double> maxValue,
         std::optional<std::int64_t> digits) {
        // Digits left out or null mean 2. Others are limited to -1 to 19 before the cast, so 300
        // arrives as 19 and cannot wrap into a plausible count.
        const CurrencyInputFormatter formatter(
            maxValue, static_cast<int>(std::clamp<std::int64_t>(digits.value_or(2), -1, 19)));
        return editingValueToJson(formatter.formatEditUpdate(editingValueFrom(oldValue, 1),
                                                             editingValueFrom(newValue, 2)));
      });
  // Must follow the registration, since it changes an existing entry. The last two arguments may
  // now be left out; to give digits without a maximum, pass null as the third.
  registry.setRequiredArity("CurrencyInputFormatter.formatEditUpdate", 2);
  registry.addFunction(
      "CurrencyInputFormatter.formatValue", [](double value, std::optional<std::int64_t> digits) {
        return CurrencyInputFormatter::formatValue(
            value, static_cast<int>(std::clamp<std::int64_t>(digits.value_or(2), -1, 19)));
      });
  // Only the value is required; digits then default to 2 as above.
  registry.setRequiredArity("CurrencyInputFormatter.formatValue", 1);
  registry.addFunction("CurrencyInputFormatter.parse",
                       [](std::string text) { return CurrencyInputFormatter::parse(text); });

  // This form of addRecord takes the type's own fromJson and toJson, so both must keep the
  // signatures the registry expects. No wire forms are set for these two records.
  registry.addRecord<FreightQuote>("FreightQuote");
  registry.addRecord<GeocodeHit>("GeocodeHit");
}

}  // namespace pdv::probe
