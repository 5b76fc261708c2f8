/*
 * Decides which parts of a combo can be sold now in a store and how much configuring each option
 * needs. OfferedIn indexes the product list and tests single options; offerable reduces a slot to
 * the options that pass, and offerableComboItems applies that to the whole combo and rejects it
 * when a required slot or set has nothing left. Sets are always worked out from slots before that
 * reduction. For the slots that remain, comboGroupOptions pairs each product with its allowed
 * variations and, when nothing is left to ask, a ready choice.
 */
#include "pdv/compose/combo_option.h"

#include <algorithm>
#include <map>
#include <set>

#include "core/utils/product_restriction.h"

namespace pdv {

namespace {

constexpr std::string_view kComboContext = "combo";

// A product without sale rows is always available; otherwise one active row
// of the store must be in an open schedule group.
bool isAvailableNow(const ProductModel& product, const std::string& storeId,
                    const ScheduleOpenTest& isOpen) {
  if (product.availabilities.empty()) {
    return true;
  }
  return std::any_of(
      product.availabilities.begin(), product.availabilities.end(), [&](const Availability& row) {
        // Rows of other stores do not help: a product with rows only for them is unavailable here.
        // Without a schedule test each schedule group counts as open.
        return row.storeId == storeId && row.isActive && (!isOpen || isOpen(row.scheduleGroupId));
      });
}

// The offered test of options, built once per product list.
class OfferedIn {
 public:
  // Indexes products and variations under their own ids, both leading to the owning product; on a
  // repeated id the first entry stays. The index holds pointers into `products` and the class
  // keeps references to the store id and the schedule test, so the object must not outlive its
  // arguments.
  OfferedIn(const std::vector<ProductModel>& products, const std::string& storeId,
            const ScheduleOpenTest& isOpen)
      : storeId_(storeId), isOpen_(isOpen) {
    for (const ProductModel& p : products) {
      byId_.emplace(p.id, &p);
      for (const ProductVariation& v : p.variations) {
        byId_.emplace(v.id, &p);
      }
    }
  }

  // An option may name a product or one of its variations. The product must be active and
  // available in either case; a named variation must be active too, and the id must be reachable
  // in the combo context. An id not in the product list is refused.
  bool operator()(const std::string& productId) const {
    const auto it = byId_.find(productId);
    if (it == byId_.end()) {
      return false;
    }
    const ProductModel& product = *it->second;
    if (!product.isActive || !isAvailableNow(product, storeId_, isOpen_)) {
      return false;
    }
    if (productId != product.id) {
      const auto v = std::find_if(product.variations.begin(), product.variations.end(),
                                  [&](const ProductVariation& pv) { return pv.id == productId; });
      if (v == product.variations.end() || !v->isActive) {
        return false;
      }
    }
    return ProductRestriction::reachable(product, productId, kComboContext);
  }

