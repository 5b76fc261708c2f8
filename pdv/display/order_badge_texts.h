#pragma once
// The texts and colours of the order badges, the same on every screen.

#include <optional>
#include <string>
#include <string_view>

#include "core/constants/enums.h"
#include "core/models/order/order_model.h"
#include "core/theme/app_palette.h"

namespace pdv {

// "Retirada", "Mesa", "Comanda", "Entrega", "Para viagem".
std::string_view orderTypeLabel(OrderType type);
// The icon of the type (a themed symbolic icon name).
std::string_view orderTypeIconName(OrderType type);
// The type's label with the order's table number or command code:
// "Mesa 12", "Comanda A7"; the bare label when the order has neither.
std::string orderTypeBadgeLabel(const OrderModel& order);

// "PDV", "Site", "iFood", "Querana Food", "99Food".
std::string_view salesChannelName(SalesChannel channel);
// The channel's colour; none for a text that names no channel.
std::optional<Argb> salesChannelColor(std::string_view channelWire);
Argb salesChannelColor(SalesChannel channel);

}  // namespace pdv
