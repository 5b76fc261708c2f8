#pragma once
// The combo configurator in a side panel: one unit per group slot, priced
// as the combo; gives the combo's lines, or nothing when closed.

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
  // `prefilled`: the lines of a combo group of the cart being edited.
  static Task<std::optional<std::vector<OrderItem>>> show(Gtk::Widget& context,
                                                          ProviderContainer& container,
                                                          ComboModel combo,
                                                          std::vector<OrderItem> prefilled = {});
};

}  // namespace pdv
