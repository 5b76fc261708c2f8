// `pdv-probe sync`: one headless full sync against a server, with the
// application's own providers, cursors and snapshot files in a given HOME.

#include <glib.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>
#include <stdlib.h>

#include <boost/json/object.hpp>
#include <chrono>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/async/task.h"
#include "base/providers/providers.h"
#include "core/app/app_paths.h"
#include "core/config/app_config.h"
#include "core/data/cache_snapshot_service.h"
#include "core/data/store_registry.h"
#include "core/models/json/json_text.h"
#include "core/models/order/order_model.h"
#include "core/providers/core_providers.h"
#include "core/providers/repository_providers.h"
#include "core/store/preferences_service.h"
#include "core/store/preferences_store.h"
#include "core/sync/print_store_rules.h"
#include "core/sync/sync_orchestrator_providers.h"
#include "core/sync/sync_providers.h"
#include "core/sync/sync_queue_service.h"
#include "tools/probe/probe_areas.h"
#include "tools/probe/probe_registry.h"

namespace pdv::probe {

namespace {

// After parseSyncArgs all six fields are set and not empty, so the code that uses them does not
// check again.
struct SyncArgs {
  std::string api;
  std::string ws;
  std::string token;
  std::string tenant;
  std::string store;
  std::string home;
};

// Collects the flag and value pairs in a map first and then moves the known ones out, so the flags
// may come in any order. Missing, empty, unknown and unpaired options all end in a UsageError
// before anything is opened.
SyncArgs parseSyncArgs(const std::vector<std::string>& args) {
  std::map<std::string, std::string> values;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& flag = args[i];
    // Also catches a last flag with no value: for "--api URL --ws" the loop reaches index 2 of 3,
    // and index 3 does not exist.
    if (flag.rfind("--", 0) != 0 || i + 1 >= args.size()) {
      throw UsageError(
          "sync: expected --api URL --ws URL --token TOKEN --tenant T --store S "
          "--home DIR");
    }
    // The extra increment consumes the value, so the loop lands on the next flag. A repeated flag
    // overwrites the earlier value.
    values[flag.substr(2)] = args[++i];
  }
  SyncArgs out;
  // The pointers aim at the fields of the local result, so the table must not outlive this
  // function.
  const std::vector<std::pair<std::string, std::string*>> fields{
      {"api", &out.api},       {"ws", &out.ws},       {"token", &out.token},
      {"tenant", &out.tenant}, {"store", &out.store}, {"home", &out.home}};
  for (const auto& [name, target] : fields) {
    auto it = values.find(name);
    if (it == values.end() || it->second.empty()) {
      throw UsageError("sync: missing --" + name);
    }
    *target = it->second;
    // Each known option is removed once it is used, so whatever is left in the map afterwards is
    // an option nobody knows.
    values.erase(it);
  }
  if (!values.empty()) {
    throw UsageError("sync: unknown option --" + values.begin()->first);
  }
  return out;
}

// A session with a fixed token and tenant that never asks for a login. Its tasks are ready at
// once, and restoring the session or having the socket's authentication rejected changes nothing.
class ProbeSession final : public SessionSource {
 public:
  ProbeSession(std::string token, std::string tenant)
      : token_(std::move(token)), tenant_(std::move(tenant)) {}
  Task<std::optional<std::string>> accessToken() override {
    return ready(std::optional<std::string>(token_));
  }
  std::optional<SessionCredentials> getCredentials() override {
    return SessionCredentials{.deviceId = "pdv-probe", .tenantId = tenant_};
  }
  Task<std::optional<std::string>> lastTenantId() override {
    return ready(std::optional<std::string>(tenant_));
  }
  Task<void> tryRestoreSession() override { return ready(); }
  Task<void> onSocketAuthRejected() override { return ready(); }

 private:
  std::string token_;
  std::string tenant_;
};

// Lets synchronous code wait for a task by turning GLib's default main context on the calling
// thread. An already finished task skips the loop, and the final get() hands over its result.
template <class T>
T runLoop(Task<T> task) {
  GMainContext* context = g_main_context_default();
  while (!task.isReady()) {
    // TRUE makes the iteration sleep until a source is ready instead of spinning. The task
    // therefore has to be finished by something that wakes this context.
    g_main_context_iteration(context, TRUE);
  }
  return std::move(task).get();
}

// The shared pointers and the tenant are taken by value because a coroutine copies its parameters
// into its frame; references could dangle once it suspends.
Task<void> connectAndSync(std::shared_ptr<SyncOrchestrator> orchestrator,
                          std::shared_ptr<SyncQueueService> queue,
                          std::shared_ptr<SessionSource> session, std::string tenant) {
  SyncClient::TokenProvider token = [session] { return session->accessToken(); };
  const bool connected = co_await orchestrator->connect(token, "pdv-probe", tenant, false);
  if (!connected) {
    const auto& status = orchestrator->client().currentConnectionStatus();
    throw std::runtime_error("cannot connect: " + status.error.value_or("no connection"));
  }
  co_await orchestrator->fullSync();
  // The end of fullSync() is not taken as success: the session's phase must also be complete,
  // otherwise the run is reported as failed.
  if (orchestrator->client().currentSyncSession().phase != SyncSessionPhase::complete) {
    throw std::runtime_error("full sync did not complete");
  }
  // Waits for the received data to be applied before the local queue is sent and before the caller
  // counts rows.
  co_await orchestrator->whenApplied();
  // Local changes left by an earlier run go out now that the connection is
  // in realtime.
  co_await queue->processQueue();
}

}  // namespace

