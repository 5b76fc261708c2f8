#pragma once
// The add-on rules the configurators apply while the operator picks
// complements and composition items for one portion. Nothing here changes its
// arguments: increment and decrement return new lists.
//
// increment and requiredGroupsMin read catalog records (a complement, the
// composition groups of a product); they are templates over those types and
// use their fields by their usual names:
//   complement: id, name, priceCents, isUnique
//   group:      isActive, required, minValue, maxValue, items
//   group item: isActive, priceCents, maxQuantity (optional)

#include <algorithm>
#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/models/order/order_complement.h"
#include "core/models/order/order_item.h"
#include "core/utils/cents_math.h"

namespace pdv {

// The cheapest way to fill a product's compulsory groups, and whether the
// price may vary with the choice (a "from" price).
struct RequiredGroupsMin {
  std::int64_t cents = 0;
  bool varies = false;
};

class ComplementQuantity {
 public:
  // Units of the first complement with that id; 0 when none.
  static std::int64_t quantityOf(std::span<const OrderComplement> complements, std::string_view id);

  // True while the option is below its limit (the group's maximum, or the
  // option's own when smaller) and the group is not full. A group whose
  // maximum is 0 never takes a unit.
  static bool canIncrementOption(std::int64_t current, std::int64_t groupMax,
                                 std::int64_t groupTotal, std::optional<std::int64_t> itemMax);

  // A copy with one more unit of the complement: the first element with its
  // id is replaced in place, else the complement is appended with 1 unit.
  // The new element starts clean: no taxation, no external code, not a divider
  // share.
  template <typename Complement>
  static std::vector<OrderComplement> increment(std::span<const OrderComplement> complements,
                                                const Complement& complement) {
    std::vector<OrderComplement> out(complements.begin(), complements.end());
    const auto it = findById(out, complement.id);
    if (it != out.end()) {
      *it = fresh(it->id, it->name, it->priceCents, it->isUnique, cents::add(it->quantity, 1));
    } else {
      out.push_back(
          fresh(complement.id, complement.name, complement.priceCents, complement.isUnique, 1));
    }
    return out;
  }

  // A copy with one unit less of the complement with that id; an element at 1
  // unit or less is removed; an unknown id gives an unchanged copy.
  static std::vector<OrderComplement> decrement(std::span<const OrderComplement> complements,
                                                std::string_view id);

  // Add-ons of one portion of the line (equal to OrderItem::addonsCents).
  static std::int64_t itemExtrasCents(const OrderItem& line);

  // Absent groups count as none: (0, false).
  template <typename Group>
  static RequiredGroupsMin requiredGroupsMin(const std::optional<std::vector<Group>>& groups) {
    return groups ? requiredGroupsMin(*groups) : RequiredGroupsMin{};
  }

  template <typename Group>
  static RequiredGroupsMin requiredGroupsMin(const std::vector<Group>& groups) {
    RequiredGroupsMin result;
    for (const Group& group : groups) {
      if (!group.isActive || !group.required || group.minValue < 1) {
        continue;
      }
      using Item = std::remove_cvref_t<decltype(group.items.front())>;
      std::vector<const Item*> items;
      for (const Item& item : group.items) {
        if (item.isActive) {
          items.push_back(&item);
        }
      }
      std::stable_sort(items.begin(), items.end(),
                       [](const Item* a, const Item* b) { return a->priceCents < b->priceCents; });

      const std::int64_t cap = group.maxValue > 0 ? group.maxValue : kUnboundedGroupCap;
      std::int64_t remaining = group.minValue;
      std::int64_t groupCents = 0;
      for (const Item* item : items) {
        if (remaining < 1) {
          break;
        }
        std::int64_t take = std::min(cap, remaining);
        if (item->maxQuantity) {
          take = std::min(take, *item->maxQuantity);
        }
        // A negative maximum from a bad catalog row must not give money back.
        take = std::max<std::int64_t>(take, 0);
        groupCents = cents::add(groupCents, cents::mul(take, item->priceCents));
        remaining -= take;
      }

      std::set<std::int64_t> prices;
      for (const Item* item : items) {
        prices.insert(item->priceCents);
      }
      const bool fixedPrice = group.maxValue == group.minValue && prices.size() <= 1;
      if (groupCents > 0 && !fixedPrice) {
        result.varies = true;
      }
      result.cents = cents::add(result.cents, groupCents);
    }
    return result;
  }

 private:
  // How many units one item may take in a group without a maximum.
  static constexpr std::int64_t kUnboundedGroupCap = 99;

  static std::vector<OrderComplement>::iterator findById(std::vector<OrderComplement>& list,
                                                         std::string_view id);
  static OrderComplement fresh(const std::string& id, const std::string& name,
                               std::int64_t priceCents, bool isUnique, std::int64_t quantity);
};

}  // namespace pdv
