// The product configurator's sections: the slot layout rules of a group
// chosen by places, the add-on search, the composition group cards, the
// complement list, the flavour chips, the header price and the main button.
//
// A place arrangement travels as a list of ingredient ids and nulls;
// quantities as an object from ingredient id to count, in order. Ingredient
// records as an object from id to the stored record, or null for an id the
// store does not hold; an id left out is still loading.

#include <boost/json.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/models/catalog/composition_grouped.h"
#include "core/models/catalog/divider_model.h"
#include "core/models/catalog/ingredient_model.h"
#include "core/models/catalog/product_model.h"
#include "pdv/compose/configurator_rules.h"
#include "pdv/compose/product_detail_state.h"
#include "pdv/compose/slot_layout.h"
#include "tools/probe/probe_areas.h"
#include "tools/probe/probe_record_args.h"
#include "tools/probe/probe_registry.h"

namespace pdv::probe {

namespace {

using boost::json::array;
using boost::json::object;
using boost::json::value;

// Order and length are kept, since the indexes given to canPlace and clearSlot refer to this
// sequence: ["a", null, "a"] becomes three places with the middle one empty. An input that is not
// a list, or a place that is neither null nor text, makes the checked as_ accessors throw.
SlotArrangement slotsArg(const value& list) {
  SlotArrangement out;
  for (const value& place : list.as_array()) {
    if (place.is_null()) {
      // A null still takes up a place. Skipping it would shorten the arrangement and shift the
      // index of each later place.
      out.emplace_back();
    } else {
      out.emplace_back(std::string(place.as_string()));
    }
  }
  return out;
}

// Mirrors slotsArg, so the arrangement one entry returns can be passed unchanged as the slots of
// the next call.
array slotsJson(const SlotArrangement& slots) {
  array out;
  for (const SlotPlace& place : slots) {
    if (place) {
      out.emplace_back(boost::json::string(*place));
    } else {
      out.emplace_back(nullptr);
    }
  }
  return out;
}

// Pairs follow the object's own key order, which boost::json keeps as inserted. to_number converts
// only exact values: 2.0 is read as 2, while 2.5 throws. Zero and negative counts are passed on as
// they are.
SlotQuantities slotQuantitiesArg(const value& json) {
  SlotQuantities out;
  for (const auto& entry : json.as_object()) {
    out.emplace_back(std::string(entry.key()), entry.value().to_number<std::int64_t>());
  }
  return out;
}

// Should an id occur twice, it keeps its first position but takes the last count: a=1, b=2, a=3
// gives {"a": 3, "b": 2}.
object slotQuantitiesJson(const SlotQuantities& quantities) {
  object out;
  for (const auto& [id, count] : quantities) {
    out[id] = count;
  }
  return out;
}

// The returned lookup shares ownership of its own copy of the records, so it stays valid after the
// argument is gone and copying the lookup does not copy the records. With the argument left out,
// or not an object, the held object is empty and every id is reported as loading.
IngredientLookup ingredientRecordsArg(const std::optional<value>& records) {
  auto held = std::make_shared<object>();
  if (records && records->is_object()) {
    *held = records->as_object();
  }
  return [held](const std::string& id) {
    IngredientRecordLookup out;
    const value* found = held->if_contains(id);
    // Absent and null must stay distinct. With {"a": {...}, "b": null}, "a" gets its record, "b"
    // returns the lookup result untouched, and "c" is marked loading.
    if (found == nullptr) {
      out.loading = true;
    } else if (found->is_object()) {
      out.record = IngredientModel::fromJson(found->as_object());
    }
    return out;
  };
}

array groupItemsJson(const std::vector<CompositionGroupItem>& items) {
  array out;
  for (const CompositionGroupItem& item : items) {
    out.emplace_back(item.toJson());
  }
  return out;
}

// Each entry turns its JSON arguments into model types, calls one layout rule and turns the result
// back. The lambda's parameter types therefore form the entry's calling contract, and changing one
// changes what callers must send.
void registerSlotLayoutEntries(ProbeRegistry& registry) {
  registry.addFunction("slotCount",
                       [](object group) { return slotCount(CompositionGrouped::fromJson(group)); });
  // Brace initialization widens the index to 64 bits, and would fail to compile if the conversion
  // could lose range.
  registry.addFunction("nextEmptyIndex",
                       [](value slots) { return std::int64_t{nextEmptyIndex(slotsArg(slots))}; });
  registry.addFunction("sortSlotItems", [](value items) {
    return value(groupItemsJson(sortSlotItems(recordsArg<CompositionGroupItem>(items))));
  });
  registry.addFunction("quantitiesFromSlots", [](value slots) {
    return value(slotQuantitiesJson(quantitiesFromSlots(slotsArg(slots))));
  });
  registry.addFunction(
      "reconcileSlots", [](value previous, value quantities, std::int64_t n, value itemOrder) {
        // The item order is a plain list of ids. Unlike the places of an arrangement, a null here
        // is not accepted and throws.
        std::vector<std::string> order;
        for (const value& id : itemOrder.as_array()) {
          order.emplace_back(id.as_string());
        }
        return value(
            slotsJson(reconcileSlots(slotsArg(previous), slotQuantitiesArg(quantities), n, order)));
      });
  registry.addFunction("fillEmptyWith", [](value slots, std::string ingredientId,
                                           std::optional<std::int64_t> maximum) {
    return value(slotsJson(fillEmptyWith(slotsArg(slots), ingredientId, maximum)));
  });
  // The maximum may be left out; the rule then receives an empty optional, which is not the same
  // as 0.
  registry.setRequiredArity("fillEmptyWith", 2);
  registry.addFunction("canPlace", [](value slots, std::int64_t index, object item) {
    // The rule takes an int, so the 64-bit argument is narrowed explicitly; callers must keep the
    // index within int range.
    return canPlace(slotsArg(slots), static_cast<int>(index), CompositionGroupItem::fromJson(item));
  });
  registry.addFunction("clearSlot", [](value slots, std::int64_t index) {
    return value(slotsJson(clearSlot(slotsArg(slots), static_cast<int>(index))));
  });
  // Callers find an entry by this string, which need not match the C++ function behind it.
  // Renaming slotHeaderText is harmless to them, renaming the entry is not.
  registry.addFunction("SlotGroupSelector._Header.subtitle",
                       [](value slots) { return slotHeaderText(slotsArg(slots)); });
  registry.addFunction("SlotGroupSelector._SlotRows", [](std::int64_t n) {
    const SlotRowsLayout layout = slotRowsLayout(n);
    return value(object{{"rows", layout.rows}, {"columns", layout.columns}});
  });
  registry.addFunction("SlotGroupSelector.fillOffered", [](value slots, object item) {
    return slotFillOffered(slotsArg(slots), CompositionGroupItem::fromJson(item));
  });
  registry.addFunction("_priceLabel", [](std::int64_t cents) { return slotPriceLabel(cents); });
}

void registerSelectorEntries(ProbeRegistry& registry) {
  registry.addFunction("addonMatches", [](std::string text, std::string search) {
    return addonMatches(text, search);
  });
  registry.addFunction("AddonSearchEmpty.text",
                       [](std::string search) { return addonSearchEmptyText(search); });
  registry.addFunction("compositionItemName", [](object item, std::optional<value> records) {
    return compositionItemName(CompositionGroupItem::fromJson(item), ingredientRecordsArg(records));
  });
  // Only the item is required. Without records the name is worked out as if the ingredient were
  // still loading.
  registry.setRequiredArity("compositionItemName", 1);
  registry.addFunction("offeredCompositionItems", [](value items, std::optional<value> records) {
    return value(groupItemsJson(offeredCompositionItems(recordsArg<CompositionGroupItem>(items),
                                                        ingredientRecordsArg(records))));
  });
  registry.setRequiredArity("offeredCompositionItems", 1);
  // Takes the whole group, where offeredCompositionItems takes just the item list; the search text
  // is required and the records are optional.
  registry.addFunction("searchedCompositionItems", [](object group, std::string search,
                                                      std::optional<value> records) {
    return value(groupItemsJson(searchedCompositionItems(CompositionGrouped::fromJson(group),
                                                         search, ingredientRecordsArg(records))));
  });
  registry.setRequiredArity("searchedCompositionItems", 2);
  registry.addFunction("_CompositionGroupedCard.ruleText",
                       [](std::int64_t minValue, std::int64_t limit) {
                         return compositionRuleText(minValue, limit);
                       });
  registry.addFunction("_CompositionGroupedCard.rowKind", [](object group, object item) {
    return std::string(compositionRowKindName(compositionRowKind(
        CompositionGrouped::fromJson(group), CompositionGroupItem::fromJson(item))));
  });
  registry.addFunction("ComplementSelector.limit",
                       [](object product, std::optional<object> variation) {
                         // Stays empty when no variation is given, so the rule can tell "none
                         // chosen" from a variation with empty fields.
                         std::optional<ProductVariation> chosen;
                         if (variation) {
                           chosen = ProductVariation::fromJson(*variation);
                         }
                         return complementLimitOf(ProductModel::fromJson(product), chosen);
                       });
  registry.setRequiredArity("ComplementSelector.limit", 1);
  registry.addFunction("ComplementSelector._buildSubtitle",
                       [](std::optional<std::int64_t> limit) { return complementSubtitle(limit); });
  registry.addFunction("ComplementSelector.atLimit",
                       [](std::optional<std::int64_t> limit, std::int64_t chosen) {
                         return complementsAtLimit(limit, chosen);
                       });
  registry.addFunction("FlavorCountSelector.divider", [](value dividers, object variation) {
    const auto found = dividerItemForVariation(recordsArg<DividerModel>(dividers),
                                               ProductVariation::fromJson(variation));
    // Must come before the reads below, which dereference the match. No matching divider item is a
    // normal answer, reported as null.
    if (!found) {
      return value(nullptr);
    }
    // The match is a pair, the divider first and its item second; the maximum is derived from the
    // item, not from the divider.
    return value(object{{"divider_id", found->first.id},
                        {"item_id", found->second.id},
                        {"max", flavourCountMax(found->second)}});
  });
  registry.addFunction("FlavorCountSelector.chipLabel",
                       [](std::int64_t count) { return flavourChipLabel(count); });
}

void registerProductScreenEntries(ProbeRegistry& registry) {
  registry.addFunction(
      "_ProductDetailHeader.price",
      [](object product, std::optional<object> variation, std::optional<std::int64_t> discountBps,
         std::optional<std::string> storeId) {
        auto shared = std::make_shared<const ProductModel>(ProductModel::fromJson(product));
        ProductDetailState state(shared, storeId);
        // The state starts without the argument's variation. copyWith names just
        // selectedVariation, and its result has to be assigned back for the price to see it.
        if (variation) {
          state = state.copyWith({.selectedVariation = ProductVariation::fromJson(*variation)});
        }
        // A missing discount counts as 0.
        const HeaderPrice price = productHeaderPrice(state, discountBps.value_or(0));
        return value(object{{"text", price.text}, {"from", price.from}});
      });
  registry.setRequiredArity("_ProductDetailHeader.price", 1);
  registry.addFunction("ProductDetailScreen.buttonLabel", [](bool multiFlavour, bool editing) {
    return productButtonLabel(multiFlavour, editing);
  });
  registry.addFunction("ProductDetailBottomBar.discountedPrice",
                       [](std::int64_t lineCents, std::int64_t unitBaseCents, double quantity,
                          std::int64_t discountBps) {
                         // The line and unit amounts have the same type, so swapping them would
                         // still compile; keep this order. Quantity is a double and may be
                         // fractional, such as 0.5.
                         return discountedLinePriceCents(lineCents, unitBaseCents, quantity,
                                                         discountBps);
                       });
}

}  // namespace

// The one function here visible outside the file. It only fills the registry; the rules run when
// an entry is called.
void registerConfiguratorEntries(ProbeRegistry& registry) {
  registerSlotLayoutEntries(registry);
  registerSelectorEntries(registry);
  registerProductScreenEntries(registry);
}

}  // namespace pdv::probe
