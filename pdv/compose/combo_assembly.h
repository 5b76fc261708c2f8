#pragma once
// Turns the configured units of a combo sale into order lines bound by one
// group code, the combo price split between them.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/models/catalog/combo_item.h"
#include "core/models/catalog/combo_model.h"
#include "core/models/order/order_item.h"
#include "core/utils/utc_time.h"

namespace pdv {

// One configured unit and the slot it fills.
struct ComboSlotSelection {
  ComboItem slot;
  OrderItem item;
};

// Extra cents of a unit placed in a slot.
using ComboSlotExtra = std::function<std::int64_t(const ComboItem& slot, const OrderItem& unit)>;

// Copies what the operator chose for a unit (service-charge flag,
// observation, compositions, grouped compositions, questions) onto `to`.
void copyComboUnitChoices(const OrderItem& from, OrderItem& to);

// The surcharge of the slot option naming the unit's variation, product or
// parent product, in that order; 0 when none does.
std::int64_t comboSlotExtraCents(const ComboItem& slot, const OrderItem& unit,
                                 const std::optional<std::string>& variationId);

// One line per selection, in order. The combo price is split by floor with
// the remainder on the last line; each line adds its unit's add-ons and slot
// extra, times the combo quantity (below 1 counts as 1). Without selections
// there is nothing to split and the result is empty. `now` defaults to the
// server-corrected clock, read for each line.
std::vector<OrderItem> buildComboOrderItems(const ComboModel& combo, std::int64_t comboPriceCents,
                                            const ComboSlotExtra& slotExtra,
                                            std::int64_t comboQuantity,
                                            const std::vector<ComboSlotSelection>& selections,
                                            std::optional<UtcTime> now = std::nullopt);

}  // namespace pdv
