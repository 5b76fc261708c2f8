/*
 * Builds the checkout cart column and the observation field at its foot.
 * CartPanelCheckout::update() reads the order through watches_ and passes it on to the action
 * buttons, the rows and the field, all governed by one editable flag. Typing goes the other way:
 * the field's callback writes the text to the tab's draft, and the resulting order comes back
 * through update(). ObservationField therefore has to tell typed changes from its own rewrites.
 */
#include "pdv/pages/order_editor/widgets/cart_panel_checkout.h"

#include "pdv/order/draft_order_notifier.h"
#include "pdv/pages/order_editor/shared/editor_style.h"
#include "pdv/pages/order_editor/widgets/cart_cards.h"
#include "ui/widgets/accessible_name.h"
#include "ui/dialog/app_dialog.h"
#include "ui/widgets/drawn_area.h"
#include "ui/widgets/shown_on_demand.h"

namespace pdv {

ObservationField::ObservationField(const std::optional<std::string>& observation,
                                   std::function<void(const std::string&)> onChanged, bool enabled,
                                   bool standalone)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      onChanged_(std::move(onChanged)),
      observation_(observation) {
  set_name("observation-field");
  get_style_context()->add_class(standalone ? "pdv-observation-standalone"
                                            : "pdv-observation-embedded");
  if (!standalone) {
    set_margin_start(16);
    set_margin_end(16);
    set_margin_top(16);
    set_margin_bottom(16);
  }
  view_.set_name("observation-text");
  view_.set_wrap_mode(Gtk::WRAP_WORD_CHAR);
  view_.set_accepts_tab(false);  // Tab moves on to the next control
  view_.set_input_hints(Gtk::INPUT_HINT_SPELLCHECK);
  view_.set_left_margin(8);
  view_.set_right_margin(8);
  view_.set_top_margin(8);
  view_.set_bottom_margin(8);
  // Set before the changed handler is connected below, so the initial text is not reported as
  // something typed.
  view_.get_buffer()->set_text(observation.value_or(""));
  // One to two lines.
  view_.set_size_request(-1, 44);
  hint_.set_text("Observa\u00E7\u00E3o do pedido...");
  // The hint is the only text the field shows: it names it.
  setAccessibleName(view_, hint_.get_text());
  hint_.set_halign(Gtk::ALIGN_START);
  hint_.set_valign(Gtk::ALIGN_START);
  hint_.set_margin_start(10);
  hint_.set_margin_top(8);
  hint_.get_style_context()->add_class("pdv-muted");
  hint_.set_no_show_all(true);
  overlay_.add(view_);
  addDecoration(overlay_, hint_);
  pack_start(overlay_, Gtk::PACK_SHRINK);
  // The hint follows every change of the buffer, but only changes made outside update() are
  // reported.
  view_.get_buffer()->signal_changed().connect([this] {
    refreshHint();
    if (!applying_ && onChanged_) {
      onChanged_(text());
    }
  });
  set_sensitive(enabled);
  refreshHint();
  show_all();
}

// Compares with the last observation received, not with the typed text. After typing "sem sal" the
// order sends "sem sal" back: it differs from observation_ and is recorded, but it equals the
// text, so the buffer and its cursor stay untouched. The sensitivity is set first because an
// unchanged observation returns early.
void ObservationField::update(const std::optional<std::string>& observation, bool enabled) {
  set_sensitive(enabled);
  if (observation == observation_) {
    return;
  }
  observation_ = observation;
  const std::string next = observation.value_or("");
  if (text() != next) {
    // set_text() emits the changed signal before it returns, so the flag must surround the call;
    // otherwise a text that came from the order would be written back to it.
    applying_ = true;
    view_.get_buffer()->set_text(next);
    applying_ = false;
  }
}

std::string ObservationField::text() const {
  return view_.get_buffer()->get_text();
}

void ObservationField::refreshHint() {
  hint_.set_visible(view_.get_buffer()->size() == 0);
}

CartPanelCheckout::CartPanelCheckout(ProviderContainer& container, std::string tabId,
                                     std::function<void()> addItems)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 8),
      container_(container),
      tabId_(std::move(tabId)),
      watches_(container, [this] { update(); }),
      rows_(container, tabId_, *this) {
  ensureEditorStyle(container);
  set_name("cart-panel-checkout");
  get_style_context()->add_class("pdv-cart-checkout");

  actions_.set_border_width(16);
  auto* addContent = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  auto* addIcon = Gtk::make_managed<Gtk::Image>();
  addIcon->set_from_icon_name("list-add-symbolic", Gtk::ICON_SIZE_BUTTON);
  addContent->pack_start(*addIcon, Gtk::PACK_SHRINK);
  addContent->pack_start(*Gtk::make_managed<Gtk::Label>("Adicionar"), Gtk::PACK_SHRINK);
  add_.add(*addContent);
  add_.set_name("cart-add-items");
  add_.get_style_context()->add_class("pdv-filled");
  // Without a callback the button keeps its place in the row but cannot be pressed.
  add_.set_sensitive(static_cast<bool>(addItems));
  if (addItems) {
    add_.signal_clicked().connect(std::move(addItems));
  }
  actions_.pack_start(add_, Gtk::PACK_SHRINK);
  clear_.set_label("Limpar");
  clear_.set_name("cart-clear");
  clear_.get_style_context()->add_class("pdv-text");
  clear_.get_style_context()->add_class("pdv-cart-danger");
  clear_.signal_clicked().connect([this] { askToClear(); });
  actions_.pack_end(clear_, Gtk::PACK_SHRINK);
  // A show_all() from above must not bring the buttons back on an order that may not change;
  // update() shows and hides this row.
  actions_.set_no_show_all(true);
  pack_start(actions_, Gtk::PACK_SHRINK);

  scroller_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroller_.set_vexpand(true);
  pack_start(scroller_, Gtk::PACK_EXPAND_WIDGET);
  empty_ = Gtk::make_managed<EmptyCart>();
  empty_->set_vexpand(true);
  empty_->set_no_show_all(true);
  pack_start(*empty_, Gtk::PACK_EXPAND_WIDGET);

  // A plain read, enough for the field's first text and state; the update() at the end of the
  // constructor does the watching.
  const OrderModel& order = container_.read(orderTabProvider(tabId_));
  std::string tab = tabId_;
  ProviderContainer* owner = &container_;
  // The callback captures the container's address and a copy of the tab id instead of the panel,
  // so the container must outlive the field. The notifier is looked up again for each change.
  observation_ = Gtk::make_managed<ObservationField>(
      order.observation,
      [owner, tab](const std::string& text) {
        owner->read(orderTabProvider(tab).notifier()).setObservation(text);
      },
      cartIsEditable(order), false);
  pack_start(*observation_, Gtk::PACK_SHRINK);
  show_all();
  update();
}

