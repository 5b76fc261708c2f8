#pragma once
// Turns the flavours of a divided item into order lines bound by one group
// code, priced by the divider's rule, and takes such a group apart again for
// editing.
//
// Highest-price rule: the dearest flavour's unit value is split in
// proportion to the flavours' values. Average rule: each flavour pays its
// value divided by the flavour count, the whole being the rounded average.
// Complements shared by the whole item are divided by the flavour count.
// Every division rounds down and puts the remainder on the last line, so the
// lines add up to exactly the price the divider configurator shows.

#include <cstdint>
#include <optional>
#include <vector>

#include "core/models/catalog/divider_model.h"
#include "core/models/order/order_complement.h"
#include "core/models/order/order_item.h"
#include "core/utils/utc_time.h"

namespace pdv {

// One unit of a flavour line: its total over its quantity (half away from
// zero), 0 without a quantity.
std::int64_t dividerFlavourPriceCents(const OrderItem& line);

// The price of one divided item as the configurator shows it: 0 while a place
// is empty; the dearest flavour (keeping the greater price) or the rounded
// average, plus the shared complements at their full price.
std::int64_t dividerUnitPriceCents(const DividerModel& divider,
                                   const std::vector<std::optional<OrderItem>>& places,
                                   const std::vector<OrderComplement>& shared);

// The share of each shared complement the line at `lineIndex` carries,
// marked as a share; the last line takes the remainder.
std::vector<OrderComplement> dividedSharedFor(const std::vector<OrderComplement>& shared,
                                              std::int64_t flavourCount, std::int64_t lineIndex);

// One line per flavour, in order; `quantity` is how many divided items are
// sold at once (below 1 counts as 1). Without flavours the result is empty.
// `now` defaults to the server-corrected clock, read for each line.
std::vector<OrderItem> buildDividedOrderItems(const DividerModel& divider, std::int64_t quantity,
                                              const std::vector<OrderComplement>& shared,
                                              const std::vector<OrderItem>& flavours,
                                              std::optional<UtcTime> now = std::nullopt);

// The shared complements of a group at their whole price, the lines' shares
// added up (lines read back from the server carry no share marks).
std::vector<OrderComplement> recoverSharedComplements(const std::vector<OrderItem>& lines);

// Each line of the group as a standalone flavour line of quantity 1 with its
// own complements and its own value.
std::vector<OrderItem> rebuildSlotsForEditing(const std::vector<OrderItem>& lines);

}  // namespace pdv
