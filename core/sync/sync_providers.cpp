/*
 * Defines the providers that join the sync client and the outgoing queue to the rest of the
 * application. One SyncClient is built here, later handshake values are pushed into it by
 * listeners, and its signals become stream providers. Plain providers on top fold a stream's
 * loading and error cases into an ordinary value. The queue views take a second path: the queue's
 * health source is read on listen and again after a change event. The client also feeds the static
 * ServerClock while its provider lives.
 */
#include "core/sync/sync_providers.h"

#include <stdexcept>

#include "base/async/async_chain.h"
#include "core/logging/logger.h"
#include "core/providers/time_providers.h"
#include "core/providers/repository_providers.h"
#include "core/sync/queue/sync_queue_binding.h"
#include "core/sync/server_clock.h"

namespace pdv {

namespace {

const ProviderOptions kDisposedWhenUnwatched{.autoDispose = true};
constexpr auto kActivityReadPeriod = std::chrono::seconds(10);

// Turns just the missing override into null. Another failure while the service is built still
// reaches the caller instead of passing for a tool without storage.
std::shared_ptr<PreferencesService> preferencesIfBound(Ref& ref) {
  try {
    return ref.read(preferencesServiceProvider);
  } catch (const ProviderNotOverriddenError&) {
    // Headless tools and tests without a data directory store nothing.
    return nullptr;
  }
}

// A stream that reads `fetch` once on listen and again after every queue
// change, one read at a time and in order.
template <class T>
StreamSource<T> rereadOnQueueChanges(std::shared_ptr<SyncQueueHealthSource> source,
                                     Task<T> (SyncQueueHealthSource::*fetch)()) {
  return StreamSource<T>([source, fetch](typename StreamSource<T>::DataFn onData,
                                         typename StreamSource<T>::ErrorFn onError) {
    // Each read joins this chain. Two changes during a slow first read add two more reads behind
    // it, so three results arrive in order and the newest state is delivered last.
    auto chain = std::make_shared<AsyncChain>();
    // Shared by the reads and the returned subscription. A read already in the chain is not
    // withdrawn on cancel; its result is dropped by this flag, so no callback runs for a listener
    // that has gone.
    auto alive = std::make_shared<bool>(true);
    auto read = [source, fetch, chain, alive, onData, onError] {
      auto once = [source, fetch] { return ((*source).*fetch)(); };
      chain->run(std::move(once)).onComplete([alive, onData, onError](TaskResult<T> result) {
        if (!*alive) {
          return;
        }
        if (result) {
          onData(*result);
        } else {
          // A failed read leaves the change subscription in place, so the next queue change asks
          // again.
          onError(result.error());
        }
      });
    };
    read();
    auto changes = source->changes().listen(read);
    auto held = std::make_shared<Subscription>(std::move(changes));
    return Subscription([alive, held] {
      *alive = false;
      held->cancel();
    });
  });
}

}  // namespace

const Provider<SyncTimeSource> syncTimeSourceProvider{
    "syncTimeSourceProvider", [](Ref& ref) {
      // The application's one scheduler and clock, so binding a virtual time
      // there moves the sync engine's timers too.
      return SyncTimeSource{ref.read(schedulerProvider), ref.read(clockProvider)};
    }};

// Passed to the client's constructor and not listened to, unlike the two handshake values below,
// which reach a running client.
const Provider<bool> syncStopsAfterRepeatedAuthRejectionProvider{
    "syncStopsAfterRepeatedAuthRejectionProvider", [](Ref&) { return true; }};

const Provider<SyncAppConfig> syncAppConfigProvider{
    "syncAppConfigProvider", [](Ref&) -> SyncAppConfig {
      throw std::logic_error("Override syncAppConfigProvider in the app");
    }};

const Provider<bool> syncInboxOptInProvider{"syncInboxOptInProvider", [](Ref&) { return false; }};

const Provider<std::optional<std::string>> syncPrintStoreProvider{
    "syncPrintStoreProvider", [](Ref&) { return std::optional<std::string>(); }};

const Provider<std::shared_ptr<SyncClient>> syncClientProvider{
    "syncClientProvider", [](Ref& ref) {
      const SyncTimeSource time = ref.read(syncTimeSourceProvider);
      const AppConfig config = ref.read(appConfigProvider);
      // The client keeps references to the scheduler and clock; the
      // deleter keeps them alive as long as the client.
      auto* raw =
          new SyncClient(config.syncConfig, ref.read(syncStopsAfterRepeatedAuthRejectionProvider),
                         SyncClient::Dependencies{.scheduler = *time.scheduler,
                                                  .clock = *time.clock,
                                                  .preferences = preferencesIfBound(ref),
                                                  .jitter = nullptr});
      std::shared_ptr<SyncClient> client(raw, [time](SyncClient* c) { delete c; });

      // The listeners and the clock source below hold the client weakly: a strong reference would
      // keep it alive after its provider has let it go.
      std::weak_ptr<SyncClient> weak = client;
      ref.listen(
          syncInboxOptInProvider,
          [weak](const bool& optIn) {
            if (auto c = weak.lock()) {
              c->setInboxOptIn(optIn);
            }
          },
          true);
      ref.listen(
          syncPrintStoreProvider,
          [weak](const std::optional<std::string>& store) {
            if (auto c = weak.lock()) {
              c->setPrintStore(store);
            }
          },
          true);
      // The clock source is static and so outside the provider's own lifetime. It is installed
      // with the client and reset on disposal.
      ServerClock::installSource([weak] {
        if (auto c = weak.lock()) {
          return c->serverNow();
        }
        // Covers the gap in which the client is gone but the source still installed: callers get
        // uncorrected device time rather than a failure.
        return deviceNowUtc();
      });
      ref.onDispose([] { ServerClock::reset(); });
      return client;
    }};

const StreamProvider<ConnectionStatus> connectionStateStreamProvider{
    "connectionStateStreamProvider", [](Ref& ref) -> StreamSource<ConnectionStatus> {
      auto client = ref.watch(syncClientProvider);
      return StreamSource<ConnectionStatus>(
          [client](StreamSource<ConnectionStatus>::DataFn onData,
                   StreamSource<ConnectionStatus>::ErrorFn) {
            return client->connectionState().listen(std::move(onData));
          },
          client);
    }};

const Provider<SyncConnectionState> connectionStateProvider{
    "connectionStateProvider", [](Ref& ref) {
      return ref.watch(connectionStateStreamProvider)
          .when([](const ConnectionStatus& status) { return status.state; },
                [](std::exception_ptr) { return SyncConnectionState::error; },
                [] { return SyncConnectionState::disconnected; });
    }};

const StreamProvider<SyncSessionState> syncSessionStateStreamProvider{
    "syncSessionStateStreamProvider", [](Ref& ref) -> StreamSource<SyncSessionState> {
      auto client = ref.watch(syncClientProvider);
      return StreamSource<SyncSessionState>(
          [client](StreamSource<SyncSessionState>::DataFn onData,
                   StreamSource<SyncSessionState>::ErrorFn) {
            return client->syncSessionState().listen(std::move(onData));
          },
          client);
    }};

const Provider<SyncSessionState> syncSessionStateProvider{
    "syncSessionStateProvider", [](Ref& ref) {
      return ref.watch(syncSessionStateStreamProvider)
          .when([](const SyncSessionState& state) { return state; },
                [](std::exception_ptr) {
                  // Starts from the default state, so the resource list is empty, progress is 0
                  // percent and the exception's text is not carried over.
                  SyncSessionState failed;
                  failed.phase = SyncSessionPhase::failed;
                  return failed;
                },
                [] { return SyncSessionState::idle(); });
    }};

// False for idle, complete and failed, and so also while the session stream is loading or after it
// fails.
const Provider<bool> isSyncingProvider{
    "isSyncingProvider", [](Ref& ref) { return ref.watch(syncSessionStateProvider).inProgress(); }};

const StreamProvider<std::string> syncAuthErrorProvider{
    "syncAuthErrorProvider", [](Ref& ref) -> StreamSource<std::string> {
      auto client = ref.watch(syncClientProvider);
      return StreamSource<std::string>(
          [client](StreamSource<std::string>::DataFn onData, StreamSource<std::string>::ErrorFn) {
            return client->authErrors().listen(std::move(onData));
          },
          client);
    }};

const Provider<std::shared_ptr<SyncQueueHealthSource>> syncQueueHealthSourceProvider{
    "syncQueueHealthSourceProvider", [](Ref& ref) -> std::shared_ptr<SyncQueueHealthSource> {
      return queueHealthSourceOf(ref.watch(syncQueueServiceProvider));
    }};

const StreamProvider<SyncHealth> syncHealthStreamProvider{
    "syncHealthStreamProvider",
    [](Ref& ref) {
      return rereadOnQueueChanges<SyncHealth>(ref.watch(syncQueueHealthSourceProvider),
                                              &SyncQueueHealthSource::fetchHealth);
    },
    kDisposedWhenUnwatched};

// Zero can mean a queue with nothing to report, a first read still running or a failed read. Code
// that must tell them apart watches syncHealthStreamProvider.
const Provider<SyncHealth> syncHealthProvider{
    "syncHealthProvider",
    [](Ref& ref) {
      return ref.watch(syncHealthStreamProvider)
          .when([](const SyncHealth& health) { return health; },
                [](std::exception_ptr) { return SyncHealth::zero(); },
                [] { return SyncHealth::zero(); });
    },
    kDisposedWhenUnwatched};

const StreamProvider<std::vector<SyncQueueItem>> pendingSyncItemsStreamProvider{
    "pendingSyncItemsStreamProvider",
    [](Ref& ref) {
      return rereadOnQueueChanges<std::vector<SyncQueueItem>>(
          ref.watch(syncQueueHealthSourceProvider), &SyncQueueHealthSource::getPendingItems);
    },
    kDisposedWhenUnwatched};

const StreamProvider<std::int64_t> pendingSyncCountStreamProvider{
    "pendingSyncCountStreamProvider",
    [](Ref& ref) {
      return rereadOnQueueChanges<std::int64_t>(ref.watch(syncQueueHealthSourceProvider),
                                                &SyncQueueHealthSource::getPendingCount);
    },
    kDisposedWhenUnwatched};

const StreamProvider<std::optional<UtcTime>> lastConnectionActivityProvider{
    "lastConnectionActivityProvider",
    [](Ref& ref) -> StreamSource<std::optional<UtcTime>> {
      using Source = StreamSource<std::optional<UtcTime>>;
      // Watched, so another tenant signing in restarts the reads with the new id; the read
      // callback keeps the id it was created with.
      const std::string tenant = ref.watch(authenticatedTenantIdProvider);
      // Needs the bound service, without the null fallback of preferencesIfBound: with no override
      // this provider fails.
      auto preferences = ref.read(preferencesServiceProvider);
      const SyncTimeSource time = ref.read(syncTimeSourceProvider);
      return Source([tenant, preferences, time](Source::DataFn onData, Source::ErrorFn onError) {
        auto readOnce = [tenant, preferences, onData, onError] {
          // The exception becomes a stream error instead of escaping into the scheduler. The
          // periodic timer goes on, so a later tick can deliver a value again.
          try {
            onData(preferences->getLastConnectionActivityAt(tenant));
          } catch (...) {
            onError(std::current_exception());
          }
        };
        // The first read goes through a zero-delay timer, so it does not run inside the listen
        // call itself. Reads then fall at about 0, 10 and 20 seconds.
        auto first =
            std::make_shared<Timer>(time.scheduler->after(Scheduler::Duration::zero(), readOnce));
        auto every = std::make_shared<Timer>(time.scheduler->every(kActivityReadPeriod, readOnce));
        return Subscription([first, every, keep = time.scheduler] {
          first->cancel();
          every->cancel();
        });
      });
    },
    kDisposedWhenUnwatched};

// Both switches begin as false whenever they are built; the notifiers store nothing, so a setting
// does not survive a restart.
const NotifierProvider<ManualSyncInProgressNotifier> manualSyncInProgressProvider{
    "manualSyncInProgressProvider"};
const NotifierProvider<ManualOfflineModeNotifier> manualOfflineModeProvider{
    "manualOfflineModeProvider"};

}  // namespace pdv
