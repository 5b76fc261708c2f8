#pragma once
// What the developer screens (database viewer, log, outgoing queue) write
// and in which colour: pure, so the screens, their tests and pdv-probe share
// one answer.

#include <date/tz.h>

#include <boost/json/object.hpp>
#include <boost/json/value.hpp>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/models/logging/log_entry.h"
#include "core/models/logging/log_level.h"
#include "core/models/sync/sync_item_status.h"
#include "core/models/sync/sync_queue_item.h"
#include "core/sync/connection_status.h"
#include "core/sync/sync_health.h"
#include "core/theme/app_palette.h"
#include "core/utils/utc_time.h"

namespace pdv {

// A text in the colour that carries its meaning.
struct ColouredText {
  std::string text;
  Argb colour = 0;
  bool operator==(const ColouredText&) const = default;
};

// JSON with two blanks of indent per level, keys in their order.
std::string indentedJson(const boost::json::value& value);

// ---- Database viewer ----

// The list title of a record: its name, e-mail, table number ("Mesa 7"),
// code, resource type, control ("#123"), else "Item" without an id, else
// "ID: " and the id cut to 8 characters and "...".
std::string itemTitle(const boost::json::object& record);
// "ID: " and the whole id; empty without one.
std::string itemSubtitle(const boost::json::object& record);
// An ISO time as "2025-03-05 14:07:09": the first "T" a blank, at most 19
// characters.
std::string formatSyncCursor(const std::string& cursor);
// "cursor: " and the formatted cursor, or "cursor: —".
std::string storeCursorLine(const std::optional<std::string>& cursor);
// "Pedidos (3)"; "Unknown (0)" while no store is chosen.
std::string recordListHeader(const std::optional<std::string>& displayName, std::size_t count);

// ---- Real-time log ----

std::string logLevelLabel(LogLevel level);
Argb logLevelColour(LogLevel level);

struct LogTab {
  std::string label;
  std::optional<LogLevel> level;
  Argb colour = 0;
};
// "Todos", then the five levels.
const std::vector<LogTab>& logTabs();
// Empty for 0 (no badge), the count below 1000, "999+" from 1000 on.
std::string logBadgeText(std::size_t count);
// "Nenhum log encontrado", or "Nenhum log " and the level's label.
std::string emptyLogsText(std::optional<LogLevel> filter);
// dd/MM/yyyy HH:mm:ss.mmm in `zone`.
std::string formatLogDateTime(std::chrono::system_clock::time_point time,
                              const date::time_zone* zone);
// What "Copiar tudo" puts on the clipboard.
std::string logCopyText(const LogEntry& entry, const date::time_zone* zone);
// Whether a live entry belongs to the list shown: its level when one is
// chosen, and the lower-cased query inside its message or error text.
bool logEntryMatches(const LogEntry& entry, std::optional<LogLevel> level,
                     const std::string& query);
// "3d" on the chip; "1 dia", "3 dias" in the menu.
std::string ttlChipText(int days);
std::string ttlOptionLabel(int days);
inline constexpr int kTtlOptions[] = {1, 3, 7};

// ---- Outgoing queue ----

Argb queueStatusColour(SyncItemStatus status);
inline constexpr Argb kQueueRetryingColour = 0xFFFBBF24;
// "Pendente", "Sincronizado", "Falhou", "Resolvido", "Descartado".
std::string queueStatusWord(SyncItemStatus status);
// Empty for 0 (no badge), the count below 100, "99+" from 100 on.
std::string queueBadgeText(std::int64_t count);
// The count of the tab's status in the health value.
std::int64_t queueStatusCount(const SyncHealth& health, SyncItemStatus status);
// "1 item pendente", "3 itens com falhas".
std::string queueSummaryTitle(std::size_t count, SyncItemStatus status);
// "2 tentando" on the pending tab when items were tried; none otherwise.
std::optional<std::string> queueRetryingPill(const std::vector<SyncQueueItem>& items,
                                             SyncItemStatus status);
// "Pedidos: 2", one per resource key in order of first appearance.
std::vector<std::string> queueResourceChips(const std::vector<SyncQueueItem>& items);
// "agora", "5m atrás", "1h atrás", "1d atrás".
std::string queueItemAge(UtcTime createdAt, UtcTime now);
// dd/MM/yyyy HH:mm:ss of the stored UTC instant, unconverted.
std::string queueTimeText(UtcTime time);
// The item's chip: its status word, or "Tentando" in amber for a pending
// item tried before.
ColouredText queueStatusChip(const SyncQueueItem& item);
ColouredText connectionChip(SyncConnectionState state);
ColouredText serviceChip(bool processing);
struct QueueWarning {
  std::string text;
  bool urgent = false;
};
std::optional<QueueWarning> queueWarningBanner(const SyncHealth& health);
// The detail rows (label, value), in order, only those with a value.
std::vector<std::pair<std::string, std::string>> queueDetailRows(const SyncQueueItem& item);
// The payload indented, or as stored when it is not JSON.
std::string queuePayloadText(const std::string& data);
std::string queueItemIconName(const std::string& resource);
ColouredText queueEmptyView(SyncItemStatus status);  // text; colour unused
std::string queueEmptyIconName(SyncItemStatus status);
// The number removed and " item(s) removido(s)".
std::string queueCleanupToast(std::int64_t removed);

}  // namespace pdv
