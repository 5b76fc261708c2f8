// The shell chrome's pure rules: the sidebar's sections, initials and badge,
// the top bar's indicator texts and colours, the terminal status sheet's
// labels and the store status panel's leg texts and choices.

#include <date/tz.h>

#include <cstdio>
#include <string>

#include "pdv/chrome/chrome_status_texts.h"
#include "pdv/chrome/sidebar_destination.h"
#include "pdv/chrome/store_status_panel_texts.h"
#include "tools/probe/probe_areas.h"
#include "tools/probe/probe_registry.h"

namespace pdv::probe {

namespace {

namespace json = boost::json;

// Prints eight uppercase hex digits padded with zeros, so 255 becomes 0x000000FF and texts can be
// compared directly. That takes 10 characters plus the terminator, 11 of the 16 bytes in the
// buffer.
std::string colorText(Argb color) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(color));
  return text;
}

// An absent colour becomes null. It is not replaced by a fallback colour such as 0x00000000, which
// would look like a real value.
json::value colorJson(std::optional<Argb> color) {
  return color ? json::value(colorText(*color)) : json::value(nullptr);
}

json::object coloredJson(const ColoredText& text) {
  return json::object{{"text", text.text}, {"color", colorJson(text.color)}};
}

// Finds the state by trying each value and comparing its name, so the spelling lives only in
// `syncConnectionStateName`. The loop needs the enumerators to run without gaps from 0 and `error`
// to be the last. A state declared after `error` would never be matched and would end in the
// `UsageError`.
SyncConnectionState stateFrom(std::string_view name) {
  for (int i = 0; i <= static_cast<int>(SyncConnectionState::error); ++i) {
    const auto state = static_cast<SyncConnectionState>(i);
    if (syncConnectionStateName(state) == name) {
      return state;
    }
  }
  throw UsageError("unknown connection state " + std::string(name));
}

// {"state": "reconnecting", "attempt": 3, "error": null}
ConnectionStatus statusFrom(const json::object& o) {
  ConnectionStatus status;
  // A state that is present must be a string, since `as_string` throws for any other kind, and it
  // must be a known name. The two fields below are more lenient: a wrong kind is skipped and the
  // default stays.
  if (const auto* state = o.if_contains("state")) {
    status.state = stateFrom(state->as_string());
  }
  if (const auto* attempt = o.if_contains("attempt"); attempt && attempt->is_int64()) {
    status.attempt = static_cast<int>(attempt->as_int64());
  }
  if (const auto* error = o.if_contains("error"); error && error->is_string()) {
    status.error = std::string(error->as_string());
  }
  return status;
}

// Reads a wall-clock time in minutes and places it in the UTC zone. With no offset to apply, the
// hour and minute that come out equal those in the text, and no time is skipped or repeated by a
// clock change.
StoreDateTime storeTimeFrom(const std::string& text) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0;
  // All five numbers must be read, so a date without a time is refused. Text after the minutes is
  // ignored: "2026-01-02T23:00:45" gives 23:00.
  if (std::sscanf(text.c_str(), "%d-%d-%dT%d:%d", &y, &mo, &d, &h, &mi) != 5) {
    throw UsageError("expected a local time YYYY-MM-DDTHH:MM, got " + text);
  }
  // Hours and minutes are added to midnight as durations, so values past their usual range carry
  // over: hour 24 lands on 00:00 of the next day.
  const date::local_seconds local =
      date::local_days{date::year{y} / mo / d} + std::chrono::hours{h} + std::chrono::minutes{mi};
  return date::make_zoned(date::locate_zone("UTC"), local);
}

// {"open", "isAuto", "withinShift", "detailLabel", "daysUntilChange",
//  "nextChange": {"at": "2026-01-02T23:00", "opens": false},
//  "todayShifts": [["11:00", "14:00"], …]}
StoreLegStatus legFrom(const json::object& o) {
  StoreLegStatus leg;
  // Absent, null and values that aren't booleans all read as false, so a caller only has to write
  // the flags that are true.
  auto flag = [&o](const char* key) {
    const auto* v = o.if_contains(key);
    return v != nullptr && v->is_bool() && v->as_bool();
  };
  leg.open = flag("open");
  leg.isAuto = flag("isAuto");
  leg.withinShift = flag("withinShift");
  if (const auto* label = o.if_contains("detailLabel"); label && label->is_string()) {
    leg.detailLabel = std::string(label->as_string());
  }
  if (const auto* days = o.if_contains("daysUntilChange"); days && days->is_int64()) {
    leg.daysUntilChange = days->as_int64();
  }
  // Once `nextChange` is an object, `at` is required and must be a string, otherwise the access
  // throws. `opens` may be left out and then means false, but if present it must be a boolean.
  if (const auto* next = o.if_contains("nextChange"); next && next->is_object()) {
    const auto& change = next->as_object();
    leg.nextChange = StoreScheduleChange{storeTimeFrom(std::string(change.at("at").as_string())),
                                         change.contains("opens") && change.at("opens").as_bool()};
  }
  if (const auto* shifts = o.if_contains("todayShifts"); shifts && shifts->is_array()) {
    for (const auto& shift : shifts->as_array()) {
      // Each shift must be an array of at least two strings, opening first and closing second:
      // ["11:00", "14:00"] opens at 11:00. A shorter array makes `at` throw, and further elements
      // are ignored. The order of the shifts is kept.
      const auto& pair = shift.as_array();
      StoreShiftWindow window;
      window.opening = std::string(pair.at(0).as_string());
      window.closing = std::string(pair.at(1).as_string());
      leg.todayShifts.push_back(window);
    }
  }
  return leg;
}

