/*
 * Drives a full sync and applies incoming data frames to the repositories. A full sync pulls the
 * resources one after another, each waiting for its end frame, while their data frames are queued
 * on applyChain_ by the listener set up in initialize(). Cursor commits go through the same chain,
 * so they line up behind the rows they stand for. syncing_, failedDuringSync_ and resyncPending_
 * link the two sides: a failed batch holds cursors back, and a resync asked for mid-sync runs
 * afterwards. Inbox, print and courier pushes bypass the chain and are republished as signals.
 */
#include "core/sync/sync_orchestrator.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <any>
#include <exception>
#include <utility>

#include "base/error_text.h"
#include "core/data/snapshot_groups.h"
#include "core/exceptions/network_exception.h"
#include "core/exceptions/state_error.h"
#include "core/logging/logger.h"
#include "core/models/json/json_text.h"
#include "core/sync/parse_json_list.h"

namespace pdv {

namespace {

// Strict test: a missing key, null, 1 or "true" does not count as true.
bool isTrue(const boost::json::object& row, std::string_view key) {
  const boost::json::value* value = row.if_contains(key);
  return value != nullptr && value->is_bool() && value->get_bool();
}

// Not the opposite of isTrue(): a row without the key is neither true nor false, so a row lacking
// "is_active" stays a normal row.
bool isFalse(const boost::json::object& row, std::string_view key) {
  const boost::json::value* value = row.if_contains(key);
  return value != nullptr && value->is_bool() && !value->get_bool();
}

// The "id" of a removal row in text form; numbers as their JSON text.
std::optional<std::string> idText(const boost::json::object& row) {
  const boost::json::value* id = row.if_contains("id");
  if (id == nullptr || id->is_null()) {
    return std::nullopt;
  }
  if (id->is_string()) {
    return std::string(id->get_string());
  }
  return toJsonText(*id);
}

// A single value counts as a list of one; a list is walked where it lies.
template <class Visit>
void forEachElement(const boost::json::value& data, Visit&& visit) {
  if (data.is_array()) {
    for (const boost::json::value& element : data.get_array()) {
      visit(element);
    }
  } else {
    visit(data);
  }
}

// The ids of a frame's rows for a log line, at most the first 20; a row
// without an id (or that is not an object) shows as "?".
std::string rowIdsForLog(const boost::json::value& data) {
  constexpr std::size_t kMostIds = 20;
  std::string text = "[";
  std::size_t count = 0;
  forEachElement(data, [&](const boost::json::value& element) {
    if (count < kMostIds) {
      if (count > 0) {
        text += ", ";
      }
      // Only ids that look like ids: a string (cut at 64 characters) or a
      // number; anything else could carry the row's data.
      const boost::json::value* id =
          element.is_object() ? element.get_object().if_contains("id") : nullptr;
      if (id != nullptr && id->is_string()) {
        text += std::string_view(id->get_string()).substr(0, 64);
      } else if (id != nullptr && id->is_number()) {
        text += toJsonText(*id);
      } else {
        text += '?';
      }
    }
    // Counting goes on past the limit so the tail can say how many were left out: 23 rows show 20
    // ids and then ", +3 more".
    ++count;
  });
  if (count > kMostIds) {
    text += ", +" + std::to_string(count - kMostIds) + " more";
  }
  return text + "]";
}

// Must agree with the switch in publishCourier(), whose default branch reads settlements: a
// resource added only here would be parsed as a settlement.
bool isCourierPush(ResourceType resource) {
  return resource == ResourceType::courierShifts || resource == ResourceType::courierRoutes ||
         resource == ResourceType::courierPairings || resource == ResourceType::courierSettlements;
}

}  // namespace

// The object has to be owned by a shared_ptr, because initialize(), reconnect(), fullSync() and
// the data path all use weak_from_this() or shared_from_this().
std::shared_ptr<SyncOrchestrator> SyncOrchestrator::create(
    std::shared_ptr<SyncClient> client, std::shared_ptr<SyncQueueService> queue,
    DataChangeNotifier& notifier, const std::vector<std::shared_ptr<SyncHandler>>& handlers,
    SyncOrchestratorWiring wiring) {
  return std::shared_ptr<SyncOrchestrator>(new SyncOrchestrator(
      std::move(client), std::move(queue), notifier, handlers, std::move(wiring)));
}

// Only stores its collaborators and indexes the handlers. Listening starts in initialize(), since
// weak_from_this() is still empty while a constructor runs.
SyncOrchestrator::SyncOrchestrator(std::shared_ptr<SyncClient> client,
                                   std::shared_ptr<SyncQueueService> queue,
                                   DataChangeNotifier& notifier,
                                   const std::vector<std::shared_ptr<SyncHandler>>& handlers,
                                   SyncOrchestratorWiring wiring)
    : client_(std::move(client)),
      queue_(std::move(queue)),
      notifier_(notifier),
      wiring_(std::move(wiring)),
      logger_(createLogger("SyncOrchestrator")) {
  for (const auto& handler : handlers) {
    // A resource listed twice: the later handler wins.
    handlers_[handler->resource()] = handler;
  }
}

SyncOrchestrator::~SyncOrchestrator() = default;

// Maps each resource whose end frame triggers a commit to the resources whose cursors are stored
// then. Members of a snapshot group share the last pulled member as trigger. For A, B, C with A
// and C in one group, lastOfGroup holds C, so the plan is B: [B] and C: [A, C]; A has no entry and
// commits nothing by itself.
SyncOrchestrator::CommitPlan SyncOrchestrator::cursorCommitPlan(
    const std::vector<ResourceType>& resources) {
  std::map<std::string_view, ResourceType> lastOfGroup;
  for (ResourceType resource : resources) {
    if (const auto group = snapshotGroupOf(resource)) {
      lastOfGroup.insert_or_assign(*group, resource);
    }
  }
  CommitPlan plan;
  for (ResourceType resource : resources) {
    const auto group = snapshotGroupOf(resource);
    const ResourceType trigger = group ? lastOfGroup.at(*group) : resource;
    plan[trigger].push_back(resource);
  }
  return plan;
}

// Later calls do nothing, so no listener is registered twice.
void SyncOrchestrator::initialize() {
  if (initialized_) {
    return;
  }
  initialized_ = true;
  logger_->info("Initializing sync orchestrator...");
  if (queue_) {
    queue_->initialize();
  }
  // The listeners hold weak pointers: a strong one stored in subscriptions_ would make the
  // orchestrator own itself and never be freed.
  std::weak_ptr<SyncOrchestrator> weak = weak_from_this();
  subscriptions_.push_back(client_->syncDataEvents().listen([weak](const SyncEvent& event) {
    if (auto self = weak.lock()) {
      self->handleSyncData(event);
    }
  }));
  subscriptions_.push_back(client_->resyncRequested().listen([weak] {
    auto self = weak.lock();
    if (!self) {
      return;
    }
    // fullSync() refuses to start while another runs, so the request is remembered in a flag.
    // Several requests during one sync lead to a single rerun.
    if (self->syncing_) {
      self->logger_->warn("Server requested resync during a sync - queued");
      self->resyncPending_ = true;
    } else {
      self->logger_->warn("Server requested resync - running a full sync again");
      self->startResync();
    }
  }));
  // Remembers the previous state across callbacks so that only the step into realtime is logged,
  // not each further status update within it. It starts empty, so a first report of realtime
  // counts as a step.
  auto lastState = std::make_shared<std::optional<SyncConnectionState>>();
  subscriptions_.push_back(
      client_->connectionState().listen([weak, lastState](const ConnectionStatus& status) {
        auto self = weak.lock();
        if (!self) {
          return;
        }
        if (status.state == SyncConnectionState::realtime &&
            *lastState != SyncConnectionState::realtime) {
          self->logger_->info("Entered realtime mode");
        }
        *lastState = status.state;
      }));
  if (wiring_.watchConnectivity) {
    subscriptions_.push_back(wiring_.watchConnectivity([weak](bool networkAvailable) {
      auto self = weak.lock();
      if (!self || !networkAvailable) {
        return;
      }
      // Only a link that is down or waiting to retry is pushed; an attempt under way or an open
      // connection is left alone.
      const SyncConnectionState state = self->client_->currentConnectionStatus().state;
      if (state == SyncConnectionState::disconnected || state == SyncConnectionState::error ||
          state == SyncConnectionState::reconnecting) {
        self->logger_->info("Connectivity restored — forcing immediate reconnect");
        self->client_->forceReconnectNow();
      }
    }));
  }
  logger_->info("Sync orchestrator initialized");
}

Task<bool> SyncOrchestrator::connect(SyncClient::TokenProvider tokenProvider, std::string deviceId,
                                     std::string tenantId, bool replay) {
  // Picks whose cursors the next full sync reads and stores. It is set before the attempt and
  // stays set even if connecting fails.
  tenantId_ = tenantId;
  return client_->connect(std::move(tokenProvider), std::move(deviceId), replay,
                          std::move(tenantId));
}

Task<bool> SyncOrchestrator::reconnect() {
  return runReconnect(shared_from_this());
}

// Takes the shared pointer by value, so it lives in the coroutine frame and keeps the orchestrator
// alive across the awaits; the other functions taking Self do the same. Without a credentials
// source, or when it returns nothing, the result is false and the client is not touched.
// onReconnected runs only after a successful connection made with replay.
Task<bool> SyncOrchestrator::runReconnect(Self self) {
  const std::optional<SessionCredentials> credentials =
      self->wiring_.credentials ? self->wiring_.credentials() : std::nullopt;
  if (!credentials) {
    self->logger_->error("Cannot reconnect: no credentials available");
    co_return false;
  }
  const bool connected = co_await self->connect(self->wiring_.accessToken, credentials->deviceId,
                                                credentials->tenantId, true);
  if (connected) {
    if (self->wiring_.onReconnected) {
      self->wiring_.onReconnected();
    }
    self->logger_->info("Reconnected successfully with replay");
  }
  co_return connected;
}

// Uses the client's default, Credentials::keep, so the remembered credentials are not dropped
// here.
Task<void> SyncOrchestrator::disconnect() {
  return client_->disconnect();
}

// Listeners go first so nothing new arrives, then a waiting pull is failed so that a running full
// sync ends now instead of at its time limit. The client is closed last. A second call returns at
// once without waiting for the first to finish.
Task<void> SyncOrchestrator::dispose() {
  if (disposed_) {
    return ready();
  }
  disposed_ = true;
  subscriptions_.clear();
  if (pendingPull_) {
    pendingPull_->fail(std::make_exception_ptr(StateError("Sync orchestrator disposed")));
    pendingPull_.reset();
  }
  // Closing the streams: nobody hears anything after this.
  inboxEvents_ = {};
  printJobs_ = {};
  courierShiftEvents_ = {};
  courierRouteEvents_ = {};
  courierPairingEvents_ = {};
  courierSettlementEvents_ = {};
  return client_->dispose();
}

// Queues an empty job, which finishes once the jobs queued before it are through; frames that
// arrive later are not waited for.
Task<void> SyncOrchestrator::whenApplied() {
  auto nothing = [] { return ready(); };
  return applyChain_.run(nothing);
}

bool SyncOrchestrator::inPullList(ResourceType resource) const {
  return std::find(wiring_.resources.begin(), wiring_.resources.end(), resource) !=
         wiring_.resources.end();
}

// ---- Full sync ----

Task<void> SyncOrchestrator::fullSync() {
  // Both refusals are only logged, so the returned task finishes normally although nothing was
  // synced. Callers cannot tell this from success by the absence of an exception.
  if (syncing_) {
    logger_->warn("Sync already in progress");
    return ready();
  }
  if (!client_->isConnected()) {
    logger_->error("Cannot sync: not connected");
    return ready();
  }
  return runFullSync(shared_from_this());
}

// Runs one full sync from start to realtime. An exception is held until the session is marked
// failed, syncing_ is cleared and a queued resync has been started, and only then reaches the
// caller.
Task<void> SyncOrchestrator::runFullSync(Self self) {
  self->syncing_ = true;
  self->failedDuringSync_.clear();
  self->logger_->info("Starting full sync with cursor mechanism...");
  SyncClient& client = *self->client_;
  std::exception_ptr failure;
  try {
    client.initSyncSession(self->wiring_.resources);
    co_await client.startSync();
    const CommitPlan plan = cursorCommitPlan(self->wiring_.resources);
    // Copied once, so a connect() for another tenant during the sync cannot mix the two: cursors
    // are read and stored under the same tenant throughout.
    const std::optional<std::string> tenantId = self->tenantId_;
    CursorMap received;
    for (ResourceType resource : self->wiring_.resources) {
      client.setCurrentResource(resource);
      std::optional<std::string> cursor;
      // Without a tenant or preferences the cursor stays empty and the pull is sent without one.
      if (tenantId && self->wiring_.preferences) {
        cursor = self->wiring_.preferences->getSyncCursor(*tenantId, resource.jsonKey());
      }
      const SyncEndEvent end = co_await pullAndAwaitEnd(self, resource, cursor);
      // An end frame without a cursor leaves the stored one as it is, since commitCursorsNow()
      // skips resources it has no cursor for.
      if (end.cursor) {
        received[resource] = *end.cursor;
      }
      // A group member that is not the trigger finds no entry here; its cursor waits in `received`
      // until the last member has ended.
      if (const auto trigger = plan.find(resource); trigger != plan.end()) {
        CursorMap cursors;
        for (ResourceType member : trigger->second) {
          if (auto it = received.find(member); it != received.end()) {
            cursors.insert(received.extract(it));
          }
        }
        auto commit = [self, tenantId, list = trigger->second, cursors]() {
          return commitCursorsNow(self, tenantId, list, cursors);
        };
        // Data frames that came before the end frame are already on this chain, so the commit runs
        // behind them. Run directly, it could store a cursor for rows still waiting to be saved,
        // and would not yet know of a batch that is about to fail.
        Task<void> committed = self->applyChain_.run(commit);
        co_await std::move(committed);
      }
      // A non-trigger group member gets here without waiting for its rows; for a trigger they have
      // been through the chain by now.
      client.markResourceComplete(resource);
    }
    co_await client.completeSync();
    co_await awaitRealtime(self);
    client.completeSyncSession();
    self->logger_->info("Full sync completed successfully");
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    const std::string text = errorText(failure);
    self->logger_->error("Full sync failed: {}", text);
    client.failSyncSession(text);
  }
  // Must come before startResync(): with the flag still set, fullSync() would refuse and the
  // queued resync would be lost. resyncPending_ is likewise cleared first, so a request arriving
  // during the new run is recorded afresh.
  self->syncing_ = false;
  if (self->resyncPending_) {
    self->resyncPending_ = false;
    self->logger_->warn("Running the resync that arrived during this sync");
    self->startResync();
  }
  if (failure) {
    std::rethrow_exception(failure);
  }
}

void SyncOrchestrator::startResync() {
  if (disposed_) {
    return;
  }
  runResync(shared_from_this()).detach();
}

// Runs detached, with no caller to receive an exception, so a failed resync ends in the log here.
// It is not retried.
Task<void> SyncOrchestrator::runResync(Self self) {
  try {
    co_await self->fullSync();
  } catch (const std::exception& e) {
    self->logger_->error("Resync full sync failed: {}", e.what());
  }
}

// Sends one pull and waits on a completer that four events can settle: the matching end frame, a
// pull error, the time limit, or dispose() through pendingPull_. Listeners and timer are set up
// before the request goes out so that a quick reply is not missed. Both outcomes pass through the
// same clean-up before the result or exception is handed on.
Task<SyncEndEvent> SyncOrchestrator::pullAndAwaitEnd(Self self, ResourceType resource,
                                                     std::optional<std::string> cursor) {
  const std::string key(resource.jsonKey());
  Completer<SyncEndEvent> done;
  Task<SyncEndEvent> ended = done.task();
  Subscription endSubscription =
      self->client_->syncEndEvents().listen([done, resource](const SyncEndEvent& end) mutable {
        if (end.resource == resource) {
          done.complete(end);
        }
      });
  // The error carries only a message and no resource, so it is blamed on the current pull. That
  // holds because runFullSync() has one pull open at a time.
  Subscription errorSubscription =
      self->client_->pullErrors().listen([done, key](const std::string& message) mutable {
        done.fail(std::make_exception_ptr(StateError("Pull of " + key + " failed: " + message)));
      });
  // The limit covers sending the request and receiving all its data; arriving data frames do not
  // extend it.
  Timer timer = self->wiring_.scheduler.after(kPullEndLimit, [done, key]() mutable {
    done.fail(std::make_exception_ptr(NetworkException(
        NetworkException::Kind::timeout, "Timed out waiting for " + key + " sync end")));
  });
  // A copy that shares its outcome with `done`, which lets dispose() end the wait from outside.
  self->pendingPull_ = done;
  std::exception_ptr failure;
  std::optional<SyncEndEvent> end;
  try {
    co_await self->client_->pullResource(resource, std::move(cursor));
    end = co_await std::move(ended);
  } catch (...) {
    failure = std::current_exception();
  }
  self->pendingPull_.reset();
  timer.cancel();
  endSubscription.cancel();
  errorSubscription.cancel();
  if (failure) {
    std::rethrow_exception(failure);
  }
  co_return std::move(*end);
}

// Flushes the group, then stores its cursors. If the flush throws, no cursor of the list is saved,
// and the next sync starts from the old ones.
Task<void> SyncOrchestrator::commitCursorsNow(Self self, std::optional<std::string> tenantId,
                                              std::vector<ResourceType> list, CursorMap cursors) {
  if (list.empty()) {
    co_return;
  }
  // A list is either one resource or the members of one group, so the first entry speaks for all.
  // The flush happens even when there is no tenant to store cursors for.
  if (const auto group = snapshotGroupOf(list.front()); group && self->wiring_.flushGroup) {
    co_await self->wiring_.flushGroup(std::string(*group));
  }
  if (!tenantId || !self->wiring_.preferences) {
    co_return;
  }
  // A batch of this group that failed to save was not applied: storing the
  // group's cursors would skip those rows for good, since a pull batch is
  // not delivered again. The next full sync pulls the group from its old
  // cursors.
  for (ResourceType resource : list) {
    // One failed member holds back the whole list: if C fails in [A, C], A keeps its old cursor
    // too.
    if (self->failedDuringSync_.contains(resource)) {
      self->logger_->warn("Cursors of {} kept: a batch of {} failed to save in this sync",
                          list.front().jsonKey(), resource.jsonKey());
      co_return;
    }
  }
  for (ResourceType resource : list) {
    if (auto it = cursors.find(resource); it != cursors.end()) {
      self->wiring_.preferences->saveSyncCursor(*tenantId, resource.jsonKey(), it->second);
    }
  }
}

// Waits for the realtime state, but not beyond kRealtimeWait. The timer completes the wait instead
// of failing it, so a server that is slow to switch does not turn a finished sync into a failed
// one. The current state is checked first because the change may already have happened.
Task<void> SyncOrchestrator::awaitRealtime(Self self) {
  if (self->client_->isRealtime()) {
    co_return;
  }
  Completer<void> done;
  Task<void> reached = done.task();
  Subscription subscription =
      self->client_->connectionState().listen([done](const ConnectionStatus& status) mutable {
        if (status.state == SyncConnectionState::realtime) {
          done.complete();
        }
      });
  Timer timer = self->wiring_.scheduler.after(kRealtimeWait, [done]() mutable { done.complete(); });
  co_await std::move(reached);
}

// ---- Data events ----

void SyncOrchestrator::handleSyncData(const SyncEvent& event) {
  if (disposed_) {
    return;
  }
  // These pushes are handled at once and do not queue on applyChain_, so they can overtake rows
  // received earlier that are still being saved.
  if (event.resource) {
    const ResourceType resource = *event.resource;
    if (resource == ResourceType::inbox) {
      publishInbox(event.data.value_or(nullptr));
      return;
    }
    if (resource == ResourceType::prints) {
      publishPrintJobs(event.data.value_or(nullptr));
      return;
    }
    if (isCourierPush(resource)) {
      publishCourier(event);
      return;
    }
  }
  // A resource key unknown to the terminal was read as no resource, so such frames end here.
  if (!event.resource) {
    confirmAndDrop(event, "unknown resource");
    return;
  }
  const std::string key(event.resource->jsonKey());
  if (!event.data || event.data->is_null()) {
    confirmAndDrop(event, "no data for " + key);
    return;
  }
  const std::size_t count = event.data->is_array() ? event.data->get_array().size() : 1;
  logger_->info("Received sync data for {}: {} items", key, count);
  // The chain calls `apply` once, so the event's copy moves on from there.
  auto apply = [self = shared_from_this(), event]() mutable {
    return processResourceData(self, std::move(event));
  };
  // processResourceData logs its own failures; nothing escapes it.
  applyChain_.run(std::move(apply)).detach();
}

// Applies one data frame: splits removals from rows, parses, saves, removes, notifies and
// confirms. It relies on handleSyncData() having checked that resource and data are present.
// Failures are logged and swallowed, so frames queued behind still get their turn; a full sync
// learns of them only through failedDuringSync_.
Task<void> SyncOrchestrator::processResourceData(Self self, SyncEvent event) {
  const ResourceType resource = *event.resource;
  const std::string key(resource.jsonKey());
  // Only pullable resources are held to the pull list; others go on to the handler lookup.
  if (resource.pullable() && !self->inPullList(resource)) {
    self->confirmAndDrop(event, "not pulled by this app: " + key, true);
    co_return;
  }
  const auto found = self->handlers_.find(resource);
  if (found == self->handlers_.end()) {
    self->confirmAndDrop(event, "no handler for " + key);
    co_return;
  }
  SyncHandler& handler = *found->second;
  // Separates a batch that was not fully stored from trouble afterwards. Once it is true, a
  // throwing orders hook no longer holds back the cursors.
  bool notified = false;
  std::exception_ptr failure;
  try {
    // The rows are read where the frame holds them; only a frame that
    // also removes records needs its own list of the rows that stay.
    std::vector<std::string> removedIds;
    std::vector<const boost::json::value*> kept;
    // For rows {"id":1}, {"id":2,"_deleted":true} and {"id":3,"is_active":false}, `kept` ends with
    // one pointer and removedIds with "2" and "3". The pointers reach into event.data, which must
    // not change before the copy below.
    forEachElement(*event.data, [&](const boost::json::value& element) {
      if (element.is_object()) {
        const boost::json::object& row = element.get_object();
        if (isFalse(row, "is_active") || isTrue(row, "_deleted")) {
          // A removal row without an id names nothing to delete; it is skipped, and not saved
          // either.
          if (auto id = idText(row)) {
            removedIds.push_back(std::move(*id));
          }
          return;
        }
      }
      // Elements that are not objects are kept on purpose of the check in parse(), which then
      // fails the whole batch.
      kept.push_back(&element);
    });
    boost::json::array copied;
    // A list without removals is parsed in place. A single object is never an array, so it is
    // copied into a list of one, as parse() expects.
    const bool everyRowKept =
        event.data->is_array() && kept.size() == event.data->get_array().size();
    if (!everyRowKept) {
      copied.reserve(kept.size());
      for (const boost::json::value* element : kept) {
        copied.push_back(*element);
      }
    }
    const boost::json::array& rows = everyRowKept ? event.data->get_array() : copied;
    // Parsing comes before any write, so a malformed row fails the batch with nothing stored. When
    // the frame holds only removals, an empty batch is still parsed and saved.
    const std::any records = handler.parse(rows);
    co_await handler.save(records);
    const std::size_t removedCount = removedIds.size();
    if (!removedIds.empty()) {
      co_await handler.remove(std::move(removedIds));
    }
    self->logger_->debug("Saved {} {} (removed {})", handler.count(records), key, removedCount);
    self->notifier_.notify(resource);
    notified = true;
    // Comes after saving and removing, so an event whose rows could not be stored stays
    // unconfirmed.
    self->confirm(event);
    // Orders arriving before realtime, such as those of a full sync, do not reach the hook. The
    // cast needs the orders handler to hold OrderModel records and throws std::bad_any_cast
    // otherwise; the hook receives copies, not the saved objects.
    if (resource == ResourceType::orders && self->client_->isRealtime() &&
        self->wiring_.onOrdersSynced) {
      std::vector<OrderModel> orders;
      for (const auto& order :
           std::any_cast<const std::vector<std::shared_ptr<OrderModel>>&>(records)) {
        orders.push_back(order->copy());
      }
      co_await self->wiring_.onOrdersSynced(orders);
    }
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    // Pushed rows carry customers' names, phones and addresses: the log
    // names the rows by id only.
    self->logger_->error("Error saving {} (event {}): {} - rows: {} - not confirming", key,
                         event.eventId.value_or("none"), errorText(failure),
                         rowIdsForLog(*event.data));
    // Recorded only during a full sync, the one time cursors are committed; the set is emptied
    // when the next one starts.
    if (!notified && self->syncing_) {
      self->failedDuringSync_.insert(resource);
    }
  }
}

// Does nothing unless the server asked for confirmation and gave an id to confirm, so callers need
// not check first.
void SyncOrchestrator::confirm(const SyncEvent& event) {
  if (event.requiresConfirmation && event.eventId) {
    client_->confirmEvent(*event.eventId, event.streamId);
  }
}

// `debug` only lowers the log level for drops that are expected; the confirmation is the same.
void SyncOrchestrator::confirmAndDrop(const SyncEvent& event, const std::string& reason,
                                      bool debug) {
  if (debug) {
    logger_->debug("Sync event confirmed and dropped: {}", reason);
  } else {
    logger_->warn("Sync event confirmed and dropped: {}", reason);
  }
  confirm(event);
}

// ---- Pushes republished as streams ----

namespace {

// Each object has its own try block, so one that cannot be read is logged and the rest are still
// published.
template <class T, class Read>
void publishEach(const std::vector<const boost::json::object*>& objects, Signal<T>& stream,
                 Read read, spdlog::logger& logger, std::string_view malformed) {
  for (const boost::json::object* object : objects) {
    try {
      stream.emit(read(*object));
    } catch (const std::exception& e) {
      logger.warn("{}{}", malformed, e.what());
    }
  }
}

}  // namespace

void SyncOrchestrator::publishInbox(const boost::json::value& data) {
  // Holds pointers into `data`, so the events must be read and emitted before this function
  // returns.
  const auto objects = pushObjectsOf(data);
  if (objects.empty()) {
    logger_->warn("Inbox push without conversations dropped");
    return;
  }
  publishEach(objects, inboxEvents_, &InboxConversationEvent::fromJson, *logger_,
              "Malformed inbox push dropped: ");
}

void SyncOrchestrator::publishPrintJobs(const boost::json::value& data) {
  const auto objects = pushObjectsOf(data);
  if (objects.empty()) {
    logger_->warn("Print push without jobs dropped");
    return;
  }
  publishEach(objects, printJobs_, &PrintJobEvent::fromWire, *logger_,
              "Malformed print job dropped: ");
}

// Accepts a list or a single object; missing data or a bare value leaves `elements` empty and
// publishes nothing. The event is confirmed after the loop in each of these cases, even when some
// elements were malformed.
void SyncOrchestrator::publishCourier(const SyncEvent& event) {
  const ResourceType resource = *event.resource;
  const std::string prefix = "Malformed " + std::string(resource.jsonKey()) + " push dropped: ";
  boost::json::array elements;
  if (event.data && event.data->is_array()) {
    elements = event.data->get_array();
  } else if (event.data && event.data->is_object()) {
    elements.push_back(*event.data);
  }
  for (const boost::json::value& element : elements) {
    try {
      if (!element.is_object()) {
        // Thrown so that a wrong element takes the same path as an unreadable one: logged with the
        // prefix, then on to the next.
        throw std::runtime_error("not a JSON object");
      }
      const boost::json::object& object = element.get_object();
      switch (resource) {
        case ResourceType::courierShifts:
          courierShiftEvents_.emit(CourierShiftView::fromJson(object));
          break;
        case ResourceType::courierRoutes:
          courierRouteEvents_.emit(CourierRoute::fromJson(object));
          break;
        case ResourceType::courierPairings:
          courierPairingEvents_.emit(CourierPairing::fromJson(object));
          break;
        default:
          courierSettlementEvents_.emit(CourierSettlement::fromJson(object));
          break;
      }
    } catch (const std::exception& e) {
      logger_->warn("{}{}", prefix, e.what());
    }
  }
  confirm(event);
}

}  // namespace pdv
