#include "pdv/display/order_badge_texts.h"

#include "core/utils/text_utils.h"

namespace pdv {

std::string_view orderTypeLabel(OrderType type) {
  switch (type) {
    case OrderType::balcony:
      return "Retirada";
    case OrderType::table:
      return "Mesa";
    case OrderType::command:
      return "Comanda";
    case OrderType::delivery:
      return "Entrega";
    case OrderType::takeout:
      return "Para viagem";
  }
  return "Retirada";
}

std::string_view orderTypeIconName(OrderType type) {
  switch (type) {
    case OrderType::balcony:
      return "go-home-symbolic";
    case OrderType::table:
      return "view-grid-symbolic";
    case OrderType::command:
      return "emoji-objects-symbolic";
    case OrderType::delivery:
      return "emoji-travel-symbolic";
    case OrderType::takeout:
      return "package-x-generic-symbolic";
  }
  return "go-home-symbolic";
}

std::string orderTypeBadgeLabel(const OrderModel& order) {
  const OrderType type = OrderType::fromString(order.type);
  if (type == OrderType::table) {
    return order.table ? "Mesa " + std::to_string(order.table->number) : "Mesa";
  }
  if (type == OrderType::command) {
    const std::string code =
        order.command ? std::string(trimUnicodeSpace(order.command->code)) : std::string();
    return code.empty() ? "Comanda" : "Comanda " + code;
  }
  return std::string(orderTypeLabel(type));
}

std::string_view salesChannelName(SalesChannel channel) {
  switch (channel) {
    case SalesChannel::pdv:
      return "PDV";
    case SalesChannel::site:
      return "Site";
    case SalesChannel::ifood:
      return "iFood";
    case SalesChannel::queranafood:
      return "Querana Food";
    case SalesChannel::food99:
      return "99Food";
  }
  return "PDV";
}

Argb salesChannelColor(SalesChannel channel) {
  switch (channel) {
    case SalesChannel::pdv:
      return 0xFF3B82F6;
    case SalesChannel::site:
      return 0xFF10B981;
    case SalesChannel::ifood:
    case SalesChannel::queranafood:
      return 0xFFEF4444;
    case SalesChannel::food99:
      return 0xFFFFD500;
  }
  return 0xFF3B82F6;
}

std::optional<Argb> salesChannelColor(std::string_view channelWire) {
  for (SalesChannel channel : SalesChannel::kValues) {
    if (channel.wire() == channelWire) {
      return salesChannelColor(channel);
    }
  }
  return std::nullopt;
}

}  // namespace pdv
