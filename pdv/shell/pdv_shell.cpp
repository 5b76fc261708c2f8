/*
 * Wraps the router's content in a bin without a window of its own and ties the operator's session
 * to the desktop window around it. Construction adds the child, checks that a session source can
 * be read, creates the SessionShell from pdvSessionShellHooks() and then routes close requests to
 * it. Later events reach the session through session_, which stays null when no session is bound,
 * so the handlers test it first. Size requests and allocation are passed straight to the child.
 */
#include "pdv/shell/pdv_shell.h"

#include "core/logging/logger.h"
#include "pdv/alerts/inbox_alert_wiring.h"
#include "pdv/alerts/order_alert_listener.h"
#include "pdv/exit/close_app.h"
#include "pdv/fiscal/fiscal_certificate_cache.h"
#include "pdv/fiscal/fiscal_cli_installer.h"
#include "pdv/fiscal/fiscal_unqueued_notes.h"
#include "pdv/inbox/inbox_session.h"
#include "pdv/inbox/media_cache.h"
#include "pdv/printing/print_client_installer.h"
#include "pdv/printing/remote_print_receiver.h"
#include "pdv/shell/bin_layout.h"
#include "pdv/shell/gtk_app_exit_host.h"
#include "ui/channels/window_manager.h"

namespace pdv {

SessionShellHooks pdvSessionShellHooks() {
  SessionShellHooks hooks;
  hooks.sessionServices.emplace_back(&keepRemotePrintReceiver);
  hooks.sessionServices.emplace_back(&keepOrderAlertListener);
  hooks.sessionServices.emplace_back(&keepAudioNotificationSettingsApplied);
  hooks.sessionServices.emplace_back(&followPrintClientUpdates);
  hooks.sessionServices.emplace_back(&followFiscalCliUpdates);
  hooks.sessionServices.emplace_back(&keepFiscalNotesQueued);
  hooks.sessionServices.emplace_back(&keepInboxList);
  hooks.sessionServices.emplace_back(&keepInboxAlerts);
  hooks.sessionServices.emplace_back(&keepInboxMediaJanitor);
  hooks.resetSessionExtras = &silenceOrderAlerts;
  hooks.resetTenantExtras = &resetInboxSession;
  hooks.refreshFiscalCertificate = &refreshFiscalCertificateAfterConnecting;
  hooks.disableCompanionAutoUpdates = [](ProviderContainer& container) {
    stopPrintClientAutoUpdate(container);
    stopFiscalCliAutoUpdate(container);
  };
  return hooks;
}

PdvShell::PdvShell(ProviderContainer& container, Gtk::Widget& child) : container_(container) {
  set_name("pdv-shell");
  set_has_window(false);
  add(child);

  bool sessionBound = true;
  // The read is a probe: its value is dropped and only a throw matters. Returning early leaves
  // session_ null and no close listener installed.
  try {
    (void)container_.read(sessionSourceProvider);
  } catch (const std::exception&) {
    sessionBound = false;
  }
  if (!sessionBound) {
    createLogger("PdvShell")->info("No session bound; the shell only shows its child");
    return;
  }
  if (auto host = std::dynamic_pointer_cast<GtkAppExitHost>(container_.read(appExitHostProvider))) {
    host->setContext(*this);
  }
  session_ = std::make_unique<SessionShell>(container_, pdvSessionShellHooks());
  // A close request from the desktop arrives here instead of closing the
  // window, and leaves through the orderly exit.
  try {
    std::shared_ptr<WindowManager> windows = container_.read(windowManagerProvider);
    // Not awaited, since a constructor cannot suspend. If the window manager cannot be read, the
    // catch below leaves the session running without close handling.
    windows->setPreventClose(true).detach();
    closeRequests_ = windows->listen(WindowEvent::close, [this] {
      if (session_) {
        session_->onWindowClose().detach();
      }
    });
  } catch (const std::exception& e) {
    createLogger("PdvShell")->warn("Window close requests unavailable: {}", e.what());
  }
}

PdvShell::~PdvShell() {
  // Both callbacks capture this, so they are cut off first. The session then hears of the
  // detachment while it still exists; its unique_ptr releases it after this body.
  windowState_.disconnect();
  closeRequests_.cancel();
  if (session_) {
    session_->didChangeAppLifecycleState(AppLifecycleState::detached);
  }
}

void PdvShell::on_hierarchy_changed(Gtk::Widget* previousToplevel) {
  Gtk::Bin::on_hierarchy_changed(previousToplevel);
  // Re-parenting can bring a different toplevel, so the old handler goes before a new one is
  // connected; otherwise handlers would pile up and one change would be reported twice. Outside a
  // window the cast gives null and nothing is connected.
  windowState_.disconnect();
  if (auto* window = dynamic_cast<Gtk::Window*>(get_toplevel()); window && session_) {
    windowState_ = window->signal_window_state_event().connect(
        sigc::mem_fun(*this, &PdvShell::onWindowState), false);
  }
}

// A minimised window counts as hidden (snapshots are written); back on
// screen it is resumed again.
bool PdvShell::onWindowState(GdkEventWindowState* event) {
  // changed_mask tells what changed, new_window_state what holds now. Minimising sets the bit in
  // both (hidden), restoring sets it in the first alone (resumed), and maximising leaves the
  // lifecycle untouched.
  if ((event->changed_mask & GDK_WINDOW_STATE_ICONIFIED) != 0 && session_) {
    session_->didChangeAppLifecycleState((event->new_window_state & GDK_WINDOW_STATE_ICONIFIED) != 0
                                             ? AppLifecycleState::hidden
                                             : AppLifecycleState::resumed);
  }
  // False lets the event go on to the window's other handlers.
  return false;
}

void PdvShell::on_size_allocate(Gtk::Allocation& allocation) {
  allocateOnlyChild(*this, allocation);
}
void PdvShell::get_preferred_width_vfunc(int& minimum, int& natural) const {
  onlyChildWidth(*this, minimum, natural);
}
void PdvShell::get_preferred_height_vfunc(int& minimum, int& natural) const {
  onlyChildHeight(*this, minimum, natural);
}

}  // namespace pdv
