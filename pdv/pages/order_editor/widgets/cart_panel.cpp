/*
 * Shows one tab's order as a column. The constructor lays out the fixed parts once, and update()
 * refills the subtitle, the total, the row texts and the cards from the order. update() reads the
 * order through watches_, which holds update() as its callback, so a change in the order leads
 * back to it. Building the cards and switching between list and empty state is left to CartRows.
 */
#include "pdv/pages/order_editor/widgets/cart_panel.h"

#include "core/theme/app_palette.h"
#include "core/utils/currency_utils.h"
#include "core/utils/quantity_utils.h"
#include "pdv/order/cart_line.h"
#include "pdv/order/draft_order_notifier.h"
#include "pdv/pages/order_editor/shared/editor_style.h"
#include "pdv/pages/order_editor/widgets/cart_cards.h"

namespace pdv {

// rows_ has to get the member tabId_, because the parameter is already moved from by then. This
// relies on tabId_ being declared before rows_, as members are built in declaration order.
CartPanel::CartPanel(ProviderContainer& container, std::string tabId,
                     std::function<void()> onContinue, bool embedded, bool readOnly)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 8),
      container_(container),
      tabId_(std::move(tabId)),
      readOnly_(readOnly),
      watches_(container, [this] { update(); }),
      rows_(container, tabId_, *this) {
  ensureEditorStyle(container);
  set_name("cart-panel");
  if (embedded) {
    set_border_width(16);
  } else {
    // The column's own background: its distance is the style's padding, as
    // a border width would leave the background inside it.
    get_style_context()->add_class("pdv-cart-column");
  }
  pack_start(*editorLabel("Pedido Atual", {"title-medium", "bold"}), Gtk::PACK_SHRINK);
  subtitle_.set_name("cart-subtitle");
  subtitle_.set_xalign(0);
  subtitle_.get_style_context()->add_class("body-small");
  subtitle_.get_style_context()->add_class("pdv-muted");
  // Keeps a show_all() on the panel or its window from showing an empty subtitle; update() alone
  // decides whether it is visible.
  subtitle_.set_no_show_all(true);
  pack_start(subtitle_, Gtk::PACK_SHRINK);

  scroller_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroller_.set_vexpand(true);
  pack_start(scroller_, Gtk::PACK_EXPAND_WIDGET);
  empty_ = Gtk::make_managed<CatalogEmptyCart>();
  empty_->set_vexpand(true);
  empty_->set_no_show_all(true);
  pack_start(*empty_, Gtk::PACK_EXPAND_WIDGET);

  auto* divider = Gtk::make_managed<Gtk::Separator>();
  divider->get_style_context()->add_class("pdv-divider");
  pack_start(*divider, Gtk::PACK_SHRINK);
  total_ =
      Gtk::make_managed<SummaryRow>("Total", CurrencyUtils::format(0), true, AppPalette::accent);
  total_->set_name("cart-total");
  pack_start(*total_, Gtk::PACK_SHRINK);
  // Without a callback, or when read-only, no button is made and continue_ stays null, so callers
  // of continueButton() must check it.
  if (!readOnly && onContinue) {
    continue_ = Gtk::make_managed<Gtk::Button>();
    auto* content = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    content->set_halign(Gtk::ALIGN_CENTER);
    auto* icon = Gtk::make_managed<Gtk::Image>();
    icon->set_from_icon_name("emblem-shared-symbolic", Gtk::ICON_SIZE_BUTTON);
    content->pack_start(*icon, Gtk::PACK_SHRINK);
    content->pack_start(*Gtk::make_managed<Gtk::Label>("Continuar"), Gtk::PACK_SHRINK);
    continue_->add(*content);
    continue_->set_name("cart-continue");
    continue_->get_style_context()->add_class("pdv-filled");
    continue_->set_margin_top(16);
    continue_->signal_clicked().connect(std::move(onContinue));
    pack_start(*continue_, Gtk::PACK_SHRINK);
  }
  show_all();
  // Has to come last: update() uses total_ and empty_, which are null until the lines above have
  // made them.
  update();
}

void CartPanel::update() {
  const OrderModel& order = watches_.watch(orderTabProvider(tabId_));
  std::vector<std::string> parts;
  if (!order.control.empty()) {
    parts.push_back("Pedido #" + order.control);
  }
  if (order.table) {
    parts.push_back("Mesa " + std::to_string(order.table->number));
  }
  if (parts.empty()) {
    subtitle_.hide();
  } else {
    // Control "12" at table 5 gives "Pedido #12 · Mesa 5"; with the table alone it is just "Mesa
    // 5".
    subtitle_.set_text(parts.size() == 2 ? parts[0] + " \u00B7 " + parts[1] : parts[0]);
    subtitle_.show();
  }
  total_->value().set_text(CurrencyUtils::format(order.totalPriceCents));

  rowTexts_.clear();
  for (const CartLine& line : cartLines(order.items)) {
    rowTexts_.push_back((line.unit == UnitType::un
                             ? QuantityUtils::formatAmount(line.quantity) + "x"
                             : QuantityUtils::format(line.quantity, line.unit)) +
                        " " + line.label);
  }
  // The keys are those of the rows that really got a card, and fill() also shows either the list
  // or the empty state.
  rowKeys_ = rows_.fill(scroller_, *empty_, order, !readOnly_, 0);
}

}  // namespace pdv