 private:
  std::map<std::string, const ProductModel*> byId_;
  const std::string& storeId_;
  const ScheduleOpenTest& isOpen_;
};

// Gives a copy of the slot with only the offered options; its minimum and maximum stay as they
// were. An inactive slot and one left without options both give no value, so callers cannot tell
// the two apart.
std::optional<ComboItem> offerable(const ComboItem& slot, const OfferedIn& offered) {
  if (!slot.isActive) {
    return std::nullopt;
  }
  ComboItem out = slot;
  out.options.clear();
  for (const ComboItemOption& option : slot.options) {
    if (offered(option.productId)) {
      out.options.push_back(option);
    }
  }
  if (out.options.empty()) {
    return std::nullopt;
  }
  return out;
}

std::vector<ComboItem> activeSlots(const ComboModel& combo) {
  std::vector<ComboItem> out;
  for (const ComboItem& slot : combo.items) {
    if (slot.isActive) {
      out.push_back(slot);
    }
  }
  return out;
}

template <typename T>
bool hasAny(const std::optional<std::vector<T>>& list) {
  return list && !list->empty();
}

}  // namespace

std::optional<std::int64_t> comboPriceFor(const ComboModel& combo, const std::string& storeId) {
  return combo.priceAtStore(storeId);
}

// Sets come in order of their first slot, members in slot order. Numbers of 0 or below and
// inactive slots form no set.
ComboConfiguredSets comboConfiguredSets(const std::vector<ComboItem>& slots) {
  ComboConfiguredSets sets;
  for (const ComboItem& slot : slots) {
    if (!slot.isActive || !slot.alternativeGroup || *slot.alternativeGroup <= 0) {
      continue;
    }
    const std::int64_t group = *slot.alternativeGroup;
    const auto it = std::find_if(sets.begin(), sets.end(),
                                 [&](const auto& entry) { return entry.first == group; });
    if (it == sets.end()) {
      sets.emplace_back(group, std::vector<ComboItem>{slot});
    } else {
      it->second.push_back(slot);
    }
  }
  // Must run after the collecting loop, when sizes are final. Slots numbered 1, 2, 1 leave set 1
  // with two members; the slot numbered 2 is alone and is treated as an ordinary slot from then
  // on.
  std::erase_if(sets, [](const auto& entry) { return entry.second.size() < 2; });
  return sets;
}

// One member with a minimum of 0 makes the whole set optional: minimums of 1 and 2 require a
// choice, 1 and 0 do not. An empty set is not required.
bool comboSetRequired(const std::vector<ComboItem>& set) {
  return !set.empty() && std::all_of(set.begin(), set.end(), [](const ComboItem& slot) {
    return slot.minValue.value_or(0) > 0;
  });
}

std::optional<ComboItem> offerableComboItem(const ComboItem& slot,
                                            const std::vector<ProductModel>& products,
                                            const std::string& storeId,
                                            const ScheduleOpenTest& isOpen) {
  return offerable(slot, OfferedIn(products, storeId, isOpen));
}

// No value means the combo cannot be sold now, as opposed to a list with the slots that can be
// filled. Slots that are optional or belong to a set may drop out without rejecting the combo.
std::optional<std::vector<ComboItem>> offerableComboItems(const ComboModel& combo,
                                                          const std::vector<ProductModel>& products,
                                                          const std::string& storeId,
                                                          const ScheduleOpenTest& isOpen) {
  const OfferedIn offered(products, storeId, isOpen);
  const std::vector<ComboItem> slots = activeSlots(combo);
  // Built from the active slots before any is dropped. If it used the reduced list, a set of two
  // with one slot gone would dissolve, and its remaining slot would be judged alone.
  const ComboConfiguredSets sets = comboConfiguredSets(slots);
  std::set<std::string> inSets;
  for (const auto& [group, members] : sets) {
    for (const ComboItem& slot : members) {
      inSets.insert(slot.id);
    }
  }
  std::vector<ComboItem> out;
  std::set<std::string> offeredIds;
  for (const ComboItem& slot : slots) {
    if (std::optional<ComboItem> reduced = offerable(slot, offered)) {
      offeredIds.insert(slot.id);
      out.push_back(std::move(*reduced));
    } else if (!inSets.contains(slot.id) && slot.minValue.value_or(0) > 0) {
      return std::nullopt;
    }
  }
  // A required set needs just one offered member: with A gone and B offered the combo stays, with
  // both gone it is rejected.
  for (const auto& [group, members] : sets) {
    if (comboSetRequired(members) &&
        std::none_of(members.begin(), members.end(),
                     [&](const ComboItem& slot) { return offeredIds.contains(slot.id); })) {
      return std::nullopt;
    }
  }
  if (out.empty()) {
    return std::nullopt;
  }
  return out;
}

std::vector<ComboItem> comboScreenItems(const ComboModel& combo,
                                        const std::optional<std::vector<ProductModel>>& products,
                                        const std::string& storeId, const ScheduleOpenTest& isOpen,
                                        bool editing) {
  // While editing, or before the products have loaded, slots keep all their options, offered or
  // not. The same list is the fallback when the combo turns out not to be offerable, so a caller
  // cannot read offerability from this result.
  if (editing || !products) {
    return activeSlots(combo);
  }
  if (auto offered = offerableComboItems(combo, *products, storeId, isOpen)) {
    return std::move(*offered);
  }
  return activeSlots(combo);
}

std::vector<ProductModel> comboOptionProducts(const ComboModel& combo, const std::string& slotId,
                                              const std::vector<ProductModel>& products,
                                              const std::string& storeId,
                                              const ScheduleOpenTest& isOpen) {
  const auto slot = std::find_if(combo.items.begin(), combo.items.end(),
                                 [&](const ComboItem& s) { return s.id == slotId; });
  if (slot == combo.items.end()) {
    return {};
  }
  // An inactive slot is found by the search above too, but is turned away here.
  const std::optional<ComboItem> reduced = offerableComboItem(*slot, products, storeId, isOpen);
  if (!reduced) {
    return {};
  }
  std::set<std::string> ids;
  for (const ComboItemOption& option : reduced->options) {
    ids.insert(option.productId);
  }
  std::vector<ProductModel> out;
  // Walks the products rather than the options, so the result keeps the product list's order, and
  // a product named through two of its variations appears once.
  for (const ProductModel& p : products) {
    const bool named = ids.contains(p.id) ||
                       std::any_of(p.variations.begin(), p.variations.end(),
                                   [&](const ProductVariation& v) { return ids.contains(v.id); });
    if (p.isActive && named) {
      out.push_back(p);
    }
  }
  return out;
}

std::vector<std::string> comboAllowedVariationIds(const ComboItem& slot,
                                                  const ProductModel& product) {
  std::set<std::string> optionIds;
  for (const ComboItemOption& option : slot.options) {
    optionIds.insert(option.productId);
  }
  std::vector<std::string> comboIds;
  for (const ProductVariation* v : ProductRestriction::variationsFor(product, kComboContext)) {
    comboIds.push_back(v->id);
  }
  // An option naming the product itself outranks options naming its variations: it opens every
  // variation the combo context allows.
  if (optionIds.contains(product.id)) {
    const auto active = std::count_if(product.variations.begin(), product.variations.end(),
                                      [](const ProductVariation& v) { return v.isActive; });
    // An empty list stands for no limit, as simpleComboChoice reads it. With 3 active variations,
    // 3 allowed in combos give an empty list, while 2 allowed give those 2 ids.
    if (static_cast<std::size_t>(active) == comboIds.size()) {
      return {};
    }
    return comboIds;
  }
  // Only variations are named here, so an id must be both an option of the slot and allowed in
  // combos. The result keeps the product's variation order.
  std::vector<std::string> out;
  for (const ProductVariation& v : product.variations) {
    if (optionIds.contains(v.id) &&
        std::find(comboIds.begin(), comboIds.end(), v.id) != comboIds.end()) {
      out.push_back(v.id);
    }
  }
  return out;
}

// Gives a choice only when the product can be added without asking the operator anything; no value
// means it has to be configured.
std::optional<SimpleComboChoice> simpleComboChoice(const ProductModel& product,
                                                   const std::vector<std::string>& allowedIds,
                                                   bool categoryHasComplements) {
  std::vector<const ProductVariation*> candidates;
  for (const ProductVariation& v : product.variations) {
    if (v.isActive && (allowedIds.empty() ||
                       std::find(allowedIds.begin(), allowedIds.end(), v.id) != allowedIds.end())) {
      candidates.push_back(&v);
    }
  }
  // Two or more candidates leave a decision to make. A single one is taken by itself, and its id
  // is returned in the choice.
  if (candidates.size() >= 2) {
    return std::nullopt;
  }
  const ProductVariation* candidate = candidates.empty() ? nullptr : candidates.front();
  const bool questions =
      hasAny(product.questions) || (candidate != nullptr && hasAny(candidate->questions));
  const bool groups = hasAny(product.compositionGroups) ||
                      (candidate != nullptr && hasAny(candidate->compositionGroups));
  const bool compositions = candidate != nullptr && hasAny(candidate->compositions);
  const std::optional<bool> enabledOnCandidate =
      candidate != nullptr ? candidate->complementEnable : std::nullopt;
  // The candidate's own setting wins over the product's, and with neither set complements count as
  // enabled. A product set to true with a candidate set to false therefore stays simple even in a
  // category with complements.
  const bool complementsEnabled =
      enabledOnCandidate ? *enabledOnCandidate : product.complementEnable.value_or(true);
  if (questions || groups || compositions || (complementsEnabled && categoryHasComplements)) {
    return std::nullopt;
  }
  return SimpleComboChoice{candidate != nullptr ? std::optional(candidate->id) : std::nullopt};
}

std::vector<ComboOption> comboGroupOptions(
    const ComboItem& slot, const std::vector<ProductModel>& products,
    const std::function<bool(const std::string& categoryId)>& categoryHasComplements) {
  std::map<std::string, bool> byCategory;
  for (const ProductModel& p : products) {
    if (!byCategory.contains(p.categoryId)) {
      // Asked once per category, however many products share it. Without a test the answer is
      // false.
      byCategory[p.categoryId] = categoryHasComplements && categoryHasComplements(p.categoryId);
    }
  }
  std::vector<ComboOption> out;
  for (const ProductModel& p : products) {
    std::vector<std::string> allowed = comboAllowedVariationIds(slot, p);
    // Must come before the push below, which moves `allowed` away.
    std::optional<SimpleComboChoice> simple =
        simpleComboChoice(p, allowed, byCategory[p.categoryId]);
    out.push_back(ComboOption{p, std::move(allowed), std::move(simple)});
  }
  return out;
}

}  // namespace pdv
