#pragma once
// Which dividers a product can use and which products may fill a flavour.
// Pure: the tenant's dividers and the store's products are arguments.

#include <optional>
#include <string>
#include <vector>

#include "core/models/catalog/divider_model.h"
#include "core/models/catalog/product_model.h"

namespace pdv {

// Active dividers with an item for one of the product's (grid, grid
// variation) pairs; none for a product that cannot be divided anywhere.
std::vector<DividerModel> compatibleDividersFor(const ProductModel& product,
                                                const std::vector<DividerModel>& dividers);

// Active products with an active variation on one of the divider item's
// filling pairs that is allowed on the menu; empty for an unknown item.
std::vector<ProductModel> compatibleDividerProducts(const DividerModel& divider,
                                                    const std::string& dividerItemId,
                                                    const std::vector<ProductModel>& products);

}  // namespace pdv
