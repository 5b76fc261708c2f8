#pragma once
// The places of a composition group chosen by filling numbered places
// ("espaços"): which ingredient sits in which place. The order line keeps
// only how many units of each ingredient were chosen, so the arrangement is
// rebuilt from those quantities whenever a selector opens, keeping the places
// that still fit. None of these functions changes its arguments.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/models/catalog/composition_group_item.h"
#include "core/models/catalog/composition_grouped.h"

namespace pdv {

// One place: the ingredient id it holds, or nothing.
using SlotPlace = std::optional<std::string>;
using SlotArrangement = std::vector<SlotPlace>;
// Ingredient id to a positive count, in order of first appearance.
using SlotQuantities = std::vector<std::pair<std::string, std::int64_t>>;

// Places of a group: max_value when it is 1 or more, else min_value (never
// below 0).
std::int64_t slotCount(const CompositionGrouped& group);

// Index of the first empty place; -1 when every place is filled.
int nextEmptyIndex(const SlotArrangement& slots);

// The active items, free ones first, then cheaper before dearer, equal
// prices by position.
std::vector<CompositionGroupItem> sortSlotItems(const std::vector<CompositionGroupItem>& items);

// Places holding each ingredient, keys in order of first appearance.
SlotQuantities quantitiesFromSlots(const SlotArrangement& slots);

// The same counts, whatever the order; entries at 0 or below count as absent.
bool sameSlotQuantities(const SlotQuantities& a, const SlotQuantities& b);

// n places laid out from the quantities: units already in place stay where
// they are (the earliest places first), the rest fill the empty places in
// item order, then the ingredients the item order lacks; units that find no
// place are dropped. A previous arrangement of another length is ignored
// (all places empty).
SlotArrangement reconcileSlots(const SlotArrangement& previous, const SlotQuantities& quantities,
                               std::int64_t n, const std::vector<std::string>& itemOrder);

// Fills the empty places from the first on with the ingredient until it holds
// `maximum` places in all (no limit without one).
SlotArrangement fillEmptyWith(const SlotArrangement& slots, const std::string& ingredientId,
                              std::optional<std::int64_t> maximum);

// Whether the item may go into the place: always without a max_quantity,
// otherwise while the other places holding it number fewer than it.
bool canPlace(const SlotArrangement& slots, int index, const CompositionGroupItem& item);

// A copy with the place emptied (an index out of range changes nothing).
SlotArrangement clearSlot(const SlotArrangement& slots, int index);

// The header under the group's name: "Faltam 3 espaços", "Falta 1 espaço",
// or "4 espaços" when every place is filled (also with no place at all).
std::string slotHeaderText(const SlotArrangement& slots);

// How the places are drawn in rows: up to 4 in one row, more in two rows of
// ceil(n / 2), the second completed with blank cells.
struct SlotRowsLayout {
  int rows = 0;
  int columns = 0;
};
SlotRowsLayout slotRowsLayout(std::int64_t n);

// Whether the "Encher os vazios com ..." button is offered for the last
// picked item: at least two empty places and the fill would change
// something.
bool slotFillOffered(const SlotArrangement& slots, const CompositionGroupItem& lastPicked);

// The price of an option or place: "+R$ 2,50", or "grátis".
std::string slotPriceLabel(std::int64_t priceCents);

}  // namespace pdv
