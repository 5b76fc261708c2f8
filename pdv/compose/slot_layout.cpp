/*
 * Lays a group's chosen ingredients out over numbered places and converts between that arrangement
 * and a quantity per ingredient. quantitiesFromSlots counts an arrangement; reconcileSlots goes
 * the other way and keeps ingredients where they already were. Around these two, helpers find,
 * fill and clear places, order the items on offer and produce the texts and row shape. The
 * functions take their input as const and return new values, so a caller has to store the returned
 * arrangement for a change to take effect.
 */
#include "pdv/compose/slot_layout.h"

#include <algorithm>
#include <map>

#include "core/utils/currency_utils.h"

namespace pdv {

namespace {

// Also turns away the -1 that nextEmptyIndex gives for a full arrangement, so clearSlot then
// returns an unchanged copy.
bool slotIndexValid(const SlotArrangement& slots, int index) {
  return index >= 0 && static_cast<std::size_t>(index) < slots.size();
}

std::int64_t placesHolding(const SlotArrangement& slots, const std::string& ingredientId) {
  return std::count_if(slots.begin(), slots.end(),
                       [&](const SlotPlace& place) { return place && *place == ingredientId; });
}

}  // namespace

// The maximum decides, and the minimum stands in when no maximum is set: 4 and 2 give 4 places, 0
// and 2 give 2. A negative result becomes 0.
std::int64_t slotCount(const CompositionGrouped& group) {
  const std::int64_t n = group.maxValue >= 1 ? group.maxValue : group.minValue;
  return std::max<std::int64_t>(n, 0);
}

int nextEmptyIndex(const SlotArrangement& slots) {
  for (std::size_t i = 0; i < slots.size(); ++i) {
    if (!slots[i]) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

// Drops inactive items, then puts free ones first, cheaper before dearer, and equal prices by
// position: 300, 0, 150 becomes 0, 150, 300. The stable sort keeps the given order for full ties.
std::vector<CompositionGroupItem> sortSlotItems(const std::vector<CompositionGroupItem>& items) {
  std::vector<CompositionGroupItem> out;
  std::copy_if(items.begin(), items.end(), std::back_inserter(out),
               [](const CompositionGroupItem& item) { return item.isActive; });
  std::stable_sort(out.begin(), out.end(),
                   [](const CompositionGroupItem& a, const CompositionGroupItem& b) {
                     const bool freeA = a.priceCents == 0;
                     const bool freeB = b.priceCents == 0;
                     if (freeA != freeB) {
                       return freeA;
                     }
                     if (a.priceCents != b.priceCents) {
                       return a.priceCents < b.priceCents;
                     }
                     return a.position < b.position;
                   });
  return out;
}

// Ids come out in order of first appearance, which a map would lose: b, empty, a, b gives b 2 and
// a 1.
SlotQuantities quantitiesFromSlots(const SlotArrangement& slots) {
  SlotQuantities out;
  for (const SlotPlace& place : slots) {
    if (!place) {
      continue;
    }
    auto it =
        std::find_if(out.begin(), out.end(), [&](const auto& e) { return e.first == *place; });
    if (it == out.end()) {
      out.emplace_back(*place, 1);
    } else {
      ++it->second;
    }
  }
  return out;
}

// Order does not matter, repeated ids are added up, and counts of zero or less are ignored, so a 1
// with b 0 equals a 1 alone.
bool sameSlotQuantities(const SlotQuantities& a, const SlotQuantities& b) {
  const auto asMap = [](const SlotQuantities& q) {
    std::map<std::string, std::int64_t> m;
    for (const auto& [id, count] : q) {
      if (count > 0) {
        m[id] += count;
      }
    }
    return m;
  };
  return asMap(a) == asMap(b);
}

// First keeps what may stay in place, then fills the gaps with what is left. With previous a, b,
// empty and quantities a 1 and c 2 over three places, a stays, b goes and c takes the other two.
SlotArrangement reconcileSlots(const SlotArrangement& previous, const SlotQuantities& quantities,
                               std::int64_t n, const std::vector<std::string>& itemOrder) {
  SlotArrangement out(static_cast<std::size_t>(std::max<std::int64_t>(n, 0)));
  if (!previous.empty() && previous.size() != out.size()) {
    return out;
  }
  std::map<std::string, std::int64_t> remaining;
  for (const auto& [id, count] : quantities) {
    remaining[id] += count;
  }
  // Places are honoured from the left: if a stood twice and only one is wanted, the first stays
  // and the second is freed.
  for (std::size_t i = 0; i < previous.size(); ++i) {
    if (previous[i]) {
      auto it = remaining.find(*previous[i]);
      if (it != remaining.end() && it->second >= 1) {
        out[i] = previous[i];
        --it->second;
      }
    }
  }
  // Ids missing from itemOrder are appended so that they are placed too, after the known ones.
  std::vector<std::string> fillOrder = itemOrder;
  for (const auto& entry : quantities) {
    if (std::find(itemOrder.begin(), itemOrder.end(), entry.first) == itemOrder.end()) {
      fillOrder.push_back(entry.first);
    }
  }
  for (const std::string& id : fillOrder) {
    auto it = remaining.find(id);
    while (it != remaining.end() && it->second >= 1) {
      const int empty = nextEmptyIndex(out);
      // With no place left, the remaining quantity is dropped: a 3 over two places gives a, a.
      if (empty < 0) {
        return out;
      }
      out[static_cast<std::size_t>(empty)] = id;
      --it->second;
    }
  }
  return out;
}

// Places already holding the ingredient count towards the maximum: a followed by three empty
// places with a maximum of 3 becomes a, a, a, empty. Without a maximum every gap is filled.
SlotArrangement fillEmptyWith(const SlotArrangement& slots, const std::string& ingredientId,
                              std::optional<std::int64_t> maximum) {
  SlotArrangement out = slots;
  std::int64_t held = placesHolding(slots, ingredientId);
  for (SlotPlace& place : out) {
    if (maximum && held >= *maximum) {
      break;
    }
    if (!place) {
      place = ingredientId;
      ++held;
    }
  }
  return out;
}

// The target place is not counted, because the item would replace what is there. For a, a, b with
// a maximum of 2, a may go on index 0 but not on index 2.
bool canPlace(const SlotArrangement& slots, int index, const CompositionGroupItem& item) {
  if (!item.maxQuantity) {
    return true;
  }
  std::int64_t others = 0;
  for (std::size_t i = 0; i < slots.size(); ++i) {
    if (static_cast<int>(i) != index && slots[i] && *slots[i] == item.ingredientId) {
      ++others;
    }
  }
  return others < *item.maxQuantity;
}

SlotArrangement clearSlot(const SlotArrangement& slots, int index) {
  SlotArrangement out = slots;
  if (slotIndexValid(out, index)) {
    out[static_cast<std::size_t>(index)].reset();
  }
  return out;
}

std::string slotHeaderText(const SlotArrangement& slots) {
  const auto empty =
      std::count_if(slots.begin(), slots.end(), [](const SlotPlace& place) { return !place; });
  if (empty >= 2) {
    return "Faltam " + std::to_string(empty) + " espa\u00E7os";
  }
  if (empty == 1) {
    return "Falta 1 espa\u00E7o";
  }
  return std::to_string(slots.size()) + " espa\u00E7os";
}

// Up to four places fit in one row; more are split over two, rounding up, so 5 gives 3 per row and
// 7 gives 4.
SlotRowsLayout slotRowsLayout(std::int64_t n) {
  if (n <= 0) {
    return {};
  }
  if (n <= 4) {
    return {1, static_cast<int>(n)};
  }
  return {2, static_cast<int>((n + 1) / 2)};
}

// Needs two gaps or more, and a trial fill that changes something. For a, a, empty, empty with a
// maximum of 2 the trial changes nothing, so no fill is offered.
bool slotFillOffered(const SlotArrangement& slots, const CompositionGroupItem& lastPicked) {
  const auto empty =
      std::count_if(slots.begin(), slots.end(), [](const SlotPlace& place) { return !place; });
  return empty >= 2 &&
         fillEmptyWith(slots, lastPicked.ingredientId, lastPicked.maxQuantity) != slots;
}

std::string slotPriceLabel(std::int64_t priceCents) {
  return priceCents != 0 ? "+" + CurrencyUtils::format(priceCents) : "gr\u00E1tis";
}

}  // namespace pdv
