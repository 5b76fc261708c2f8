#pragma once
// Turns the configurator's state into one order line. Pure apart from the
// time stamp: it reads no repository, and missing catalog data only degrades
// names (ids stand in, unknown ingredients read "Item indisponível").

#include <functional>
#include <optional>
#include <string>

#include "core/models/catalog/category_model.h"
#include "core/models/catalog/grid_model.h"
#include "core/models/order/order_item.h"
#include "core/utils/utc_time.h"
#include "pdv/compose/product_detail_state.h"

namespace pdv {

using GridLookup = std::function<std::optional<GridModel>(const std::string& gridId)>;
// Ingredient id to display name; may answer the id itself or an empty text
// for an ingredient it does not know.
using IngredientIdNameLookup = std::function<std::string(const std::string& ingredientId)>;

// The line of the state, with id empty: the draft order gives it one.
// created_at and updated_at are `now` (the server-corrected clock by default).
OrderItem buildProductDetailOrderItem(const std::optional<CategoryModel>& category,
                                      const GridLookup& gridLookup,
                                      const IngredientIdNameLookup& ingredientName,
                                      const ProductDetailState& state,
                                      std::optional<UtcTime> now = std::nullopt);

}  // namespace pdv
