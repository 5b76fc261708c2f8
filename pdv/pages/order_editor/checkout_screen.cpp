/*
 * Hosts the checkout of one order tab and swaps between a wide and a narrow layout as the window
 * is resized. Exactly one layout exists at a time: desktop_ or mobile_ points to it with its own
 * type, and layout_ holds the same widget for removal. A size change is noticed during allocation,
 * but the swap itself waits for an idle handler.
 */
#include "pdv/pages/order_editor/checkout_screen.h"

#include <stdexcept>

#include "pdv/editor/checkout_rules.h"
#include "pdv/pages/order_editor/catalog_popup.h"
#include "pdv/pages/order_editor/checkout/checkout_layouts.h"
#include "pdv/pages/order_editor/checkout/checkout_style.h"
#include "pdv/pages/order_editor/details/order_details_bar.h"
#include "pdv/pages/order_editor/shared/editor_style.h"
#include "pdv/pages/order_editor/widgets/cart_panel_checkout.h"
#include "pdv/widgets/kit/order_tab_scope.h"

namespace pdv {

CheckoutScreen::CheckoutScreen(ProviderContainer& container, std::string tabId)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0), container_(container), tabId_(std::move(tabId)) {
  ensureEditorStyle(container);
  set_name("checkout-screen");
  // Shown only while the tab holds a saved order.
  pack_start(*Gtk::make_managed<OrderDetailsBar>(container, tabId_), Gtk::PACK_SHRINK);
  // EXTERNAL shows no scrollbar and doesn't force the content's width on the window, so the window
  // can shrink far enough to reach the narrow layout.
  frame_.set_policy(Gtk::POLICY_EXTERNAL, Gtk::POLICY_NEVER);
  frame_.set_shadow_type(Gtk::SHADOW_NONE);
  frame_.set_vexpand(true);
  viewport_ = Gtk::make_managed<Gtk::Viewport>(frame_.get_hadjustment(), frame_.get_vadjustment());
  viewport_->set_shadow_type(Gtk::SHADOW_NONE);
  frame_.add(*viewport_);
  pack_start(frame_, Gtk::PACK_EXPAND_WIDGET);
  frame_.show();
  viewport_->show();
  // Wide until the window says otherwise: most terminals are.
  layoutFor(kCheckoutWideMinWidth);
}

CartPanelCheckout& CheckoutScreen::cart() {
  if (desktop_ == nullptr) {
    throw std::logic_error("the narrow checkout has no cart column");
  }
  return desktop_->cart();
}

Gtk::Button& CheckoutScreen::addItemsButton() {
  if (desktop_ != nullptr) {
    return desktop_->cart().addButton();
  }
  if (Gtk::Button* button = mobile_->addItemsButton()) {
    return *button;
  }
  throw std::logic_error("this order takes no more items");
}

// Prefers the tab's own catalog step and falls back to a popup, where openCart plays no part.
// Outside an order tab scope nothing happens.
void CheckoutScreen::addItems(bool openCart) {
  const OrderTabScope* scope = OrderTabScope::maybeOf(*this);
  if (scope != nullptr && scope->openCatalog() && *scope->openCatalog()) {
    scope->openCatalogStep(openCart);
    return;
  }
  if (scope != nullptr) {
    showCatalogPopup(*this, container_).detach();
  }
}

void CheckoutScreen::layoutFor(int windowWidth) {
  const bool wide = checkoutUsesWideLayout(windowWidth);
  // haveLayout_ is needed for a first call with a narrow width: desktop_ is still null then and
  // would look like a match.
  if (haveLayout_ && wide == (desktop_ != nullptr)) {
    return;
  }
  haveLayout_ = true;
  if (layout_ != nullptr) {
    viewport_->remove();
    delete layout_;
    layout_ = nullptr;
  }
  desktop_ = nullptr;
  mobile_ = nullptr;
  Gtk::Widget* layout = nullptr;
  if (wide) {
    desktop_ = Gtk::make_managed<DesktopCheckout>(container_, tabId_, [this] { addItems(false); });
    layout = desktop_;
  } else {
    mobile_ = Gtk::make_managed<MobileCheckout>(
        container_, tabId_, [this] { addItems(false); }, [this] { addItems(true); });
    layout = mobile_;
  }
  layout->set_vexpand(true);
  viewport_->add(*layout);
  layout->show();
  layout_ = layout;
}

void CheckoutScreen::on_size_allocate(Gtk::Allocation& allocation) {
  Gtk::Box::on_size_allocate(allocation);
  Gtk::Widget* top = get_toplevel();
  if (top == nullptr || !top->get_is_toplevel()) {
    return;
  }
  const int width = top->get_allocated_width();
  if (checkoutUsesWideLayout(width) == (desktop_ != nullptr)) {
    return;
  }
  // Never swap children inside an allocation.
  if (!swap_.connected()) {
    // The width is measured again, as the window may have changed since. If it is back on the old
    // side of the limit, layoutFor() does nothing.
    swap_ = Glib::signal_idle().connect([this] {
      if (Gtk::Widget* window = get_toplevel(); window != nullptr && window->get_is_toplevel()) {
        layoutFor(window->get_allocated_width());
      }
      return false;
    });
  }
}

}  // namespace pdv
