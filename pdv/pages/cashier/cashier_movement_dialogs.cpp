/*
 * One form records two kinds of cash register movement: a sangria, or a manual entry or withdrawal
 * with a payment method. The mode given to the constructor decides which fields exist and is read
 * again whenever the icon, the texts or the movement are made. On confirmation submit checks the
 * fields, movementToWrite builds the record, and the detached coroutine write stores it and closes
 * the dialog with true. A failed write leaves the form open with its input, ready for another try.
 */
#include "pdv/pages/cashier/cashier_movement_dialogs.h"

#include "core/models/catalog/payment_model.h"
#include "core/providers/repository_providers.h"
#include "core/repositories/cashier_movement_repository.h"
#include "core/sync/server_clock.h"
#include "pdv/cashier/cashier_notifier.h"
#include "pdv/cashier/cashier_screen_rules.h"
#include "pdv/pages/cashier/cashier_icons.h"
#include "pdv/session/session_providers.h"
#include "ui/overlay/overlay_host.h"
#include "ui/widgets/accessible_roles.h"

namespace pdv {

namespace {

std::string movementFailurePrefix(CashierMovementDialog::Mode mode) {
  return mode == CashierMovementDialog::Mode::sangria ? "Erro ao registrar sangria: "
                                                      : "Erro ao registrar movimentação: ";
}

// An exception_ptr can't be inspected directly, so it is rethrown to reach its message. It must
// not be null; write calls this only after a failure was caught.
std::string movementErrorText(std::exception_ptr error) {
  try {
    std::rethrow_exception(std::move(error));
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
  }
  return "erro desconhecido";
}

Gtk::Label* movementFieldCaption(const char* text) {
  Gtk::Label* label = makeLabel(text, {"title-small"});
  label->set_margin_top(16);
  return label;
}

}  // namespace

Task<bool> CashierMovementDialog::showDialog(Gtk::Widget& context, ProviderContainer& container,
                                             Mode mode) {
  OverlayHost* host = OverlayHost::of(context);
  if (host == nullptr) {
    co_return false;
  }
  auto* dialog = Gtk::manage(new CashierMovementDialog(container, mode));
  DialogOptions options;
  options.barrierDismissible = false;
  // Escape is the frame's close control: the dialog is left with false.
  options.escapeDismissible = true;
  Task<OverlayHost::Result> shown = host->showDialog(dialog, options);
  // Focus is requested before the await. Afterwards just the answer is used and no longer the
  // dialog pointer.
  dialog->amount().entry().grab_focus();
  OverlayHost::Result answer = co_await std::move(shown);
  // True needs an answer that holds a bool set to true, which write gives after storing.
  // Cancelling, or closing without a value, gives false.
  co_return answer && answer->type() == typeid(bool) && std::any_cast<bool>(*answer);
}

CashierMovementDialog::CashierMovementDialog(ProviderContainer& container, Mode mode)
    : DialogRoot(container), mode_(mode), entry_("Entrada"), exit_("Saída") {
  set_name(mode == Mode::sangria ? "sangria-dialog" : "cashier-movement-dialog");
  auto* content = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  content->get_style_context()->add_class("pdv-dialog-body");

  if (mode == Mode::manual) {
    auto* kinds = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 16);
    exit_.join_group(entry_);
    // Activated before the handler is connected, because refreshKind uses actions_, which is
    // created further down. One handler is enough: the buttons share a group, so choosing either
    // of them toggles entry_.
    entry_.set_active(true);
    entry_.signal_toggled().connect([this] { refreshKind(); });
    kinds->pack_start(entry_, false, false);
    kinds->pack_start(exit_, false, false);
    content->pack_start(*kinds, false, false);

    paymentArea_.set_margin_top(16);
    paymentArea_.pack_start(*makeLabel("Forma de Pagamento", {"title-small"}), false, false);
    paymentFailed_.set_text("Erro ao carregar pagamentos");
    paymentFailed_.set_xalign(0);
    payment_.set_name("movement-payment");
    paymentProblem_.set_xalign(0);
    paymentProblem_.get_style_context()->add_class("pdv-field-error");
    paymentProblem_.get_style_context()->add_class("body-small");
    for (Gtk::Widget* part : std::initializer_list<Gtk::Widget*>{&paymentLoading_, &paymentFailed_,
                                                                 &payment_, &paymentProblem_}) {
      // Keeps a show_all on the dialog from revealing all four parts together. refreshPayments
      // decides on the first three, submit on the problem text.
      part->set_no_show_all(true);
      paymentArea_.pack_start(*part, false, false);
    }
    // The check runs on "Registrar"; a method chosen afterwards clears it.
    paymentProblem_.set_text("Selecione uma forma de pagamento");
    payment_.signal_changed().connect([this] {
      // Refilling the list also emits this signal with no active row, and that must not clear the
      // message.
      if (payment_.get_active_row_number() >= 0) {
        paymentProblem_.hide();
      }
    });
    content->pack_start(paymentArea_, false, false);
  } else {
    content->pack_start(*makeLabel("Retirar dinheiro do caixa", {"body-medium"}), false, false);
  }

