#pragma once
// The checkout step of an order tab: what the order holds and its total,
// with the way back to the catalog to add more.

#include <gtkmm.h>

#include <string>

#include "base/providers/providers.h"

namespace pdv {

class CheckoutScreen : public Gtk::Box {
 public:
  CheckoutScreen(ProviderContainer& container, std::string tabId);

  Gtk::Button& addItemsButton() { return addItems_; }
  std::string totalText() const { return total_.get_text(); }
  // Back to the tab's catalog step, or the catalog popup outside a tab.
  void addItems();

 private:
  void update();

  ProviderContainer& container_;
  std::string tabId_;
  ProviderSubscriptionSet watches_;
  Gtk::Box items_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::Label total_;
  Gtk::Button addItems_;
};

}  // namespace pdv
