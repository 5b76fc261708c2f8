#pragma once
// What the courier screens of the orders board share: their colours, the
// state marker of a courier, the board's orders by id, and the check that a
// screen is still on show after a wait.

#include <gtkmm.h>

#include <memory>
#include <string>

#include "base/providers/providers.h"
#include "core/models/courier_service/courier_enums.h"
#include "core/theme/app_palette.h"
#include "core/utils/utc_time.h"
#include "pdv/couriers/courier_screen_texts.h"

namespace pdv {

inline constexpr Argb kCourierAtStoreGreen = AppPalette::success;
inline constexpr Argb kCourierOnRouteViolet = AppPalette::accent;
inline constexpr Argb kCourierIdleGrey = AppPalette::mutedText;
inline constexpr Argb kCourierRouteLavender = AppPalette::accentLight;
inline constexpr Argb kCourierOverdueAmber = AppPalette::warningDeep;
inline constexpr Argb kCourierFailedRed = AppPalette::error;

// The filled circle of 8 by 8 in the state's colour.
Gtk::Widget* courierStateDot(CourierShiftState state);

// The store's orders by id; empty while they are not loaded.
CourierOrdersById courierOrdersById(ProviderContainer& container);
std::vector<std::shared_ptr<OrderModel>> courierBoardOrders(ProviderContainer& container);

// The courier clock's time and the zone the courier screens show times in.
UtcTime courierNow(ProviderContainer& container);
const date::time_zone* courierZone(ProviderContainer& container);

// Still inside an overlay host (dialogs, sheets and panels leave theirs
// when they close).
bool courierScreenOpen(Gtk::Widget& widget);

}  // namespace pdv
