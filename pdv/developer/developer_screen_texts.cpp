#include "pdv/developer/developer_screen_texts.h"

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>
#include <cstdio>
#include <map>

#include "core/sync/resource_type.h"
#include "core/utils/search_text.h"

namespace pdv {

namespace {

void writeIndented(const boost::json::value& value, int depth, std::string& out) {
  const std::string pad(static_cast<std::size_t>(depth + 1) * 2, ' ');
  const std::string closePad(static_cast<std::size_t>(depth) * 2, ' ');
  if (value.is_object()) {
    const boost::json::object& object = value.get_object();
    if (object.empty()) {
      out += "{}";
      return;
    }
    out += "{\n";
    bool first = true;
    for (const auto& member : object) {
      if (!first) {
        out += ",\n";
      }
      first = false;
      out += pad;
      out += boost::json::serialize(boost::json::value(member.key()));
      out += ": ";
      writeIndented(member.value(), depth + 1, out);
    }
    out += "\n" + closePad + "}";
  } else if (value.is_array()) {
    const boost::json::array& array = value.get_array();
    if (array.empty()) {
      out += "[]";
      return;
    }
    out += "[\n";
    bool first = true;
    for (const boost::json::value& element : array) {
      if (!first) {
        out += ",\n";
      }
      first = false;
      out += pad;
      writeIndented(element, depth + 1, out);
    }
    out += "\n" + closePad + "]";
  } else {
    out += boost::json::serialize(value);
  }
}

// A present, non-null member.
const boost::json::value* memberOf(const boost::json::object& record, const char* key) {
  const boost::json::value* value = record.if_contains(key);
  return value != nullptr && !value->is_null() ? value : nullptr;
}

std::string asText(const boost::json::value& value) {
  return value.is_string() ? std::string(value.get_string()) : boost::json::serialize(value);
}

std::string twoDigits(long long n) {
  char buffer[24];  // any long long fits
  std::snprintf(buffer, sizeof buffer, "%02lld", n);
  return buffer;
}

}  // namespace

std::string indentedJson(const boost::json::value& value) {
  std::string out;
  writeIndented(value, 0, out);
  return out;
}

// ---- Database viewer ----

std::string itemTitle(const boost::json::object& record) {
  if (const auto* name = memberOf(record, "name")) {
    return asText(*name);
  }
  if (const auto* email = memberOf(record, "email")) {
    return asText(*email);
  }
  if (const auto* number = memberOf(record, "number")) {
    return "Mesa " + asText(*number);
  }
  if (const auto* code = memberOf(record, "code")) {
    return asText(*code);
  }
  if (const auto* type = memberOf(record, "resourceType")) {
    return asText(*type);
  }
  if (const auto* control = memberOf(record, "control")) {
    return "#" + asText(*control);
  }
  const auto* id = memberOf(record, "id");
  if (id == nullptr) {
    return "Item";
  }
  const std::string text = asText(*id);
  return "ID: " + (text.size() > 8 ? text.substr(0, 8) + "..." : text);
}

std::string itemSubtitle(const boost::json::object& record) {
  const auto* id = memberOf(record, "id");
  return id == nullptr ? std::string() : "ID: " + asText(*id);
}

std::string formatSyncCursor(const std::string& cursor) {
  std::string text = cursor;
  if (const auto t = text.find('T'); t != std::string::npos) {
    text[t] = ' ';
  }
  return text.size() > 19 ? text.substr(0, 19) : text;
}

std::string storeCursorLine(const std::optional<std::string>& cursor) {
  return cursor ? "cursor: " + formatSyncCursor(*cursor) : std::string("cursor: —");
}

std::string recordListHeader(const std::optional<std::string>& displayName, std::size_t count) {
  return displayName.value_or("Unknown") + " (" + std::to_string(count) + ")";
}

// ---- Real-time log ----

std::string logLevelLabel(LogLevel level) {
  switch (level) {
    case LogLevel::debug:
      return "DEBUG";
    case LogLevel::info:
      return "INFO";
    case LogLevel::warning:
      return "WARN";
    case LogLevel::error:
      return "ERROR";
    case LogLevel::fatal:
      return "FATAL";
  }
  return "DEBUG";
}

Argb logLevelColour(LogLevel level) {
  switch (level) {
    case LogLevel::debug:
      return 0xFFA3A3A3;
    case LogLevel::info:
      return 0xFF60A5FA;
    case LogLevel::warning:
      return 0xFFFBBF24;
    case LogLevel::error:
      return 0xFFF87171;
    case LogLevel::fatal:
      return 0xFFA78BFA;
  }
  return 0xFFA3A3A3;
}

const std::vector<LogTab>& logTabs() {
  static const std::vector<LogTab> tabs{
      {"Todos", std::nullopt, AppPalette::accent},
      {"Debug", LogLevel::debug, logLevelColour(LogLevel::debug)},
      {"Info", LogLevel::info, logLevelColour(LogLevel::info)},
      {"Warning", LogLevel::warning, logLevelColour(LogLevel::warning)},
      {"Error", LogLevel::error, logLevelColour(LogLevel::error)},
      {"Fatal", LogLevel::fatal, logLevelColour(LogLevel::fatal)},
  };
  return tabs;
}

std::string logBadgeText(std::size_t count) {
  if (count == 0) {
    return {};
  }
  return count < 1000 ? std::to_string(count) : std::string("999+");
}

std::string emptyLogsText(std::optional<LogLevel> filter) {
  return filter ? "Nenhum log " + logLevelLabel(*filter) : std::string("Nenhum log encontrado");
}

std::string formatLogDateTime(std::chrono::system_clock::time_point time,
                              const date::time_zone* zone) {
  const auto ms = std::chrono::floor<std::chrono::milliseconds>(time);
  const auto local = zone != nullptr ? zone->to_local(ms)
                                     : date::local_time<std::chrono::milliseconds>(
                                           ms.time_since_epoch());
  const auto day = date::floor<date::days>(local);
  const date::year_month_day ymd(day);
  const date::hh_mm_ss<std::chrono::milliseconds> clock(local - day);
  char buffer[96];  // room for any value the formats can print
  std::snprintf(buffer, sizeof buffer, "%02u/%02u/%d %02lld:%02lld:%02lld.%03lld",
                static_cast<unsigned>(ymd.day()), static_cast<unsigned>(ymd.month()),
                static_cast<int>(ymd.year()), static_cast<long long>(clock.hours().count()),
                static_cast<long long>(clock.minutes().count()),
                static_cast<long long>(clock.seconds().count()),
                static_cast<long long>(clock.subseconds().count()));
  return buffer;
}

std::string logCopyText(const LogEntry& entry, const date::time_zone* zone) {
  std::string text = "[" + logLevelLabel(entry.level) + "] " +
                     formatLogDateTime(entry.timestamp, zone) + "\n" + entry.message + "\n";
  if (entry.error) {
    text += "\nError: " + *entry.error + "\n";
  }
  if (entry.stackTrace) {
    text += "\n" + *entry.stackTrace + "\n";
  }
  return text;
}

bool logEntryMatches(const LogEntry& entry, std::optional<LogLevel> level,
                     const std::string& query) {
  if (level && *level != entry.level) {
    return false;
  }
  if (query.empty()) {
    return true;
  }
  const std::string needle = lowerText(query);
  return lowerText(entry.message).find(needle) != std::string::npos ||
         (entry.error && lowerText(*entry.error).find(needle) != std::string::npos);
}

std::string ttlChipText(int days) {
  return std::to_string(days) + "d";
}

std::string ttlOptionLabel(int days) {
  return std::to_string(days) + (days == 1 ? " dia" : " dias");
}

// ---- Outgoing queue ----

Argb queueStatusColour(SyncItemStatus status) {
  switch (status) {
    case SyncItemStatus::pending:
      return 0xFF60A5FA;
    case SyncItemStatus::synced:
      return 0xFF34D399;
    case SyncItemStatus::failed:
      return 0xFFF87171;
    case SyncItemStatus::resolved:
      return 0xFF06B6D4;
    case SyncItemStatus::discarded:
      return 0xFFA3A3A3;
  }
  return 0xFFA3A3A3;
}

std::string queueStatusWord(SyncItemStatus status) {
  switch (status) {
    case SyncItemStatus::pending:
      return "Pendente";
    case SyncItemStatus::synced:
      return "Sincronizado";
    case SyncItemStatus::failed:
      return "Falhou";
    case SyncItemStatus::resolved:
      return "Resolvido";
    case SyncItemStatus::discarded:
      return "Descartado";
  }
  return "Pendente";
}

std::string queueBadgeText(std::int64_t count) {
  if (count <= 0) {
    return {};
  }
  return count < 100 ? std::to_string(count) : std::string("99+");
}

std::int64_t queueStatusCount(const SyncHealth& health, SyncItemStatus status) {
  switch (status) {
    case SyncItemStatus::pending:
      return health.pending;
    case SyncItemStatus::synced:
      return health.synced;
    case SyncItemStatus::failed:
      return health.failed;
    case SyncItemStatus::resolved:
      return health.resolved;
    case SyncItemStatus::discarded:
      return health.discarded;
  }
  return 0;
}

std::string queueSummaryTitle(std::size_t count, SyncItemStatus status) {
  static const std::map<SyncItemStatus::Value, const char*> words{
      {SyncItemStatus::pending, "pendente"},
      {SyncItemStatus::synced, "sincronizado"},
      {SyncItemStatus::failed, "com falha"},
      {SyncItemStatus::resolved, "resolvido"},
      {SyncItemStatus::discarded, "descartado"},
  };
  const bool one = count == 1;
  return std::to_string(count) + (one ? " item " : " itens ") + words.at(status) + (one ? "" : "s");
}

std::optional<std::string> queueRetryingPill(const std::vector<SyncQueueItem>& items,
                                             SyncItemStatus status) {
  if (status != SyncItemStatus::pending) {
    return std::nullopt;
  }
  std::size_t tried = 0;
  for (const SyncQueueItem& item : items) {
    tried += item.retryCount > 0 ? 1 : 0;
  }
  if (tried == 0) {
    return std::nullopt;
  }
  return std::to_string(tried) + " tentando";
}

std::vector<std::string> queueResourceChips(const std::vector<SyncQueueItem>& items) {
  std::vector<std::string> order;
  std::map<std::string, std::size_t> counts;
  for (const SyncQueueItem& item : items) {
    if (counts[item.resource]++ == 0) {
      order.push_back(item.resource);
    }
  }
  std::vector<std::string> chips;
  chips.reserve(order.size());
  for (const std::string& key : order) {
    chips.push_back(ResourceType::displayNameFromKey(key) + ": " + std::to_string(counts[key]));
  }
  return chips;
}

std::string queueItemAge(UtcTime createdAt, UtcTime now) {
  const auto minutes = std::chrono::floor<std::chrono::minutes>(now - createdAt).count();
  if (minutes < 1) {
    return "agora";
  }
  if (minutes < 60) {
    return std::to_string(minutes) + "m atrás";
  }
  const auto hours = minutes / 60;
  if (hours > 23) {
    return std::to_string(hours / 24) + "d atrás";
  }
  return std::to_string(hours) + "h atrás";
}

std::string queueTimeText(UtcTime time) {
  const auto day = std::chrono::floor<date::days>(time);
  const date::year_month_day ymd(day);
  const date::hh_mm_ss<std::chrono::seconds> clock(
      std::chrono::floor<std::chrono::seconds>(time - day));
  return twoDigits(static_cast<unsigned>(ymd.day())) + "/" +
         twoDigits(static_cast<unsigned>(ymd.month())) + "/" +
         std::to_string(static_cast<int>(ymd.year())) + " " + twoDigits(clock.hours().count()) +
         ":" + twoDigits(clock.minutes().count()) + ":" + twoDigits(clock.seconds().count());
}

ColouredText queueStatusChip(const SyncQueueItem& item) {
  if (item.status == SyncItemStatus::pending && item.retryCount > 0) {
    return {"Tentando", kQueueRetryingColour};
  }
  return {queueStatusWord(item.status), queueStatusColour(item.status)};
}

ColouredText connectionChip(SyncConnectionState state) {
  constexpr Argb grey = 0xFFA3A3A3;
  constexpr Argb amber = 0xFFFBBF24;
  constexpr Argb blue = 0xFF60A5FA;
  switch (state) {
    case SyncConnectionState::disconnected:
      return {"Desconectado", grey};
    case SyncConnectionState::connecting:
      return {"Conectando...", amber};
    case SyncConnectionState::authenticating:
      return {"Autenticando...", amber};
    case SyncConnectionState::authenticated:
      return {"Conectado", blue};
    case SyncConnectionState::syncing:
      return {"Sincronizando...", blue};
    case SyncConnectionState::realtime:
      return {"Tempo Real", 0xFF34D399};
    case SyncConnectionState::reconnecting:
      return {"Reconectando...", amber};
    case SyncConnectionState::error:
      return {"Erro", 0xFFF87171};
  }
  return {"Desconectado", grey};
}

ColouredText serviceChip(bool processing) {
  return processing ? ColouredText{"Processando", 0xFF60A5FA}
                    : ColouredText{"Ocioso", 0xFFA3A3A3};
}

std::optional<QueueWarning> queueWarningBanner(const SyncHealth& health) {
  if (health.hasUrgentFailures) {
    return QueueWarning{"Pedidos ou movimentações falharam ao sincronizar!", true};
  }
  if (health.failed > 0) {
    return QueueWarning{std::to_string(health.failed) + " item(ns) falharam ao sincronizar",
                        false};
  }
  return std::nullopt;
}

std::vector<std::pair<std::string, std::string>> queueDetailRows(const SyncQueueItem& item) {
  std::vector<std::pair<std::string, std::string>> rows;
  auto time = [](const std::optional<IsoDateTime>& t) {
    return t ? std::optional<std::string>(queueTimeText(t->toUtc())) : std::nullopt;
  };
  auto add = [&rows](const char* label, const std::optional<std::string>& value) {
    if (value) {
      rows.emplace_back(label, *value);
    }
  };
  add("ID", item.id);
  add("ID do Evento", item.eventId);
  add("Prioridade", std::to_string(item.priority));
  add("Criado em", queueTimeText(item.createdAt.toUtc()));
  add("Última tentativa", time(item.lastAttemptAt));
  if (item.status == SyncItemStatus::pending) {
    add("Tentativas", std::to_string(item.retryCount) + " / 5");
  }
  add("Sincronizado em", time(item.syncedAt));
  add("Falhou em", time(item.failedAt));
  if (item.resolvedAt) {
    add("Resolvido em", time(item.resolvedAt));
    add("Resolvido por", item.resolvedBy);
    add("Nota", item.resolutionNote);
  }
  return rows;
}

std::string queuePayloadText(const std::string& data) {
  boost::system::error_code error;
  const boost::json::value value = boost::json::parse(data, error);
  return error ? data : indentedJson(value);
}

std::string queueItemIconName(const std::string& resource) {
  static const std::map<std::string, const char*> icons{
      {"orders", "x-office-document-symbolic"},
      {"store-customers", "system-users-symbolic"},
      {"cashiers", "accessories-calculator-symbolic"},
      {"cashier-movements", "media-playlist-repeat-symbolic"},
      {"products", "package-x-generic-symbolic"},
      {"categories", "view-grid-symbolic"},
  };
  const auto it = icons.find(resource);
  return it != icons.end() ? it->second : "emblem-synchronizing-symbolic";
}

ColouredText queueEmptyView(SyncItemStatus status) {
  switch (status) {
    case SyncItemStatus::pending:
      return {"Nenhum item pendente", AppPalette::mutedText};
    case SyncItemStatus::synced:
      return {"Nenhum item sincronizado", AppPalette::mutedText};
    case SyncItemStatus::failed:
      return {"Nenhum item com falha", AppPalette::mutedText};
    case SyncItemStatus::resolved:
      return {"Nenhum item resolvido", AppPalette::mutedText};
    case SyncItemStatus::discarded:
      return {"Nenhum item descartado", AppPalette::mutedText};
  }
  return {"", AppPalette::mutedText};
}

std::string queueEmptyIconName(SyncItemStatus status) {
  switch (status) {
    case SyncItemStatus::pending:
      return "emblem-ok-symbolic";
    case SyncItemStatus::synced:
      return "weather-overcast-symbolic";
    case SyncItemStatus::failed:
      return "face-smile-symbolic";
    case SyncItemStatus::resolved:
      return "document-open-recent-symbolic";
    case SyncItemStatus::discarded:
      return "user-trash-symbolic";
  }
  return "emblem-ok-symbolic";
}

std::string queueCleanupToast(std::int64_t removed) {
  return std::to_string(removed) + " item(s) removido(s)";
}

}  // namespace pdv
