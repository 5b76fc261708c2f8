#pragma once
// What the top bar's indicators and the terminal status sheet say about the
// sync connection, the store and the queue: labels, colours and tooltips as
// pure functions of the state they are given.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/models/sync/sync_queue_item.h"
#include "core/sync/connection_status.h"
#include "core/sync/sync_health.h"
#include "core/theme/app_palette.h"
#include "core/utils/utc_time.h"
#include "pdv/ports/fiscal_transmission_health.h"
#include "pdv/store_status/store_status_view.h"

namespace pdv {

struct ColoredText {
  std::string text;
  // None: the muted colour (or the normal text colour where a Part says so).
  std::optional<Argb> color;

  friend bool operator==(const ColoredText&, const ColoredText&) = default;
};

// ---- Top bar ----

// The bar is 70 high, plus its bottom view's height.
int appTopBarPreferredHeight(std::optional<int> bottomHeight);

enum class ConnectionIndicatorSize { small, medium, large };
int connectionIndicatorDotDiameter(ConnectionIndicatorSize size);
// The type-scale class of the label ("label-small" …).
const char* connectionIndicatorLabelClass(ConnectionIndicatorSize size);

// The dot and label: syncing first, then offline mode, then connected.
ColoredText connectionIndicatorLook(bool isConnected, bool isSyncing, bool isOfflineMode);

// The sync indicator's state line, and its whole tooltip (the line and
// "\nToque para ver o status").
std::string syncTooltipStateLine(const ConnectionStatus& status, bool isOfflineMode);
std::string syncIndicatorTooltip(const ConnectionStatus& status, bool isOfflineMode);

Argb storeToneColor(StoreStatusTone tone);
// "Delivery: …\nBalcão: …\nToque para abrir ou fechar a loja".
std::string storeStatusIndicatorTooltip(const StoreStatusView& view);

struct FiscalAlertLook {
  bool visible = false;
  bool critical = false;
  Argb color = AppPalette::warning;
  std::string iconName;
  std::string tooltip;
  std::int64_t count = 0;

  friend bool operator==(const FiscalAlertLook&, const FiscalAlertLook&) = default;
};
// The fiscal alert at `now`: hidden without an alerting transmission.
FiscalAlertLook fiscalAlertLook(const FiscalTransmissionHealth& health, UtcTime now);

// ---- Terminal status sheet ----

// The connection hero's label and colour; offline mode wins over the state.
ColoredText statusSheetConnectionLabel(const ConnectionStatus& status, bool isOfflineMode);

struct QueueCounter {
  std::string label;
  std::int64_t count = 0;
  std::optional<Argb> color;  // none when the count is 0 (muted)

  friend bool operator==(const QueueCounter&, const QueueCounter&) = default;
};
// "pendente", "enviado", "retry", "falha", in that order.
std::vector<QueueCounter> queueCounters(const SyncHealth& health);

struct PendingItemsLayout {
  std::size_t rows = 0;
  std::optional<std::string> moreLine;  // "+n outros"

  friend bool operator==(const PendingItemsLayout&, const PendingItemsLayout&) = default;
};
inline constexpr std::size_t kPendingItemsShown = 8;
PendingItemsLayout pendingItemsLayout(std::size_t itemCount);

// The item's error when it has a non-empty one.
std::optional<std::string> pendingItemError(const SyncQueueItem& item);
// Its age while never retried, else "tentativa n".
std::string pendingItemTrailing(const SyncQueueItem& item, UtcTime now);

// The first run of three dot-separated digit groups in the print client's
// version text ("Corvel Print 1.4.2 (linux)" gives "1.4.2").
std::optional<std::string> printClientVersion(const std::string& text);

// The print service row: the version when the text holds one; otherwise
// "verificando…" while either source loads, "não instalado" in amber when
// the client is not installed (a failed check counts as not installed),
// else "instalado".
ColoredText printingServiceValue(const std::optional<std::string>& versionText,
                                 bool installedLoading, bool versionLoading, bool installed);
// The configured printers' names, or "nenhuma configurada" in amber.
ColoredText printersValue(const std::optional<std::vector<std::string>>& names);

// The cash register's operator, "-" without a name.
std::string cashierOperatorText(const std::optional<std::string>& userName);

}  // namespace pdv
