#pragma once
// Picks more delivery orders for a route that exists: shows the candidates
// the route card chose and answers the ticked ids in the order ticked.

#include <gtkmm.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/async/task.h"
#include "core/models/order/order_model.h"
#include "pdv/widgets/dialogs/dialog_parts.h"

namespace pdv {

class AddRouteOrdersDialog : public DialogRoot {
 public:
  AddRouteOrdersDialog(ProviderContainer& container,
                       std::vector<std::shared_ptr<OrderModel>> candidates);

  // The ticked ids on "Adicionar"; nothing when left otherwise.
  static Task<std::optional<std::vector<std::string>>> show(
      Gtk::Widget& context, ProviderContainer& container,
      std::vector<std::shared_ptr<OrderModel>> candidates);

  const std::vector<std::string>& selected() const { return selected_; }
  Gtk::Button& addButton() { return *add_; }

 private:
  void toggle(const std::string& id, bool ticked);

  std::vector<std::string> selected_;
  Gtk::Button* add_ = nullptr;
};

}  // namespace pdv
