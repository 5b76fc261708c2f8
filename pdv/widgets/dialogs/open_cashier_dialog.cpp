/*
 * Asks for the opening cash, opens the register through the cashier port and answers with the
 * register opened. Typing, a press at zero and a change of user all end in refresh(), which
 * derives the operator name, the notice and the button text from the current state. open() checks
 * the amount and the session, sets the loading flag and starts openRegister(), which closes the
 * dialog on success or shows a toast and leaves it open on failure. show() turns the overlay's
 * untyped answer back into a register or nothing.
 */
#include "pdv/widgets/dialogs/open_cashier_dialog.h"

#include "core/providers/core_providers.h"
#include "core/theme/app_palette.h"
#include "core/utils/money.h"
#include "pdv/input/currency_input_formatter.h"
#include "pdv/ports/cashier_notifier_port.h"
#include "pdv/session/session_providers.h"
#include "ui/overlay/overlay_host.h"
#include "ui/widgets/accessible_roles.h"
#include "ui/widgets/state_panels.h"
#include "ui/widgets/widget_walk.h"

namespace pdv {

namespace {

// Both texts are used twice, in the visible notice and in the hidden pages that reserve its
// height, so an edit here keeps the two in step.
constexpr const char* kUnconfirmedText = "Nenhum valor informado: o caixa abrirá com R$ 0,00.";
constexpr const char* kConfirmText = "Confirme para abrir o caixa sem dinheiro em gaveta.";

// Outside the coroutine: GCC 12 mishandles literals in coroutine frames.
std::string openFailureText(const CashierNotifierPort& cashier) {
  // The notifier's own message comes first; the general text stands in only when it has none.
  std::optional<std::string> error = cashier.error();
  return error ? *error : std::string("Erro ao abrir caixa");
}

}  // namespace

Task<std::optional<CashierModel>> OpenCashierDialog::show(Gtk::Widget& context,
                                                          ProviderContainer& container) {
  OverlayHost* host = OverlayHost::of(context);
  if (host == nullptr) {
    co_return std::nullopt;
  }
  auto* dialog = Gtk::manage(new OpenCashierDialog(container));
  DialogOptions options;
  options.barrierDismissible = false;
  // Escape is the frame's close control: nothing opened, nothing answered.
  options.escapeDismissible = true;
  Task<OverlayHost::Result> shown = host->showDialog(dialog, options);
  // An entry can take the focus only inside a window, so this waits until showDialog has been
  // called instead of happening in the constructor.
  dialog->amountField().grab_focus();
  OverlayHost::Result answer = co_await std::move(shown);
  // The type is compared before the cast, so any_cast cannot throw. Cancel, Escape and an answer
  // of another type all come out as nothing.
  if (!answer || answer->type() != typeid(CashierModel)) {
    co_return std::nullopt;
  }
  co_return std::any_cast<CashierModel>(*answer);
}

OpenCashierDialog::OpenCashierDialog(ProviderContainer& container)
    : DialogRoot(container), warning_(Gtk::ORIENTATION_VERTICAL, 0) {
  set_name("open-cashier-dialog");
  auto* content = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0));
  content->get_style_context()->add_class("pdv-dialog-body");

  auto* who = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 16));
  who->pack_start(*makeIcon("avatar-default-symbolic", 24, AppPalette::accent), false, false);
  auto* whoText = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL, 2));
  whoText->pack_start(*makeLabel("Operador", {"body-small", "pdv-outline-text"}), false, false);
  operatorName_.set_xalign(0);
  operatorName_.get_style_context()->add_class("title-small");
  whoText->pack_start(operatorName_, false, false);
  who->pack_start(*whoText, true, true);
  content->pack_start(*Gtk::manage(new InfoCard(*who)), false, false);

  auto* heading = makeLabel("Valor de Abertura", {"title-small"});
  heading->set_margin_top(24);
  content->pack_start(*heading, false, false);
  CurrencyTextFieldOptions amountOptions;
  // An amount above zero withdraws an earlier confirmation. Press once at 0,00, type 5,00 and
  // clear it again, and opening at zero needs two presses once more.
  amountOptions.onChanged = [this](const std::string&) {
    if (amountCents() > 0) {
      zeroConfirmed_ = false;
    }
    refresh();
  };
  amountOptions.autofocus = true;
  amountOptions.textAlign = 0.5F;
  amountOptions.style = "headline-small";
  amount_ = std::make_unique<CurrencyTextField>(std::move(amountOptions));
  amount_->set_name("opening-amount");
  amount_->set_margin_top(8);
  amount_->entry().set_placeholder_text("0,00");
  content->pack_start(*amount_, false, false);
  labelField(*heading, amount_->entry());
  auto* helper =
      makeLabel("Valor em dinheiro no início do caixa", {"body-small", "pdv-outline-text"});
  helper->set_margin_top(8);
  content->pack_start(*helper, false, false);

  // The notice shows only while the amount is zero, but its room stays: the
  // dialog keeps its size as the first digit is typed, and "Abrir Caixa"
  // stays under the pointer. The slot is as tall as the taller of its two
  // texts, so the second press does not move the button either.
  const auto styleNotice = [](Gtk::Box& box, Gtk::Label& text) {
    styleWidget(box, "padding: 16px; border-radius: 8px; background-color: " +
                         argbToCss(AppPalette::warning, 10) + "; border: 1px solid " +
                         argbToCss(AppPalette::warning) + ";");
    text.set_xalign(0);
    text.set_line_wrap(true);
    text.get_style_context()->add_class("body-small");
    styleWidget(text, "color: " + argbToCss(AppPalette::warning) + ";");
    box.pack_start(text, false, false);
  };
  styleNotice(warning_, warningText_);
  warningSlot_.set_name("opening-amount-notice");
  warningSlot_.set_margin_top(16);
  // Makes the stack as tall as its tallest page, whichever page is showing. The pages added in the
  // loop below rely on this.
  warningSlot_.set_vhomogeneous(true);
  warningSlot_.set_transition_type(Gtk::STACK_TRANSITION_TYPE_NONE);
  warningSlot_.add(warning_, "notice");
  warningSlot_.add(noWarning_, "none");
  // These pages have no name and are never selected; they exist only to be measured. They share
  // styleNotice with the real notice so that padding and wrapping give the same height.
  for (const char* text : {kUnconfirmedText, kConfirmText}) {
    auto* room = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
    styleNotice(*room, *Gtk::make_managed<Gtk::Label>(text));
    warningSlot_.add(*room);
  }
  content->pack_start(warningSlot_, false, false);

  DialogActionButtons::Options buttons;
  buttons.confirmLabel = "Abrir Caixa";
  buttons.cancelLabel = "Cancelar";
  buttons.confirmIcon = "changes-allow-symbolic";
  buttons.onConfirm = [this] { open(); };
  // An empty answer, which show() reports as nothing opened.
  buttons.onCancel = [this] { closeWith(std::nullopt); };
  actions_ = Gtk::manage(new DialogActionButtons(buttons));
  // The label inside the confirm button, looked up so that refresh() can change its text. The
  // search may find none, hence the null checks where it is used.
  confirmText_ = findWidget<Gtk::Label>(actions_->confirmButton());

  AppDialogOptions frame;
  frame.title = "Abrir Caixa";
  frame.content = content;
  frame.actions = actions_;
  frame.maxWidth = 400;
  frame.maxHeight = 600;
  setFrame(Gtk::manage(new AppDialog(std::move(frame))));

  // Keeps the operator's name right if the session changes while the dialog is open.
  userWatch_ =
      container_.listen(currentUserProvider, [this](const std::optional<AuthUser>&) { refresh(); });
  // Must come before refresh(): a Gtk::Stack switches only to a child that is itself visible, so
  // selecting a page earlier would have no effect.
  show_all();
  refresh();
}

