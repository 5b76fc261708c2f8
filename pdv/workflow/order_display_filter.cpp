/*
 * Decides whether an order is shown by requiring two switches at once, the one for its sales
 * channel and the one for its type.
 */
#include "pdv/workflow/order_display_filter.h"

#include "core/constants/enums.h"

namespace pdv {

namespace {

bool channelOn(const OrderFilterSettings& s, SalesChannel channel) {
  switch (channel) {
    case SalesChannel::pdv:
      return s.pdv;
    case SalesChannel::site:
      return s.ecommerce;
    case SalesChannel::ifood:
      return s.ifood;
    case SalesChannel::queranafood:
      return s.queranaFood;
    case SalesChannel::food99:
      return s.food99;
  }
  // A channel outside the cases is shown rather than hidden.
  return true;
}

bool typeOn(const OrderFilterSettings& s, OrderType type) {
  switch (type) {
    // Takeout has no switch of its own here and follows balcony.
    case OrderType::balcony:
    case OrderType::takeout:
      return s.balcony;
    case OrderType::delivery:
      return s.delivery;
    case OrderType::table:
      return s.table;
    case OrderType::command:
      return s.command;
  }
  return true;
}

}  // namespace

bool orderPassesDisplayFilter(const OrderModel& order,
                              const std::optional<OrderFilterSettings>& settings) {
  // Without settings, or with the filter off, the switches are not consulted.
  if (!settings || !settings->enabled) {
    return true;
  }
  return channelOn(*settings, SalesChannel::fromString(order.saleschannel)) &&
         typeOn(*settings, OrderType::fromString(order.type));
}

}  // namespace pdv
