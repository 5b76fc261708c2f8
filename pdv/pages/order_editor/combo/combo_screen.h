#pragma once
// The combo configurator in a side panel: the units of every group, the path
// of each set of alternatives, the units configured through the product
// configurator and the number of combos; gives the combo's lines, or nothing
// when closed.

#include <gtkmm.h>

#include <optional>
#include <vector>

#include "base/async/task.h"
#include "base/providers/providers.h"
#include "core/models/catalog/combo_model.h"
#include "core/models/order/order_item.h"

namespace pdv {

class ComboScreen {
 public:
  // `prefilled`: the lines of a combo of the cart being changed; given (even
  // empty) the screen is in edit mode.
  static Task<std::optional<std::vector<OrderItem>>> show(
      Gtk::Widget& context, ProviderContainer& container, ComboModel combo,
      std::optional<std::vector<OrderItem>> prefilled = std::nullopt);

  // The cart's combo group edit: reads the combo of the first line again and
  // opens it with the group's lines; nothing when the combo is gone.
  static Task<std::optional<std::vector<OrderItem>>> editGroup(Gtk::Widget& context,
                                                               ProviderContainer& container,
                                                               std::vector<OrderItem> lines);
};

}  // namespace pdv
