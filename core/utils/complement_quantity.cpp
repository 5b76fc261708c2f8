#include "core/utils/complement_quantity.h"

namespace pdv {

std::int64_t ComplementQuantity::quantityOf(std::span<const OrderComplement> complements,
                                            std::string_view id) {
  for (const OrderComplement& c : complements) {
    if (c.id == id) {
      return c.quantity;
    }
  }
  return 0;
}

bool ComplementQuantity::canIncrementOption(std::int64_t current, std::int64_t groupMax,
                                            std::int64_t groupTotal,
                                            std::optional<std::int64_t> itemMax) {
  const std::int64_t limit = itemMax && *itemMax < groupMax ? *itemMax : groupMax;
  return current < limit && groupTotal < groupMax;
}

std::vector<OrderComplement> ComplementQuantity::decrement(
    std::span<const OrderComplement> complements, std::string_view id) {
  std::vector<OrderComplement> out(complements.begin(), complements.end());
  const auto it = findById(out, id);
  if (it == out.end()) {
    return out;
  }
  if (it->quantity <= 1) {
    out.erase(it);
  } else {
    *it = fresh(it->id, it->name, it->priceCents, it->isUnique, it->quantity - 1);
  }
  return out;
}

std::int64_t ComplementQuantity::itemExtrasCents(const OrderItem& line) {
  return line.addonsCents();
}

std::vector<OrderComplement>::iterator ComplementQuantity::findById(
    std::vector<OrderComplement>& list, std::string_view id) {
  return std::find_if(list.begin(), list.end(),
                      [id](const OrderComplement& c) { return c.id == id; });
}

OrderComplement ComplementQuantity::fresh(const std::string& id, const std::string& name,
                                          std::int64_t priceCents, bool isUnique,
                                          std::int64_t quantity) {
  OrderComplement c;
  c.id = id;
  c.name = name;
  c.priceCents = priceCents;
  c.isUnique = isUnique;
  c.quantity = quantity;
  return c;
}

}  // namespace pdv
