/*
 * Checks a cart against a chosen delivery slot and writes an order's delivery window as local
 * text. Each slot check first reduces the cart, one to its distinct product ids and the other to a
 * load in items, and compares that with what the window recorded. They only report and leave both
 * window and cart unchanged.
 */
#include "pdv/order/scheduling_rules.h"

#include <date/tz.h>

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "core/utils/cents_math.h"
#include "core/utils/local_time_zone.h"

namespace pdv {

namespace {

struct LocalParts {
  int year;
  unsigned month;
  unsigned day;
  std::int64_t hour;
  std::int64_t minute;
};

LocalParts localParts(UtcTime instant) {
  const auto local = date::make_zoned(&localTimeZone(), instant).get_local_time();
  const auto day = date::floor<date::days>(local);
  const date::year_month_day ymd{day};
  // Seconds are dropped, not rounded: 19:30:59 reads as 19:30.
  const date::hh_mm_ss time{std::chrono::floor<std::chrono::minutes>(local - day)};
  return {static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
          static_cast<unsigned>(ymd.day()), time.hours().count(), time.minutes().count()};
}

std::string dayMonth(const LocalParts& p) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%02u/%02u", p.day, p.month);
  return buffer;
}

std::string clockTime(const LocalParts& p) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%02d:%02d", static_cast<int>(p.hour),
                static_cast<int>(p.minute));
  return buffer;
}

// Case is ignored, and a missing code becomes empty text, which counts as not weighed. The
// unsigned char parameter matters because toupper is undefined for most negative values.
bool isWeighedCode(const std::optional<std::string>& code) {
  std::string upper = code.value_or("");
  std::transform(upper.begin(), upper.end(), upper.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return upper == "KG" || upper == "G" || upper == "L" || upper == "ML";
}

}  // namespace

std::optional<std::string> schedulingKindFor(OrderType type) {
  switch (type) {
    case OrderType::delivery:
      return "delivery";
    case OrderType::balcony:
    case OrderType::takeout:
      return "balcony";
    case OrderType::table:
    case OrderType::command:
      break;
  }
  return std::nullopt;
}

std::int64_t cartItemLoad(const std::vector<OrderItem>& lines) {
  std::int64_t load = 0;
  for (const OrderItem& line : lines) {
    // A weighed line's quantity is an amount, not a count: a line of 3 cans and a line of 750 in
    // unit G make a load of 4, not 753.
    load = cents::add(load, isWeighedCode(line.product.un) ? 1 : line.quantity);
  }
  return load;
}

std::vector<std::string> cartProductIds(const std::vector<OrderItem>& lines) {
  std::vector<std::string> ids;
  ids.reserve(lines.size());
  for (const OrderItem& line : lines) {
    ids.push_back(line.product.id);
  }
  // unique drops only adjacent duplicates, so the sort has to come first.
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  return ids;
}

bool scheduleNeedsRepick(const OrderScheduleWindow& window, const std::vector<OrderItem>& lines) {
  const auto& chosen = window.productIds;
  // Only added products matter: taking one out of the cart keeps the slot, and an empty cart needs
  // no new choice.
  for (const std::string& id : cartProductIds(lines)) {
    if (std::find(chosen.begin(), chosen.end(), id) == chosen.end()) {
      return true;
    }
  }
  return false;
}

bool scheduleOverbooks(const OrderScheduleWindow& window, const std::vector<OrderItem>& lines) {
  if (!window.remainingItems) {
    return false;
  }
  // With 3 remaining, a load of 3 fits and 4 does not. An empty cart counts as 1, so a slot with 0
  // remaining is overbooked even then.
  return std::max<std::int64_t>(cartItemLoad(lines), 1) > *window.remainingItems;
}

std::optional<std::string> formatScheduleWindow(const OrderModel& order) {
  const OrderSchedule* marketplace =
      order.ifood && order.ifood->schedule ? &*order.ifood->schedule : nullptr;
  std::optional<UtcTime> start;
  std::optional<UtcTime> end;
  if (order.scheduling) {
    start = order.scheduling->deliveryStartAt;
    end = order.scheduling->deliveryEndAt;
  }
  // Start and end fall back separately, so a scheduling block with only a start can be completed
  // by the iFood end.
  if (!start && marketplace) {
    start = marketplace->deliveryStartAt;
  }
  if (!end && marketplace) {
    end = marketplace->deliveryEndAt;
  }
  if (!start) {
    return std::nullopt;
  }
  const LocalParts from = localParts(*start);
  std::string text = dayMonth(from) + " " + clockTime(from);
  if (!end) {
    return text;
  }
  const LocalParts to = localParts(*end);
  // The year is compared too, so equal days and months of different years still print the second
  // date.
  const bool sameDay = from.year == to.year && from.month == to.month && from.day == to.day;
  text += "\u2013";
  if (!sameDay) {
    text += dayMonth(to) + " ";
  }
  return text + clockTime(to);
}

}  // namespace pdv
