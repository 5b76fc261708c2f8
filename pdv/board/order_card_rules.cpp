/*
 * Derives the texts and figures of an order card from an order and, where time matters, a now
 * passed in by the caller, so nothing here reads a clock. Durations are cut to whole minutes
 * before they are compared or worded, which keeps labels and thresholds in step. orderCardTime
 * builds on orderCardDelay to choose the one time text a card shows. The functions for completed
 * orders share orderIsCancelled, so the word and the moment shown come from the same decision.
 */
#include "pdv/board/order_card_rules.h"

#include <cstdint>
#include <sstream>
#include <string_view>

#include "core/constants/enums.h"
#include "core/utils/currency_utils.h"
#include "core/utils/quantity_utils.h"
#include "core/utils/text_utils.h"
#include "pdv/display/date_time_display.h"
#include "pdv/display/order_badge_texts.h"
#include "pdv/workflow/order_quick_actions.h"

namespace pdv {

namespace {

constexpr std::chrono::minutes kDeliveredGrace{30};
constexpr std::int64_t kReadyWarnMinutes = 10;

// Cuts toward zero: 59 seconds give 0, 119 seconds give 1, and half a minute below zero also gives
// 0.
std::int64_t wholeMinutes(microseconds duration) {
  return std::chrono::duration_cast<std::chrono::minutes>(duration).count();
}

// Expects 60 minutes or more; both callers handle shorter times themselves. With the unit "min",
// 120 gives "2h" and 125 gives "2h 5min".
std::string hoursAndMinutes(std::int64_t minutes, std::string_view minuteUnit) {
  const std::int64_t hours = minutes / 60;
  const std::int64_t rest = minutes % 60;
  if (rest == 0) {
    return std::to_string(hours) + "h";
  }
  return std::to_string(hours) + "h " + std::to_string(rest) + std::string(minuteUnit);
}

std::vector<std::string> cardWordsOf(std::string_view text) {
  std::vector<std::string> words;
  std::istringstream in{std::string(trimUnicodeSpace(text))};
  // Reading with >> skips runs of whitespace, so no word is empty and a blank text gives an empty
  // list, which callers must check before front().
  for (std::string word; in >> word;) {
    words.push_back(word);
  }
  return words;
}

// The first code point of a word, whole (accented initials stay intact).
std::string firstCodePointOf(const std::string& word) {
  const std::u32string points = toCodePoints(word);
  return points.empty() ? std::string() : fromCodePoints(points.substr(0, 1));
}

// Pads only single digits: 7 gives "07", while 12 and 123 stay as they are.
std::string twoDigits(std::int64_t number) {
  std::string text = std::to_string(number);
  return text.size() < 2 ? "0" + text : text;
}

}  // namespace

std::string orderDurationLabel(microseconds duration) {
  const std::int64_t minutes = wholeMinutes(duration);
  // A negative duration, from a creation time ahead of now, also lands here and reads "agora".
  if (minutes < 1) {
    return "agora";
  }
  if (minutes < 60) {
    return std::to_string(minutes) + "min";
  }
  return hoursAndMinutes(minutes, "min");
}

std::string orderOverageLabel(microseconds duration) {
  const std::int64_t minutes = wholeMinutes(duration);
  if (minutes < 60) {
    // Negative values are shown as "0m". From 60 minutes on the wording matches orderDurationLabel
    // except for the unit: 95 minutes give "1h 35m" here and "1h 35min" there.
    return std::to_string(minutes < 0 ? 0 : minutes) + "m";
  }
  return hoursAndMinutes(minutes, "m");
}

OrderCardDelay orderCardDelay(const OrderModel& order, UtcTime now) {
  OrderCardDelay delay;
  delay.elapsed = now - order.createdAt;
  // Stays empty for table and command orders, and for orders lacking the freight or balcony data,
  // so those never get an overage.
  std::optional<std::int64_t> limit;
  const OrderType type = OrderType::fromString(order.type);
  if (type == OrderType::delivery) {
    if (order.freight) {
      limit = order.freight->timeMax;
    }
  } else if (type == OrderType::balcony || type == OrderType::takeout) {
    if (order.balcony) {
      limit = order.balcony->timeMax;
    }
  }
  // Compares whole minutes, so the limit's last minute is still on time: with a limit of 40, 40
  // min 59 s is not late, and 41 min is late by 1.
  if (limit && wholeMinutes(delay.elapsed) > *limit) {
    delay.overage = delay.elapsed - std::chrono::minutes(*limit);
  }
  return delay;
}

std::string orderTableDisplayName(const OrderModel& order) {
  if (!order.table) {
    return "Mesa";
  }
  std::string name = "Mesa " + std::to_string(order.table->number);
  if (order.table->observation) {
    // Only the first word of the observation is shown: table 5 with "janela grande" gives "Mesa 5
    // · janela". A blank observation adds nothing.
    const std::vector<std::string> words = cardWordsOf(*order.table->observation);
    if (!words.empty()) {
      name += " · " + words.front();
    }
  }
  return name;
}

namespace {

// The name of an order without a customer: by type, the balcony and table
// texts given by the caller.
std::string orderNameByType(const OrderModel& order, const std::string& balcony,
                            const std::string& table) {
  switch (OrderType::fromString(order.type)) {
    case OrderType::table:
      return table;
    case OrderType::command:
      return "Pedido Comanda";
    case OrderType::delivery:
      return "Pedido Delivery";
    case OrderType::takeout:
      return "Pedido Para Viagem";
    // Balcony leaves the switch so that it shares the final return, which also catches values
    // outside the listed types.
    case OrderType::balcony:
      break;
  }
  return balcony;
}

}  // namespace

std::string orderCardDisplayName(const OrderModel& order) {
  if (std::optional<std::string> name = order.displayCustomerName()) {
    return *name;
  }
  return orderNameByType(order, "Pedido Balcao", orderTableDisplayName(order));
}

std::string orderCardReading(const OrderModel& order) {
  std::string text = "Pedido #" + order.control + ", " + orderCardDisplayName(order) + ", " +
                     std::string(OrderStatusValue::fromString(order.statusCurrent).stageLabel());
  const std::string type = orderTypeBadgeLabel(order);
  // The type is left out with its comma when it has no label, so the reading has no empty part.
  if (!type.empty()) {
    text += ", " + type;
  }
  return text + ", " + CurrencyUtils::format(order.totalPriceCents);
}

std::string orderActionReading(const std::string& actionLabel, const OrderModel& order) {
  return actionLabel + ", pedido #" + order.control;
}

std::string orderRowDisplayName(const OrderModel& order) {
  if (std::optional<std::string> name = order.displayCustomerName()) {
    return *name;
  }
  return orderNameByType(
      order, "Pedido Balcão",
      order.table ? "Pedido Mesa " + std::to_string(order.table->number) : "Pedido Mesa");
}

std::optional<std::string> orderCourierFailure(const OrderModel& order) {
  // Only the newest history entry counts, and only while the order is ready. Once another entry
  // follows or the status moves on, the failure is no longer reported.
  if (OrderStatusValue::fromString(order.statusCurrent) != OrderStatusValue::ready ||
      !order.statusHistory || order.statusHistory->empty()) {
    return std::nullopt;
  }
  const StatusHistory& last = order.statusHistory->back();
  if (last.code != "courier_failed") {
    return std::nullopt;
  }
  const std::string_view note =
      last.observation ? trimUnicodeSpace(*last.observation) : std::string_view();
  // A note made only of spaces is trimmed to nothing and treated like a missing one.
  return note.empty() ? std::string("Não entregue") : "Não entregue: " + std::string(note);
}

std::optional<microseconds> orderDeliveredOverdue(const OrderModel& order, UtcTime now) {
  if (order.isComplete() || !order.deliveredAt) {
    return std::nullopt;
  }
  const microseconds since = now - *order.deliveredAt;
  // Exactly 30 minutes is still within the grace. Beyond it the whole time since delivery is
  // returned, not just the excess: 45 minutes after delivery the result is 45, not 15.
  if (since > kDeliveredGrace) {
    return since;
  }
  return std::nullopt;
}

std::string orderDeliveredOverdueText(microseconds overdue) {
  return "Entregue há " + orderDurationLabel(overdue) + " · falta finalizar";
}

int orderNewItemCount(const OrderModel& order) {
  int count = 0;
  for (const OrderItem& item : order.items) {
    // Counts item entries, not quantities: one new item with quantity 3 adds 1.
    if (item.statusCurrent == "new") {
      ++count;
    }
  }
  return count;
}

std::string orderNewItemsText(int count) {
  return std::to_string(count) + (count == 1 ? " item novo" : " itens novos");
}

OrderCardTime orderCardTime(const OrderModel& order, UtcTime now, const date::time_zone* zone) {
  const OrderCardDelay delay = orderCardDelay(order, now);
  // Lateness comes first but applies to pending orders alone; an overdue order in another status
  // goes on to the texts below.
  if (delay.overage &&
      OrderStatusValue::fromString(order.statusCurrent) == OrderStatusValue::pending) {
    return {OrderCardTime::Kind::late, "Atrasado (" + orderOverageLabel(*delay.overage) + ")",
            false};
  }
  if (OrderStatusValue::fromString(order.statusCurrent) == OrderStatusValue::ready) {
    // A ready order for which readyWait gives nothing falls through to the creation time.
    if (std::optional<microseconds> wait = readyWait(order, now)) {
      const std::int64_t minutes = wholeMinutes(*wait);
      if (minutes < 1) {
        return {OrderCardTime::Kind::readyWait, "pronto agora", false};
      }
      const bool delivery = OrderType::fromString(order.type) == OrderType::delivery;
      // The flag turns true from 10 whole minutes on: a delivery order ready for 9 min 59 s reads
      // "pronto há 9min" without it, and at 10 min it is set. Other types read "esperando"
      // instead.
      return {OrderCardTime::Kind::readyWait,
              std::string(delivery ? "pronto" : "esperando") + " há " + orderDurationLabel(*wait),
              minutes >= kReadyWarnMinutes};
    }
  }
  return {OrderCardTime::Kind::created,
          DateTimeDisplayExtensions::localTime(order.createdAt, zone) + " · " +
              orderDurationLabel(delay.elapsed),
          false};
}

std::string orderCardLineText(const CartLine& line) {
  return QuantityUtils::formatLinePrefix(line.quantity, line.unit) + " " + line.label;
}

OrderCardPreview orderCardPreview(const OrderModel& order) {
  OrderCardPreview preview;
  std::vector<CartLine> lines = cartLines(order.items);
  const std::size_t shown = std::min<std::size_t>(lines.size(), 2);
  // Counted before the list is cut to two, since resize loses the number. Five cart lines give "+3
  // itens", three give "+1 item", and two or fewer leave more as it was.
  if (lines.size() > shown) {
    const std::size_t more = lines.size() - shown;
    preview.more = "+" + std::to_string(more) + (more == 1 ? " item" : " itens");
  }
  lines.resize(shown);
  preview.lines = std::move(lines);
  return preview;
}

// closedOrderCounts relies on this test as well, so adding a status here also moves orders between
// the closed bar's two counts.
bool orderStatusIsCancelled(std::string_view status) {
  const OrderStatusValue value = OrderStatusValue::fromString(status);
  return value == OrderStatusValue::canceled || value == OrderStatusValue::refused ||
         value == OrderStatusValue::refunded;
}

bool orderIsCancelled(const OrderModel& order) {
  return orderStatusIsCancelled(order.statusCurrent);
}

std::string orderCompletedSubtitle(const OrderModel& order) {
  switch (OrderType::fromString(order.type)) {
    case OrderType::table:
      return order.table ? "Mesa " + twoDigits(order.table->number) : "Mesa";
    case OrderType::command:
      return order.command && !order.command->code.empty() ? "Comanda " + order.command->code
                                                           : "Comanda";
    case OrderType::delivery: {
      const std::vector<std::string> words =
          order.customer ? cardWordsOf(order.customer->name) : std::vector<std::string>{};
      if (words.empty()) {
        return "Delivery";
      }
      std::string text = "Delivery · " + words.front();
      // The initial comes from the last word, so a name of three words shows the first word and
      // the third's initial. A single word stands alone, which avoids repeating it as its own
      // initial.
      if (words.size() >= 2) {
        text += " " + firstCodePointOf(words.back()) + ".";
      }
      return text;
    }
    case OrderType::takeout:
      return "Para viagem";
    case OrderType::balcony:
      break;
  }
  return "Balcão";
}

UtcTime orderCompletedAt(const OrderModel& order) {
  // Refused and refunded orders count as cancelled, so they look for a "canceled" entry as well
  // and use updatedAt when their history has none.
  const char* wanted = orderIsCancelled(order) ? "canceled" : "finished";
  if (order.statusHistory) {
    // Searched from the newest entry back, so an order finished twice shows the later time.
    for (auto it = order.statusHistory->rbegin(); it != order.statusHistory->rend(); ++it) {
      if (it->status == wanted) {
        return it->createdAt;
      }
    }
  }
  return order.updatedAt;
}

std::string orderCompletedHead(const OrderModel& order) {
  // Ends with the separator, so the text from orderCompletedWhen can follow directly.
  return "#" + order.control + " · " + orderCompletedSubtitle(order) + " · ";
}

std::string orderCompletedWhen(const OrderModel& order, bool showDate, UtcTime now,
                               const date::time_zone* zone) {
  const std::string word = orderIsCancelled(order) ? "Cancelado" : "Finalizado";
  const UtcTime at = orderCompletedAt(order);
  // now matters only for the form with a date; the plain time ignores it.
  if (showDate) {
    return word + " em " + DateTimeDisplayExtensions::localDateTime(at, now, zone);
  }
  return word + " às " + DateTimeDisplayExtensions::localTime(at, zone);
}

}  // namespace pdv
