#pragma once
// How an order's lines are shown as a list of what was ordered: one entry per
// combo and per divided item, new lines first, and whether an edit of a
// stored order takes away something already ordered.

#include <cstdint>
#include <string>
#include <vector>

#include "core/constants/enums.h"
#include "core/models/order/order_item.h"
#include "core/models/order/order_model.h"

namespace pdv {

struct CartLine {
  std::string label;
  std::int64_t quantity = 0;  // the stored quantity of the line it stands for
  UnitType unit = UnitType::un;
  bool isNew = false;

  friend bool operator==(const CartLine&, const CartLine&) = default;
};

// A line added since the order was last sent (status "new").
bool isNewLine(const OrderItem& line);

// Indexes of the "new" lines in ascending order, then all the others.
std::vector<std::size_t> newFirstIndexes(const std::vector<OrderItem>& lines);

// One entry per combo code, per divider code and per plain line, in the order
// of newFirstIndexes.
std::vector<CartLine> cartLines(const std::vector<OrderItem>& lines);

// The number of entries cartLines gives, without building them.
std::int64_t cartLineCount(const std::vector<OrderItem>& lines);

// Whether the draft takes away something the loaded order already held: a
// group whose largest live quantity dropped or vanished, or a live plain line
// that vanished or lost quantity. Lines canceled in the loaded order do not
// count.
bool orderEditRemovesItems(const OrderModel& loaded, const OrderModel& draft);

}  // namespace pdv
