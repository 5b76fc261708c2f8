#pragma once
// The divider configurator: one place per flavour of a divided item, each
// filled through the product picker and the product configurator, the
// complements the whole item shares, the item's price and quantity. It gives
// the group's lines, or nothing when closed without them.

#include <gtkmm.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "base/async/task.h"
#include "base/providers/providers.h"
#include "core/models/catalog/divider_model.h"
#include "core/models/catalog/product_model.h"
#include "core/models/order/order_item.h"

namespace pdv {

class DividerScreen {
 public:
  // `item` is the divider item of the variation being divided; without one
  // (a divider whose items were taken away) no product can be picked, while
  // the places already filled can still be edited. `prefilledSlots` are the
  // lines of a divided group being edited.
  static Task<std::optional<std::vector<OrderItem>>> show(
      Gtk::Widget& context, ProviderContainer& container, DividerModel divider,
      std::optional<DividerItem> item, std::int64_t flavourCount, OrderItem line,
      ProductModel product, std::optional<std::vector<OrderItem>> prefilledSlots = std::nullopt);

  // Edits the divided group `lines` belong to from the cart: finds the
  // product and the divider again; nothing when either is gone.
  static Task<std::optional<std::vector<OrderItem>>> editGroup(Gtk::Widget& context,
                                                               ProviderContainer& container,
                                                               std::vector<OrderItem> lines);
};

}  // namespace pdv
