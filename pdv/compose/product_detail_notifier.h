#pragma once
// The configurator of one product: its state, the operations the panel calls
// and the catalog reads that name ingredients and grids. Reads never block an
// operation; a complement list that arrives late is applied to the state
// current at that moment, so choices made meanwhile are kept.

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/async/task.h"
#include "base/providers/providers.h"
#include "core/models/catalog/category_model.h"
#include "core/models/catalog/grid_model.h"
#include "core/models/catalog/ingredient_model.h"
#include "core/models/catalog/product_model.h"
#include "core/models/order/order_item.h"
#include "pdv/compose/product_detail_state.h"

namespace pdv {

class ProductDetailNotifier : public Notifier<ProductDetailState> {
 public:
  explicit ProductDetailNotifier(std::shared_ptr<const ProductModel> product);

  void setVariation(std::optional<ProductVariation> variation);
  void setQuantity(double quantity);
  void setObservation(std::optional<std::string> text);
  void selectQuestionAnswer(const std::string& questionId, std::optional<std::string> optionId);
  void toggleCompositionKept(const std::string& ingredientId);
  bool isCompositionKept(const std::string& ingredientId) const;

  void incrementCompositionGroupedItem(const std::string& groupId, const CompositionGroupItem& item,
                                       std::int64_t groupLimit);
  void decrementCompositionGroupedItem(const std::string& groupId, const std::string& ingredientId);
  void decrementComplement(const std::string& groupId, const std::string& ingredientId) {
    decrementCompositionGroupedItem(groupId, ingredientId);
  }
  void toggleCompositionGroupedItem(const std::string& groupId, const CompositionGroupItem& item,
                                    std::int64_t groupLimit);
  void setCompositionGroupedQuantities(
      const std::string& groupId,
      const std::vector<std::pair<std::string, std::int64_t>>& quantities);
  std::int64_t getGroupTotalQuantity(const std::string& groupId) const;
  std::int64_t getItemQuantity(const std::string& groupId, const std::string& ingredientId) const;

  void incrementProductComplement(const ComplementModel& complement);
  void decrementProductComplement(const std::string& complementId);
  std::int64_t getProductComplementQuantity(const std::string& complementId) const;
  std::int64_t totalProductComplementsCount() const;

  void setFlavorCount(std::int64_t count, std::optional<DividerModel> divider);
  void initializeFromOrderItem(const OrderItem& line);

  // Loads what buildOrderItem names: the variation's recipe ingredients and
  // grid, the group ingredients, the category.
  Task<void> preloadIngredients();
  OrderItem buildOrderItem() const;

  // The given ingredient's name, else the cached one's, else
  // "Item indisponível".
  std::string ingredientName(const std::string& id,
                             const std::optional<IngredientModel>& ingredient) const;
  const std::optional<CategoryModel>& category() const { return category_; }

 protected:
  ProductDetailState build(Ref& ref) override;

 private:
  Task<void> preloadInitialData();
  Task<void> loadComplementsIfNeeded();
  void startComplementLoad();
  Task<void> loadIngredient(std::string id);
  Task<void> loadGrid(std::string id);
  Task<void> loadCategory();
  Task<void> loadGroupIngredients();

  std::shared_ptr<const ProductModel> product_;
  std::map<std::string, std::optional<IngredientModel>> ingredients_;
  std::map<std::string, std::optional<GridModel>> grids_;
  std::optional<CategoryModel> category_;
  bool preloadQueued_ = false;
};

// One configurator per product record (the same record object, the same
// notifier); forgotten as soon as no screen uses it.
inline const ProviderFamily<NotifierProvider<ProductDetailNotifier>,
                            std::shared_ptr<const ProductModel>>
    productDetailProvider{"productDetailProvider", {.autoDispose = true}};

}  // namespace pdv
