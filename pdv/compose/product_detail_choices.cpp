/*
 * Computes the configurator's next state from the current one and leaves the state passed in
 * untouched. A group edit copies the group's list with itemsOf, changes the copy and writes it
 * back through withGroupItems; paid complements live in a flat list of their own. Choosing a
 * variation resets the choices tied to the previous one, while initializeFromOrderItem rebuilds
 * them from a cart line. The complement limit and the rebuild dereference state.product, so it
 * must be set by then.
 */
#include "pdv/compose/product_detail_choices.h"

#include <algorithm>

#include "core/utils/cents_math.h"
#include "core/utils/complement_quantity.h"
#include "core/utils/product_restriction.h"
#include "pdv/compose/configurator_rules.h"

namespace pdv {

namespace {

// A group item in the shape ComplementQuantity::increment reads.
struct GroupEntry {
  std::string id;
  std::string name;
  std::int64_t priceCents = 0;
  // Group items are passed with false here; their own ceiling is maxQuantity, which is tested
  // before the increment.
  bool isUnique = false;
};

// Replaces a group's choice in place, appends a new group, or drops the
// group when nothing is left in it.
GroupChoices withGroup(GroupChoices groups, const std::string& groupId,
                       std::vector<OrderComplement> items) {
  const auto it = std::find_if(groups.begin(), groups.end(),
                               [&](const GroupChoice& g) { return g.groupId == groupId; });
  // An empty list means that the group has no choice, so no entry with zero items is stored. For a
  // group that was not present this leaves the list unchanged.
  if (items.empty()) {
    if (it != groups.end()) {
      groups.erase(it);
    }
  } else if (it != groups.end()) {
    // Replacing the items in place keeps the group's position, so groups stay in the order in
    // which they were first chosen.
    it->items = std::move(items);
  } else {
    groups.push_back(GroupChoice{groupId, std::move(items)});
  }
  return groups;
}

// Returns a copy that the caller may edit freely. A group without a stored choice gives an empty
// list, so callers need no null check.
std::vector<OrderComplement> itemsOf(const ProductDetailState& state, const std::string& groupId) {
  const std::vector<OrderComplement>* items = state.groupItems(groupId);
  return items != nullptr ? *items : std::vector<OrderComplement>{};
}

// Counts units rather than entries: two items with quantities 2 and 3 give 5.
std::int64_t totalOf(const std::vector<OrderComplement>& items) {
  std::int64_t total = 0;
  for (const OrderComplement& c : items) {
    total = cents::add(total, c.quantity);
  }
  return total;
}

// Common last step of the group edits. Passing an empty list is how a group gets removed from the
// state.
ProductDetailState withGroupItems(const ProductDetailState& state, const std::string& groupId,
                                  std::vector<OrderComplement> items) {
  return state.copyWith(
      {.selectedComplements = withGroup(state.selectedComplements, groupId, std::move(items))});
}

// Builds a fresh entry for a group choice; the fields not assigned here keep the defaults of
// OrderComplement.
OrderComplement groupEntry(const std::string& ingredientId, std::string name,
                           std::int64_t priceCents, std::int64_t quantity) {
  OrderComplement c;
  c.id = ingredientId;
  c.name = std::move(name);
  c.priceCents = priceCents;
  c.quantity = quantity;
  return c;
}

}  // namespace

std::int64_t ProductDetailChoices::groupLimit(const CompositionGrouped& group) {
  return group.maxValue < 1 ? kUnboundedGroupLimit : group.maxValue;
}

std::string ProductDetailChoices::ingredientName(const std::optional<IngredientModel>& given,
                                                 const std::optional<IngredientModel>& cached) {
  if (given && !given->name.empty()) {
    return given->name;
  }
  if (cached && !cached->name.empty()) {
    return cached->name;
  }
  return kUnavailableName;
}

// Quantity, observation and question answers are not named among the changes, whereas group
// choices, paid complements, flavour count and divider are reset.
ProductDetailState ProductDetailChoices::setVariation(const ProductDetailState& state,
                                                      std::optional<ProductVariation> variation) {
  // Each composition of the new variation starts out as kept. The ids are gathered first because
  // the variation is moved into the changes further down.
  std::set<std::string> kept;
  if (variation && variation->compositions) {
    for (const Composition& c : *variation->compositions) {
      kept.insert(c.ingredientId);
    }
  }
  ProductDetailChanges changes{
      .selectedComplements = GroupChoices{},
      .keptCompositionIds = std::move(kept),
      .selectedProductComplements = std::vector<OrderComplement>{},
      .selectedFlavorCount = 1,
      .clearDivider = true,
  };
  // An absent variation is passed on as clearVariation, not as an empty selectedVariation.
  if (variation) {
    changes.selectedVariation = std::move(variation);
  } else {
    changes.clearVariation = true;
  }
  return state.copyWith(std::move(changes));
}

// Fractions are kept: 0.5 stays 0.5, while 0 and -2 both become 1.
ProductDetailState ProductDetailChoices::setQuantity(const ProductDetailState& state,
                                                     double quantity) {
  // Also refuses NaN, which compares false.
  return state.copyWith({.quantity = quantity > 0 ? quantity : 1.0});
}

ProductDetailState ProductDetailChoices::setObservation(const ProductDetailState& state,
                                                        std::optional<std::string> text) {
  ProductDetailState next = state;
  // The field is assigned on a copy of the state, so an absent or empty text erases an earlier
  // observation. Only a zero-length text counts as empty; a single space is stored.
  next.observation = text && !text->empty() ? std::move(text) : std::nullopt;
  return next;
}

ProductDetailState ProductDetailChoices::selectQuestionAnswer(const ProductDetailState& state,
                                                              const std::string& questionId,
                                                              std::optional<std::string> optionId) {
  std::map<std::string, std::string> answers = state.selectedQuestionAnswers;
  // A question holds one answer, so a new option overwrites the former one. No option withdraws
  // the answer, which does nothing if there was none.
  if (optionId) {
    answers[questionId] = std::move(*optionId);
  } else {
    answers.erase(questionId);
  }
  return state.copyWith({.selectedQuestionAnswers = std::move(answers)});
}

ProductDetailState ProductDetailChoices::toggleCompositionKept(const ProductDetailState& state,
                                                               const std::string& ingredientId) {
  std::set<std::string> kept = state.keptCompositionIds;
  // erase returns how many ids it removed. Zero means that the ingredient was not kept, so the
  // toggle adds it. The id is not compared with the variation's compositions.
  if (!kept.erase(ingredientId)) {
    kept.insert(ingredientId);
  }
  return state.copyWith({.keptCompositionIds = std::move(kept)});
}

bool ProductDetailChoices::isCompositionKept(const ProductDetailState& state,
                                             const std::string& ingredientId) {
  return state.keptCompositionIds.contains(ingredientId);
}

ProductDetailState ProductDetailChoices::incrementCompositionGroupedItem(
    const ProductDetailState& state, const std::string& groupId, const CompositionGroupItem& item,
    std::int64_t groupLimit, const IngredientNameLookup& names) {
  const std::vector<OrderComplement> items = itemsOf(state, groupId);
  const std::int64_t current = ComplementQuantity::quantityOf(items, item.ingredientId);
  // The test gets the item's own count, the group limit, the units already in the whole group and
  // the item's maximum. A refusal hands back the state unchanged.
  if (!ComplementQuantity::canIncrementOption(current, groupLimit, totalOf(items),
                                              item.maxQuantity)) {
    return state;
  }
  // The name is looked up only for the first unit. When the item already has units, an empty name
  // goes into the entry.
  const GroupEntry entry{item.ingredientId,
                         current > 0 ? std::string() : names(item.ingredientId, item.ingredient),
                         item.priceCents, false};
  return withGroupItems(state, groupId, ComplementQuantity::increment(items, entry));
}

ProductDetailState ProductDetailChoices::decrementCompositionGroupedItem(
    const ProductDetailState& state, const std::string& groupId, const std::string& ingredientId) {
  const std::vector<OrderComplement> items = itemsOf(state, groupId);
  // An ingredient that is not in the group leaves the state as it is.
  if (std::none_of(items.begin(), items.end(),
                   [&](const OrderComplement& c) { return c.id == ingredientId; })) {
    return state;
  }
  // If the decrement leaves no items, withGroupItems drops the group as well.
  return withGroupItems(state, groupId, ComplementQuantity::decrement(items, ingredientId));
}

ProductDetailState ProductDetailChoices::toggleCompositionGroupedItem(
    const ProductDetailState& state, const std::string& groupId, const CompositionGroupItem& item,
    std::int64_t groupLimit, const IngredientNameLookup& names) {
  std::vector<OrderComplement> items = itemsOf(state, groupId);
  const auto listed = std::find_if(items.begin(), items.end(), [&](const OrderComplement& c) {
    return c.id == item.ingredientId;
  });
  // Deselecting comes before the limit test, so an item can be taken out of a full group. The
  // whole entry goes, whatever its quantity.
  if (listed != items.end()) {
    items.erase(listed);
    return withGroupItems(state, groupId, std::move(items));
  }
  // With a limit of 1 the group works like a radio button: picking B while A is chosen replaces A.
  // With a higher limit a full group refuses instead: at limit 3, quantities 2 and 1 already add
  // up to 3, so a new item is turned down.
  if (groupLimit == 1) {
    items.clear();
  } else if (totalOf(items) >= groupLimit) {
    return state;
  }
  items.push_back(
      groupEntry(item.ingredientId, names(item.ingredientId, item.ingredient), item.priceCents, 1));
  return withGroupItems(state, groupId, std::move(items));
}

// The quantities describe the complete new choice, so a chosen ingredient that is missing from
// them, or listed with 0, disappears. With A x2 and B x1 chosen, the list (B, 3), (C, 1) gives B
// x3 followed by C x1 if the catalog group has C. Quantities are taken as given: neither the group
// limit nor an item's maximum is applied here.
ProductDetailState ProductDetailChoices::setCompositionGroupedQuantities(
    const ProductDetailState& state, const std::string& groupId,
    const std::vector<std::pair<std::string, std::int64_t>>& quantities,
    const IngredientNameLookup& names) {
  const std::vector<OrderComplement> current = itemsOf(state, groupId);
  const CompositionGrouped* group = state.findGroup(groupId);
  std::vector<OrderComplement> items;
  // Named members rather than a structured binding: clang 14 (the fuzz
  // build) cannot capture a binding in a lambda.
  for (const auto& entry : quantities) {
    const std::string& ingredientId = entry.first;
    const std::int64_t quantity = entry.second;
    if (quantity <= 0) {
      continue;
    }
    const auto chosen = std::find_if(current.begin(), current.end(), [&](const OrderComplement& c) {
      return c.id == ingredientId;
    });
    // An ingredient already chosen keeps its stored name and price and changes only its quantity.
    // It needs no catalog entry, so it survives even when the group is not found.
    if (chosen != current.end()) {
      OrderComplement kept = *chosen;
      kept.quantity = quantity;
      items.push_back(std::move(kept));
      continue;
    }
    // A new ingredient takes its price from the catalog item, so without the group or the item
    // there is nothing to build it from and it is skipped.
    if (group == nullptr) {
      continue;
    }
    const auto item =
        std::find_if(group->items.begin(), group->items.end(),
                     [&](const CompositionGroupItem& i) { return i.ingredientId == ingredientId; });
    if (item == group->items.end()) {
      continue;
    }
    items.push_back(groupEntry(ingredientId, names(ingredientId, item->ingredient),
                               item->priceCents, quantity));
  }
  return withGroupItems(state, groupId, std::move(items));
}

// A group without a stored choice counts as 0.
std::int64_t ProductDetailChoices::getGroupTotalQuantity(const ProductDetailState& state,
                                                         const std::string& groupId) {
  const std::vector<OrderComplement>* items = state.groupItems(groupId);
  return items != nullptr ? totalOf(*items) : 0;
}

std::int64_t ProductDetailChoices::getItemQuantity(const ProductDetailState& state,
                                                   const std::string& groupId,
                                                   const std::string& ingredientId) {
  const std::vector<OrderComplement>* items = state.groupItems(groupId);
  return items != nullptr ? ComplementQuantity::quantityOf(*items, ingredientId) : 0;
}

ProductDetailState ProductDetailChoices::incrementProductComplement(
    const ProductDetailState& state, const ComplementModel& complement) {
  const std::optional<std::int64_t> limit =
      complementLimitOf(*state.product, state.selectedVariation);
  // The limit is compared with the units of all paid complements together, not with this one
  // alone: at quantities 2 and 1 the total is 3.
  if (complementsAtLimit(limit, totalProductComplementsCount(state))) {
    return state;
  }
  const std::int64_t current =
      ComplementQuantity::quantityOf(state.selectedProductComplements, complement.id);
  // Asked separately from the quantity, so a unique complement that is listed with quantity 0
  // still counts as chosen and is refused.
  const bool listed =
      std::any_of(state.selectedProductComplements.begin(), state.selectedProductComplements.end(),
                  [&](const OrderComplement& c) { return c.id == complement.id; });
  if (complement.isUnique && (listed || current > 0)) {
    return state;
  }
  std::vector<OrderComplement> next =
      ComplementQuantity::increment(state.selectedProductComplements, complement);
  // Writes the catalog's flag onto the stored entry, so the entry agrees with the complement
  // passed in whatever the increment put there.
  for (OrderComplement& c : next) {
    if (c.id == complement.id) {
      c.isUnique = complement.isUnique;
      break;
    }
  }
  return state.copyWith({.selectedProductComplements = std::move(next)});
}

ProductDetailState ProductDetailChoices::decrementProductComplement(
    const ProductDetailState& state, const std::string& complementId) {
  return state.copyWith({.selectedProductComplements = ComplementQuantity::decrement(
                             state.selectedProductComplements, complementId)});
}

std::int64_t ProductDetailChoices::getProductComplementQuantity(const ProductDetailState& state,
                                                                const std::string& complementId) {
  return ComplementQuantity::quantityOf(state.selectedProductComplements, complementId);
}

std::int64_t ProductDetailChoices::totalProductComplementsCount(const ProductDetailState& state) {
  return totalOf(state.selectedProductComplements);
}

ProductDetailState ProductDetailChoices::setFlavorCount(const ProductDetailState& state,
                                                        std::int64_t count,
                                                        std::optional<DividerModel> divider) {
  // A count of 1, 0 or less means an undivided product: the count is stored as 1 and the divider
  // passed in is ignored.
  if (count <= 1) {
    return state.copyWith({.selectedFlavorCount = 1, .clearDivider = true});
  }
  return state.copyWith({.selectedDivider = std::move(divider), .selectedFlavorCount = count});
}

// The product comes from the state and the choices from the line. Where the two disagree, the line
// decides on quantities, names and prices, and the catalog decides which variation, compositions
// and group ids exist.
ProductDetailState ProductDetailChoices::initializeFromOrderItem(const ProductDetailState& state,
                                                                 const OrderItem& line) {
  const ProductModel& product = *state.product;
  std::optional<ProductVariation> variation;
  // The line is matched on its grid variation id and the first match wins. An inactive variation
  // is found too, since isActive is not tested. Without a match the variation stays empty and no
  // composition is kept.
  if (line.product.gridVariationId) {
    const auto it = std::find_if(product.variations.begin(), product.variations.end(),
                                 [&](const ProductVariation& v) {
                                   return v.gridVariationId == *line.product.gridVariationId;
                                 });
    if (it != product.variations.end()) {
      variation = *it;
    }
  }

  // Starts from the catalog's compositions and leaves out those the line marks as removed. An
  // ingredient that the line does not mention therefore counts as kept.
  std::set<std::string> kept;
  if (variation && variation->compositions) {
    for (const Composition& c : *variation->compositions) {
      const bool removed =
          line.compositions && std::any_of(line.compositions->begin(), line.compositions->end(),
                                           [&](const OrderItemComposition& lc) {
                                             return lc.ingredientId == c.ingredientId && lc.removed;
                                           });
      if (!removed) {
        kept.insert(c.ingredientId);
      }
    }
  }

  // The groups of the line's variation, else of the product.
  ProductDetailState shape = state;
  // A working copy that is not returned: it carries the line's variation so that compositionGroups
  // answers for that variation and not for the one in the incoming state.
  shape.selectedVariation = variation;
  GroupChoices groups;
  // Collects the ingredient ids found in the line's groups, for filtering the paid complements
  // below. It has to be filled before that loop runs.
  std::set<std::string> groupedIngredients;
  if (line.compositionsGrouped) {
    for (const OrderItemCompositionGrouped& entry : *line.compositionsGrouped) {
      for (const OrderItemCompositionGroupedItem& item : entry.items) {
        groupedIngredients.insert(item.ingredientId);
      }
      if (entry.items.empty()) {
        continue;
      }
      const auto& catalogGroups = shape.compositionGroups();
      const auto byName =
          std::find_if(catalogGroups.begin(), catalogGroups.end(),
                       [&](const CompositionGrouped& g) { return g.name == entry.name; });
      // The catalog id is preferred because the group operations look a choice up by group id. A
      // line group whose name matches catalog group "g7" is stored under "g7" even if the line
      // carries "g2"; without a name match "g2" is used, and without an id the name itself.
      const std::string key = byName != catalogGroups.end() ? byName->id
                              : entry.id                    ? *entry.id
                                                            : entry.name;
      std::vector<OrderComplement> items;
      for (const OrderItemCompositionGroupedItem& item : entry.items) {
        items.push_back(
            groupEntry(item.ingredientId, item.ingredientName, item.priceCents, item.quantity));
      }
      groups = withGroup(std::move(groups), key, std::move(items));
    }
  }

  std::vector<OrderComplement> paid;
  if (line.complements) {
    for (const OrderComplement& c : *line.complements) {
      // An id that also occurs in one of the groups is skipped, so the same ingredient does not
      // end up both as a group choice and as a paid complement.
      if (groupedIngredients.contains(c.id)) {
        continue;
      }
      // Only the five fields below are taken over; others keep their defaults.
      OrderComplement copy;
      copy.id = c.id;
      copy.name = c.name;
      copy.priceCents = c.priceCents;
      copy.quantity = c.quantity;
      copy.isUnique = c.isUnique;
      paid.push_back(std::move(copy));
    }
  }

  std::map<std::string, std::string> answers;
  if (line.questions) {
    for (const OrderItemQuestion& q : *line.questions) {
      // If a question occurs twice in the line, the last answer stays.
      answers[q.productQuestionId] = q.productQuestionOptionId;
    }
  }

  // An amount that is zero, negative or NaN becomes 1 below, the same rule as in setQuantity.
  const double amount = line.amount();
  ProductDetailState next = state.copyWith({
      .quantity = amount > 0 ? amount : 1.0,
      .selectedVariation = std::move(variation),
      .selectedComplements = std::move(groups),
      .keptCompositionIds = std::move(kept),
      .selectedQuestionAnswers = std::move(answers),
      .selectedProductComplements = std::move(paid),
      .isInitializedFromItem = true,
      .overrideBasePriceCents = line.product.priceCents,
  });
  // Assigned directly, so a line without an observation also clears one that the incoming state
  // had.
  next.observation = line.observation;
  return next;
}

std::set<std::string> cartLineVariationIds(const ProductModel& product, const OrderItem& line) {
  std::set<std::string> ids;
  for (const ProductVariation* v : ProductRestriction::variationsFor(product, "menu")) {
    ids.insert(v->id);
  }
  // The line's variation is matched on the grid variation id without asking whether it is active
  // or allowed. If it was already added above, the set keeps a single copy.
  if (line.product.gridVariationId) {
    for (const ProductVariation& v : product.variations) {
      if (v.gridVariationId == *line.product.gridVariationId) {
        ids.insert(v.id);
      }
    }
  }
  return ids;
}

}  // namespace pdv
