#pragma once
// The rows of the read-only list of an order's current lines.

#include <string>
#include <vector>

#include "core/models/order/order_item.h"

namespace pdv {

struct CurrentOrderItemRow {
  std::string text;  // "2x X-Burguer", "0,5 kg Queijo"
  bool isNew = false;

  friend bool operator==(const CurrentOrderItemRow&, const CurrentOrderItemRow&) = default;
};

// One row per cart line (cartLines: combos and divided items once, new
// lines first): the quantity ("2x" for units, the weighed amount with its
// unit otherwise), a blank and the label.
std::vector<CurrentOrderItemRow> currentOrderItemRows(const std::vector<OrderItem>& items);

}  // namespace pdv
