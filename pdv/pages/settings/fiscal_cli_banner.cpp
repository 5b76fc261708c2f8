/*
 * Turns the installer, status, update and auto-update providers into one strip, and the installer
 * and status into one header button. A change in a watched provider calls rebuild(), which reads
 * through the same subscriptions and redraws from the result. Presses run the free functions here:
 * verifyFiscalCli() only resets and invalidates, while the two coroutines await a provider and
 * then toast. Those coroutines carry the container and an AliveToken guard instead of the widget,
 * and ask the guard after each await before they go on to a toast.
 */
#include "pdv/pages/settings/fiscal_cli_banner.h"

#include "core/logging/logger.h"
#include "core/theme/app_palette.h"
#include "pdv/fiscal/fiscal_cli_installer.h"
#include "pdv/fiscal/fiscal_cli_service.h"
#include "pdv/shell/chrome_watch.h"
#include "pdv/widgets/dialogs/dialog_parts.h"
#include "ui/widgets/state_panels.h"

namespace pdv {

namespace {

struct FiscalCliStripLook {
  Argb colour;
  const char* icon;  // none: a progress ring
};

// Kinds that stand for running work (checking, updating, progress) get a null icon; the others
// name a fixed one. The switch has no default, so a compiler with switch warnings on can point out
// a kind added later.
FiscalCliStripLook fiscalCliStripLook(FiscalCliBannerKind kind) {
  using Kind = FiscalCliBannerKind;
  switch (kind) {
    case Kind::failed:
    case Kind::notWorking:
      return {AppPalette::error, "dialog-error-symbolic"};
    case Kind::checking:
      return {AppPalette::mutedText, nullptr};
    case Kind::updating:
    case Kind::progress:
      return {AppPalette::accent, nullptr};
    case Kind::update:
      return {AppPalette::warning, "software-update-available-symbolic"};
    case Kind::ok:
      return {AppPalette::success, "emblem-ok-symbolic"};
    case Kind::missing:
      return {AppPalette::accent, "folder-download-symbolic"};
  }
  return {AppPalette::mutedText, nullptr};
}

// Texts outside the coroutines (GCC 12 and literals in coroutine frames).
void toastFiscalCliInstalled(ProviderContainer& container, const std::optional<FiscalCliStatus>& status) {
  if (status && status->health == FiscalCliHealth::ok) {
    toastsOf(container).success("Assinador instalado e operando");
  } else {
    toastsOf(container).warning("Assinador instalado, mas não está operando");
  }
}

void toastFiscalCliChecking(ProviderContainer& container) {
  toastsOf(container).show("Verificando atualizações...", ToastType::info);
}

void toastFiscalCliCheckFailed(ProviderContainer& container) {
  toastsOf(container).error("Erro ao verificar atualizações.");
}

void toastFiscalCliCheckOutcome(ProviderContainer& container,
                                const std::optional<FiscalCliUpdate>& update) {
  const FiscalCliCheckOutcome outcome = fiscalCliCheckOutcome(update);
  if (outcome.failed) {
    toastsOf(container).error(outcome.text);
  } else {
    toastsOf(container).success(outcome.text);
  }
}

}  // namespace

// Returns without waiting for either lookup. A caller that needs the result awaits the provider's
// future afterwards, as checkFiscalCliUpdate() does.
void verifyFiscalCli(ProviderContainer& container) {
  container.read(fiscalCliInstallerProvider.notifier()).reset();
  container.invalidate(fiscalCliStatusProvider);
  container.invalidate(fiscalCliUpdateProvider);
}

Task<void> installFiscalCli(ProviderContainer& container, AliveToken::Guard alive) {
  co_await container.read(fiscalCliInstallerProvider.notifier()).install();
  if (!alive.alive()) {
    co_return;
  }
  // The outcome is taken from the installer's state, not from the await: InstallFailed there
  // carries the message to show.
  const InstallState state = container.read(fiscalCliInstallerProvider);
  if (const auto* failed = std::get_if<InstallFailed>(&state)) {
    toastsOf(container).error(failed->message);
    co_return;
  }
  // Stays empty when the status lookup throws. The toast then takes its warning branch, because
  // success needs a status that is present and healthy.
  std::optional<FiscalCliStatus> status;
  try {
    status = co_await container.read(fiscalCliStatusProvider.future());
  } catch (const std::exception& error) {
    createLogger("FiscalCard")->warn("signer status after install: {}", error.what());
  }
  if (!alive.alive()) {
    co_return;
  }
  toastFiscalCliInstalled(container, status);
}

Task<void> checkFiscalCliUpdate(ProviderContainer& container, AliveToken::Guard alive) {
  toastFiscalCliChecking(container);
  verifyFiscalCli(container);
  std::optional<FiscalCliUpdate> update;
  // A thrown lookup is remembered in a flag instead of being answered in the catch, so that the
  // one alive check below covers both paths. An empty update without an exception is no failure
  // here; fiscalCliCheckOutcome() decides what to say about it.
  bool failed = false;
  try {
    update = co_await container.read(fiscalCliUpdateProvider.future());
  } catch (const std::exception& error) {
    createLogger("FiscalCard")->warn("signer version lookup failed: {}", error.what());
    failed = true;
  }
  if (!alive.alive()) {
    co_return;
  }
  if (failed) {
    toastFiscalCliCheckFailed(container);
    co_return;
  }
  toastFiscalCliCheckOutcome(container, update);
}

FiscalCliStatusBanner::FiscalCliStatusBanner(ProviderContainer& container)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      container_(container),
      watches_(container, [this] { rebuild(); }) {
  set_name("fiscal-cli-status-banner");
  signal_map().connect([this] { checkAgainAfterFirstFrame(); });
  // The first call draws the strip and also makes the subscriptions, since watchInputs() runs
  // inside it.
  rebuild();
}

FiscalCliBannerInputs FiscalCliStatusBanner::watchInputs() {
  FiscalCliBannerInputs in;
  in.install = watchOr(watches_, fiscalCliInstallerProvider, InstallState{InstallIdle{}});
  in.status = watchValueOr(watches_, fiscalCliStatusProvider, std::optional<FiscalCliStatus>{});
  in.update = watchValueOr(watches_, fiscalCliUpdateProvider, std::optional<FiscalCliUpdate>{});
  in.autoUpdating = watchOr(watches_, fiscalCliAutoUpdateProvider, false);
  return in;
}

void FiscalCliStatusBanner::rebuild() {
  FiscalCliBannerStrip next = fiscalCliBannerStrip(watchInputs());
  // Providers can fire without changing what the strip says; keeping the widget then leaves a
  // turning ring undisturbed. current_ is null only before the first build, when a strip equal to
  // the default one must still be drawn.
  if (current_ != nullptr && next == strip_) {
    return;
  }
  strip_ = std::move(next);
  if (current_ != nullptr) {
    remove(*current_);  // managed: removing it destroys it
  }
  const FiscalCliStripLook look = fiscalCliStripLook(strip_.kind);
  Gtk::Widget* leading = nullptr;
  if (look.icon != nullptr) {
    leading = makeIcon(look.icon, 24, look.colour);
  } else {
    auto* ring = Gtk::make_managed<InlineLoadingIcon>(
        strip_.kind == FiscalCliBannerKind::checking ? 16 : 20, look.colour);
    ring->start();
    leading = ring;
  }
  // The previous button belonged to the strip just removed, so the pointer must not outlive it.
  action_ = nullptr;
  if (strip_.action != FiscalCliBannerAction::none) {
    // The refresh icon serves a re-check and also any action on a strip of kind failed, where it
    // reads as a retry. Other actions get the update icon.
    action_ = makeButton(strip_.actionLabel, "pdv-text",
                         strip_.action == FiscalCliBannerAction::verify || 
                                 strip_.kind == FiscalCliBannerKind::failed
                             ? "view-refresh-symbolic"
                             : "software-update-available-symbolic");
    action_->set_name("fiscal-cli-banner-action");
    action_->set_valign(Gtk::ALIGN_CENTER);
    styleWidget(*action_, "color: " + argbToCss(look.colour) + ";");
    action_->signal_clicked().connect([this] { runAction(); });
  }
  auto* strip =
      Gtk::make_managed<StatusStrip>(look.colour, *leading, strip_.title, strip_.text, action_);
  strip->set_name("fiscal-cli-strip");
  pack_start(*strip, false, false);
  current_ = strip;
  show_all();
}

void FiscalCliStatusBanner::checkAgainAfterFirstFrame() {
  // The map signal comes again each time the widget is shown again; only the first one schedules
  // the lookups.
  if (shownOnce_) {
    return;
  }
  shownOnce_ = true;
  // Returning false removes the callback after one frame. The mapped test skips the lookups if the
  // banner was hidden before that frame came.
  add_tick_callback([this](const Glib::RefPtr<Gdk::FrameClock>&) {
    if (get_mapped()) {
      container_.invalidate(fiscalCliStatusProvider);
      container_.invalidate(fiscalCliUpdateProvider);
    }
    return false;
  });
}

void FiscalCliStatusBanner::runAction() {
  // A strip without an action has no button, so whatever is not verify at this point is an install
  // or an update.
  if (strip_.action == FiscalCliBannerAction::verify) {
    verifyFiscalCli(container_);
    return;
  }
  // The notifier lives in the container: the install goes on when the
  // banner goes, and only the toasts stay behind.
  installFiscalCli(container_, alive_.guard()).detach();
}

FiscalCliHeaderAction::FiscalCliHeaderAction(ProviderContainer& container)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 0),
      container_(container),
      watches_(container, [this] { rebuild(); }) {
  set_name("fiscal-cli-header-action");
  button_.set_name("fiscal-cli-header-button");
  button_.get_style_context()->add_class("pdv-outlined");
  button_.set_valign(Gtk::ALIGN_CENTER);
  button_.signal_clicked().connect([this] { pressed(); });
  pack_start(button_, false, false);
  rebuild();
}

void FiscalCliHeaderAction::rebuild() {
  const InstallState install =
      watchOr(watches_, fiscalCliInstallerProvider, InstallState{InstallIdle{}});
  const auto status =
      watchValueOr(watches_, fiscalCliStatusProvider, std::optional<FiscalCliStatus>{});
  // Kept so that pressed() acts on what the button said when last drawn, without reading the
  // providers again.
  shown_ = fiscalCliHeaderButton(status, install);
  button_.set_label(shown_.label);
  button_.set_sensitive(shown_.enabled);
}

void FiscalCliHeaderAction::pressed() {
  // A clicked signal can also be emitted from code, where an insensitive button does not stop it.
  if (!shown_.enabled) {
    return;
  }
  if (shown_.installs) {
    installFiscalCli(container_, alive_.guard()).detach();
  } else {
    checkFiscalCliUpdate(container_, alive_.guard()).detach();
  }
}

}  // namespace pdv
