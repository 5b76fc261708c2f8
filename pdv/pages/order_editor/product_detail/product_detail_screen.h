#pragma once
// The product configurator: variation, flavour count, questions, composition
// groups, recipe ingredients, complements, observation and quantity of one
// product, in a side panel. It gives the configured lines (several when the
// product is divided into flavours), or nothing when closed without adding.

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

struct ProductDetailOptions {
  // False hides the complements section.
  bool allowComplements = true;
  // The variations offered; empty offers all.
  std::set<std::string> allowedVariationIds{};
  // True hides the flavour count and never hands over to the divider.
  bool disableDivider = false;
  // The cart line being edited; the configurator starts from it.
  std::optional<OrderItem> editingItem{};
  // Chosen at once, and the variation selector hidden.
  std::optional<std::string> forcedVariationId{};
  std::optional<std::string> notice{};
  // False hides the quantity row and the price on the main button.
  bool showQuantitySelector = true;
};

class ProductDetailScreen {
 public:
  static Task<std::optional<std::vector<OrderItem>>> show(Gtk::Widget& context,
                                                          ProviderContainer& container,
                                                          ProductModel product,
                                                          ProductDetailOptions options = {});
};

}  // namespace pdv
