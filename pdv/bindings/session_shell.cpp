/*
 * Drives a signed-in session from start-up to sign-out: it loads the cached data, restores the
 * session and the store, connects to the sync server and cleans up at the end. Provider listeners
 * handle single events, while build() looks at the watched inputs as a whole and starts the steps
 * that are due. Flags in lifecycle_ are set before a step is scheduled, so repeated passes do not
 * start it twice. Steps run after a yield to the loop, and their waits are guarded by alive_,
 * which ties them to the shell's lifetime.
 */
#include "pdv/bindings/session_shell.h"

#include <spdlog/spdlog.h>

#include "base/error_text.h"
#include "core/data/cache_snapshot_service.h"
#include "core/data/store_registry.h"
#include "core/logging/logger.h"
#include "core/providers/repository_providers.h"
#include "core/providers/time_providers.h"
#include "core/sync/sync_providers.h"
#include "pdv/bindings/handshake_settling.h"
#include "pdv/exit/close_app.h"
#include "pdv/order/draft_order_notifier.h"
#include "pdv/order/open_orders_notifier.h"
#include "pdv/printing/printer_config_notifier.h"
#include "pdv/session/active_store_notifier.h"
#include "pdv/session/auth_notifier.h"
#include "pdv/session/session_providers.h"
#include "pdv/session/session_sync_port.h"
#include "pdv/settings/settings_notifier.h"

