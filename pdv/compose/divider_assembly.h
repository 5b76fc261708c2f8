#pragma once
// Turns the flavours of a divided item into order lines bound by one group
// code, priced by the divider's rule, and takes such a group apart again for
// editing.
//
// Highest-price rule: the dearest flavour's unit value is split in
// proportion to the flavours' values, floored, the remainder on the last
// line. Average rule: each flavour pays its value divided by the flavour
// count. Complements shared by the whole item are divided by the flavour
// count on every line; both divisions round half away from zero per line, so
// the lines may add up to a few cents more or less than the whole.

#include <cstdint>
#include <optional>
#include <vector>

#include "core/models/catalog/divider_model.h"
#include "core/models/order/order_complement.h"
#include "core/models/order/order_item.h"
#include "core/utils/utc_time.h"

namespace pdv {

// One flavour line's share of each shared complement, marked as a share.
std::vector<OrderComplement> dividedSharedFor(const std::vector<OrderComplement>& shared,
                                              std::int64_t flavourCount);

// One line per flavour, in order; `quantity` is how many divided items are
// sold at once (below 1 counts as 1). Without flavours the result is empty.
// `now` defaults to the server-corrected clock, read for each line.
std::vector<OrderItem> buildDividedOrderItems(const DividerModel& divider, std::int64_t quantity,
                                              const std::vector<OrderComplement>& shared,
                                              const std::vector<OrderItem>& flavours,
                                              std::optional<UtcTime> now = std::nullopt);

// The shared complements of a group at their whole price, from the first
// line's shares (lines read back from the server carry no share marks).
std::vector<OrderComplement> recoverSharedComplements(const std::vector<OrderItem>& lines);

// Each line of the group as a standalone flavour line of quantity 1 with its
// own complements and its own value.
std::vector<OrderItem> rebuildSlotsForEditing(const std::vector<OrderItem>& lines);

}  // namespace pdv
