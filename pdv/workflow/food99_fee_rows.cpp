/*
 * Turns the fee block of a 99Food order into labelled rows, in the order the fees arrive. The
 * block's total is used only when no single fee yields a row.
 */
#include "pdv/workflow/food99_fee_rows.h"

namespace pdv {

namespace {

constexpr const char* kOtherFeeLabel = "Taxa adicional 99";

std::string labelOf(const std::string& kind) {
  if (kind == "service") {
    return "Taxa de serviço 99";
  }
  if (kind == "small_order") {
    return "Taxa de pedido mínimo 99";
  }
  if (kind == "tip") {
    return "Gorjeta";
  }
  if (kind == "meal_top_up") {
    return "Complemento de valor mínimo 99";
  }
  // An unknown kind still gets a row, under the general label, so its amount is not lost.
  return kOtherFeeLabel;
}

}  // namespace

std::vector<Food99FeeRow> food99FeeRows(const std::optional<OrderFood99>& block) {
  std::vector<Food99FeeRow> rows;
  if (!block) {
    return rows;
  }
  if (block->additionalFees) {
    for (const OrderFood99Fee& fee : *block->additionalFees) {
      // Fees of zero or less are left out.
      if (fee.amountCents >= 1) {
        rows.push_back({fee.amountCents, labelOf(fee.kind)});
      }
    }
  }
  // Fees of 0 and 0 with a total of 350 give one row of 350 cents. With one fee of 200 the total
  // is ignored, since adding it would count that fee twice.
  if (rows.empty() && block->totalAdditionalFeeCents.value_or(0) > 0) {
    rows.push_back({*block->totalAdditionalFeeCents, kOtherFeeLabel});
  }
  return rows;
}

}  // namespace pdv