void CartPanelCheckout::update() {
  const OrderModel& order = watches_.watch(orderTabProvider(tabId_));
  editable_ = cartIsEditable(order);
  if (editable_) {
    showWithContent(actions_);
  } else {
    actions_.hide();
  }
  // Without the actions row the first line would touch the card's top edge.
  scroller_.set_margin_top(editable_ ? 0 : 16);
  clear_.set_sensitive(!order.items.empty());

  // The side margin of 16 lines the cards up with the border of the actions row.
  rows_.fill(scroller_, *empty_, order, editable_, 16);
  observation_->update(order.observation, editable_);
}

void CartPanelCheckout::askToClear() {
  confirmClear(this, alive_.guard()).detach();
}

// The panel may be destroyed while the question is open. That is why this is static and takes a
// guard: after the wait, self may be touched only once the guard says it is alive.
Task<void> CartPanelCheckout::confirmClear(CartPanelCheckout* self, AliveToken::Guard guard) {
  Task<std::optional<bool>> asking =
      AppDialog::confirm(*self, "Limpar carrinho", "Deseja remover todos os itens do carrinho?",
                         "Limpar", "Cancelar", nullptr, true);
  const std::optional<bool> answer = co_await std::move(asking);
  // No answer and an explicit refusal both leave the cart as it is.
  if (!guard.alive() || !answer || !*answer) {
    co_return;
  }
  self->container_.read(orderTabProvider(self->tabId_).notifier()).clearCart();
}

}  // namespace pdv
