#pragma once
// The session work of the application's invisible shell, without a display:
// the warm cache, the one session restore, the active store, one sync
// connection per session, the reactions to connection, store, tenant and
// authentication events, the resets when a session ends or the tenant
// changes, the snapshot flush on pause and the orderly exit on a close
// request. The GTK shell forwards the window's and the application's events
// here.
//
// A "build" is one pass over the watched inputs (session active, offline
// mode, the user's stores, the active store, the snapshot service), run on
// the main loop after any of them changed; provider changes it causes run
// one loop iteration later ("after the frame"), never inside the pass.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/async/alive_token.h"
#include "base/async/task.h"
#include "base/providers/providers.h"
#include "core/data/session_cache_keeper.h"
#include "core/models/auth/auth_user.h"
#include "core/providers/core_providers.h"
#include "pdv/async/load_completion.h"

namespace spdlog {
class logger;
}

namespace pdv {

// What the shell does through features that join it later. Each is
// optional; unset ones do nothing.
struct SessionShellHooks {
  // Refreshes the fiscal certificate kept for contingency (not installing).
  std::function<Task<void>(ProviderContainer&)> refreshFiscalCertificate;
  // Brings the handshake values up to date before a connect; the inbox
  // opt-in and the print store by default.
  std::function<Task<void>(ProviderContainer&)> settleHandshake;
  // Resets of session-scoped state beyond the order tabs, the settings and
  // the manual sync switches (cash register, printers, inbox), run at the
  // end of a session.
  std::function<void(ProviderContainer&)> resetSessionExtras;
  // The inbox state and the like, reset on a tenant switch too.
  std::function<void(ProviderContainer&)> resetTenantExtras;
  // Turns the companion programs' automatic updates off at the end of a
  // session.
  std::function<void(ProviderContainer&)> disableCompanionAutoUpdates;
  // The long-lived services of a session (alert listeners, the remote
  // print receiver, the inbox): each is kept alive by the subscription it
  // returns while a session with a resolved store is active.
  std::vector<std::function<ProviderSubscription(ProviderContainer&)>> sessionServices;
};

class SessionShell {
 public:
  // Once-per-session flags. sessionEndHandled starts set: before the first
  // session of a run there is nothing to clear, so a stored store choice
  // survives a restart.
  struct Lifecycle {
    bool syncConnectStarted = false;
    bool storeRestoreStarted = false;
    bool sessionRestoreAttempted = false;
    bool sessionEndHandled = true;
    // Clears the first three.
    void reset();
  };

  SessionShell(ProviderContainer& container, SessionShellHooks hooks = {});
  ~SessionShell();
  SessionShell(const SessionShell&) = delete;
  SessionShell& operator=(const SessionShell&) = delete;

  // The application's lifecycle: published, snapshots written on pause or
  // hide, the sync engine disconnected on detach.
  void didChangeAppLifecycleState(AppLifecycleState state);
  // The window's close request: the orderly exit with the default
  // confirmation.
  Task<void> onWindowClose();
  // The profile page's sign-out: the sync connection is closed and its
  // credentials forgotten (no reconnect on a later network change), then
  // the session ends with every stored credential cleared.
  Task<void> signOut();

  const Lifecycle& lifecycle() const { return lifecycle_; }
  SessionCacheKeeper& cacheKeeper();
  // Finishes once the start-up (warm cache, restore attempt) has run.
  Task<void> bootstrapped() { return bootstrapped_.wait(); }
  bool keepsSessionServices() const { return !sessionServiceSubscriptions_.empty(); }

 private:
  Task<void> bootstrap();
  Task<void> attemptSessionRestore();
  void build();
  void afterFrame(std::function<Task<void>()> step);
  Task<void> connectToSyncServer();
  Task<void> cacheFiscalCertificate();
  Task<void> disconnectSync();
  // Closes the connection for good (credentials forgotten).
  Task<void> forgetSyncConnection();
  // One step that must not stop the ones after it: a failure is logged as
  // "<warning>: <error>", a cancellation (the shell going away) goes on up.
  Task<void> bestEffort(std::function<Task<void>()> step, std::string warning);
  Task<void> restoreActiveStore(std::vector<AuthStore> stores);
  Task<void> handleSessionEnd();
  void tenantSwitchReset();
  void resetSessionScopedProviders();
  void invalidateOrderTabs();
  Task<void> startWarmLoad(std::optional<std::string> tenantId);

  ProviderContainer& container_;
  SessionShellHooks hooks_;
  std::shared_ptr<spdlog::logger> logger_;
  Lifecycle lifecycle_;
  std::shared_ptr<SessionCacheKeeper> cache_;
  std::shared_ptr<LoadCompletion> pendingWarmLoad_;
  LoadCompletion bootstrapped_;
  std::unique_ptr<ProviderSubscriptionSet> watched_;
  std::vector<ProviderSubscription> listeners_;
  std::vector<ProviderSubscription> sessionServiceSubscriptions_;
  AliveToken alive_;
};

}  // namespace pdv
