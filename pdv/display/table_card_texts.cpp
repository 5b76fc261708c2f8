#include "pdv/display/table_card_texts.h"

#include <cstdio>

#include "core/utils/cents_math.h"
#include "core/utils/currency_utils.h"

namespace pdv {

namespace {

bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

}  // namespace

std::string TableCardTexts::number(std::int64_t tableNumber) {
  char text[32];
  std::snprintf(text, sizeof text, "%02lld", static_cast<long long>(tableNumber));
  return text;
}

std::string TableCardTexts::orderLabel(const OrderModel& order) {
  const std::string observation =
      order.table && order.table->observation ? *order.table->observation : std::string();
  std::size_t begin = 0;
  while (begin < observation.size() && isSpace(observation[begin])) {
    ++begin;
  }
  std::size_t end = begin;
  while (end < observation.size() && !isSpace(observation[end])) {
    ++end;
  }
  if (end > begin) {
    return observation.substr(begin, end - begin);
  }
  return "#" + order.control;
}

std::string TableCardTexts::ordersLabel(
    const std::vector<std::shared_ptr<const OrderModel>>& orders) {
  std::string out;
  for (const auto& order : orders) {
    if (!out.empty()) {
      out += " · ";
    }
    out += orderLabel(*order);
  }
  return out;
}

std::string TableCardTexts::ordersTotal(
    const std::vector<std::shared_ptr<const OrderModel>>& orders) {
  std::int64_t sum = 0;
  for (const auto& order : orders) {
    sum = cents::add(sum, order->totalPriceCents);
  }
  return CurrencyUtils::format(sum);
}

std::string TableCardTexts::status(bool occupied) {
  return occupied ? "OCUPADA" : "LIVRE";
}

}  // namespace pdv
