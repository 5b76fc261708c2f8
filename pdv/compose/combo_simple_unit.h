#pragma once
// The unit of a combo taken without the product configurator: built by the
// product's configurator state (its variation chosen, its recipe read), kept
// alive only for the build.

#include "base/async/task.h"
#include "base/providers/providers.h"
#include "core/models/catalog/product_model.h"
#include "core/models/order/order_item.h"
#include "pdv/compose/combo_option.h"

namespace pdv {

// A failure of a step reaches the caller.
Task<OrderItem> buildSimpleComboOrderItem(ProviderContainer& container, ProductModel product,
                                          SimpleComboChoice choice);

}  // namespace pdv
