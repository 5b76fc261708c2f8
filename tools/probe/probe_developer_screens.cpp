// The developer screens' texts: record labels, the log list and detail, the
// sync queue's summaries and rows.

#include <boost/json.hpp>
#include <optional>
#include <string>

#include "core/models/json/record_reader.h"
#include "pdv/developer/developer_screen_texts.h"
#include "tools/probe/probe_areas.h"
#include "tools/probe/probe_registry.h"
#include "tools/probe/probe_zone_arg.h"

namespace pdv::probe {

namespace {

// Throws on a name that is not a known wire value, so a mistyped status stops the call and does
// not produce a text for some default status.
SyncItemStatus developerProbeStatus(const std::string& name) {
  const auto status = SyncItemStatus::tryFromWire(name);
  if (!status) {
    throw std::invalid_argument("unknown status: " + name);
  }
  return *status;
}

// An absent name is a valid input and gives no level, which is how the empty-list text is asked
// for without a level filter. A name that is present has to match a level or the call throws.
std::optional<LogLevel> developerProbeLevel(const std::optional<std::string>& name) {
  if (!name) {
    return std::nullopt;
  }
  // Names are compared exactly, including upper and lower case, against the name each listed level
  // gives for itself. A level added to kValues is therefore accepted here with no further change.
  for (LogLevel::Value level : LogLevel::kValues) {
    if (LogLevel(level).name() == *name) {
      return LogLevel(level);
    }
  }
  throw std::invalid_argument("unknown level: " + *name);
}

// {"level": member name, "message", "error"?, "stackTrace"?, "timestamp"}.
LogEntry developerProbeLogEntry(const boost::json::object& json) {
  RecordReader r(json, "LogEntry");
  LogEntry entry;
  // The helper gives an empty result only for an absent name. This one comes from a required
  // field, so the call either yields a level or throws before the dereference.
  entry.level = *developerProbeLevel(r.text("level"));
  entry.message = r.text("message");
  entry.error = r.optText("error");
  entry.stackTrace = r.optText("stackTrace");
  entry.timestamp = r.dateTime("timestamp");
  return entry;
}

}  // namespace

// Each lambda's parameter types decide what arguments its entry takes. Entries that depend on the
// current time or on a zone receive it as an argument, so their answers can be repeated.
void registerDeveloperScreenEntries(ProbeRegistry& registry) {
  registry.addFunction("DatabaseViewer.itemTitle",
                       [](boost::json::object record) { return itemTitle(record); });
  registry.addFunction("DatabaseViewer.itemSubtitle",
                       [](boost::json::object record) { return itemSubtitle(record); });
  registry.addFunction("DatabaseViewer._formatCursor",
                       [](std::string cursor) { return formatSyncCursor(cursor); });
  // The count is raised to at least 0 before it becomes unsigned. Without that, -1 would turn into
  // the largest std::size_t and the badge would show an enormous number; with it, -1 reads as 0.
  registry.addFunction("RealtimeLogs.badge", [](std::int64_t count) {
    return logBadgeText(static_cast<std::size_t>(std::max<std::int64_t>(count, 0)));
  });
  // The level may be null, which asks for the text of a list with no level filter.
  registry.addFunction("RealtimeLogs.emptyText", [](std::optional<std::string> level) {
    return emptyLogsText(developerProbeLevel(level));
  });
  registry.addFunction("RealtimeLogs.ttlOption",
                       [](std::int64_t days) { return ttlOptionLabel(static_cast<int>(days)); });
  // What "Copiar tudo" copies, the time read in `zone` (null: TZ's zone, as
  // the screen reads the terminal's clock).
  registry.addFunction("logCopyText",
                       [](boost::json::object entry, std::optional<std::string> zone) {
                         return logCopyText(developerProbeLogEntry(entry), probeZoneArg(zone));
                       });
  // Only the entry is required. A call with one argument leaves the zone empty, the same as
  // passing null.
  registry.setRequiredArity("logCopyText", 1);
  // Negative counts become 0 for the same reason as in the log badge, and an unknown status name
  // throws before any title is built.
  registry.addFunction("SyncQueue.summaryTitle", [](std::int64_t count, std::string status) {
    return queueSummaryTitle(static_cast<std::size_t>(std::max<std::int64_t>(count, 0)),
                             developerProbeStatus(status));
  });
  // This count stays signed, so a negative value reaches queueBadgeText unchanged.
  registry.addFunction("SyncQueue.badge", [](std::int64_t count) { return queueBadgeText(count); });
  registry.addFunction("SyncQueue._formatTimestamp",
                       [](UtcTime created, UtcTime now) { return queueItemAge(created, now); });
  registry.addFunction("SyncQueue.timeText", [](UtcTime time) { return queueTimeText(time); });
  registry.addFunction("SyncQueue.payloadText",
                       [](std::string data) { return queuePayloadText(data); });
  registry.addFunction("SyncQueue.warningBanner",
                       [](std::int64_t failed, bool urgent) -> boost::json::value {
                         // Just the two fields set below come from the caller; the others keep the
                         // defaults of SyncHealth.
                         SyncHealth health;
                         health.failed = failed;
                         health.hasUrgentFailures = urgent;
                         const auto banner = queueWarningBanner(health);
                         // No banner is a normal result and is reported as null, which keeps it
                         // distinct from a banner with an empty text.
                         if (!banner) {
                           return nullptr;
                         }
                         return boost::json::object{{"text", banner->text},
                                                    {"urgent", banner->urgent}};
                       });
  registry.addFunction("SyncQueue.detailRows", [](boost::json::object item) {
    // Each row is a [label, value] pair inside an array. That keeps the screen's order and would
    // also keep two rows with the same label, which an object keyed by label would not.
    boost::json::array rows;
    for (const auto& [label, value] : queueDetailRows(SyncQueueItem::fromJson(item))) {
      rows.emplace_back(boost::json::array{boost::json::value(label), boost::json::value(value)});
    }
    return boost::json::value(std::move(rows));
  });
  registry.addFunction("SyncQueue.statusChip", [](boost::json::object item) {
    const ColouredText chip = queueStatusChip(SyncQueueItem::fromJson(item));
    // The colour goes out as hexadecimal text, which is easier to compare by eye than a plain
    // integer.
    return boost::json::value(
        boost::json::object{{"text", chip.text}, {"colour", argbToHex(chip.colour)}});
  });
}

}  // namespace pdv::probe
