#include "pdv/pages/order_editor/checkout_screen.h"

#include "core/utils/currency_utils.h"
#include "pdv/order/draft_order_notifier.h"
#include "pdv/pages/order_editor/catalog_popup.h"
#include "pdv/pages/order_editor/shared/editor_style.h"
#include "pdv/pages/order_editor/widgets/order_tab_banners.h"
#include "pdv/widgets/kit/order_tab_scope.h"
#include "ui/widgets/widget_disposal.h"

namespace pdv {

CheckoutScreen::CheckoutScreen(ProviderContainer& container, std::string tabId)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 12),
      container_(container),
      tabId_(std::move(tabId)),
      watches_(container, [this] { update(); }) {
  ensureEditorStyle(container);
  set_name("checkout-screen");
  set_border_width(24);
  auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  auto* title = editorLabel("Resumo do pedido", {"title-large", "bold"});
  title->set_hexpand(true);
  header->pack_start(*title, Gtk::PACK_EXPAND_WIDGET);
  addItems_.set_label("Adicionar itens");
  addItems_.get_style_context()->add_class("pdv-outlined");
  addItems_.signal_clicked().connect([this] { addItems(); });
  header->pack_end(addItems_, Gtk::PACK_SHRINK);
  pack_start(*header, Gtk::PACK_SHRINK);
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroller->add(items_);
  scroller->set_vexpand(true);
  pack_start(*scroller, Gtk::PACK_EXPAND_WIDGET);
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
  discardChildren(items_);
  auto* list = Gtk::make_managed<CurrentOrderItems>(order.items);
  items_.pack_start(*list, Gtk::PACK_SHRINK);
  if (order.items.empty()) {
    items_.pack_start(*editorLabel("Nenhum item no pedido", {"body-medium", "pdv-muted"}),
                      Gtk::PACK_SHRINK);
  }
  items_.show_all();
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
