#include "core/constants/enums.h"

#include <cmath>

#include "base/numeric/checked.h"
#include "core/utils/money.h"

namespace pdv {

std::optional<std::string_view> SalesChannel::logoAsset() const noexcept {
  switch (value_) {
    case ifood:
      return "assets/images/sales_channels/ifood.png";
    case queranafood:
      return "assets/images/sales_channels/querana_food.png";
    case food99:
      return "assets/images/sales_channels/food99.png";
    case pdv:
    case site:
      break;
  }
  return std::nullopt;
}

std::int64_t UnitType::quantityOf(double amount) const {
  const double scaled = std::round(amount * static_cast<double>(factor()));
  if (auto quantity = checked::tryToInt64(scaled)) {
    return *quantity;
  }
  throwMoneyOutOfRange();
}

std::int64_t UnitType::lineTotalCents(std::int64_t unitPriceCents, std::int64_t quantity) const {
  const auto product = checked::tryMul(unitPriceCents, quantity);
  if (!product) {
    throwMoneyOutOfRange();
  }
  if (factor() == 1) {
    return *product;
  }
  // Exact integer rounding; it equals rounding the real quotient for every
  // product a double holds exactly, and stays right beyond that.
  return *checked::tryDivRoundHalfAway(*product, factor());
}

}  // namespace pdv
