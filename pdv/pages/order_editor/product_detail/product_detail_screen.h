#pragma once
// The product configurator: variation, questions, composition groups,
// observation and quantity of one product, in a side panel. It gives the
// configured lines, or nothing when closed without adding.

#include <gtkmm.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/async/task.h"
#include "base/providers/providers.h"
#include "core/models/catalog/product_model.h"
#include "core/models/order/order_item.h"

namespace pdv {

class ProductDetailScreen {
 public:
  // `allowedVariationIds` limits the variations offered (empty: all);
  // `editingItem` opens the configurator on a cart line.
  static Task<std::optional<std::vector<OrderItem>>> show(
      Gtk::Widget& context, ProviderContainer& container, ProductModel product,
      std::set<std::string> allowedVariationIds, std::optional<OrderItem> editingItem = {});
};

}  // namespace pdv
