#pragma once
// The labelled fee rows of a 99Food order, for the summary and the receipt.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/models/order/order_food99.h"

namespace pdv {

struct Food99FeeRow {
  std::int64_t cents = 0;
  std::string label;

  friend bool operator==(const Food99FeeRow&, const Food99FeeRow&) = default;
};

// One row per fee of at least one cent, labelled by its kind; without such
// fees, one row for a positive total of additional fees.
std::vector<Food99FeeRow> food99FeeRows(const std::optional<OrderFood99>& block);

}  // namespace pdv
