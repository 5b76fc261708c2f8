#pragma once
// The pure rules of a saved order's details bar and status history: the
// time since creation, the creation text, which fiscal and cancel-type
// controls the bar offers and how they read, the print menu, and the
// timeline's labels and order.

#include <date/tz.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/constants/enums.h"
#include "core/models/order/order_model.h"
#include "core/models/order/status_history.h"
#include "core/utils/utc_time.h"

namespace pdv {

// How often the bar recomputes the time since creation.
inline constexpr std::chrono::seconds kOrderDetailsRefresh{30};

// now − created, never negative: a server stamp ahead of this clock reads
// as just created.
std::chrono::seconds orderDetailsElapsed(UtcTime createdAt, UtcTime now);
// "agora" under a minute, "45 min", "1h", "1h 5min" (whole minutes).
std::string orderDetailsElapsedText(std::chrono::seconds elapsed);
// "Hoje 09:05", "Ontem 09:05", else "dd/MM HH:mm", by local calendar dates.
std::string orderCreatedAtText(UtcTime createdAt, UtcTime now, const date::time_zone* zone);

enum class FiscalControlLook { refused, enabled, disabled };

struct FiscalControl {
  bool enabled = false;
  std::string label;
  std::string tooltip;
  FiscalControlLook look = FiscalControlLook::disabled;
  friend bool operator==(const FiscalControl&, const FiscalControl&) = default;
};

// `hasNote`: the order has a fiscal document; `refused`: a refused emission
// attempt of an order without note.
FiscalControl fiscalControlFor(OrderStatusValue status, bool hasNote, bool refused);

enum class CancelControlKind { rejectItems, refuse, cancel };

struct CancelControl {
  CancelControlKind kind = CancelControlKind::cancel;
  std::string label;
  std::string tooltip;
  friend bool operator==(const CancelControl&, const CancelControl&) = default;
};

// None for an order that is canceled, refused or refunded.
std::optional<CancelControl> cancelControlFor(OrderStatusValue status);
const char* cancelControlKindName(CancelControlKind kind);

struct PrintMenuEntry {
  std::string label;
  std::vector<PrintType> types;
};
// "Pedido", "Ordem de Produção", "Todas".
const std::vector<PrintMenuEntry>& printMenuEntries();

// The conversation control's tooltip.
std::string conversationTooltip(bool usesInbox);

// The history panel's label of a status wire text (an unknown text counts
// as pending, which the panel calls "Pendente").
std::string historyStatusLabel(std::string_view status);
// The order's history, newest first (empty without one).
std::vector<StatusHistory> historyNewestFirst(const OrderModel& order);

}  // namespace pdv
