#include "pdv/pages/order_editor/checkout_screen.h"

#include "core/utils/currency_utils.h"
#include "pdv/order/draft_order_notifier.h"
#include "pdv/pages/order_editor/catalog_popup.h"
#include "pdv/pages/order_editor/shared/editor_style.h"
#include "pdv/widgets/kit/order_tab_scope.h"

namespace pdv {

CheckoutScreen::CheckoutScreen(ProviderContainer& container, std::string tabId)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 12),
      container_(container),
      tabId_(std::move(tabId)),
      watches_(container, [this] { update(); }) {
  ensureEditorStyle(container);
  set_name("checkout-screen");
  set_border_width(24);
  pack_start(*editorLabel("Resumo do pedido", {"title-large", "bold"}), Gtk::PACK_SHRINK);
  cart_ = Gtk::make_managed<CartPanelCheckout>(container, tabId_, [this] { addItems(); });
  cart_->set_vexpand(true);
  pack_start(*cart_, Gtk::PACK_EXPAND_WIDGET);
  auto* totalRow = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  totalRow->pack_start(*editorLabel("Total", {"title-medium", "bold"}), Gtk::PACK_EXPAND_WIDGET);
  total_.get_style_context()->add_class("pdv-price");
  totalRow->pack_end(total_, Gtk::PACK_SHRINK);
  pack_start(*totalRow, Gtk::PACK_SHRINK);
  show_all();
  update();
}

void CheckoutScreen::update() {
  const OrderModel& order = watches_.watch(orderTabProvider(tabId_));
  total_.set_text(CurrencyUtils::format(order.totalPriceCents));
}

void CheckoutScreen::addItems() {
  const OrderTabScope* scope = OrderTabScope::maybeOf(*this);
  if (scope != nullptr && scope->openCatalog() && *scope->openCatalog()) {
    scope->openCatalogStep(false);
    return;
  }
  if (scope != nullptr) {
    showCatalogPopup(*this, container_).detach();
  }
}

}  // namespace pdv
