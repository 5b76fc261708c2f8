/*
 * Asks for the cash counted and the cash withdrawn when a register closes, then closes it through
 * cashierNotifierProvider. show puts the dialog on the overlay host and waits for its answer. Each
 * edit of an amount runs refresh, which recomputes the difference and what remains. submit checks
 * the operator and the amounts, then starts runClose, which either ends the dialog with a
 * CloseCashierResult or leaves it open with an error toast. Printing is not done here: the result
 * only carries the choice to the caller.
 */
#include "pdv/pages/cashier/close_cashier_dialog.h"

#include "core/utils/currency_utils.h"
#include "pdv/cashier/cashier_notifier.h"
#include "pdv/cashier/cashier_screen_rules.h"
#include "pdv/pages/cashier/cashier_icons.h"
#include "pdv/session/session_providers.h"
#include "ui/dialog/dialog_button_row.h"
#include "ui/overlay/overlay_host.h"
#include "ui/widgets/accessible_roles.h"
#include "ui/widgets/state_panels.h"

namespace pdv {

namespace {

// A label and an amount on one line of the operator card.
Gtk::Box* closeDialogInfoRow(const std::string& label, const std::string& amount, bool emphasised) {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  row->pack_start(*makeLabel(label, {"body-medium"}), true, true);
  Gtk::Label* value = makeLabel(amount, {"body-medium"});
  value->set_xalign(1);
  if (emphasised) {
    styleWidget(*value, "font-weight: bold; color: " + argbToCss(AppPalette::accent) + ";");
  }
  row->pack_end(*value, false, false);
  return row;
}

// Outside the coroutine: GCC 12 mishandles literals in coroutine frames.
std::string closeFailureText(const CashierState& state) {
  // An error that is present but empty counts as no error, so the toast is never blank.
  return state.error && !state.error->empty() ? *state.error : std::string("Erro ao fechar caixa");
}

}  // namespace

Task<std::optional<CloseCashierResult>> CloseCashierDialog::show(Gtk::Widget& context,
                                                                 ProviderContainer& container,
                                                                 CashierModel cashier,
                                                                 std::int64_t expectedCents) {
  OverlayHost* host = OverlayHost::of(context);
  if (host == nullptr) {
    // With no overlay host the caller gets the same empty answer as after a cancel.
    co_return std::nullopt;
  }
  auto* dialog = Gtk::manage(new CloseCashierDialog(container, std::move(cashier), expectedCents));
  DialogOptions options;
  // A click outside the dialog must not discard the amounts already typed.
  options.barrierDismissible = false;
  Task<OverlayHost::Result> shown = host->showDialog(dialog, options);
  // Focus is set before the await, since the code after it runs only once the dialog has been
  // answered.
  dialog->countedField().grab_focus();
  OverlayHost::Result answer = co_await std::move(shown);
  // Cancelling yields no value. The type is checked first because std::any_cast throws when the
  // content is of another type.
  if (!answer || answer->type() != typeid(CloseCashierResult)) {
    co_return std::nullopt;
  }
  co_return std::any_cast<CloseCashierResult>(*answer);
}

CloseCashierDialog::CloseCashierDialog(ProviderContainer& container, CashierModel cashier,
                                       std::int64_t expectedCents)
    : DialogRoot(container), cashier_(std::move(cashier)), expectedCents_(expectedCents) {
  set_name("close-cashier-dialog");
  auto* content = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  content->get_style_context()->add_class("pdv-dialog-body");

  const std::optional<AuthUser> user = container_.read(currentUserProvider);
  auto* card = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  auto* who = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  who->pack_start(*makeIcon("avatar-default-symbolic", 20, AppPalette::accent), false, false);
  who->pack_start(
      *makeLabel("Operador: " + (user ? user->name : std::string("Usuário")), {"title-small"}),
      true, true);
  card->pack_start(*who, false, false);
  // Reads the cashier_ member, since the cashier parameter was moved from in the initializer list.
  card->pack_start(*closeDialogInfoRow("Valor de Abertura:",
                                       CurrencyUtils::format(cashier_.openAmountCents), false),
                   false, false);
  card->pack_start(
      *closeDialogInfoRow("Saldo Esperado (dinheiro):", CurrencyUtils::format(expectedCents), true),
      false, false);
  content->pack_start(*Gtk::manage(new InfoCard(*card)), false, false);

  // Both amount fields come from this lambda, so a change in either one recomputes the difference
  // and the remainder together.
  auto moneyField = [this](const char* caption) {
    CurrencyTextFieldOptions options;
    options.onChanged = [this](const std::string&) { refresh(); };
    options.textAlign = 0.5F;
    options.helperText = caption;
    auto field = std::make_unique<CurrencyTextField>(std::move(options));
    field->entry().set_placeholder_text("0,00");
    field->set_margin_top(8);
    return field;
  };

  Gtk::Label* countedHeading = makeLabel("Valor de Fechamento (em dinheiro)", {"title-small"});
  countedHeading->set_margin_top(20);
  content->pack_start(*countedHeading, false, false);
  counted_ = moneyField("Conte o dinheiro no caixa");
  counted_->set_name("closing-counted");
  // The counted amount starts at the expected one, so an exact count needs no typing: 15000
  // expected cents start with a difference of 0. A zero or negative expectation leaves the field
  // unfilled.
  if (expectedCents > 0) {
    counted_->setText(CurrencyUtils::formatNumber(expectedCents));
  }
  content->pack_start(*counted_, false, false);
  labelField(*countedHeading, counted_->entry());

  differenceBox_.set_name("closing-difference");
  differenceBox_.set_margin_top(12);
  differenceLabel_.set_xalign(0);
  differenceAmount_.set_xalign(1);
  differenceBox_.pack_start(differenceLabel_, true, true);
  differenceBox_.pack_end(differenceAmount_, false, false);
  // Keeps a show_all on a parent from revealing the box, whose visibility belongs to refresh. Such
  // a show_all does not reach the children either, so both labels are shown by hand.
  differenceBox_.set_no_show_all(true);
  differenceLabel_.show();
  differenceAmount_.show();
  content->pack_start(differenceBox_, false, false);

  Gtk::Label* withdrawnHeading = makeLabel("Valor retirado no fechamento", {"title-small"});
  withdrawnHeading->set_margin_top(20);
  content->pack_start(*withdrawnHeading, false, false);
  withdrawn_ = moneyField("Parte do dinheiro contado que sai do caixa agora");
  withdrawn_->set_name("closing-withdrawn");
  content->pack_start(*withdrawn_, false, false);
  labelField(*withdrawnHeading, withdrawn_->entry());

  auto* remaining = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  remaining->set_name("closing-remaining");
  remaining->set_margin_top(16);
  remainingLabel_.set_xalign(0);
  remainingAmount_.set_xalign(1);
  remaining->pack_start(remainingLabel_, true, true);
  remaining->pack_end(remainingAmount_, false, false);
  content->pack_start(*remaining, false, false);

  auto* actions = Gtk::make_managed<DialogButtonRow>();
  cancel_ = makeButton("Cancelar", "pdv-text");
  cancel_->signal_clicked().connect([this] { closeWith(std::nullopt); });
  close_ = makeButton("Fechar", "pdv-outlined", kCashierClosedIcon);
  // Both closing buttons take the same path through submit and differ only in the print flag.
  close_->signal_clicked().connect([this] { submit(false); });
  // The shared button already holds a text row; this one swaps in its own,
  // whose icon gives way to a spinner while closing.
  closeAndPrint_ = makeButton("Fechar e imprimir", "pdv-filled");
  closeAndPrint_->remove();
  auto* printContent = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  printIcon_ = makeIcon(kCashierPrintIcon, 18);
  printSpinner_ = Gtk::make_managed<Gtk::Spinner>();
  printSpinner_->set_size_request(18, 18);
  // Without this the show_all below would reveal the spinner before any closing has started.
  printSpinner_->set_no_show_all(true);
  printContent->pack_start(*printIcon_, false, false);
  printContent->pack_start(*printSpinner_, false, false);
  printContent->pack_start(*Gtk::make_managed<Gtk::Label>("Fechar e imprimir"), false, false);
  closeAndPrint_->add(*printContent);
  printContent->show_all();
  closeAndPrint_->signal_clicked().connect([this] { submit(true); });
  actions->add(*cancel_);
  actions->add(*close_);
  actions->add(*closeAndPrint_);

  AppDialogOptions frame;
  frame.title = "Fechar Caixa";
  frame.content = content;
  frame.actions = actions;
  frame.maxWidth = 450;
  frame.maxHeight = 600;
  frame.onClose = [this] { closeWith(std::nullopt); };
  setFrame(Gtk::manage(new AppDialog(std::move(frame))));
  refresh();
}

// Derives the figures shown from the two fields, in cents. With 15000 expected, 14500 counted and
// 10000 withdrawn, the difference is -500 and 4500 stays in the register.
void CloseCashierDialog::refresh() {
  // Filling the counted amount in while the dialog is still being built
  // reports a change before the other fields exist; the build ends with a
  // refresh of its own.
  if (counted_ == nullptr || withdrawn_ == nullptr) {
    return;
  }
  const std::int64_t counted = counted_->cents();
  const std::int64_t withdrawn = withdrawn_->cents();
  // Visibility follows the text and not the value, so an empty field shows no difference while a
  // typed zero does.
  differenceBox_.set_visible(!counted_->text().empty());
  const CashierDifferenceLook look = closingDifferenceLook(counted - expectedCents_);
  differenceLabel_.set_text(look.label);
  differenceAmount_.set_text(look.amountText);
  const std::string colour = argbToCss(look.colour);
  styleWidget(differenceBox_, "padding: 12px 16px; border-radius: 8px; background-color: " +
                                  argbToCss(look.colour, 10) + "; border: 1px solid " + colour +
                                  ";");
  styleWidget(differenceLabel_, "color: " + colour + ";");
  styleWidget(differenceAmount_, "color: " + colour + "; font-weight: bold;");

  const std::int64_t remaining = counted - withdrawn;
  // Withdrawing 20000 out of 14500 leaves -5500: the label changes and turns red here, and submit
  // refuses the same case.
  remainingLabel_.set_text(remaining < 0 ? "Retirado maior que o contado" : "Fica no caixa");
  remainingAmount_.set_text(CurrencyUtils::format(remaining));
  const std::string red = remaining < 0 ? "color: " + argbToCss(AppPalette::error) + ";" : "";
  styleWidget(remainingLabel_, red);
  styleWidget(remainingAmount_, "font-weight: bold;" + red);
}

// Keeps the flag, the three buttons and the icon or spinner in step. submit turns it on and
// runClose turns it off.
void CloseCashierDialog::setClosing(bool closing) {
  closing_ = closing;
  for (Gtk::Button* button : {cancel_, close_, closeAndPrint_}) {
    button->set_sensitive(!closing);
  }
  printIcon_->set_visible(!closing);
  printSpinner_->set_visible(closing);
  if (closing) {
    printSpinner_->start();
  } else {
    printSpinner_->stop();
  }
}

void CloseCashierDialog::submit(bool shouldPrint) {
  if (closing_) {
    return;
  }
  // The operator is read again here because the constructor accepts a missing user and shows a
  // substitute name, whereas closing needs a real id and name.
  const std::optional<AuthUser> user = container_.read(currentUserProvider);
  if (!user) {
    toastsOf(container_).error("Erro: Usuário não configurado");
    return;
  }
  const std::int64_t counted = counted_->cents();
  const std::int64_t withdrawn = withdrawn_->cents();
  // Withdrawing everything is allowed: 5000 counted and 5000 withdrawn leave 0 and pass.
  if (counted - withdrawn < 0) {
    toastsOf(container_).error("O valor retirado não pode ser maior que o valor contado");
    return;
  }
  // Must come before runClose starts. If the coroutine finished without suspending, setting the
  // flag afterwards would leave the dialog stuck in its closing state.
  setClosing(true);
  runClose(this, guard(), cashier_, counted, withdrawn, user->id, user->name, shouldPrint).detach();
}

// The cashier and the strings are taken by value, so they live in the coroutine frame across the
// await. self is a plain pointer, usable after the await only if the guard says the dialog is
// still alive.
Task<void> CloseCashierDialog::runClose(CloseCashierDialog* self, DialogGuard guard,
                                        CashierModel cashier, std::int64_t countedCents,
                                        std::int64_t withdrawnCents, std::string userId,
                                        std::string userName, bool shouldPrint) {
  ProviderContainer& container = self->container_;
  bool closed = false;
  try {
    Task<bool> closing = container.read(cashierNotifierProvider.notifier())
                             .closeCashier(std::move(cashier), countedCents, std::move(userId),
                                           std::move(userName), withdrawnCents);
    closed = co_await std::move(closing);
  } catch (const std::exception&) {
    closed = false;
  }
  // The dialog may have gone during the wait, and then neither its widgets nor closeWith may be
  // touched.
  if (!guard.alive()) {
    co_return;
  }
  // The controls come back before the outcome is handled, so after a failure the operator can try
  // again with the amounts still in place.
  self->setClosing(false);
  if (closed) {
    // The std::any must hold exactly a CloseCashierResult, the type show tests for; anything else
    // would read as a cancel.
    self->closeWith(std::any(CloseCashierResult{shouldPrint}));
    co_return;
  }
  // The state is read after the attempt, to pick up an error the notifier may have left there.
  toastsOf(container).error(closeFailureText(container.read(cashierNotifierProvider)));
}

}  // namespace pdv