// Accepts exactly these three lowercase names. Anything else throws, so a mistyped tone can't be
// mistaken for a real colour result.
StoreStatusTone toneFrom(const std::string& name) {
  if (name == "open") {
    return StoreStatusTone::open;
  }
  if (name == "mixed") {
    return StoreStatusTone::mixed;
  }
  if (name == "closed") {
    return StoreStatusTone::closed;
  }
  throw UsageError("unknown store tone " + name);
}

json::value destinationNames(const std::vector<SidebarDestination>& values) {
  json::array out;
  for (SidebarDestination d : values) {
    out.emplace_back(std::string(sidebarDestinationInfo(d).name));
  }
  return json::value(std::move(out));
}

}  // namespace

// Registers the chrome rules as lambdas that keep nothing between calls. Structured arguments go
// through the `...From` helpers above and colours come back as hex text. An unknown state, tone or
// destination name ends in `UsageError` before the rule runs.
void registerChromeEntries(ProbeRegistry& registry) {
  registry.addFunction("SidebarDestination.visibleValues", [](bool inboxEnabled) {
    return destinationNames(sidebarVisibleValues(inboxEnabled));
  });
  registry.addFunction("SidebarDestination.label", [](std::string name) {
    const auto d = sidebarDestinationFromName(name);
    // Has to come before the lookup below, which dereferences the optional.
    if (!d) {
      throw UsageError("unknown destination " + name);
    }
    return std::string(sidebarDestinationInfo(*d).label);
  });
  registry.addFunction("AppSidebar._destinationForLocation", [](std::string path) {
    return std::string(sidebarDestinationInfo(sidebarDestinationForLocation(path)).name);
  });
  registry.addFunction("AppSidebar._destinationForBranch", [](std::optional<std::int64_t> index) {
    std::optional<std::size_t> branch;
    // A negative index is handled like a null one, so -1 reaches the rule as "no branch" and isn't
    // wrapped into a huge unsigned number. Index 0 is a real branch.
    if (index && *index >= 0) {
      branch = static_cast<std::size_t>(*index);
    }
    return std::string(sidebarDestinationInfo(sidebarDestinationForBranch(branch)).name);
  });
  registry.addFunction("AppSidebar._initials",
                       [](std::optional<std::string> name) { return operatorInitials(name); });
  registry.addFunction("AppSidebar._inboxBadge",
                       [](std::int64_t waiting) { return inboxBadgeText(waiting); });

  registry.addFunction("AppTopBar.preferredHeight", [](std::optional<std::int64_t> bottom) {
    return appTopBarPreferredHeight(bottom ? std::optional<int>(static_cast<int>(*bottom))
                                           : std::nullopt);
  });
  registry.addFunction(
      "ConnectionIndicator.look", [](bool isConnected, bool isSyncing, bool isOfflineMode) {
        return coloredJson(connectionIndicatorLook(isConnected, isSyncing, isOfflineMode));
      });
  registry.addFunction("SyncStatusIndicator._tooltipMessage",
                       [](json::object status, bool isOfflineMode) {
                         return syncTooltipStateLine(statusFrom(status), isOfflineMode);
                       });
  registry.addFunction("SyncStatusIndicator.tooltip", [](json::object status, bool isOfflineMode) {
    return syncIndicatorTooltip(statusFrom(status), isOfflineMode);
  });
  registry.addFunction("StoreStatusIndicator.color",
                       [](std::string tone) { return colorText(storeToneColor(toneFrom(tone))); });
  registry.addFunction("StoreStatusIndicator.tooltip",
                       [](std::string deliveryDetail, std::string balconyDetail) {
                         // Only the two detail labels are filled in. Everything else in the view
                         // keeps its default, so this entry shows how the tooltip depends on the
                         // labels alone.
                         StoreStatusView view;
                         view.delivery.detailLabel = deliveryDetail;
                         view.balcony.detailLabel = balconyDetail;
                         return storeStatusIndicatorTooltip(view);
                       });
  // The alerting items as a list of their critical flags: a critical one is
  // a failed signed note, any other a failed numbering record.
  registry.addFunction("FiscalAlertIndicator.look", [](json::value alerting) {
    if (!alerting.is_array()) {
      throw UsageError("expected a list of critical flags");
    }
    // A fixed instant stands in for the clock. It is used both as the creation time of each item
    // and as the current time, so every item has age zero and the result is the same on each run.
    const UtcTime now{std::chrono::hours(500'000)};
    FiscalTransmissionHealth health;
    for (const auto& item : alerting.as_array()) {
      FiscalPendingTransmission transmission;
      transmission.createdAt = now;
      transmission.status = "failed";
      // Only a literal true makes a signed note. False and values of any other kind become
      // numbering records, so [true, false, 1] gives one signed note and two numbering records,
      // all with the status "failed".
      transmission.kind = item.is_bool() && item.as_bool() ? FiscalPendingKind::signedNote
                                                           : FiscalPendingKind::numbering;
      health.items.push_back(transmission);
    }
    const FiscalAlertLook look = fiscalAlertLook(health, now);
    // When the rule says the indicator is hidden, the whole result is null and its colour, tooltip
    // and count aren't reported.
    if (!look.visible) {
      return json::value(nullptr);
    }
    return json::value(json::object{{"critical", look.critical},
                                    {"color", colorText(look.color)},
                                    {"tooltip", look.tooltip},
                                    {"count", look.count}});
  });

  registry.addFunction("StatusSidebar._stateLabel", [](json::object status, bool isOfflineMode) {
    return statusSheetConnectionLabel(statusFrom(status), isOfflineMode).text;
  });
  // Calls the same rule as `_stateLabel` and returns the other half of its answer, so a change in
  // that rule can alter both entries.
  registry.addFunction("StatusSidebar._stateColor", [](json::object status, bool isOfflineMode) {
    return colorJson(statusSheetConnectionLabel(statusFrom(status), isOfflineMode).color);
  });
  registry.addFunction("_QueueSection.counters", [](json::object counts) {
    // A missing counter, or one that isn't an integer, counts as 0, so a caller can name just the
    // counters it cares about.
    auto count = [&counts](const char* key) -> std::int64_t {
      const auto* v = counts.if_contains(key);
      return v != nullptr && v->is_int64() ? v->as_int64() : 0;
    };
    SyncHealth health;
    health.pending = count("pending");
    health.synced = count("synced");
    health.retrying = count("retrying");
    health.failed = count("failed");
    json::array out;
    for (const auto& counter : queueCounters(health)) {
      out.push_back(json::object{
          {"label", counter.label}, {"count", counter.count}, {"color", colorJson(counter.color)}});
    }
    return json::value(std::move(out));
  });
  registry.addFunction("_PendingItemsSection.layout", [](std::int64_t count) {
    // Negative counts are raised to 0 before the cast, since -1 would otherwise become an enormous
    // unsigned size. The template argument is spelled out because the literal 0 is an int and
    // `std::max` needs both sides to have one type.
    const auto layout =
        pendingItemsLayout(static_cast<std::size_t>(std::max<std::int64_t>(0, count)));
    return json::object{
        {"rows", layout.rows},
        {"more", layout.moreLine ? json::value(*layout.moreLine) : json::value(nullptr)}};
  });
  registry.addFunction("StatusSidebar._printClientVersion",
                       [](std::string text) { return printClientVersion(text); });
  registry.addFunction(
      "_PrintingSection.service", [](std::optional<std::string> versionText, bool installedLoading,
                                     bool versionLoading, bool installed) {
        return coloredJson(
            printingServiceValue(versionText, installedLoading, versionLoading, installed));
      });

  registry.addFunction("StoreStatusPanel._overrideLabel",
                       [](json::object leg) { return legOverrideLabel(legFrom(leg)); });
  registry.addFunction("StoreStatusPanel._todayLabel",
                       [](json::object leg) { return legTodayLabel(legFrom(leg)); });
  registry.addFunction("_LegCard.subtitle",
                       [](json::object leg) { return legSubtitle(legFrom(leg)); });
  registry.addFunction("_StatusDot.color",
                       [](json::object leg) { return colorText(legDotColor(legFrom(leg))); });
  registry.addFunction("_ModeSegments.manualChoice", [](json::object leg) {
    return std::string(storeStatusChoiceName(manualSegmentChoice(legFrom(leg))));
  });
  registry.addFunction("StoreStatusPanel.allAtOnce", [](bool allClosed) {
    // The label and the choice are worked out by separate rules from the same flag. Returning them
    // together shows whether the text still fits the choice it stands for.
    return json::object{{"label", allAtOnceLabel(allClosed)},
                        {"choice", std::string(storeStatusChoiceName(allAtOnceChoice(allClosed)))}};
  });
}

}  // namespace pdv::probe
