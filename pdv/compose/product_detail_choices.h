#pragma once
// The configurator's operations as pure functions of the state: each returns
// the next state (the same value when a choice is refused). The notifier
// applies them; the probe and the tests call them directly.

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/models/catalog/complement_model.h"
#include "core/models/catalog/composition_group_item.h"
#include "core/models/catalog/composition_grouped.h"
#include "core/models/catalog/divider_model.h"
#include "core/models/catalog/ingredient_model.h"
#include "core/models/catalog/product_model.h"
#include "core/models/catalog/product_variation.h"
#include "core/models/order/order_item.h"
#include "pdv/compose/product_detail_state.h"

namespace pdv {

// Display name of an ingredient chosen in a group: (ingredient id, the
// ingredient embedded in the catalog item, if any).
using IngredientNameLookup =
    std::function<std::string(const std::string&, const std::optional<IngredientModel>&)>;

class ProductDetailChoices {
 public:
  ProductDetailChoices() = delete;

  // Shown for an ingredient the catalog no longer knows.
  static constexpr const char* kUnavailableName = "Item indisponível";
  // How many units a group without a maximum admits.
  static constexpr std::int64_t kUnboundedGroupLimit = 99;

  // The limit callers pass for a group: its max_value, or 99 when below 1.
  static std::int64_t groupLimit(const CompositionGrouped& group);
  // The given ingredient's name, else the cached one's, else the text for an
  // unavailable item (empty names do not count).
  static std::string ingredientName(const std::optional<IngredientModel>& given,
                                    const std::optional<IngredientModel>& cached);

  static ProductDetailState setVariation(const ProductDetailState& state,
                                         std::optional<ProductVariation> variation);
  static ProductDetailState setQuantity(const ProductDetailState& state, double quantity);
  static ProductDetailState setObservation(const ProductDetailState& state,
                                           std::optional<std::string> text);
  static ProductDetailState selectQuestionAnswer(const ProductDetailState& state,
                                                 const std::string& questionId,
                                                 std::optional<std::string> optionId);
  static ProductDetailState toggleCompositionKept(const ProductDetailState& state,
                                                  const std::string& ingredientId);
  static bool isCompositionKept(const ProductDetailState& state, const std::string& ingredientId);

  static ProductDetailState incrementCompositionGroupedItem(const ProductDetailState& state,
                                                            const std::string& groupId,
                                                            const CompositionGroupItem& item,
                                                            std::int64_t groupLimit,
                                                            const IngredientNameLookup& names);
  static ProductDetailState decrementCompositionGroupedItem(const ProductDetailState& state,
                                                            const std::string& groupId,
                                                            const std::string& ingredientId);
  static ProductDetailState toggleCompositionGroupedItem(const ProductDetailState& state,
                                                         const std::string& groupId,
                                                         const CompositionGroupItem& item,
                                                         std::int64_t groupLimit,
                                                         const IngredientNameLookup& names);
  // Replaces the whole choice of one group; quantities in the caller's order.
  static ProductDetailState setCompositionGroupedQuantities(
      const ProductDetailState& state, const std::string& groupId,
      const std::vector<std::pair<std::string, std::int64_t>>& quantities,
      const IngredientNameLookup& names);
  static std::int64_t getGroupTotalQuantity(const ProductDetailState& state,
                                            const std::string& groupId);
  static std::int64_t getItemQuantity(const ProductDetailState& state, const std::string& groupId,
                                      const std::string& ingredientId);

  static ProductDetailState incrementProductComplement(const ProductDetailState& state,
                                                       const ComplementModel& complement);
  static ProductDetailState decrementProductComplement(const ProductDetailState& state,
                                                       const std::string& complementId);
  static std::int64_t getProductComplementQuantity(const ProductDetailState& state,
                                                   const std::string& complementId);
  static std::int64_t totalProductComplementsCount(const ProductDetailState& state);

  static ProductDetailState setFlavorCount(const ProductDetailState& state, std::int64_t count,
                                           std::optional<DividerModel> divider);

  // Rebuilds the choices of a cart line being edited; the line's own unit
  // price stays the base price.
  static ProductDetailState initializeFromOrderItem(const ProductDetailState& state,
                                                    const OrderItem& line);
};

// Variation ids a cart line of the product may be switched to: those allowed
// on the menu, plus the line's own even when it no longer is.
std::set<std::string> cartLineVariationIds(const ProductModel& product, const OrderItem& line);

}  // namespace pdv