bool OpenCashierDialog::warningShown() const {
  return warningSlot_.get_visible_child() == &warning_;
}

// The field is created partway through the constructor; until then the amount reads as zero.
std::int64_t OpenCashierDialog::amountCents() const {
  return amount_ ? amount_->cents() : 0;
}

std::string OpenCashierDialog::confirmLabel() const {
  return confirmText_ ? confirmText_->get_text().raw() : std::string();
}

// Three states come out of the amount and zeroConfirmed_. Zero and unconfirmed shows the first
// notice with "Abrir Caixa"; zero and confirmed shows the second notice with "Abrir com R$ 0,00";
// above zero shows the blank page with "Abrir Caixa". Calling it again without a change gives the
// same screen.
void OpenCashierDialog::refresh() {
  const std::optional<AuthUser> user = container_.read(currentUserProvider);
  operatorName_.set_text(user ? user->name : "Usuário");
  const bool zero = amountCents() == 0;
  if (zero) {
    warningSlot_.set_visible_child(warning_);
  } else {
    warningSlot_.set_visible_child(noWarning_);
  }
  warningText_.set_text(zeroConfirmed_ ? kConfirmText : kUnconfirmedText);
  if (confirmText_) {
    confirmText_->set_text(zero && zeroConfirmed_ ? "Abrir com R$ 0,00" : "Abrir Caixa");
  }
}