// Prepares the environment, builds a provider container around it, runs the sync and prints the
// report. Returns 0 with the report on standard output, or 1 with only a message on standard
// error; wrong arguments throw instead.
int runSyncVerb(const std::vector<std::string>& rawArgs) {
  const SyncArgs args = parseSyncArgs(rawArgs);
  // Standard output carries only the report: the logs go to standard error.
  auto& sinks = spdlog::default_logger()->sinks();
  // Done before the services exist, since spdlog does not guard a logger's sink list against use
  // from other threads.
  sinks.clear();
  sinks.push_back(std::make_shared<spdlog::sinks::stderr_sink_mt>());
  // Must come before AppPaths::init() and the opening of the preferences, so that both work in the
  // given HOME. The 1 replaces a HOME that is already set, for the whole process.
  if (::setenv("HOME", args.home.c_str(), 1) != 0) {
    throw std::runtime_error("cannot set HOME");
  }
  AppPaths::init();
  // One shared instance serves the providers and the report at the end, which is how the report
  // sees the cursors stored during the sync.
  auto preferences = std::make_shared<PreferencesService>(
      PreferencesStore::open(AppPaths::dataDir() / PreferencesStore::kFileName));
  auto session = std::make_shared<ProbeSession>(args.token, args.tenant);
  AppConfig config = AppConfig::withServer(args.api, "");
  config.syncConfig.wsUrl = args.ws;

  // The list has to be complete before the container is built, because it is moved into it.
  std::vector<Override> overrides;
  overrides.push_back(overrideWithValue(appConfigProvider, config));
  overrides.push_back(overrideWithValue(preferencesServiceProvider, preferences));
  overrides.push_back(
      overrideWithValue(sessionSourceProvider, std::shared_ptr<SessionSource>(session)));
  overrides.push_back(
      overrideWithValue(sessionTenantIdProvider, std::optional<std::string>(args.tenant)));
  overrides.push_back(
      overrideWithValue(activeStoreIdProvider, std::optional<std::string>(args.store)));
  overrides.push_back(overrideWith(syncAppConfigProvider, [](Ref&) {
    return SyncAppConfig{.resources = applicationPullList(),
                         .onOrdersSynced = [](const std::vector<OrderModel>&) { return ready(); },
                         .onReconnected = [] {}};
  }));
  ProviderContainer container(std::move(overrides));

  auto snapshots = container.read(cacheSnapshotServiceProvider);
  auto orchestrator = container.read(syncOrchestratorProvider);
  std::exception_ptr failure;
  try {
    // What an earlier run stored comes back first, as at the application's
    // start: the cursors only make sense together with the rows they follow.
    runLoop(snapshots->loadFromCache());
    runLoop(connectAndSync(orchestrator, container.read(syncQueueServiceProvider), session,
                           args.tenant));
  } catch (...) {
    // The exception is held rather than handled here, so that both dispose steps below run on
    // success and on failure alike.
    failure = std::current_exception();
  }
  // Whatever was applied is kept on disk, also after a failure.
  runLoop(snapshots->dispose());
  runLoop(orchestrator->dispose());
  if (failure) {
    try {
      std::rethrow_exception(failure);
    } catch (const std::exception& e) {
      std::cerr << "pdv-probe sync: " << e.what() << '\n';
    }
    return 1;
  }

  boost::json::object rows;
  for (const auto& [resource, store] : container.read(storeRegistryProvider)->byResource()) {
    // Empty stores are left out, so a resource missing from the report has no rows.
    if (store->length() > 0) {
      rows[resource.jsonKey()] = store->length();
    }
  }
  boost::json::object cursors;
  for (ResourceType resource : applicationPullList()) {
    // Asks for the same tenant and the same pull list the sync was configured with; a resource
    // without a stored cursor is skipped.
    if (auto cursor = preferences->getSyncCursor(args.tenant, resource.jsonKey())) {
      cursors[resource.jsonKey()] = *cursor;
    }
  }
  boost::json::object out;
  out["synced"] = true;
  out["rows"] = std::move(rows);
  out["cursors"] = std::move(cursors);
  std::cout << toJsonText(out) << '\n';
  return 0;
}

}  // namespace pdv::probe
