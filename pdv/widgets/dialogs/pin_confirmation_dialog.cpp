/*
 * Asks for a PIN in an overlay dialog and turns the outcome into a plain bool. show() puts the
 * dialog on the host and waits; Enter and the confirm button both lead to submit(), which hands
 * the trimmed text to the check() coroutine. Only an authorized result closes the dialog with
 * true. Cancel and the frame's close give false, and the other results put a message under the
 * field. checking_ keeps a second check from starting while one runs.
 */
#include "pdv/widgets/dialogs/pin_confirmation_dialog.h"

#include "core/utils/text_utils.h"
#include "pdv/workflow/pin_verification_service.h"
#include "ui/overlay/overlay_host.h"
#include "ui/widgets/accessible_roles.h"

namespace pdv {

namespace {

// An authorized result would also get the general text at the end, but check() closes the dialog
// before it asks for a message.
std::string refusalText(PinCheckResult result) {
  switch (result) {
    case PinCheckResult::invalid:
      return "PIN incorreto";
    case PinCheckResult::locked:
      return "Muitas tentativas erradas. Aguarde alguns minutos.";
    default:
      break;
  }
  return "Não foi possível conferir o PIN. Tente novamente.";
}

}  // namespace

Task<bool> PinConfirmationDialog::show(Gtk::Widget& context, ProviderContainer& container,
                                       std::string message, std::string permissionKey) {
  OverlayHost* host = OverlayHost::of(context);
  // With no overlay host the question can't be put, which counts as not authorised.
  if (host == nullptr) {
    co_return false;
  }
  auto* dialog = Gtk::manage(
      new PinConfirmationDialog(container, std::move(message), std::move(permissionKey)));
  DialogOptions options;
  options.barrierDismissible = false;
  Task<OverlayHost::Result> shown = host->showDialog(dialog, options);
  dialog->pinEntry().grab_focus();
  OverlayHost::Result answer = co_await std::move(shown);
  // An empty answer counts as false. The type is tested before the cast because any_cast throws on
  // a mismatch.
  co_return answer && answer->type() == typeid(bool) && std::any_cast<bool>(*answer);
}

PinConfirmationDialog::PinConfirmationDialog(ProviderContainer& container, std::string message,
                                             std::string permissionKey)
    : DialogRoot(container), permissionKey_(std::move(permissionKey)) {
  set_name("pin-dialog");
  auto* content = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0));
  content->get_style_context()->add_class("pdv-dialog-body");
  content->pack_start(*makeLabel(message, {"body-medium"}), false, false);

  auto* caption = makeLabel("PIN", {"label-medium"});
  caption->set_margin_top(16);
  caption->set_margin_bottom(4);
  content->pack_start(*caption, false, false);
  entry_.set_name("pin-entry");
  entry_.set_visibility(false);
  entry_.set_invisible_char(U'\u2022');
  entry_.set_max_length(50);
  entry_.set_activates_default(false);
  entry_.signal_activate().connect([this] { submit(); });
  content->pack_start(entry_, false, false);
  labelField(*caption, entry_);
  error_.set_name("pin-error");
  error_.set_xalign(0);
  error_.set_margin_top(4);
  error_.get_style_context()->add_class("pdv-field-error");
  error_.get_style_context()->add_class("body-small");
  // Keeps a show_all() on a parent from revealing the empty error line; setError() alone decides
  // when it is visible.
  error_.set_no_show_all(true);
  content->pack_start(error_, false, false);

  DialogActionButtons::Options buttons;
  buttons.confirmLabel = "Confirmar";
  buttons.cancelLabel = "Cancelar";
  buttons.onConfirm = [this] { submit(); };
  buttons.onCancel = [this] { closeWith(std::any(false)); };
  actions_ = Gtk::manage(new DialogActionButtons(buttons));

  AppDialogOptions frame;
  frame.title = "Confirmação com PIN";
  frame.icon = makeIcon("changes-prevent-symbolic", 24, AppPalette::accent);
  frame.content = content;
  frame.actions = actions_;
  frame.maxWidth = 400;
  frame.maxHeight = 360;
  frame.onClose = [this] { closeWith(std::any(false)); };
  setFrame(Gtk::manage(new AppDialog(std::move(frame))));
}

void PinConfirmationDialog::setError(const std::optional<std::string>& text) {
  error_.set_text(text.value_or(""));
  error_.set_visible(text.has_value());
}

void PinConfirmationDialog::setChecking(bool checking) {
  checking_ = checking;
  entry_.set_sensitive(!checking);
  actions_->setLoading(checking);
}

void PinConfirmationDialog::submit() {
  if (checking_) {
    return;
  }
  // Outer spaces are dropped: " 1234 " is sent as "1234", and spaces alone count as no PIN.
  std::string pin = std::string(trimUnicodeSpace(entry_.get_text().raw()));
  if (pin.empty()) {
    setError("Digite o PIN");
    return;
  }
  // Has to come before check() starts, because check() is what lifts this state again; set
  // afterwards, it could lock a dialog whose check had already ended.
  setChecking(true);
  setError(std::nullopt);
  check(this, guard(), std::move(pin)).detach();
}

// Reads the service and the permission before the wait, since the dialog may be gone when verify()
// returns. After the wait, self is used only once the guard says it is alive.
Task<void> PinConfirmationDialog::check(PinConfirmationDialog* self, DialogGuard guard,
                                        std::string pin) {
  std::shared_ptr<PinVerificationService> service =
      self->container_.read(pinVerificationServiceProvider);
  const std::string role = self->permissionKey_;
  PinCheckResult result = PinCheckResult::failed;
  try {
    result = co_await service->verify(std::move(pin), role);
  } catch (const std::exception&) {
    // An exception becomes an ordinary failed check, so the code below still unlocks the entry for
    // another try.
    result = PinCheckResult::failed;
  }
  if (!guard.alive()) {
    co_return;
  }
  if (result == PinCheckResult::authorized) {
    self->closeWith(std::any(true));
    co_return;
  }
  self->entry_.set_text(Glib::ustring());
  self->setChecking(false);
  self->setError(refusalText(result));
}

}  // namespace pdv
