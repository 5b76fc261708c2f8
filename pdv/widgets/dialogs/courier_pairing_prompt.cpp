/*
 * Watches the board of pending pairings and asks the store about claimed ones, one dialog after
 * another. The first mapping and each board change queue a check in an idle; the check picks the
 * first claimed pairing not yet shown, awaits its dialog and then starts over with the board's
 * current list. Two id sets from the container steer this: one stops repeated prompts, the other
 * lets a failed decision be offered again. The answer is sent to the service, and the board is
 * then asked to reload.
 */
#include "pdv/widgets/dialogs/courier_pairing_prompt.h"

#include "core/utils/text_utils.h"
#include "pdv/couriers/courier_app_service.h"
#include "pdv/couriers/courier_board.h"
#include "pdv/couriers/courier_pairing_board.h"
#include "pdv/input/input_masks.h"
#include "pdv/widgets/kit/two_wheeler_icon.h"
#include "ui/overlay/overlay_host.h"

namespace pdv {

// The set is held by pointer, so an id inserted through one copy of the handle is seen through the
// others.
const Provider<PairingIdSet> courierShownPairingsProvider{
    "courierShownPairingsProvider", [](Ref&) { return std::make_shared<std::set<std::string>>(); }};
const Provider<PairingIdSet> courierRetryPairingsProvider{
    "courierRetryPairingsProvider", [](Ref&) { return std::make_shared<std::set<std::string>>(); }};

std::string courierAccountLabel(const std::optional<CourierAccount>& account) {
  if (account && account->name) {
    // A name of spaces only trims to empty and falls through to the phone; without an account an
    // empty string is formatted.
    std::string name = std::string(trimUnicodeSpace(*account->name));
    if (!name.empty()) {
      return name;
    }
  }
  return InputMasks::formatPhone(account ? account->phone : std::string());
}

CourierApprovalDialog::CourierApprovalDialog(ProviderContainer& container,
                                             const CourierPairing& pairing)
    : DialogRoot(container) {
  set_name("courier-approval-dialog");
  const std::string phone = InputMasks::formatPhone(pairing.account ? pairing.account->phone : "");
  const std::string name = pairing.account && pairing.account->name
                               ? std::string(trimUnicodeSpace(*pairing.account->name))
                               : std::string();
  const std::string who = name.empty() ? phone : name + " · " + phone;
  auto* content = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0));
  content->get_style_context()->add_class("pdv-dialog-body");
  content->pack_start(*makeLabel(who + " quer entrar como motoboy", {"body-large"}), false, false);

  auto* actions = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 8));
  actions->set_halign(Gtk::ALIGN_END);
  auto* reject = makeButton("Recusar", "pdv-text");
  // Both buttons answer with a bool inside std::any. showApproval tests for exactly that type, so
  // changing it here would make decisions be ignored there.
  reject->signal_clicked().connect([this] { closeWith(std::any(false)); });
  actions->pack_start(*reject, false, false);
  auto* approve = makeButton("Aprovar", "pdv-filled");
  approve->signal_clicked().connect([this] { closeWith(std::any(true)); });
  actions->pack_start(*approve, false, false);

  AppDialogOptions frame;
  frame.title = "Novo motoboy";
  frame.icon = Gtk::manage(new TwoWheelerIcon());
  frame.content = content;
  frame.actions = actions;
  frame.maxWidth = 400;
  frame.maxHeight = 300;
  setFrame(Gtk::manage(new AppDialog(std::move(frame))));
}

CourierPairingPrompt::CourierPairingPrompt(ProviderContainer& container, Gtk::Widget& child)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0), container_(container) {
  pack_start(child, true, true);
  std::shared_ptr<CourierPairingBoard> board = container_.read(courierPairingBoardProvider);
  boardWatch_ =
      board->pendingPairingsChanged().listen([this](const std::vector<CourierPairing>& pending) {
        PairingIdSet shown = container_.read(courierShownPairingsProvider);
        PairingIdSet retry = container_.read(courierRetryPairingsProvider);
        // Failed decisions become eligible again only when the board reports a change, which keeps
        // a lasting failure from reopening its dialog at once. This must happen before the check
        // reads the shown set.
        for (const std::string& id : *retry) {
          shown->erase(id);
        }
        retry->clear();
        checkAfterFrame(pending);
      });
}

CourierPairingPrompt::~CourierPairingPrompt() = default;

