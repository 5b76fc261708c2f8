/*
 * Holds one row of optional units per combo group and works out from those rows what is shown,
 * pending, picked and charged. The constructor sizes each row to its group's maximum and nothing
 * resizes it later, so removing a unit leaves a hole and adding one looks for a hole. Options come
 * in separately through setOptions; until a group's options are there it counts as offerable but
 * is not auto filled. In an alternative set, held units outrank the remembered path, which is
 * consulted only while no alternative has a unit.
 */
#include "pdv/compose/combo_screen_state.h"

#include <algorithm>
#include <cmath>

#include "base/crypto/uuid.h"
#include "core/utils/cents_math.h"
#include "core/utils/complement_quantity.h"

namespace pdv {

namespace {

// positionsOf returns a reference, so its answer for an unknown group has to be an object that
// outlives the call.
const ComboPositions kNoPositions;

bool holdsUnits(const ComboPositions& positions) {
  return comboFilledCount(positions) > 0;
}

}  // namespace

// Copies through the JSON form, so the copy carries what toJson and fromJson preserve, and then
// replaces the id.
OrderItem comboFreshCopy(const OrderItem& unit) {
  OrderItem copy = OrderItem::fromJson(unit.toJson());
  copy.id = uuidV4();
  return copy;
}

// Keeps the line's id. The line's own quantity is not carried over, since hydrate reads it as the
// combo count. A product of 1500 cents with 250 of extras gives a unit of 1750, passed for both
// price arguments because the quantity is 1.
OrderItem comboUnitFromLine(const OrderItem& line) {
  const std::int64_t price =
      cents::add(line.product.priceCents, ComplementQuantity::itemExtrasCents(line));
  OrderItem unit(line.id, line.product, 1, price, price, line.createdAt, line.updatedAt);
  unit.complements = line.complements;
  copyComboUnitChoices(line, unit);
  return unit;
}

ComboScreenState::ComboScreenState(ComboModel combo, std::vector<ComboItem> items,
                                   std::optional<std::vector<OrderItem>> prefilled)
    : combo_(std::move(combo)), editMode_(prefilled.has_value()), items_(std::move(items)) {
  // Sets come from all the combo's slots, not just the items shown, so a set keeps its number even
  // when some of its alternatives are not offered.
  configured_ = comboConfiguredSets(combo_.items);
  for (const ComboItem& group : items_) {
    // A negative maximum becomes 0 before the unsigned cast, giving an empty row that can never
    // hold a unit.
    slots_[group.id] =
        ComboPositions(static_cast<std::size_t>(std::max<std::int64_t>(comboGroupMax(group), 0)));
  }
  if (prefilled && !prefilled->empty()) {
    hydrate(*prefilled);
  }
}

// Expects at least one line, as front() is read unchecked. Lines without combo data, of a group
// not shown, or beyond the row's size are skipped.
void ComboScreenState::hydrate(const std::vector<OrderItem>& lines) {
  comboCount_ = std::clamp<std::int64_t>(lines.front().quantity, 1, kComboMaxCount);
  for (const OrderItem& line : lines) {
    if (!line.combo) {
      continue;
    }
    const auto row = slots_.find(line.combo->itemId);
    if (row == slots_.end()) {
      continue;
    }
    const auto empty = std::find_if(row->second.begin(), row->second.end(),
                                    [](const auto& position) { return !position.has_value(); });
    if (empty != row->second.end()) {
      *empty = comboUnitFromLine(line);
    }
  }
  for (const ComboItem& group : items_) {
    if (group.alternativeGroup && holdsUnits(positionsOf(group.id))) {
      // try_emplace keeps the first alternative in item order that holds units, should the lines
      // fill more than one of a set.
      chosenPaths_.try_emplace(*group.alternativeGroup, group.id);
    }
  }
}

const ComboPositions& ComboScreenState::positionsOf(const std::string& groupId) const {
  const auto it = slots_.find(groupId);
  return it == slots_.end() ? kNoPositions : it->second;
}

const ComboItem* ComboScreenState::group(const std::string& groupId) const {
  const auto it = std::find_if(items_.begin(), items_.end(),
                               [&](const ComboItem& g) { return g.id == groupId; });
  return it == items_.end() ? nullptr : &*it;
}

// Fractions are cut and the result held within 1 and kComboMaxCount: 2.9 gives 2 and 0.4 gives 1.
// Clamping comes before the cast because converting an out-of-range double to an integer is
// undefined. NaN and infinities leave the count as it was.
void ComboScreenState::setComboCount(double count) {
  if (!std::isfinite(count)) {
    return;
  }
  comboCount_ = static_cast<std::int64_t>(
      std::clamp(std::trunc(count), 1.0, static_cast<double>(kComboMaxCount)));
}

// Null means the options have not arrived, which differs from an empty list, meaning the group has
// none. The pointer holds only until setOptions replaces the map.
const std::vector<ComboOption>* ComboScreenState::optionsOf(const std::string& groupId) const {
  const auto it = options_.find(groupId);
  return it == options_.end() ? nullptr : &it->second;
}

bool ComboScreenState::offerable(const ComboItem& group) const {
  if (!slots_.contains(group.id)) {
    return false;
  }
  const std::vector<ComboOption>* options = optionsOf(group.id);
  return options == nullptr || !options->empty();
}

// A group whose options arrived empty stays visible while it holds units, so a restored choice
// does not vanish from the screen.
bool ComboScreenState::shown(const ComboItem& group) const {
  return offerable(group) || (slots_.contains(group.id) && holdsUnits(positionsOf(group.id)));
}

std::vector<ComboBlock> ComboScreenState::blocks() const {
  return comboBlocks(items_, configured_, [this](const ComboItem& g) { return shown(g); });
}

// Judged by offerable rather than shown, so a group visible just for its held units is not passed
// as one that can still be filled.
std::vector<std::string> ComboScreenState::pending() const {
  return comboPendingItems(items_, slots_, configured_,
                           [this](const ComboItem& g) { return offerable(g); });
}

// Can return several ids when restored lines filled more than one alternative; selectPath relies
// on seeing them all.
std::vector<std::string> ComboScreenState::pickedIn(
    std::int64_t number, const std::vector<ComboItem>& alternatives) const {
  std::vector<std::string> picked;
  for (const ComboItem& alternative : alternatives) {
    if (holdsUnits(positionsOf(alternative.id))) {
      picked.push_back(alternative.id);
    }
  }
  if (!picked.empty()) {
    return picked;
  }
  const auto chosen = chosenPaths_.find(number);
  if (chosen != chosenPaths_.end() &&
      std::any_of(alternatives.begin(), alternatives.end(),
                  [&](const ComboItem& g) { return g.id == chosen->second; })) {
    picked.push_back(chosen->second);
  }
  return picked;
}

bool ComboScreenState::canSubmit() const {
  const bool anyUnit = std::any_of(slots_.begin(), slots_.end(),
                                   [](const auto& entry) { return holdsUnits(entry.second); });
  // The unit check matters for a combo of optional groups, where nothing is pending even with
  // every row empty.
  return anyUnit && pending().empty();
}

// Price of one combo: base, add-ons of each held unit, and the selection's surcharge. With base
// 2000, add-ons 300 and no surcharge it is 2300, and totalCents for a count of 2 gives 4600.
std::int64_t ComboScreenState::unitPriceCents(std::int64_t baseCents,
                                              const std::vector<ProductModel>& catalog) const {
  std::int64_t extras = 0;
  for (const auto& [id, positions] : slots_) {
    for (const auto& position : positions) {
      if (position) {
        extras = cents::add(extras, ComplementQuantity::itemExtrasCents(*position));
      }
    }
  }
  return cents::add(cents::add(baseCents, extras),
                    comboSelectionExtraCents(items_, slots_, catalog));
}

std::int64_t ComboScreenState::totalCents(std::int64_t baseCents,
                                          const std::vector<ProductModel>& catalog) const {
  return cents::mul(unitPriceCents(baseCents, catalog), comboCount_);
}

std::vector<ComboSlotSelection> ComboScreenState::selections() const {
  std::vector<ComboSlotSelection> out;
  for (const ComboItem& group : items_) {
    for (const auto& position : positionsOf(group.id)) {
      if (position) {
        out.push_back({group, *position});
      }
    }
  }
  return out;
}

// Only plans; the rows stay unchanged. Members of a configured set are skipped because filling one
// would choose a path for the user. A group whose alternative number forms no set is treated as a
// plain one.
std::vector<std::pair<std::string, ComboOption>> ComboScreenState::autoFillPlan() const {
  std::vector<std::pair<std::string, ComboOption>> plan;
  for (const ComboItem& group : items_) {
    if (group.alternativeGroup &&
        std::any_of(configured_.begin(), configured_.end(),
                    [&](const auto& entry) { return entry.first == *group.alternativeGroup; })) {
      continue;
    }
    const std::vector<ComboOption>* options = optionsOf(group.id);
    if (comboGroupMin(group) <= 0 || options == nullptr || options->size() != 1 ||
        !options->front().simpleChoice || holdsUnits(positionsOf(group.id))) {
      continue;
    }
    plan.emplace_back(group.id, options->front());
  }
  return plan;
}

std::optional<std::string> ComboScreenState::nextPendingTarget(const std::string& groupId) const {
  const std::vector<std::string> pendingIds = pending();
  const auto at = std::find_if(items_.begin(), items_.end(),
                               [&](const ComboItem& g) { return g.id == groupId; });
  // The search runs forward without wrapping round; an unknown group id starts it from the first
  // item.
  auto from = at == items_.end() ? items_.begin() : std::next(at);
  const auto next = std::find_if(from, items_.end(), [&](const ComboItem& g) {
    return std::find(pendingIds.begin(), pendingIds.end(), g.id) != pendingIds.end();
  });
  if (next == items_.end()) {
    return std::nullopt;
  }
  for (const ComboBlock& block : blocks()) {
    if (std::any_of(block.alternatives.begin(), block.alternatives.end(),
                    [&](const ComboItem& g) { return g.id == next->id; })) {
      return block.lead.id;
    }
  }
  return next->id;
}

// Asks about the option's product, not its variation: a held unit of the same product already
// leads to unpick or keep. An unknown group gives keep.
ComboPickAction ComboScreenState::pickAction(const std::string& groupId,
                                             const ComboOption& option) const {
  if (!option.simpleChoice) {
    return ComboPickAction::configure;
  }
  const std::vector<OrderItem> units = comboUnits(positionsOf(groupId));
  if (comboUnitsOf(units, option.product.id) == 0) {
    return ComboPickAction::build;
  }
  const ComboItem* g = group(groupId);
  return g != nullptr && comboGroupMin(*g) < 1 ? ComboPickAction::unpick : ComboPickAction::keep;
}

void ComboScreenState::selectPath(const ComboBlock& block, const ComboItem& alternative) {
  if (!block.alternativeNumber) {
    return;
  }
  const std::int64_t number = *block.alternativeNumber;
  const std::vector<std::string> picked = pickedIn(number, block.alternatives);
  // With two alternatives filled neither is current, so tapping one keeps its units and empties
  // the other.
  const bool onCurrent = picked.size() == 1 && picked.front() == alternative.id;
  if (onCurrent && block.required) {
    return;
  }
  // Tapping the current path of an optional set clears both the remembered path and the units.
  // Were either left, pickedIn would still report the alternative as picked.
  if (onCurrent) {
    chosenPaths_.erase(number);
    for (const ComboItem& other : block.alternatives) {
      emptyGroup(other.id);
    }
    return;
  }
  chosenPaths_[number] = alternative.id;
  for (const ComboItem& other : block.alternatives) {
    if (other.id != alternative.id) {
      emptyGroup(other.id);
    }
  }
}

// Resets the positions in place instead of clearing the vector, because the row's length is the
// group's capacity.
void ComboScreenState::emptyGroup(const std::string& groupId) {
  const auto row = slots_.find(groupId);
  if (row != slots_.end()) {
    std::fill(row->second.begin(), row->second.end(), std::nullopt);
  }
}

void ComboScreenState::placeSingle(const std::string& groupId, const OrderItem& unit) {
  const auto row = slots_.find(groupId);
  if (row == slots_.end() || row->second.empty()) {
    return;
  }
  emptyGroup(groupId);
  row->second.front() = comboFreshCopy(unit);
}

// Holes are filled first to last. With n = 3 and two empty positions, two copies are placed and
// the third is dropped.
void ComboScreenState::addUnits(const std::string& groupId, const OrderItem& unit, std::int64_t n) {
  const auto row = slots_.find(groupId);
  if (row == slots_.end()) {
    return;
  }
  for (auto& position : row->second) {
    if (n <= 0) {
      break;
    }
    if (!position) {
      position = comboFreshCopy(unit);
      --n;
    }
  }
}

// Unlike placeSingle and addUnits, stores the unit itself, with its id unchanged.
void ComboScreenState::placeConfigured(const std::string& groupId, OrderItem unit) {
  const ComboItem* g = group(groupId);
  const auto row = slots_.find(groupId);
  if (g == nullptr || row == slots_.end() || row->second.empty()) {
    return;
  }
  if (comboGroupMax(*g) == 1) {
    emptyGroup(groupId);
    row->second.front() = std::move(unit);
    return;
  }
  const auto empty = std::find_if(row->second.begin(), row->second.end(),
                                  [](const auto& position) { return !position.has_value(); });
  if (empty != row->second.end()) {
    *empty = std::move(unit);
  }
}

// Acts on a filled position only, so an edit that ends after its unit was removed does not bring
// it back.
void ComboScreenState::replaceUnit(const std::string& groupId, std::size_t position,
                                   OrderItem unit) {
  const auto row = slots_.find(groupId);
  if (row != slots_.end() && position < row->second.size() && row->second[position]) {
    row->second[position] = std::move(unit);
  }
}

// Later units do not shift down, so the position indexes of the others stay valid.
void ComboScreenState::removeUnit(const std::string& groupId, std::size_t position) {
  const auto row = slots_.find(groupId);
  if (row != slots_.end() && position < row->second.size()) {
    row->second[position].reset();
  }
}

// A simple option leaves the choice of position to comboRemovalIndex. Otherwise the last unit of
// the product goes: in a row A, B, A, empty, decrementing A clears index 2. An index below 0 means
// there was nothing to remove.
void ComboScreenState::decrement(const std::string& groupId, const ComboOption& option) {
  const auto row = slots_.find(groupId);
  if (row == slots_.end()) {
    return;
  }
  std::int64_t index = -1;
  if (option.simpleChoice) {
    index = comboRemovalIndex(row->second, option.product.id);
  } else {
    for (auto i = static_cast<std::int64_t>(row->second.size()) - 1; i >= 0; --i) {
      const auto& position = row->second[static_cast<std::size_t>(i)];
      if (position && comboUnitIs(*position, option.product.id)) {
        index = i;
        break;
      }
    }
  }
  if (index >= 0) {
    row->second[static_cast<std::size_t>(index)].reset();
  }
}

}  // namespace pdv