  Gtk::Label* amountCaption = movementFieldCaption("Valor");
  content->pack_start(*amountCaption, false, false);
  CurrencyTextFieldOptions amountOptions;
  amountOptions.asFormField = true;
  amountOptions.validator = [](const std::string& text) { return cashierAmountProblem(text); };
  amountOptions.autofocus = mode == Mode::sangria;
  amount_ = std::make_unique<CurrencyTextField>(std::move(amountOptions));
  amount_->set_name("movement-amount");
  amount_->entry().set_placeholder_text("0,00");
  content->pack_start(*amount_, false, false);
  labelField(*amountCaption, amount_->entry());

  Gtk::Label* descriptionCaption = movementFieldCaption("Descrição");
  content->pack_start(*descriptionCaption, false, false);
  labelField(*descriptionCaption, description_);
  auto* descriptionFrame = Gtk::make_managed<Gtk::Frame>();
  description_.set_name("movement-description");
  description_.set_wrap_mode(Gtk::WRAP_WORD_CHAR);
  description_.set_accepts_tab(false);  // Tab moves on to the next control
  description_.set_size_request(-1, 48);
  description_.set_left_margin(8);
  description_.set_top_margin(6);
  // A starting text that can be edited; movementToWrite reads whatever the field holds on
  // confirmation.
  if (mode == Mode::sangria) {
    description_.get_buffer()->set_text("Sangria");
  }
  descriptionFrame->add(description_);
  content->pack_start(*descriptionFrame, false, false);
  descriptionHint_.set_xalign(0);
  descriptionHint_.get_style_context()->add_class("body-small");
  descriptionHint_.get_style_context()->add_class("pdv-outline-text");
  content->pack_start(descriptionHint_, false, false);

  DialogActionButtons::Options buttons;
  buttons.confirmLabel = "Registrar";
  buttons.cancelLabel = "Cancelar";
  buttons.confirmIcon = mode == Mode::sangria ? kCashierSangriaIcon : "list-add-symbolic";
  buttons.onConfirm = [this] { submit(); };
  // Cancelling answers with an explicit false, which showDialog returns as it is.
  buttons.onCancel = [this] { closeWith(std::any(false)); };
  actions_ = Gtk::manage(new DialogActionButtons(buttons));

  AppDialogOptions frame;
  frame.title = mode == Mode::sangria ? "Sangria" : "Nova Movimentação";
  frame.content = content;
  frame.actions = actions_;
  frame.icon = &titleIcon_;
  frame.maxWidth = 400;
  frame.maxHeight = 600;
  setFrame(Gtk::manage(new AppDialog(std::move(frame))));

  // Payment methods are watched in manual mode only, since the sangria form has no payment field.
  // The direct call shows the current state without waiting for a change.
  if (mode == Mode::manual) {
    paymentsWatch_ = container_.listen(
        paymentsStreamProvider, [this](const auto&) { refreshPayments(); },
        [this](std::exception_ptr) { refreshPayments(); });
    refreshPayments();
  }
  // Comes last because in manual mode it changes the image of the confirm button, which has to
  // exist by then.
  refreshKind();
}

void CashierMovementDialog::refreshKind() {
  // The box is kept by the frame, so its icon is replaced inside it rather than the box itself.
  for (Gtk::Widget* child : titleIcon_.get_children()) {
    titleIcon_.remove(*child);
    delete child;
  }
  Gtk::Image* icon = nullptr;
  if (mode_ == Mode::sangria) {
    icon = makeIcon(kCashierSangriaIcon, 24, AppPalette::warning);
    descriptionHint_.set_text("Sangria");
  } else {
    const bool entry = entry_.get_active();
    icon = entry ? makeIcon("list-add-symbolic", 24, AppPalette::success)
                 : makeIcon("list-remove-symbolic", 24, AppPalette::error);
    descriptionHint_.set_text(entry ? "Entrada manual" : "Saída manual");
    // The image is changed in place. If the button has no image, or another kind of widget there,
    // the cast gives null and the button stays as it is.
    if (auto* image = dynamic_cast<Gtk::Image*>(actions_->confirmButton().get_image())) {
      image->set_from_icon_name(entry ? "list-add-symbolic" : "list-remove-symbolic",
                                Gtk::ICON_SIZE_BUTTON);
    }
  }
  titleIcon_.pack_start(*icon, false, false);
  titleIcon_.show_all();
}

