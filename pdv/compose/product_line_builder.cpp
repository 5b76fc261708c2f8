/*
 * Flattens a configurator state into an order line that carries its own names, prices and group
 * limits. buildProductDetailOrderItem fixes the time and total, takes the product snapshot, then
 * attaches recipe, groups, questions and complements, each from its own helper. The helpers read
 * catalog lists through the state's accessors, so the variation-or-product choice matches the one
 * used for validation. Lookups passed in supply grid and ingredient names, with fallbacks when
 * they have no answer. A helper with nothing to write returns no list instead of an empty one.
 */
#include "pdv/compose/product_line_builder.h"

#include <algorithm>

#include "core/sync/server_clock.h"
#include "pdv/compose/product_detail_choices.h"

namespace pdv {

namespace {

// Tries the ingredient's own name, then the lookup, then the fixed text. A lookup that answers the
// id itself counts as not knowing it, so the id is not shown as a name. The lookup is tested first
// because calling an empty std::function throws.
std::string nameFor(const std::string& ingredientId,
                    const std::optional<IngredientModel>& ingredient,
                    const IngredientIdNameLookup& lookup) {
  if (ingredient && !ingredient->name.empty()) {
    return ingredient->name;
  }
  if (lookup) {
    std::string name = lookup(ingredientId);
    if (!name.empty() && name != ingredientId) {
      return name;
    }
  }
  return ProductDetailChoices::kUnavailableName;
}

// The id is the product's with or without a variation; the parent and grid fields are what tell a
// variation's line apart.
OrderProduct productSnapshot(const std::optional<CategoryModel>& category,
                             const GridLookup& gridLookup, const ProductDetailState& state) {
  const ProductModel& product = *state.product;
  const std::optional<ProductVariation>& variation = state.selectedVariation;
  OrderProduct out;
  out.id = product.id;
  // With a variation, the product's name goes into parentName below and name keeps its default.
  if (!variation) {
    out.name = product.name;
  }
  // Until the category is loaded the line still gets the product's category id, but an empty
  // category name.
  out.categoryId = category ? category->id : product.categoryId;
  out.categoryName = category ? category->name : std::string();
  // This is the base price, including any override. Add-ons are left out because they appear with
  // their own prices in the groups and complements.
  out.priceCents = state.basePriceCents();
  out.canDivide = false;
  out.un = product.un;
  out.externalCode = product.code;
  // An unset flag means enabled on the product but not on the variation. So a variation can switch
  // complements on and bring its own limit, while an unset or false flag leaves the product's flag
  // and limit in force.
  out.complementEnable = product.complementEnable.value_or(true);
  out.complementLimit = product.complementLimit;
  if (variation) {
    if (variation->complementEnable.value_or(false)) {
      out.complementEnable = true;
      out.complementLimit = variation->complementLimit;
    }
    out.parentId = product.id;
    out.parentName = product.name;
    out.gridId = variation->gridId;
    out.gridVariationId = variation->gridVariationId;
    // Each name falls back by itself: a known grid with an unknown entry gives the grid's name
    // beside the entry's id.
    const std::optional<GridModel> grid =
        gridLookup ? gridLookup(variation->gridId) : std::optional<GridModel>();
    out.gridName = grid ? grid->name : variation->gridId;
    const GridVariation* entry = grid ? grid->getVariation(variation->gridVariationId) : nullptr;
    out.gridVariationName = entry != nullptr ? entry->name : variation->gridVariationId;
  }
  return out;
}

// Lists the whole recipe, kept or not, and marks as removed what is absent from the kept set. With
// ingredients a and b and only a kept, b is written as removed; an empty kept set marks both.
std::optional<std::vector<OrderItemComposition>> compositionsOf(
    const ProductDetailState& state, const IngredientIdNameLookup& ingredientName) {
  std::vector<OrderItemComposition> out;
  for (const Composition& c : state.compositions()) {
    OrderItemComposition line;
    line.productCompositionId = c.id;
    line.ingredientId = c.ingredientId;
    line.ingredientName = nameFor(c.ingredientId, c.ingredient, ingredientName);
    line.removed = !state.keptCompositionIds.contains(c.ingredientId);
    line.ingredientQuantity = 0;
    out.push_back(std::move(line));
  }
  return out.empty() ? std::nullopt : std::optional(std::move(out));
}

// Walks the choices, not the catalog groups, so the line keeps the order in which groups were
// chosen.
std::optional<std::vector<OrderItemCompositionGrouped>> groupsOf(const ProductDetailState& state) {
  std::vector<OrderItemCompositionGrouped> out;
  for (const GroupChoice& choice : state.selectedComplements) {
    if (choice.items.empty()) {
      continue;
    }
    // A choice whose group is not in the current list is still written, with its id as name and
    // zero limits. The state's price counts such choices too, so leaving them out would make the
    // line disagree with its total.
    const CompositionGrouped* group = state.findGroup(choice.groupId);
    OrderItemCompositionGrouped line;
    line.name = group != nullptr ? group->name : choice.groupId;
    line.minValue = group != nullptr ? group->minValue : 0;
    line.maxValue = group != nullptr ? group->maxValue : 0;
    line.required = group != nullptr && group->required;
    for (const OrderComplement& entry : choice.items) {
      OrderItemCompositionGroupedItem item;
      // Choices are keyed by ingredient id, while this field takes the group item's own id. The
      // ingredient id stays only if no item of the group matches.
      item.productCompositionGroupItemId = entry.id;
      if (group != nullptr) {
        const auto found =
            std::find_if(group->items.begin(), group->items.end(),
                         [&](const CompositionGroupItem& i) { return i.ingredientId == entry.id; });
        if (found != group->items.end()) {
          item.productCompositionGroupItemId = found->id;
        }
      }
      item.ingredientId = entry.id;
      // The stored name is passed as a lookup so that the same rule applies: an empty name, or one
      // equal to the id, becomes the unavailable text.
      item.ingredientName =
          nameFor(entry.id, std::nullopt, [&](const std::string&) { return entry.name; });
      item.priceCents = entry.priceCents;
      item.quantity = entry.quantity;
      item.ingredientQuantity = 0;
      line.items.push_back(std::move(item));
    }
    out.push_back(std::move(line));
  }
  return out.empty() ? std::nullopt : std::optional(std::move(out));
}

std::optional<std::vector<OrderItemQuestion>> questionsOf(const ProductDetailState& state) {
  // The flavours of a divided item answer nothing.
  if (state.isDivided()) {
    return std::nullopt;
  }
  // Going through the catalog questions gives their order, not the id order of the answers map,
  // and ignores answers to questions the current variation does not have.
  std::vector<OrderItemQuestion> out;
  for (const ProductQuestion& q : state.questions()) {
    const auto answer = state.selectedQuestionAnswers.find(q.id);
    if (answer == state.selectedQuestionAnswers.end()) {
      continue;
    }
    const auto option =
        std::find_if(q.options.begin(), q.options.end(),
                     [&](const ProductQuestionOption& o) { return o.id == answer->second; });
    // An answer whose option is not in the question is left out, since there would be no label to
    // write.
    if (option == q.options.end()) {
      continue;
    }
    OrderItemQuestion line;
    line.productQuestionId = q.id;
    line.name = q.name;
    line.required = q.required;
    line.productQuestionOptionId = option->id;
    line.optionLabel = option->label;
    line.position = q.position;
    out.push_back(std::move(line));
  }
  return out.empty() ? std::nullopt : std::optional(std::move(out));
}

// Copied field by field, so a member added to OrderComplement reaches the line only if it is added
// here too.
std::optional<std::vector<OrderComplement>> complementsOf(const ProductDetailState& state) {
  std::vector<OrderComplement> out;
  for (const OrderComplement& c : state.selectedProductComplements) {
    OrderComplement copy;
    copy.id = c.id;
    copy.name = c.name;
    copy.priceCents = c.priceCents;
    copy.quantity = c.quantity;
    copy.isUnique = c.isUnique;
    out.push_back(std::move(copy));
  }
  return out.empty() ? std::nullopt : std::optional(std::move(out));
}

}  // namespace

OrderItem buildProductDetailOrderItem(const std::optional<CategoryModel>& category,
                                      const GridLookup& gridLookup,
                                      const IngredientIdNameLookup& ingredientName,
                                      const ProductDetailState& state, std::optional<UtcTime> now) {
  // Read once, so the created and updated times of the line are identical.
  const UtcTime stamp = now ? *now : ServerClock::now();
  const std::int64_t total = state.totalPriceCents();
  OrderItem line(std::string(), productSnapshot(category, gridLookup, state),
                 state.unit().quantityOf(state.quantity), total, total, stamp, stamp);
  line.enableServiceCharge = state.product->enableServiceCharge;
  line.observation = state.observation;
  if (state.selectedVariation) {
    line.compositions = compositionsOf(state, ingredientName);
  }
  line.compositionsGrouped = groupsOf(state);
  line.questions = questionsOf(state);
  line.complements = complementsOf(state);
  line.isManualDiscount = false;
  return line;
}

}  // namespace pdv
