/*
 * Builds a combo unit through the product's own configurator state: it sets the variation, waits
 * for the ingredients and then asks for the order item. The container is held by reference across
 * the wait, so it must outlive the task.
 */
#include "pdv/compose/combo_simple_unit.h"

#include <memory>

#include "pdv/compose/product_detail_notifier.h"

namespace pdv {

Task<OrderItem> buildSimpleComboOrderItem(ProviderContainer& container, ProductModel product,
                                          SimpleComboChoice choice) {
  auto shared = std::make_shared<const ProductModel>(std::move(product));
  // The listener keeps the product's state alive while the unit is built.
  ProviderSubscription keep =
      container.listen(productDetailProvider(shared), [](const ProductDetailState&) {});
  ProductDetailNotifier& detail = container.read(productDetailProvider(shared).notifier());
  // An id that matches none of the product's variations sets nothing, and the build goes on.
  if (choice.variationId) {
    for (const ProductVariation& variation : shared->variations) {
      if (variation.id == *choice.variationId) {
        detail.setVariation(variation);
        break;
      }
    }
  }
  Task<void> preload = detail.preloadIngredients();
  co_await preload;
  co_return container.read(productDetailProvider(shared).notifier()).buildOrderItem();
}

}  // namespace pdv
