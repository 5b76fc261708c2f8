#pragma once
// The checkout step of an order tab: what the order holds and its total,
// with the way back to the catalog to add more.

#include <gtkmm.h>

#include <string>

#include "base/providers/providers.h"
#include "pdv/pages/order_editor/widgets/cart_panel_checkout.h"

namespace pdv {

class CheckoutScreen : public Gtk::Box {
 public:
  CheckoutScreen(ProviderContainer& container, std::string tabId);

  Gtk::Button& addItemsButton() { return cart_->addButton(); }
  CartPanelCheckout& cart() { return *cart_; }
  std::string totalText() const { return total_.get_text(); }
  // Back to the tab's catalog step, or the catalog popup outside a tab.
  void addItems();

 private:
  void update();

  ProviderContainer& container_;
  std::string tabId_;
  ProviderSubscriptionSet watches_;
  CartPanelCheckout* cart_ = nullptr;
  Gtk::Label total_;
};

}  // namespace pdv
