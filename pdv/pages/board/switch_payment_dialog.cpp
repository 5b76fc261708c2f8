/*
 * Lets the user pick another payment method for an order and returns the pick to the caller,
 * leaving the order itself unchanged. show() opens the dialog on the overlay host and waits for
 * its answer. Inside, selected_ holds the pick: a chip or the panel of further methods sets it
 * through select(), and rebuild() then redraws the total, the confirm button and the methods area
 * from it and from the watched payments and campaigns. Confirming closes with a PaymentModel, the
 * one kind of answer show() passes on.
 */
#include "pdv/pages/board/switch_payment_dialog.h"

#include <any>
#include <memory>
#include <set>

#include "core/models/catalog/campaign_model.h"
#include "core/models/catalog/payment_model.h"
#include "core/models/order/order_model.h"
#include "core/providers/repository_providers.h"
#include "pdv/board/order_quick_action_handler.h"
#include "pdv/board/switch_payment_rules.h"
#include "pdv/pages/order_editor/checkout/payment_pieces.h"
#include "ui/overlay/overlay_host.h"
#include "ui/widgets/state_panels.h"
#include "ui/widgets/widget_disposal.h"

namespace pdv {

SwitchPaymentDialog::SwitchPaymentDialog(ProviderContainer& container, OrderModel order)
    : DialogRoot(container), order_(std::move(order)), watches_(container, [this] { rebuild(); }) {
  set_name("switch-payment-dialog");
  auto* content = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  content->set_border_width(16);
  content->pack_start(methods_, false, false);
  total_.set_xalign(0);
  total_.set_line_wrap(true);
  total_.get_style_context()->add_class("title-medium");
  styleWidget(total_, "font-weight: 600;");
  total_.set_margin_top(16);
  content->pack_start(total_, false, false);

  auto* actions = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  actions->set_halign(Gtk::ALIGN_END);
  auto* cancel = makeButton("Cancelar", "pdv-text");
  cancel->signal_clicked().connect([this] { closeWith(); });
  actions->pack_start(*cancel, false, false);
  confirm_ = makeButton("Confirmar troca", "pdv-filled");
  // The check keeps an empty optional from being dereferenced. The any holds a PaymentModel by
  // value, the exact type show() tests for.
  confirm_->signal_clicked().connect([this] {
    if (selected_) {
      closeWith(std::any(*selected_));
    }
  });
  actions->pack_start(*confirm_, false, false);

  AppDialogOptions frame;
  frame.title = "Trocou a forma na entrega";
  frame.content = content;
  frame.actions = actions;
  frame.maxWidth = 500;
  frame.maxHeight = 420;
  setFrame(Gtk::make_managed<AppDialog>(std::move(frame)));
  // The first run also starts the two watches. It must come after confirm_ is made, because
  // rebuild() dereferences it.
  rebuild();
}

// Empty while the spinner or the chips are shown, since state_ is set just for the error and the
// "no other method" texts.
std::optional<std::string> SwitchPaymentDialog::stateText() const {
  if (state_ == nullptr) {
    return std::nullopt;
  }
  return std::string(state_->get_text());
}

void SwitchPaymentDialog::select(const PaymentModel& method) {
  selected_ = method;
  rebuild();
}

void SwitchPaymentDialog::rebuild() {
  const AsyncValue<std::vector<PaymentModel>> payments = watches_.watch(paymentsStreamProvider);
  const AsyncValue<std::vector<CampaignModel>> campaigns = watches_.watch(campaignsStreamProvider);

  // Stays empty until a method is picked. Campaigns may still be loading then; the watch runs
  // rebuild() again when they change, which works the total out anew.
  std::optional<std::int64_t> newTotal;
  if (selected_) {
    newTotal = switchedPaymentOrder(order_, *selected_, campaigns.valueIfAny()).totalPriceCents;
  }
  total_.set_text(switchPaymentTotalLine(order_.totalPriceCents, newTotal));
  confirm_->set_sensitive(selected_.has_value());

  std::vector<PaymentModel> others;
  if (payments.hasValue()) {
    others = switchPaymentOtherMethods(order_, *payments.valueIfAny());
  }
  // Existing chips are updated in place as long as there is something to list. For example, going
  // from 3 methods to 2 keeps the widget, while going to 0 falls through, discards it and shows
  // the text instead.
  if (chips_ != nullptr && !others.empty()) {
    std::set<std::string> selectedIds;
    if (selected_) {
      selectedIds.insert(selected_->id);
    }
    chips_->update(others, order_.saleschannel, order_.storeId,
                   PaymentChipsActions{[this](const PaymentModel& m) { select(m); },
                                       [this](std::vector<PaymentModel> m) { openOthers(m); }},
                   selectedIds);
    return;
  }
  // Both pointers refer to children of methods_, so they are cleared along with them; a stale
  // chips_ would be used by the next rebuild().
  discardChildren(methods_);
  chips_ = nullptr;
  state_ = nullptr;
  // An error is shown only when there is no value to list.
  if (!payments.hasValue() && payments.hasError()) {
    state_ = makeLabel("Erro ao carregar as formas", {"body-medium"});
  } else if (!payments.hasValue()) {
    auto* spinner = Gtk::make_managed<InlineLoadingIcon>(24);
    spinner->set_halign(Gtk::ALIGN_CENTER);
    methods_.pack_start(*spinner, false, false);
  } else if (others.empty()) {
    state_ = makeLabel("Nenhuma outra forma de pagamento ativa", {"body-medium", "pdv-outline-text"});
  } else {
    std::set<std::string> selectedIds;
    if (selected_) {
      selectedIds.insert(selected_->id);
    }
    chips_ = Gtk::make_managed<PaymentMethodChips>(
        container_, others, order_.saleschannel, order_.storeId,
        PaymentChipsActions{[this](const PaymentModel& m) { select(m); },
                            [this](std::vector<PaymentModel> m) { openOthers(m); }},
        selectedIds);
    methods_.pack_start(*chips_, false, false);
  }
  if (state_ != nullptr) {
    methods_.pack_start(*state_, false, false);
  }
  methods_.show_all();
}

void SwitchPaymentDialog::openOthers(std::vector<PaymentModel> methods) {
  std::set<std::string> ids;
  for (const PaymentModel& method : methods) {
    ids.insert(method.id);
  }
  // The lambda captures nothing on purpose: parameters are kept in the coroutine's frame, while
  // captures would end with the lambda object when openOthers() returns.
  auto run = [](SwitchPaymentDialog* self, DialogGuard guard, std::set<std::string> ids,
                std::string channel, std::optional<std::string> store) -> Task<void> {
    PaymentMethodFilter filter = [ids](const PaymentModel& m) { return ids.count(m.id) > 0; };
    Task<std::optional<PaymentModel>> panel = PaymentSelectionPanel::show(
        *self, self->container_, std::move(filter), std::move(channel), std::move(store));
    std::optional<PaymentModel> chosen = co_await std::move(panel);
    // The dialog may be gone once the panel answers, so the guard is asked before self is touched.
    // A panel closed without a choice keeps the earlier pick.
    if (chosen && guard.alive()) {
      self->select(*chosen);
    }
  };
  run(this, guard(), std::move(ids), order_.saleschannel, order_.storeId).detach();
}

Task<std::optional<PaymentModel>> SwitchPaymentDialog::show(Gtk::Widget& context,
                                                            ProviderContainer& container,
                                                            OrderModel order) {
  OverlayHost* host = OverlayHost::of(context);
  if (host == nullptr) {
    co_return std::nullopt;
  }
  auto* dialog = Gtk::make_managed<SwitchPaymentDialog>(container, std::move(order));
  Task<OverlayHost::Result> shown = host->showDialog(dialog);
  dialog->show_all();
  OverlayHost::Result answer = co_await std::move(shown);
  // An empty answer is ruled out first, then another type, on which any_cast would throw.
  if (!answer || answer->type() != typeid(PaymentModel)) {
    co_return std::nullopt;
  }
  co_return std::any_cast<PaymentModel>(*answer);
}

}  // namespace pdv
