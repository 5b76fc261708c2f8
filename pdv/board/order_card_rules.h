#pragma once
// What an order card on the board says: its name, timers, delay, warnings,
// items preview and the completed line. Pure functions of the order and the
// moment, so every card of a board can recompute them on one shared tick.

#include <date/tz.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/models/order/order_model.h"
#include "core/utils/utc_time.h"
#include "pdv/order/cart_line.h"

namespace pdv {

using std::chrono::microseconds;

// "agora", "5min", "2h", "1h 5min" (whole minutes, rounded down).
std::string orderDurationLabel(microseconds duration);
// "1m", "59m", "1h", "1h 15m"; under a minute still "0m".
std::string orderOverageLabel(microseconds duration);

struct OrderCardDelay {
  microseconds elapsed{0};
  // Beyond the time limit, only when the whole minutes elapsed exceed it.
  std::optional<microseconds> overage;

  friend bool operator==(const OrderCardDelay&, const OrderCardDelay&) = default;
};
OrderCardDelay orderCardDelay(const OrderModel& order, UtcTime now);

// The customer's name, else a text by order type ("Pedido Balcao", the table).
std::string orderCardDisplayName(const OrderModel& order);
// What a screen reader reads for an order's card, as the operator reads
// it: "Pedido #12, Ana Souza, Preparando, Retirada, R$ 35,90".
std::string orderCardReading(const OrderModel& order);
// A quick action's button among the other cards' buttons: "Pronto, pedido #12".
std::string orderActionReading(const std::string& actionLabel, const OrderModel& order);

// "Mesa", "Mesa 7" or "Mesa 7 · <first word of the observation>".
std::string orderTableDisplayName(const OrderModel& order);
// The list view's name: the accented "Pedido Balcão" and "Pedido Mesa N".
std::string orderRowDisplayName(const OrderModel& order);

// Only for ready orders whose last history entry is "courier_failed".
std::optional<std::string> orderCourierFailure(const OrderModel& order);
// Time since delivery when it is more than 30 minutes; active orders only.
std::optional<microseconds> orderDeliveredOverdue(const OrderModel& order, UtcTime now);
// "Entregue há 31min · falta finalizar".
std::string orderDeliveredOverdueText(microseconds overdue);
int orderNewItemCount(const OrderModel& order);
// "1 item novo", "3 itens novos".
std::string orderNewItemsText(int count);

// The element at the footer's left: late, ready wait or creation time.
struct OrderCardTime {
  enum class Kind { late, readyWait, created };
  Kind kind = Kind::created;
  std::string text;
  bool warn = false;  // a ready wait of 10 minutes or more: amber and bold

  friend bool operator==(const OrderCardTime&, const OrderCardTime&) = default;
};
OrderCardTime orderCardTime(const OrderModel& order, UtcTime now, const date::time_zone* zone);

struct OrderCardPreview {
  std::vector<CartLine> lines;      // at most two
  std::optional<std::string> more;  // "+1 item", "+3 itens"

  friend bool operator==(const OrderCardPreview&, const OrderCardPreview&) = default;
};
OrderCardPreview orderCardPreview(const OrderModel& order);
// "2x X-Burguer", "0,750 kg Picanha".
std::string orderCardLineText(const CartLine& line);

// Canceled, refused or refunded.
bool orderStatusIsCancelled(std::string_view status);
bool orderIsCancelled(const OrderModel& order);
// "Balcão", "Mesa 07", "Comanda 12", "Delivery · Ana S.", "Para viagem".
std::string orderCompletedSubtitle(const OrderModel& order);
// The newest "canceled" (cancelled orders) or "finished" entry, else updated_at.
UtcTime orderCompletedAt(const OrderModel& order);
// "#12 · Mesa 07 · ", the channel name follows in its own colour.
std::string orderCompletedHead(const OrderModel& order);
// "Finalizado às 14:05", or with the date "Cancelado em Hoje, 14:05".
std::string orderCompletedWhen(const OrderModel& order, bool showDate, UtcTime now,
                               const date::time_zone* zone);

}  // namespace pdv