namespace pdv {

namespace {

constexpr const char* kShellLogger = "PdvShell";

// Yields to the loop first, so a step never runs inside the provider notification that asked for
// it. The function object is a by-value parameter and so lives in the coroutine frame until the
// work has ended. The steps guard their own waits.
Task<void> runAfterFrame(AliveToken::Guard guard, std::function<Task<void>()> step) {
  co_await guarded(yieldToLoop(), guard);
  Task<void> work = step();
  co_await std::move(work);
}

// A warm load that keeps its keeper alive until it ends.
Task<void> runWarmLoad(std::shared_ptr<SessionCacheKeeper> keeper,
                       std::shared_ptr<LoadCompletion> pending,
                       std::optional<std::string> tenantId) {
  Task<void> load = keeper->loadWarmCache(std::move(tenantId));
  co_await std::move(load);
  pending->complete();
}

}  // namespace

// Re-arms the connect, store restore and session restore steps. sessionEndHandled is left alone:
// build() sets it when a session ends and clears it when one is active.
void SessionShell::Lifecycle::reset() {
  syncConnectStarted = false;
  storeRestoreStarted = false;
  sessionRestoreAttempted = false;
}

SessionShell::SessionShell(ProviderContainer& container, SessionShellHooks hooks)
    : container_(container), hooks_(std::move(hooks)), logger_(createLogger(kShellLogger)) {
  listeners_.push_back(container_.listen(
      connectionStateProvider,
      [this](const SyncConnectionState* previous, const SyncConnectionState& next) {
        // Reacts to entering realtime, not to staying in it; a first notification without a
        // previous value counts as entering.
        if (next == SyncConnectionState::realtime &&
            (previous == nullptr || *previous != SyncConnectionState::realtime)) {
          afterFrame([this] { return cacheFiscalCertificate(); });
        }
        // A connection that came back ends the offline mode of the session.
        if (isConnectedState(next) && container_.read(isOfflineModeProvider)) {
          container_.read(authNotifierProvider.notifier()).clearOfflineMode();
        }
      }));
  listeners_.push_back(container_.listen(
      activeStoreIdProvider,
      [this](const std::optional<std::string>* previous, const std::optional<std::string>& next) {
        // A store that disappears, or the same id announced again, does not refresh the
        // certificate; going from none to A or from A to B does.
        if (next && (previous == nullptr || *previous != next)) {
          afterFrame([this] { return cacheFiscalCertificate(); });
        }
      }));
  listeners_.push_back(
      container_.listen(syncAuthErrorProvider, [this](const AsyncValue<std::string>& error) {
        // A reload can still carry the earlier error text, so loading states are skipped, as are
        // rejections that arrive when no session is active.
        if (!error.hasValue() || error.isLoading() || !container_.read(sessionActiveProvider)) {
          return;
        }
        container_.read(sessionSourceProvider)->onSocketAuthRejected().detach();
      }));
  listeners_.push_back(container_.listen(
      sessionTenantIdProvider,
      [this](const std::optional<std::string>* previous, const std::optional<std::string>& next) {
        // Needs two different tenants: A to B resets. None to A is a sign-in and A to none a
        // sign-out, and both are left to build().
        if (previous != nullptr && *previous && next && **previous != *next) {
          tenantSwitchReset();
        }
      }));

  // Has to exist before build() is called, since the pass reads its inputs through this set; a
  // change in one of them runs build() again.
  watched_ = std::make_unique<ProviderSubscriptionSet>(container_, [this] { build(); });
  bootstrap().detach();
  build();
}

SessionShell::~SessionShell() = default;

// Created on first use and then kept. The queue, last tenant, scheduler and preferences are read
// from the container when a callback runs, not captured now, so a replaced provider value is
// picked up.
SessionCacheKeeper& SessionShell::cacheKeeper() {
  if (!cache_) {
    std::shared_ptr<StoreRegistry> registry = container_.read(storeRegistryProvider);
    std::shared_ptr<DataChangeNotifier> notifier = container_.read(dataChangeNotifierProvider);
    ProviderContainer* container = &container_;
    auto queue = [container] { return container->read(syncQueueServiceProvider); };
    auto lastTenant = [container] {
      return container->read(sessionSourceProvider)->lastTenantId();
    };
    auto loader = [container, registry, notifier](std::string tenantId) {
      return CacheSnapshotService::create(
          *registry, std::move(tenantId), *notifier, *container->read(schedulerProvider),
          *container->read(clockProvider), container->read(preferencesServiceProvider));
    };
    // The keeper borrows the registry and the bus; both are app-wide.
    cache_ = std::make_shared<SessionCacheKeeper>(*registry, *notifier, queue, lastTenant, loader);
  }
  return *cache_;
}

// ---- Start-up ----

Task<void> SessionShell::bootstrap() {
  Task<void> warm = startWarmLoad(std::nullopt);
  co_await guarded(std::move(warm), alive_.guard());
  Task<void> restore = attemptSessionRestore();
  co_await guarded(std::move(restore), alive_.guard());
  bootstrapped_.complete();
}

Task<void> SessionShell::startWarmLoad(std::optional<std::string> tenantId) {
  // Called for its effect: it makes sure cache_ is set before the pointer is copied below.
  cacheKeeper();
  auto pending = std::make_shared<LoadCompletion>();
  // Published before the load starts, so a connect that begins meanwhile finds something to wait
  // on. A newer load replaces the pointer.
  pendingWarmLoad_ = pending;
  Task<void> load = runWarmLoad(cache_, pending, std::move(tenantId));
  co_await guarded(std::move(load), alive_.guard());
}

Task<void> SessionShell::attemptSessionRestore() {
  // Set before the first wait, so a second call during the restore returns at once.
  if (lifecycle_.sessionRestoreAttempted) {
    co_return;
  }
  lifecycle_.sessionRestoreAttempted = true;
  Task<void> restore = container_.read(sessionSourceProvider)->tryRestoreSession();
  co_await guarded(std::move(restore), alive_.guard());
}

// ---- The pass over the inputs ----

void SessionShell::afterFrame(std::function<Task<void>()> step) {
  runAfterFrame(alive_.guard(), std::move(step)).detach();
}

// May run many times for the same state, so each branch has to be repeatable; the flags and the
// emptiness test below see to that.
void SessionShell::build() {
  ProviderSubscriptionSet& watch = *watched_;
  const bool active = watch.watch(sessionActiveProvider);
  const bool offline = watch.watch(isOfflineModeProvider);
  const std::vector<AuthStore> stores = watch.watch(userStoresProvider);
  const std::optional<AuthStore> activeStore = watch.watch(activeStoreNotifierProvider);
  // With no store or one store there is nothing to choose. With three stores and no choice this is
  // false, which holds back the connection and the session services.
  const bool storeResolved = stores.size() <= 1 || activeStore.has_value();

  if (!active) {
    // Handles an ended session once, however many passes see it inactive. The flags and the cache
    // keeper are reset immediately; the slower clean-up waits for the loop.
    if (!lifecycle_.sessionEndHandled) {
      lifecycle_.sessionEndHandled = true;
      lifecycle_.reset();
      cacheKeeper().reset();
      afterFrame([this] { return handleSessionEnd(); });
    }
  } else {
    lifecycle_.sessionEndHandled = false;
    std::shared_ptr<CacheSnapshotService> snapshots = watch.watch(sessionSnapshotServiceProvider);
    // Read, not watched: a tenant change is handled by the listener set up in the constructor.
    const std::optional<std::string> tenantId = container_.read(sessionTenantIdProvider);
    cacheKeeper().track(std::move(snapshots), tenantId.value_or(""));
    if (!cacheKeeper().warmLoaded() && tenantId) {
      // Marked as loaded when scheduled, not when finished, so the next pass does not start a
      // second load.
      cacheKeeper().setWarmLoaded(true);
      afterFrame([this, tenant = *tenantId] { return startWarmLoad(tenant); });
    }
    if (!stores.empty() && !lifecycle_.storeRestoreStarted) {
      lifecycle_.storeRestoreStarted = true;
      afterFrame([this, stores] { return restoreActiveStore(stores); });
    }
    // Offline mode leaves the flag untouched, so the pass that follows the end of offline mode can
    // still connect.
    if (!lifecycle_.syncConnectStarted && !offline && storeResolved) {
      lifecycle_.syncConnectStarted = true;
      afterFrame([this] { return connectToSyncServer(); });
    }
  }

  if (active && storeResolved) {
    // The subscriptions are what keeps the services running. They are made once per session and
    // dropped when it ends or the store is no longer resolved; offline mode does not stop them.
    if (sessionServiceSubscriptions_.empty()) {
      for (const auto& keepAlive : hooks_.sessionServices) {
        sessionServiceSubscriptions_.push_back(keepAlive(container_));
      }
    }
  } else {
    sessionServiceSubscriptions_.clear();
  }
}

Task<void> SessionShell::restoreActiveStore(std::vector<AuthStore> stores) {
  ActiveStoreNotifier& notifier = container_.read(activeStoreNotifierProvider.notifier());
  Task<std::optional<AuthStore>> restoring = notifier.restore(stores);
  const std::optional<AuthStore> restored = co_await guarded(std::move(restoring), alive_.guard());
  // A single store is picked without asking. With two or more and nothing restored, no store is
  // selected and build() waits for the user's choice.
  if (!restored && stores.size() == 1) {
    Task<void> selecting =
        container_.read(activeStoreNotifierProvider.notifier()).autoSelect(stores.front());
    co_await guarded(std::move(selecting), alive_.guard());
  }
}

// ---- Sync connection ----

Task<void> SessionShell::connectToSyncServer() {
  // The copy keeps this completion alive even if a new warm load replaces the member during the
  // wait.
  if (std::shared_ptr<LoadCompletion> pending = pendingWarmLoad_) {
    co_await guarded(pending->wait(), alive_.guard());
  }
  std::shared_ptr<SessionSource> source = container_.read(sessionSourceProvider);
  const std::optional<SessionCredentials> credentials = source->getCredentials();
  if (!credentials) {
    co_return;
  }
  std::shared_ptr<SessionSyncPort> sync = container_.read(sessionSyncPortProvider);
  // An existing connection is closed first, so the handshake values are settled while disconnected
  // and go out with the new handshake.
  if (sync->isConnected()) {
    Task<void> dropping = sync->disconnect();
    co_await guarded(std::move(dropping), alive_.guard());
  }
  Task<void> settling = hooks_.settleHandshake ? hooks_.settleHandshake(container_)
                                               : settleHandshakeValues(container_);
  co_await guarded(std::move(settling), alive_.guard());
  // Captures the session source, so a token is fetched at the time of each call instead of being
  // fixed now.
  SyncClient::TokenProvider tokenReader = [source] { return source->accessToken(); };
  Task<bool> connecting =
      sync->connect(std::move(tokenReader), credentials->deviceId, credentials->tenantId, false);
  const bool connected = co_await guarded(std::move(connecting), alive_.guard());
  if (!connected) {
    co_return;
  }
  // Reached after a successful connect; the certificate refresh follows the full sync and cannot
  // fail this method, as bestEffort logs its errors.
  Task<void> syncing = sync->fullSync();
  co_await guarded(std::move(syncing), alive_.guard());
  Task<void> certificate = cacheFiscalCertificate();
  co_await guarded(std::move(certificate), alive_.guard());
}

Task<void> SessionShell::cacheFiscalCertificate() {
  if (!hooks_.refreshFiscalCertificate) {
    co_return;
  }
  Task<void> refreshing = bestEffort([this] { return hooks_.refreshFiscalCertificate(container_); },
                                     "Não consegui preparar o certificado para contingência");
  co_await std::move(refreshing);
}

Task<void> SessionShell::disconnectSync() {
  return bestEffort([this] { return container_.read(sessionSyncPortProvider)->disconnect(); },
                    "Sync disconnect failed during shutdown");
}

// Runs a step whose failure must not stop what comes after it: errors end as a warning. The step
// is taken by value, so its captures survive the wait.
Task<void> SessionShell::bestEffort(std::function<Task<void>()> step, std::string warning) {
  std::exception_ptr failure;
  try {
    Task<void> running = step();
    co_await guarded(std::move(running), alive_.guard());
  } catch (const TaskCancelled&) {
    // Cancellation is not a failure of the step. It is passed on so the awaiting code stops as
    // well, instead of continuing with the shell's members.
    throw;
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    logger_->warn("{}: {}", warning, errorText(failure));
  }
}

// ---- Ends and switches ----

Task<void> SessionShell::handleSessionEnd() {
  Task<void> clearing =
      bestEffort([this] { return container_.read(activeStoreNotifierProvider.notifier()).clear(); },
                 "Clearing the active store failed");
  // Awaited before the connection is dropped; a failure was already logged, so the rest of the
  // clean-up still runs.
  co_await std::move(clearing);
  // A signed-out terminal keeps no connection: whatever ended the session
  // (sign-out, a refused refresh token, a refused socket), the engine is
  // closed and forgets its credentials, so no back-off or network change
  // brings it back.
  Task<void> dropping = forgetSyncConnection();
  co_await std::move(dropping);
  if (hooks_.disableCompanionAutoUpdates) {
    hooks_.disableCompanionAutoUpdates(container_);
  }
  resetSessionScopedProviders();
}

void SessionShell::invalidateOrderTabs() {
  // Reading the provider would create it, so nothing is done if no order list exists.
  if (!container_.exists(openOrdersProvider)) {
    return;
  }
  // A copy, so the loop does not depend on provider state while the tab providers are being
  // invalidated.
  const std::vector<OrderTab> tabs = container_.read(openOrdersProvider).tabs;
  for (const OrderTab& tab : tabs) {
    container_.invalidate(orderTabProvider(tab.id));
  }
}

void SessionShell::resetSessionScopedProviders() {
  // Must come before openOrdersProvider is invalidated, because the tab ids are taken from its
  // current list.
  invalidateOrderTabs();
  container_.invalidate(openOrdersProvider);
  if (hooks_.resetSessionExtras) {
    hooks_.resetSessionExtras(container_);
  }
  container_.invalidate(settingsNotifierProvider);
  container_.invalidate(printerConfigNotifierProvider);
  container_.invalidate(manualOfflineModeProvider);
  container_.invalidate(manualSyncInProgressProvider);
  if (hooks_.resetTenantExtras) {
    hooks_.resetTenantExtras(container_);
  }
  cacheKeeper().clearSessionStores();
}

// Lighter than a session end: settings, printer configuration and the manual flags are not
// invalidated here, and the sync client is disconnected without being told to forget the
// connection. The store clearing and the disconnect run detached.
void SessionShell::tenantSwitchReset() {
  lifecycle_.reset();
  cacheKeeper().reset();
  cacheKeeper().clearSessionStores();
  container_.read(activeStoreNotifierProvider.notifier()).clear().detach();
  disconnectSync().detach();
  invalidateOrderTabs();
  container_.invalidate(openOrdersProvider);
  if (hooks_.resetTenantExtras) {
    hooks_.resetTenantExtras(container_);
  }
  // The session stays active: the next pass loads the new tenant's cache,
  // picks its store and connects again.
  afterFrame([this] {
    // Called explicitly, since a change of tenant alone is not among the inputs build() watches.
    build();
    return ready();
  });
}

// ---- Events from the window and the application ----

void SessionShell::didChangeAppLifecycleState(AppLifecycleState state) {
  // Published first, so readers of the provider see the new state before the flush or disconnect
  // starts.
  container_.read(appLifecycleStateProvider.notifier()).set(state);
  if (state == AppLifecycleState::paused || state == AppLifecycleState::hidden) {
    cacheKeeper().flushOnPause();
  }
  if (state == AppLifecycleState::detached) {
    disconnectSync().detach();
  }
}

Task<void> SessionShell::onWindowClose() {
  return closeApp(container_, true);
}

// Differs from disconnectSync in the true argument, which makes the client drop its credentials as
// well.
Task<void> SessionShell::forgetSyncConnection() {
  return bestEffort([this] { return container_.read(sessionSyncPortProvider)->disconnect(true); },
                    "Sync disconnect failed during shutdown");
}

Task<void> SessionShell::signOut() {
  // The connection goes before the session does, and a failed disconnect is just logged, so the
  // logout still takes place.
  Task<void> dropping = forgetSyncConnection();
  co_await std::move(dropping);
  Task<void> ending = container_.read(authNotifierProvider.notifier()).logout(true);
  co_await guarded(std::move(ending), alive_.guard());
}

}  // namespace pdv
