#include <boost/json.hpp>

#include "pdv/developer/developer_screen_texts.h"
#include "tools/probe/probe_areas.h"
#include "tools/probe/probe_registry.h"

namespace pdv::probe {

namespace {

SyncItemStatus developerProbeStatus(const std::string& name) {
  const auto status = SyncItemStatus::tryFromWire(name);
  if (!status) {
    throw std::invalid_argument("unknown status: " + name);
  }
  return *status;
}

std::optional<LogLevel> developerProbeLevel(const std::optional<std::string>& name) {
  if (!name) {
    return std::nullopt;
  }
  for (LogLevel::Value level : LogLevel::kValues) {
    if (LogLevel(level).name() == *name) {
      return LogLevel(level);
    }
  }
  throw std::invalid_argument("unknown level: " + *name);
}

}  // namespace

void registerDeveloperScreenEntries(ProbeRegistry& registry) {
  registry.addFunction("DatabaseViewer.itemTitle",
                       [](boost::json::object record) { return itemTitle(record); });
  registry.addFunction("DatabaseViewer.itemSubtitle",
                       [](boost::json::object record) { return itemSubtitle(record); });
  registry.addFunction("DatabaseViewer._formatCursor",
                       [](std::string cursor) { return formatSyncCursor(cursor); });
  registry.addFunction("RealtimeLogs.badge", [](std::int64_t count) {
    return logBadgeText(static_cast<std::size_t>(std::max<std::int64_t>(count, 0)));
  });
  registry.addFunction("RealtimeLogs.emptyText", [](std::optional<std::string> level) {
    return emptyLogsText(developerProbeLevel(level));
  });
  registry.addFunction("RealtimeLogs.ttlOption",
                       [](std::int64_t days) { return ttlOptionLabel(static_cast<int>(days)); });
  registry.addFunction("SyncQueue.summaryTitle", [](std::int64_t count, std::string status) {
    return queueSummaryTitle(static_cast<std::size_t>(std::max<std::int64_t>(count, 0)),
                             developerProbeStatus(status));
  });
  registry.addFunction("SyncQueue.badge", [](std::int64_t count) { return queueBadgeText(count); });
  registry.addFunction("SyncQueue._formatTimestamp",
                       [](UtcTime created, UtcTime now) { return queueItemAge(created, now); });
  registry.addFunction("SyncQueue.timeText", [](UtcTime time) { return queueTimeText(time); });
  registry.addFunction("SyncQueue.payloadText",
                       [](std::string data) { return queuePayloadText(data); });
  registry.addFunction("SyncQueue.warningBanner",
                       [](std::int64_t failed, bool urgent) -> boost::json::value {
                         SyncHealth health;
                         health.failed = failed;
                         health.hasUrgentFailures = urgent;
                         const auto banner = queueWarningBanner(health);
                         if (!banner) {
                           return nullptr;
                         }
                         return boost::json::object{{"text", banner->text},
                                                    {"urgent", banner->urgent}};
                       });
  registry.addFunction("SyncQueue.detailRows", [](boost::json::object item) {
    boost::json::array rows;
    for (const auto& [label, value] : queueDetailRows(SyncQueueItem::fromJson(item))) {
      rows.emplace_back(boost::json::array{boost::json::value(label), boost::json::value(value)});
    }
    return boost::json::value(std::move(rows));
  });
  registry.addFunction("SyncQueue.statusChip", [](boost::json::object item) {
    const ColouredText chip = queueStatusChip(SyncQueueItem::fromJson(item));
    return boost::json::value(
        boost::json::object{{"text", chip.text}, {"colour", argbToHex(chip.colour)}});
  });
}

}  // namespace pdv::probe