void CourierPairingPrompt::on_map() {
  Gtk::Box::on_map();
  // A widget can be mapped many times; only the first mapping needs to pick up what was already
  // pending, as later changes arrive through the subscription.
  if (!started_) {
    started_ = true;
    checkAfterFrame(container_.read(courierPairingBoardProvider)->pendingPairings());
  }
}

void CourierPairingPrompt::checkAfterFrame(std::vector<CourierPairing> pending) {
  // The lambda is not tied to the widget's lifetime, so the guard is tested before this is used.
  Glib::signal_idle().connect_once([this, alive = alive_.guard(), pending] {
    if (alive.alive()) {
      check(this, alive, pending).detach();
    }
  });
}

Task<void> CourierPairingPrompt::check(CourierPairingPrompt* self, AliveToken::Guard guard,
                                       std::vector<CourierPairing> pending) {
  ProviderContainer& container = self->container_;
  if (!container.read(courierAppEnabledProvider)) {
    co_return;
  }
  PairingIdSet shown = container.read(courierShownPairingsProvider);
  // Points into the by-value parameter, which lives in the coroutine frame and so stays valid
  // across the await below.
  const CourierPairing* next = nullptr;
  for (const CourierPairing& pairing : pending) {
    if (pairing.status == CourierPairingStatus::claimed && !shown->contains(pairing.id)) {
      next = &pairing;
      break;
    }
  }
  if (next == nullptr) {
    co_return;
  }
  // Marked before the await: a board change while the dialog is open starts another check, which
  // would otherwise ask about the same pairing.
  shown->insert(next->id);
  co_await showApproval(*self, container, *next);
  // The widget may have been destroyed while the dialog was open, so self is not touched before
  // this test.
  if (!guard.alive()) {
    co_return;
  }
  // Reads the list afresh, since the old copy may be out of date after the dialog. The chain ends
  // when no unseen claimed pairing is left.
  co_await check(self, guard, container.read(courierPairingBoardProvider)->pendingPairings());
}

Task<void> CourierPairingPrompt::showApproval(Gtk::Widget& context, ProviderContainer& container,
                                              CourierPairing pairing) {
  // Repeated here because this static method can be called without check; inserting an id twice
  // into a set changes nothing.
  container.read(courierShownPairingsProvider)->insert(pairing.id);
  OverlayHost* host = OverlayHost::of(context);
  if (host == nullptr) {
    co_return;
  }
  auto* dialog = Gtk::manage(new CourierApprovalDialog(container, pairing));
  DialogOptions options;
  options.barrierDismissible = false;
  Task<OverlayHost::Result> shown = host->showDialog(dialog, options);
  OverlayHost::Result answer = co_await std::move(shown);
  // Closing without a decision sends nothing, and the id stays in the shown set.
  if (!answer || answer->type() != typeid(bool)) {
    co_return;
  }
  const bool approve = std::any_cast<bool>(*answer);
  std::shared_ptr<CourierAppService> service = container.read(courierAppServiceProvider);
  std::shared_ptr<CourierPairingBoard> board = container.read(courierPairingBoardProvider);
  std::optional<CourierAppException> failure;
  try {
    if (approve) {
      CourierPairing updated = co_await service->approvePairing(pairing.id);
      (void)updated;
      toastsOf(container).success(courierAccountLabel(pairing.account) +
                                  " agora é motoboy da loja");
    } else {
      co_await service->rejectPairing(pairing.id);
    }
  } catch (const CourierAppException& e) {
    failure = e;
  }
  if (failure) {
    const int status = failure->status();
    std::string message = failure->message();
    if (status == 410) {
      message = "O QR venceu. Gere outro em Adicionar motoboy.";
    } else if (status == 404) {
      message = "Esse pedido de entrada não existe mais";
    } else if (status == 409) {
      message = "Esse pedido de entrada já foi decidido";
    }
    toastsOf(container).error(message);
    // These three statuses are final, so the pairing leaves the board. With another status, such
    // as 500, it stays and its id goes to the retry set, to be asked again after the next board
    // change.
    if (status == 404 || status == 409 || status == 410) {
      board->dropPairing(pairing.id);
    } else {
      container.read(courierRetryPairingsProvider)->insert(pairing.id);
    }
  }
  // Reached after success and failure alike, so the board is refreshed in both cases.
  board->scheduleLoad();
}

}  // namespace pdv
