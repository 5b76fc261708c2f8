/*
 * Answers the combo configurator's questions about groups from the groups, the configured sets and
 * the rows of positions passed in, keeping no state of its own. The bounds from comboGroupMin and
 * comboGroupMax feed the capacity rules, the pending check and the texts, so an absent bound reads
 * the same everywhere. comboBlocks and comboPendingItems both take the sets as configured, which
 * lets a set keep its meaning when some of its alternatives are hidden. Surcharges come in two
 * kinds: the least a product or path may cost before it is configured, and the exact amount for a
 * unit already placed.
 */
#include "pdv/compose/combo_group_rules.h"

#include <algorithm>
#include <set>

#include "core/utils/currency_utils.h"
#include "pdv/compose/configurator_rules.h"

namespace pdv {

namespace {

bool inAnySet(const ComboConfiguredSets& sets, const std::string& groupId) {
  return std::any_of(sets.begin(), sets.end(), [&](const auto& entry) {
    return std::any_of(entry.second.begin(), entry.second.end(),
                       [&](const ComboItem& g) { return g.id == groupId; });
  });
}

bool isSetNumber(const ComboConfiguredSets& sets, std::int64_t number) {
  return std::any_of(sets.begin(), sets.end(),
                     [&](const auto& entry) { return entry.first == number; });
}

// Null when the number has no set. The pointer leads into `sets` and is valid only as long as that
// list is unchanged.
const std::vector<ComboItem>* setOf(const ComboConfiguredSets& sets, std::int64_t number) {
  for (const auto& [key, members] : sets) {
    if (key == number) {
      return &members;
    }
  }
  return nullptr;
}

// A group without a row counts as holding 0 units, so callers need not create rows for untouched
// groups.
std::int64_t filledIn(const ComboPositionsById& positions, const std::string& groupId) {
  const auto it = positions.find(groupId);
  return it == positions.end() ? 0 : comboFilledCount(it->second);
}

// Both bounds are inclusive: with 1 to 3, holding 1 or 3 is fine, 0 or 4 is not.
bool outOfBounds(const ComboItem& group, std::int64_t held) {
  return held < comboGroupMin(group) || held > comboGroupMax(group);
}

// The catalog variation of a unit taken in a grid variation: the first
// product whose id is the unit's product or its parent and that has a
// variation in the same grid entry.
std::optional<std::string> unitVariationId(const OrderItem& unit,
                                           const std::vector<ProductModel>& catalog) {
  // The order's snapshot holds grid ids but not the catalog variation's id, so it has to be looked
  // up; without both grid ids there is nothing to look up.
  const OrderProduct& snapshot = unit.product;
  if (!snapshot.gridId || !snapshot.gridVariationId) {
    return std::nullopt;
  }
  for (const ProductModel& product : catalog) {
    // Both ids are accepted because the unit may carry the id of the catalog product itself or
    // point to it as its parent. A matching product that lacks the variation does not end the
    // search.
    if (product.id != snapshot.id && (!snapshot.parentId || product.id != *snapshot.parentId)) {
      continue;
    }
    for (const ProductVariation& variation : product.variations) {
      if (variation.gridId == *snapshot.gridId &&
          variation.gridVariationId == *snapshot.gridVariationId) {
        return variation.id;
      }
    }
  }
  return std::nullopt;
}

}  // namespace

std::int64_t comboGroupMin(const ComboItem& group) {
  return group.minValue.value_or(0);
}

std::int64_t comboGroupMax(const ComboItem& group) {
  return group.maxValue.value_or(1);
}

std::vector<OrderItem> comboUnits(const ComboPositions& positions) {
  std::vector<OrderItem> out;
  for (const auto& position : positions) {
    if (position) {
      out.push_back(*position);
    }
  }
  return out;
}

std::int64_t comboFilledCount(const ComboPositions& positions) {
  return std::count_if(positions.begin(), positions.end(),
                       [](const auto& position) { return position.has_value(); });
}

bool comboCanAdd(const ComboItem& group, std::int64_t held) {
  return held < comboGroupMax(group);
}

// Below the minimum one tap fills up to it, and after that units go in one at a time. With 3 to 5
// and 1 held it gives min(2, 4) = 2; with 3 held it gives 1; with 5 held it gives 0. The room left
// caps the first case: a minimum of 3 over a maximum of 2 fills 2 from empty.
std::int64_t comboFillCount(const ComboItem& group, std::int64_t held) {
  const std::int64_t min = comboGroupMin(group);
  const std::int64_t max = comboGroupMax(group);
  if (held < min) {
    return std::min(min - held, max - held);
  }
  return comboCanAdd(group, held) ? 1 : 0;
}

// True only when a tap would add several units, which happens only below the minimum.
bool comboFillHint(const ComboItem& group, std::int64_t held) {
  return comboFillCount(group, held) > 1;
}

// Both conditions must hold: 8 options with a maximum of 2 fold at 2 units but stay open at 1,
// while 5 options never fold.
bool comboCollapses(const ComboItem& group, std::size_t optionCount, std::int64_t held) {
  return optionCount >= kComboSearchThreshold && !comboCanAdd(group, held);
}

bool comboUnitIs(const OrderItem& unit, std::string_view productId) {
  return unit.product.id == productId;
}

bool comboUnitHasNote(const OrderItem& unit) {
  return unit.observation && !unit.observation->empty();
}

// Units with an observation are left out, by the same test as in comboRemovalIndex, so this count
// and the units that can be removed by product agree.
std::int64_t comboUnitsOf(std::span<const OrderItem> units, std::string_view productId) {
  return std::count_if(units.begin(), units.end(), [&](const OrderItem& unit) {
    return comboUnitIs(unit, productId) && !comboUnitHasNote(unit);
  });
}

std::int64_t comboRemovalIndex(const ComboPositions& positions, std::string_view productId) {
  // The index is signed so that the countdown can pass 0 and end; an empty row starts at -1 and
  // skips the loop.
  for (auto i = static_cast<std::int64_t>(positions.size()) - 1; i >= 0; --i) {
    const auto& position = positions[static_cast<std::size_t>(i)];
    if (position && comboUnitIs(*position, productId) && !comboUnitHasNote(*position)) {
      return i;
    }
  }
  return -1;
}

bool comboOptionMatches(const ProductModel& product, std::string_view search) {
  return addonMatches(product.name, search);
}

std::vector<ProductModel> comboFilterOptions(const std::vector<ProductModel>& products,
                                             std::string_view search) {
  std::vector<ProductModel> out;
  for (const ProductModel& product : products) {
    if (comboOptionMatches(product, search)) {
      out.push_back(product);
    }
  }
  return out;
}

// Used before a variation is chosen, so it gives the lowest price the product can have: an option
// of 300 for the product and one of 200 for a variation give 200. The exact surcharge of a chosen
// unit comes from comboUnitExtraCents.
std::int64_t comboOptionExtraCents(const ComboItem& group, const ProductModel& product) {
  // Kept optional so that a real surcharge of 0 is told apart from no option found yet.
  std::optional<std::int64_t> least;
  for (const ComboItemOption& option : group.options) {
    const bool names =
        option.productId == product.id ||
        std::any_of(product.variations.begin(), product.variations.end(),
                    [&](const ProductVariation& v) { return v.id == option.productId; });
    if (names && (!least || option.extraPriceCents < *least)) {
      least = option.extraPriceCents;
    }
  }
  return least.value_or(0);
}

std::int64_t comboPathExtraCents(const ComboItem& group,
                                 const std::vector<ProductModel>& products) {
  std::optional<std::int64_t> least;
  for (const ProductModel& product : products) {
    const std::int64_t extra = comboOptionExtraCents(group, product);
    // One product without surcharge settles the answer, so the rest need not be read: extras of
    // 300 and 200 give 200, but 300, 0 and 200 give 0.
    if (extra < 1) {
      return 0;
    }
    least = least ? std::min(*least, extra) : extra;
  }
  return least.value_or(0);
}

std::int64_t comboUnitExtraCents(const ComboItem& group, const OrderItem& unit,
                                 const std::vector<ProductModel>& catalog) {
  // The variation id must be held in a local, because the view passed to the lookup points into
  // it.
  const std::optional<std::string> variation = unitVariationId(unit, catalog);
  std::optional<std::string_view> variationView;
  if (variation) {
    variationView = *variation;
  }
  std::optional<std::string_view> parent;
  if (unit.product.parentId) {
    parent = *unit.product.parentId;
  }
  return group.surchargeCentsFor(variationView, unit.product.id, parent);
}

std::int64_t comboSelectionExtraCents(const std::vector<ComboItem>& groups,
                                      const ComboPositionsById& positions,
                                      const std::vector<ProductModel>& catalog) {
  std::int64_t sum = 0;
  for (const ComboItem& group : groups) {
    const auto it = positions.find(group.id);
    // Only the listed groups count: a row whose group is not in `groups` adds nothing, and a group
    // without a row is skipped.
    if (it == positions.end()) {
      continue;
    }
    for (const auto& position : it->second) {
      if (position) {
        sum += comboUnitExtraCents(group, *position, catalog);
      }
    }
  }
  return sum;
}

ComboItem comboOptionalGroup(const ComboItem& group) {
  if (comboGroupMin(group) <= 0) {
    return group;
  }
  ComboItem copy = group;
  copy.minValue = 0;
  return copy;
}

// Blocks follow the order of the groups, and a set stands where its first member stands. The
// `shown` test is applied only to members of sets; groups outside them always get a block. An
// empty test shows every member.
std::vector<ComboBlock> comboBlocks(const std::vector<ComboItem>& groups,
                                    const ComboConfiguredSets& sets, const ComboGroupTest& shown) {
  std::vector<ComboBlock> blocks;
  std::set<std::int64_t> handled;
  for (const ComboItem& group : groups) {
    // An alternative number without a configured set, such as one carried by a single slot, makes
    // the group an ordinary one.
    if (!group.alternativeGroup || !isSetNumber(sets, *group.alternativeGroup)) {
      blocks.push_back(ComboBlock{group, std::nullopt, {}, false});
      continue;
    }
    const std::int64_t number = *group.alternativeGroup;
    // The first member has already dealt with the whole set, so later members must not add it
    // again.
    if (!handled.insert(number).second) {
      continue;
    }
    std::vector<ComboItem> alternatives;
    // Members are taken from `groups`, not from the set, so the block carries the groups as the
    // caller passed them, for instance with reduced options.
    for (const ComboItem& candidate : groups) {
      if (candidate.alternativeGroup == number && (!shown || shown(candidate))) {
        alternatives.push_back(candidate);
      }
    }
    if (alternatives.empty()) {
      continue;
    }
    // Judged on the whole configured set, hidden members included. setOf cannot return null here
    // because the number passed isSetNumber above.
    const bool required = comboSetRequired(*setOf(sets, number));
    // A choice of one is no choice, so the path becomes a plain block. If A needs 1, B needs 0 and
    // B is hidden, the set is optional and A is shown with a minimum of 0; keeping its 1 would
    // present an optional path as required.
    if (alternatives.size() == 1) {
      blocks.push_back(
          ComboBlock{required ? alternatives.front() : comboOptionalGroup(alternatives.front()),
                     std::nullopt,
                     {},
                     false});
      continue;
    }
    ComboItem lead = alternatives.front();
    blocks.push_back(ComboBlock{std::move(lead), number, std::move(alternatives), required});
  }
  return blocks;
}

std::vector<std::string> comboPendingItems(const std::vector<ComboItem>& groups,
                                           const ComboPositionsById& positions,
                                           const ComboConfiguredSets& sets,
                                           const ComboGroupTest& offerable) {
  std::set<std::string> pending;
  for (const auto& [number, members] : sets) {
    std::vector<const ComboItem*> filled;
    for (const ComboItem& group : members) {
      if (filledIn(positions, group.id) > 0) {
        filled.push_back(&group);
      }
    }
    // Only one path of a set may be filled, so each filled one is reported, even if its own count
    // is within bounds.
    if (filled.size() >= 2) {
      for (const ComboItem* group : filled) {
        pending.insert(group->id);
      }
    } else if (filled.size() == 1) {
      if (outOfBounds(*filled.front(), filledIn(positions, filled.front()->id))) {
        pending.insert(filled.front()->id);
      }
    } else if (comboSetRequired(members) && !members.empty()) {
      // An empty required set is reported through one member only: the first that can be offered,
      // or simply the first when none can. Without a test the first member is taken.
      const auto standIn = std::find_if(members.begin(), members.end(), [&](const ComboItem& g) {
        return !offerable || offerable(g);
      });
      pending.insert(standIn != members.end() ? standIn->id : members.front().id);
    }
  }
  for (const ComboItem& group : groups) {
    // Set members are skipped here, since an unfilled path below its minimum is fine when another
    // path is filled.
    if (!inAnySet(sets, group.id) && outOfBounds(group, filledIn(positions, group.id))) {
      pending.insert(group.id);
    }
  }
  std::vector<std::string> out;
  auto take = [&](const std::string& id) {
    // Erasing as it goes makes each id come out once, even when a group appears both in `groups`
    // and in a set.
    if (pending.erase(id) > 0) {
      out.push_back(id);
    }
  };
  for (const ComboItem& group : groups) {
    take(group.id);
  }
  // A second pass for set members that are not in `groups`, such as hidden ones; without it their
  // pending state would be lost.
  for (const auto& [number, members] : sets) {
    for (const ComboItem& group : members) {
      take(group.id);
    }
  }
  return out;
}

std::string comboGroupRuleText(const ComboItem& group) {
  const std::int64_t min = comboGroupMin(group);
  const std::int64_t max = comboGroupMax(group);
  if (min == max) {
    return "Escolha " + std::to_string(min);
  }
  return "Escolha de " + std::to_string(min) + " a " + std::to_string(max);
}

std::string comboGroupCountText(const ComboItem& group, std::int64_t held) {
  return std::to_string(held) + "/" + std::to_string(comboGroupMax(group));
}

std::string comboCollapsedSummary(std::span<const OrderItem> units) {
  // The map sorts by product id, so the order of first appearance has to be kept apart from the
  // counts.
  std::vector<std::string> order;
  std::map<std::string, std::pair<std::int64_t, std::string>> byProduct;
  for (const OrderItem& unit : units) {
    auto [it, added] = byProduct.try_emplace(unit.product.id, 0, std::string());
    if (added) {
      order.push_back(unit.product.id);
    }
    it->second.first += 1;
    it->second.second = unit.product.displayName();
  }
  std::string out;
  for (const std::string& id : order) {
    if (!out.empty()) {
      out += ", ";
    }
    const auto& [count, name] = byProduct.at(id);
    out += std::to_string(count) + "\u00D7 " + name;
  }
  return out;
}

std::string comboPathChipPrice(std::int64_t cents) {
  // An amount of 0 or less gives no text, which fits comboPathExtraCents returning 0 as soon as
  // one product on the path is free.
  if (cents <= 0) {
    return {};
  }
  return "+" + CurrencyUtils::format(cents) + " cada";
}

}  // namespace pdv