void CashierMovementDialog::refreshPayments() {
  const AsyncValue<std::vector<PaymentModel>> payments = container_.read(paymentsStreamProvider);
  // A list that has arrived wins over a later reload or error: with a value present both flags are
  // false and the choices stay visible.
  const bool loading = payments.isLoading() && !payments.hasValue();
  const bool failed = !payments.hasValue() && payments.hasError();
  paymentLoading_.set_visible(loading);
  if (loading) {
    paymentLoading_.pulse();
  }
  paymentFailed_.set_visible(failed);
  payment_.set_visible(payments.hasValue());
  if (!payments.hasValue()) {
    return;
  }
  // Clearing the list drops the selection, so the chosen id is remembered and set again below. If
  // b was chosen and the new list holds a and c, nothing is selected and submit asks for a method
  // again.
  const std::optional<std::string> chosen =
      payment_.get_active_row_number() >= 0
          ? std::optional<std::string>(payment_.get_active_id().raw())
          : std::nullopt;
  // Replaced together with the entries of the combo box, so an id selected there can be found in
  // methods_.
  methods_ = payments.value();
  payment_.remove_all();
  for (const PaymentModel& method : methods_) {
    payment_.append(method.id, method.displayName());
  }
  if (chosen) {
    payment_.set_active_id(*chosen);
  }
}

// The flag and the button's loading look change together; the flag is what makes submit ignore a
// second confirmation.
void CashierMovementDialog::setSubmitting(bool submitting) {
  submitting_ = submitting;
  actions_->setLoading(submitting);
}

std::optional<CashierMovementModel> CashierMovementDialog::movementToWrite() {
  const CashierState& state = container_.read(cashierNotifierProvider);
  const std::optional<AuthUser> user = container_.read(currentUserProvider);
  // Checked at the time of writing, as the register may have been closed or the user signed out
  // while the form was open. submit turns the empty result into an error toast.
  if (!user || !state.hasOpenCashier()) {
    return std::nullopt;
  }
  const Glib::RefPtr<Gtk::TextBuffer> buffer = description_.get_buffer();
  const std::string text = buffer->get_text().raw();
  if (mode_ == Mode::sangria) {
    return sangriaMovementOf(*state.cashier, text, amount_->cents(), user->id, user->name,
                             ServerClock::now());
  }
  // In manual mode the caller must have made sure that a method is selected, as submit does,
  // because the pointer is dereferenced below. If ids repeat, the last match is used.
  const PaymentModel* method = nullptr;
  for (const PaymentModel& candidate : methods_) {
    if (candidate.id == payment_.get_active_id().raw()) {
      method = &candidate;
    }
  }
  return manualCashierMovementOf(
      *state.cashier,
      entry_.get_active() ? CashierMovementType::entry : CashierMovementType::withdrawal, *method,
      text, amount_->cents(), user->id, user->name, ServerClock::now());
}

void CashierMovementDialog::submit() {
  if (submitting_) {
    return;
  }
  // Every check of the form shows its text under its field at once.
  const bool amountValid = amount_->validate();
  // A missing method is reported in one of two ways. With the list visible, the text under it
  // appears, together with a wrong amount's message; with the list hidden, that text would make no
  // sense, so a toast follows once the amount is valid.
  const bool noPayment = mode_ == Mode::manual && payment_.get_active_row_number() < 0;
  const bool paymentChecked = noPayment && payment_.get_visible();
  paymentProblem_.set_visible(paymentChecked);
  if (!amountValid || paymentChecked) {
    return;
  }
  if (noPayment) {
    // No list to choose from (still loading, or it failed).
    toastsOf(container_).warning("Selecione uma forma de pagamento");
    return;
  }
  std::optional<CashierMovementModel> movement = movementToWrite();
  if (!movement) {
    toastsOf(container_).error(movementFailurePrefix(mode_) + "Caixa não está aberto");
    return;
  }
  // Set before the write starts, so a second press meanwhile returns at the top of submit.
  setSubmitting(true);
  // Nobody awaits the detached task, so write has to deal with failures itself. The guard goes
  // along to tell whether the dialog still exists when the write ends.
  write(this, guard(), std::move(*movement)).detach();
}

Task<void> CashierMovementDialog::write(CashierMovementDialog* self, DialogGuard guard,
                                        CashierMovementModel movement) {
  // Taken before the await, while self is certain to exist.
  ProviderContainer& container = self->container_;
  std::exception_ptr failure;
  try {
    Task<std::shared_ptr<CashierMovementModel>> writing =
        container.read(cashierMovementRepositoryProvider)->create(std::move(movement));
    co_await std::move(writing);
  } catch (...) {
    // Kept for later, so that success and failure both pass the guard check before self is
    // touched.
    failure = std::current_exception();
  }
  // If the dialog is gone, the outcome is not shown; a movement that was stored stays stored.
  if (!guard.alive()) {
    co_return;
  }
  // Ends the loading state for both outcomes, so that after a failure the form can be submitted
  // again.
  self->setSubmitting(false);
  if (!failure) {
    self->closeWith(std::any(true));
    co_return;
  }
  toastsOf(container).error(movementFailurePrefix(self->mode_) + movementErrorText(failure));
}

}  // namespace pdv
