/*
 * Turns connection, store, fiscal, queue and printing state into the Portuguese words, palette
 * colours and sizes the chrome shows. The functions keep no state of their own: each works from
 * its arguments, and the ones that depend on time take the current instant as a parameter. A few
 * build on one another: the sync tooltip extends the state line, and the print service row relies
 * on the version scanner. Where several conditions can hold at once, the order of the tests
 * decides which text wins, so reordering them changes what the operator reads.
 */
#include "pdv/chrome/chrome_status_texts.h"

#include <algorithm>
#include <cctype>

#include "pdv/display/date_time_display.h"

namespace pdv {

int appTopBarPreferredHeight(std::optional<int> bottomHeight) {
  // A bottom view of 48 gives 118; without one the result is 70.
  return 70 + (bottomHeight ? *bottomHeight : 0);
}

int connectionIndicatorDotDiameter(ConnectionIndicatorSize size) {
  switch (size) {
    case ConnectionIndicatorSize::small:
      return 8;
    case ConnectionIndicatorSize::medium:
      return 10;
    case ConnectionIndicatorSize::large:
      return 12;
  }
  // Reached only by a value outside the enumerators, which then gets the small size. Leaving out a
  // default case lets compilers with switch warnings point at an enumerator added later.
  return 8;
}

const char* connectionIndicatorLabelClass(ConnectionIndicatorSize size) {
  switch (size) {
    case ConnectionIndicatorSize::small:
      return "label-small";
    case ConnectionIndicatorSize::medium:
      return "label-medium";
    case ConnectionIndicatorSize::large:
      return "label-large";
  }
  return "label-small";
}

// The flags may overlap, so the order is the rule: with syncing and offline mode both true the
// label is "Sincronizando...". syncTooltipStateLine ranks them the other way and tests offline
// mode first.
ColoredText connectionIndicatorLook(bool isConnected, bool isSyncing, bool isOfflineMode) {
  if (isSyncing) {
    return {"Sincronizando...", AppPalette::information};
  }
  if (isOfflineMode) {
    return {"Modo Offline", AppPalette::warning};
  }
  if (isConnected) {
    return {"Online", AppPalette::success};
  }
  return {"Offline", AppPalette::error};
}

std::string syncTooltipStateLine(const ConnectionStatus& status, bool isOfflineMode) {
  if (isOfflineMode) {
    return "Sincronização: modo offline ativado";
  }
  switch (status.state) {
    case SyncConnectionState::disconnected:
      return "Sincronização: desconectado";
    case SyncConnectionState::connecting:
      return "Sincronização: conectando…";
    case SyncConnectionState::authenticating:
      return "Sincronização: autenticando…";
    // Both states read as online here; statusSheetConnectionLabel tells them apart as "Conectado"
    // and "Em tempo real".
    case SyncConnectionState::authenticated:
    case SyncConnectionState::realtime:
      return "Sincronização: online";
    case SyncConnectionState::syncing:
      return "Sincronização: sincronizando…";
    case SyncConnectionState::reconnecting:
      // The attempt number appears from 1 upwards: 3 gives "reconectando (tentativa 3)", while 0
      // leaves the parenthesis out.
      return status.attempt >= 1
                 ? "Sincronização: reconectando (tentativa " + std::to_string(status.attempt) + ")"
                 : "Sincronização: reconectando";
    case SyncConnectionState::error:
      // "indisponível" stands in only when no error text is set at all.
      return "Sincronização: erro — " + status.error.value_or("indisponível");
  }
  return "Sincronização: desconectado";
}

std::string syncIndicatorTooltip(const ConnectionStatus& status, bool isOfflineMode) {
  return syncTooltipStateLine(status, isOfflineMode) + "\nToque para ver o status";
}

Argb storeToneColor(StoreStatusTone tone) {
  switch (tone) {
    case StoreStatusTone::open:
      return AppPalette::success;
    case StoreStatusTone::mixed:
      return AppPalette::warning;
    case StoreStatusTone::closed:
      return AppPalette::error;
  }
  // A value outside the enumerators takes the colour of a closed store, never that of an open one.
  return AppPalette::error;
}

std::string storeStatusIndicatorTooltip(const StoreStatusView& view) {
  return "Delivery: " + view.delivery.detailLabel + "\nBalcão: " + view.balcony.detailLabel +
         "\nToque para abrir ou fechar a loja";
}

// The same `now` goes to both queries, so the count and the critical flag describe one instant.
// Colour, icon and tooltip are filled in even when the count is 0, so a caller has to check
// `visible` before showing them.
FiscalAlertLook fiscalAlertLook(const FiscalTransmissionHealth& health, UtcTime now) {
  FiscalAlertLook look;
  // The size is unsigned; the cast matches the signed count field that the next line compares with
  // 0.
  look.count = static_cast<std::int64_t>(health.alerting(now).size());
  look.visible = look.count > 0;
  look.critical = health.isCritical(now);
  if (look.critical) {
    look.color = AppPalette::error;
    look.iconName = "dialog-error-symbolic";
    look.tooltip = "Nota fiscal não conseguiu ser enviada — toque para ver";
  } else {
    look.color = AppPalette::warning;
    look.iconName = "x-office-document-symbolic";
    look.tooltip = "Nota fiscal emitida em contingência aguardando envio";
  }
  return look;
}

// Gives each state its own label, and keeps the error colour for disconnected and error. The
// states in between are in the warning colour, the two established ones in the success colour.
ColoredText statusSheetConnectionLabel(const ConnectionStatus& status, bool isOfflineMode) {
  if (isOfflineMode) {
    return {"Modo offline", AppPalette::warning};
  }
  switch (status.state) {
    case SyncConnectionState::disconnected:
      return {"Desconectado", AppPalette::error};
    case SyncConnectionState::connecting:
      return {"Conectando…", AppPalette::warning};
    case SyncConnectionState::authenticating:
      return {"Autenticando…", AppPalette::warning};
    case SyncConnectionState::authenticated:
      return {"Conectado", AppPalette::success};
    case SyncConnectionState::syncing:
      return {"Sincronizando…", AppPalette::warning};
    case SyncConnectionState::realtime:
      return {"Em tempo real", AppPalette::success};
    case SyncConnectionState::reconnecting:
      // Attempt 2 gives "Reconectando (tentativa 2)"; below 1 the plain label with an ellipsis is
      // used.
      if (status.attempt >= 1) {
        return {"Reconectando (tentativa " + std::to_string(status.attempt) + ")",
                AppPalette::warning};
      }
      return {"Reconectando…", AppPalette::warning};
    case SyncConnectionState::error:
      return {"Erro de conexão", AppPalette::error};
  }
  return {"Desconectado", AppPalette::error};
}

std::vector<QueueCounter> queueCounters(const SyncHealth& health) {
  // Drops the colour of a counter at 0, so that only queues holding something stand out. With 3
  // pending and 0 failed, "pendente" carries the warning colour and "falha" carries none.
  auto counter = [](std::string label, std::int64_t count, Argb color) {
    return QueueCounter{std::move(label), count,
                        count > 0 ? std::optional<Argb>(color) : std::nullopt};
  };
  return {counter("pendente", health.pending, AppPalette::warning),
          counter("enviado", health.synced, AppPalette::success),
          counter("retry", health.retrying, AppPalette::warning),
          counter("falha", health.failed, AppPalette::error)};
}

// Up to 8 items each get a row and there is no extra line. With 9 the result is 8 rows and "+1
// outro"; with 11 it is 8 rows and "+3 outros".
PendingItemsLayout pendingItemsLayout(std::size_t itemCount) {
  PendingItemsLayout layout;
  layout.rows = std::min(itemCount, kPendingItemsShown);
  if (itemCount > kPendingItemsShown) {
    // The subtraction is unsigned and would wrap for fewer than 8 items, so it has to stay inside
    // this check.
    const std::size_t more = itemCount - kPendingItemsShown;
    layout.moreLine = "+" + std::to_string(more) + (more == 1 ? " outro" : " outros");
  }
  return layout;
}

std::optional<std::string> pendingItemError(const SyncQueueItem& item) {
  // An empty error string counts as no error, so callers need to test only whether the optional
  // holds a value.
  if (item.lastError && !item.lastError->empty()) {
    return item.lastError;
  }
  return std::nullopt;
}

std::string pendingItemTrailing(const SyncQueueItem& item, UtcTime now) {
  // The creation time is converted to UTC before it is compared with `now`, which is a UTC instant
  // too.
  if (item.retryCount == 0) {
    return DateTimeDisplayExtensions::timeAgo(item.createdAt.toUtc(), now);
  }
  return "tentativa " + std::to_string(item.retryCount);
}

std::optional<std::string> printClientVersion(const std::string& text) {
  const std::size_t n = text.size();
  auto digit = [&text](std::size_t i) {
    // isdigit is undefined for negative values, which a plain char can hold for non-ASCII bytes,
    // hence the cast.
    return std::isdigit(static_cast<unsigned char>(text[i])) != 0;
  };
  for (std::size_t start = 0; start < n; ++start) {
    // A start inside a run could only repeat the attempt already made from the run's first digit.
    if (!digit(start) || (start > 0 && digit(start - 1))) {
      continue;
    }
    std::size_t i = start;
    int groups = 0;
    while (true) {
      const std::size_t groupStart = i;
      while (i < n && digit(i)) {
        ++i;
      }
      if (i == groupStart) {
        break;
      }
      ++groups;
      if (groups == 3) {
        return text.substr(start, i - start);
      }
      // A dot counts as a separator only with a digit right after it, so "1.4." ends at two groups
      // and is no match. The bounds tests come first to keep the reads inside the text.
      if (i < n && text[i] == '.' && i + 1 < n && digit(i + 1)) {
        ++i;
      } else {
        break;
      }
    }
  }
  return std::nullopt;
}

ColoredText printingServiceValue(const std::optional<std::string>& versionText,
                                 bool installedLoading, bool versionLoading, bool installed) {
  // A readable version wins over the loading and installed flags. Text without one falls through
  // to them, as if no text had been given.
  if (versionText) {
    if (auto version = printClientVersion(*versionText)) {
      return {*version, std::nullopt};
    }
  }
  // Has to come before the installed test, or a check still in progress would show as "não
  // instalado".
  if (installedLoading || versionLoading) {
    return {"verificando…", std::nullopt};
  }
  if (!installed) {
    return {"não instalado", AppPalette::warning};
  }
  return {"instalado", std::nullopt};
}

ColoredText printersValue(const std::optional<std::vector<std::string>>& names) {
  // A missing list and an empty one read the same.
  if (!names || names->empty()) {
    return {"nenhuma configurada", AppPalette::warning};
  }
  std::string joined;
  for (const auto& name : *names) {
    if (!joined.empty()) {
      joined += ", ";
    }
    joined += name;
  }
  return {joined, std::nullopt};
}

std::string cashierOperatorText(const std::optional<std::string>& userName) {
  // An empty name is treated like a missing one.
  return userName && !userName->empty() ? *userName : "-";
}

}  // namespace pdv