// loading_ is what open() tests, and the buttons show the same state, so both are set together.
void OpenCashierDialog::setLoading(bool loading) {
  loading_ = loading;
  actions_->setLoading(loading);
}

// At zero the first press only records the confirmation and changes the texts; the second goes on
// with 0 cents. With 5000 cents, R$ 50,00, the first press already goes on.
void OpenCashierDialog::open() {
  if (loading_) {
    return;
  }
  const std::int64_t cents = amountCents();
  if (cents == 0 && !zeroConfirmed_) {
    zeroConfirmed_ = true;
    refresh();
    return;
  }
  const std::optional<AuthUser> user = container_.read(currentUserProvider);
  const std::optional<std::string> tenantId = container_.read(currentTenantIdProvider);
  const std::optional<std::string> storeId = container_.read(activeStoreIdProvider);
  // User, tenant and store are all needed for the call. A confirmation given before stays set, so
  // the next press at zero comes straight back to this check.
  if (!user || !tenantId || !storeId) {
    toastsOf(container_).error("Erro: Usuário ou loja não configurado");
    return;
  }
  // Set before the coroutine starts, so another press during the wait returns at the top of
  // open().
  setLoading(true);
  openRegister(this, guard(), cents, *storeId, *tenantId, user->id, user->name).detach();
}

// The strings are taken by value because the coroutine goes on after open() and its locals are
// gone. The guard tells whether self may still be used after the wait.
Task<void> OpenCashierDialog::openRegister(OpenCashierDialog* self, DialogGuard guard,
                                           std::int64_t cents, std::string storeId,
                                           std::string tenantId, std::string userId,
                                           std::string userName) {
  std::shared_ptr<CashierNotifierPort> cashier = self->container_.read(cashierNotifierPortProvider);
  std::optional<CashierModel> opened;
  try {
    opened = co_await cashier->openCashier(cents, std::move(storeId), std::move(tenantId),
                                           std::move(userId), std::move(userName));
  } catch (const std::exception&) {
    opened.reset();
  }
  if (!guard.alive()) {
    co_return;
  }
  // Released before either outcome, so after a failure the operator can press again with the
  // amount still in the field.
  self->setLoading(false);
  if (opened) {
    // The any must hold exactly a CashierModel, since show() compares the type and treats anything
    // else as no answer.
    self->closeWith(std::any(*opened));
    co_return;
  }
  // The shared_ptr has kept the notifier alive across the wait, so its error can be read now.
  toastsOf(self->container_).error(openFailureText(*cashier));
}

}  // namespace pdv
