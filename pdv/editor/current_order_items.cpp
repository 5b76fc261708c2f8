/*
 * Turns an order's items into display rows, one for each line that cartLines returns and in the
 * same order, so grouping and sorting are decided there.
 */
#include "pdv/editor/current_order_items.h"

#include "core/utils/quantity_utils.h"
#include "pdv/order/cart_line.h"

namespace pdv {

std::vector<CurrentOrderItemRow> currentOrderItemRows(const std::vector<OrderItem>& items) {
  std::vector<CurrentOrderItemRow> rows;
  for (const CartLine& line : cartLines(items)) {
    const std::string quantity = line.unit == UnitType::un
                                     ? QuantityUtils::formatAmount(line.quantity) + "x"
                                     : QuantityUtils::format(line.quantity, line.unit);
    // An order without cart lines gives an empty list.
    rows.push_back({quantity + " " + line.label, line.isNew});
  }
  return rows;
}

}  // namespace pdv
