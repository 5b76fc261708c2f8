#pragma once
// The checkout step of an order tab: the cart, the order type, the
// payments, the summary and the main button, in three columns on a window
// 900 px wide or more and in one scrolling column below that. The layout
// swaps at once when the window crosses that width.

#include <gtkmm.h>

#include <string>

#include "base/async/alive_token.h"
#include "base/providers/providers.h"

namespace pdv {

class CartPanelCheckout;
class DesktopCheckout;
class MobileCheckout;

class CheckoutScreen : public Gtk::Box {
 public:
  CheckoutScreen(ProviderContainer& container, std::string tabId);
  ~CheckoutScreen() override { swap_.disconnect(); }

  bool wide() const { return desktop_ != nullptr; }
  DesktopCheckout* desktop() { return desktop_; }
  MobileCheckout* mobile() { return mobile_; }
  // The wide layout's cart; std::logic_error in the narrow one.
  CartPanelCheckout& cart();
  // "Adicionar" of the wide cart, or the narrow layout's plus button;
  // std::logic_error when the order cannot take more items.
  Gtk::Button& addItemsButton();
  // Back to the tab's catalog step, or the catalog popup outside a tab.
  void addItems(bool openCart = false);
  // Chooses the layout for a window this wide (what a resize does).
  void layoutFor(int windowWidth);

 protected:
  void on_size_allocate(Gtk::Allocation& allocation) override;

 private:
  ProviderContainer& container_;
  std::string tabId_;
  DesktopCheckout* desktop_ = nullptr;
  MobileCheckout* mobile_ = nullptr;
  // The layout's own minimum width never holds the window wide: below
  // 900 px the narrow layout takes over anyway.
  Gtk::ScrolledWindow frame_;
  Gtk::Viewport* viewport_ = nullptr;
  Gtk::Widget* layout_ = nullptr;
  bool haveLayout_ = false;
  sigc::connection swap_;
  AliveToken alive_;
};

}  // namespace pdv
