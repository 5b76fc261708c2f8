#pragma once
// Which combos, slots and products the catalog offers right now, what a
// product chosen for a slot may be, and whether it needs the configurator.
// Pure: the product list, the store and the opening test of schedule groups
// are arguments, so the providers and the tests feed the same rules.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/models/catalog/combo_item.h"
#include "core/models/catalog/combo_model.h"
#include "core/models/catalog/product_model.h"

namespace pdv {

// Whether a schedule group is open now; an empty or unknown group is open.
using ScheduleOpenTest = std::function<bool(const std::optional<std::string>& scheduleGroupId)>;

// A product that goes into a slot without the configurator, with the
// variation to use (none for a product without variations).
struct SimpleComboChoice {
  std::optional<std::string> variationId;
};

// One product offered by a slot.
struct ComboOption {
  ProductModel product;
  // Variation ids usable in the slot, in the product's order; empty means
  // every variation.
  std::vector<std::string> allowedVariationIds;
  std::optional<SimpleComboChoice> simpleChoice;
};

// Alternative slots by alternative_group, in the order the groups are first
// met.
using ComboConfiguredSets = std::vector<std::pair<std::int64_t, std::vector<ComboItem>>>;

// Price of the combo's first active row for the store; none without one.
std::optional<std::int64_t> comboPriceFor(const ComboModel& combo, const std::string& storeId);

// Active slots grouped by an alternative_group above 0; groups of fewer than
// two slots are plain slots and left out.
ComboConfiguredSets comboConfiguredSets(const std::vector<ComboItem>& slots);
// A set must be filled when every slot in it is required.
bool comboSetRequired(const std::vector<ComboItem>& set);

// The slot with only the options offered now; none when inactive or empty.
std::optional<ComboItem> offerableComboItem(const ComboItem& slot,
                                            const std::vector<ProductModel>& products,
                                            const std::string& storeId,
                                            const ScheduleOpenTest& isOpen);
// The offerable slots in combo order; none when a required slot or a required
// alternative set has nothing to offer, or when no slot is offerable.
std::optional<std::vector<ComboItem>> offerableComboItems(const ComboModel& combo,
                                                          const std::vector<ProductModel>& products,
                                                          const std::string& storeId,
                                                          const ScheduleOpenTest& isOpen);
// What the combo configurator shows: every active slot while editing a sale or
// without a product list, else the offerable slots (every active slot when
// the combo is not offerable).
std::vector<ComboItem> comboScreenItems(const ComboModel& combo,
                                        const std::optional<std::vector<ProductModel>>& products,
                                        const std::string& storeId, const ScheduleOpenTest& isOpen,
                                        bool editing);
// Products of the list, in its order, that fill one of the slot's offered
// options (by their own id or a variation's).
std::vector<ProductModel> comboOptionProducts(const ComboModel& combo, const std::string& slotId,
                                              const std::vector<ProductModel>& products,
                                              const std::string& storeId,
                                              const ScheduleOpenTest& isOpen);

std::vector<std::string> comboAllowedVariationIds(const ComboItem& slot,
                                                  const ProductModel& product);
std::optional<SimpleComboChoice> simpleComboChoice(const ProductModel& product,
                                                   const std::vector<std::string>& allowedIds,
                                                   bool categoryHasComplements);
// The options of a slot from its products; categoryHasComplements answers for
// a category id.
std::vector<ComboOption> comboGroupOptions(
    const ComboItem& slot, const std::vector<ProductModel>& products,
    const std::function<bool(const std::string& categoryId)>& categoryHasComplements);

}  // namespace pdv
