/*
 * Moves queued records from the disk store to the server, one pass at a time, and decides when a
 * pass starts. Passes are started by a new item's batch timer, a realtime connection, the retry
 * and failed-item timers, or an operator's retry. Each pass goes through passChain_, reads the
 * pending items, drops superseded ones, pushes the rest in turn and then sets the next retry.
 * isProcessing_ keeps a second pass from being queued, while currentPass_ tells a running pass
 * whether a connection drop has called it off. The service must be owned by a shared_ptr before
 * initialize, enqueue or a pass, as these take weak or shared pointers to it.
 */
#include "core/sync/queue/file_sync_queue_service.h"

#include <spdlog/spdlog.h>

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>
#include <cmath>

#include "base/crypto/uuid.h"
#include "base/error_text.h"
#include "core/logging/logger.h"
#include "core/sync/legacy_address_ids.h"
#include "core/sync/sync_client.h"

namespace pdv {

namespace {

constexpr const char* kFiscalDocuments = "fiscal-documents";

// The record an item carries, identified across items: resource and record
// id ("id", else "_id"); an item without either stands for itself.
std::string recordKey(const SyncQueueItem& item) {
  // The overload with an error code does not throw, so one malformed payload falls through to the
  // event key instead of ending deduplication for the whole pass. processItem parses again and
  // reports the error for that item alone.
  boost::system::error_code ec;
  boost::json::value data = boost::json::parse(item.data, ec);
  if (!ec && data.is_object()) {
    const boost::json::object& record = data.as_object();
    // "id" wins over "_id"; a null "id" is skipped so that "_id" can still identify the record.
    for (const char* key : {"id", "_id"}) {
      const boost::json::value* id = record.if_contains(key);
      if (id != nullptr && !id->is_null()) {
        // A string id is taken without JSON quotes, so the number 42 and the string "42" both give
        // "fiscal-documents:42" for that resource.
        const std::string text =
            id->is_string() ? std::string(id->get_string()) : boost::json::serialize(*id);
        return item.resource + ":" + text;
      }
    }
  }
  return "event:" + item.eventId;
}

// Reads the tenant at the moment of the call and hands it to f. The callers are plain functions,
// not coroutines, so without the catch a throwing tenant source would throw at the call itself;
// here the error arrives through the returned task, where an awaiting caller expects it.
template <class T, class F>
Task<T> forTenant(const FileSyncQueueService::TenantSource& tenant, F f) {
  try {
    return f(tenant());
  } catch (...) {
    return failed<T>(std::current_exception());
  }
}

}  // namespace

// Starts no listening and no timers: weak_from_this yields nothing until a shared_ptr owns the
// object, so that work is left to initialize.
FileSyncQueueService::FileSyncQueueService(std::shared_ptr<FileQueueStore> store,
                                           std::shared_ptr<SyncClient> client, TenantSource tenant,
                                           Dependencies dependencies)
    : store_(std::move(store)),
      client_(std::move(client)),
      tenant_(std::move(tenant)),
      scheduler_(dependencies.scheduler),
      random_(std::move(dependencies.random)),
      logger_(createLogger("SyncQueueService")) {
  // The default source draws from [0, 1). The engine sits in a shared_ptr so that copies of the
  // callable advance one sequence instead of each repeating it.
  if (!random_) {
    auto engine = std::make_shared<std::mt19937_64>(std::random_device{}());
    random_ = [engine] { return std::uniform_real_distribution<double>(0.0, 1.0)(*engine); };
  }
}

FileSyncQueueService::~FileSyncQueueService() = default;

// A missing client counts as disconnected: items are still stored, but no pass starts.
bool FileSyncQueueService::connected() const {
  return client_ && client_->isConnected();
}

// Doubles a 10 s base for each earlier attempt, up to 640 s at six or more, then shifts it by up
// to 20% either way so that many devices do not retry in step. For retryCount 3 the base is 80000
// ms; a random value of 0.75 adds 8000 ms and gives 88 s, while 0.0 gives 64 s. Negative counts
// are treated as 0.
FileSyncQueueService::Duration FileSyncQueueService::retryDelayFor(std::int64_t retryCount) {
  const std::int64_t k = std::clamp<std::int64_t>(retryCount, 0, 6);
  const double baseMs = 10000.0 * static_cast<double>(std::int64_t{1} << k);
  const double jitterMs = std::round(baseMs * 0.2 * (2.0 * random_() - 1.0));
  return std::chrono::milliseconds(static_cast<std::int64_t>(baseMs + jitterMs));
}

// ---- Writers ----

Task<std::string> FileSyncQueueService::enqueue(boost::json::object record, ResourceType resource) {
  std::string eventId = uuidV4();
  const std::string tenant = tenant_();
  const std::string key(resource.jsonKey());
  // The item is stored before any timer is set; if the write throws, the caller gets the error and
  // no id.
  co_await store_->enqueue(boost::json::serialize(record), eventId, key, tenant);
  logger_->debug("Enqueued sync item: {}", key);
  std::weak_ptr<FileSyncQueueService> weak = weak_from_this();
  // The delay lets items queued close together share a pass. Connection and idleness are checked
  // when the timer fires, not now, so an item queued offline simply stays stored until a realtime
  // connection triggers processing. The weak pointer keeps the timer from prolonging the service's
  // life.
  batchTimer_ = scheduler_.after(kBatchDelay, [weak] {
    if (auto self = weak.lock(); self && self->connected() && !self->isProcessing_) {
      self->processQueue().detach();
    }
  });
  co_return eventId;
}

// A pass that has already read the item notices the removal at processItem's status check, unless
// its push has begun.
Task<void> FileSyncQueueService::removeItem(std::string eventId) {
  return store_->deleteItem(std::move(eventId));
}

// Takes the tenant as an argument instead of asking tenant_, so a tenant that is no longer the
// current one can be cleared too.
void FileSyncQueueService::forgetTenant(const std::string& tenantId) {
  store_->clearTenant(tenantId);
}

// ---- Connection ----

void FileSyncQueueService::initialize() {
  // A repeated call must not subscribe again or start the store work twice.
  if (initialized_) {
    return;
  }
  initialized_ = true;
  logger_->debug("SyncQueueService: Initializing connection state monitoring...");
  std::weak_ptr<FileSyncQueueService> weak = weak_from_this();
  connectionSubscription_ = client_->connectionState().listen([weak](const ConnectionStatus& s) {
    if (auto self = weak.lock()) {
      self->onConnectionStateChanged(s);
    }
  });
  if (auto self = weak.lock()) {
    // Detached, so initialize does not wait for the index build or the cleanup; their errors are
    // logged inside the coroutine.
    initializeStore(self).detach();
  }
  logger_->info("SyncQueueService: Initialized. Current state: {}",
                syncConnectionStateName(client_->currentConnectionStatus().state));
}

void FileSyncQueueService::onConnectionStateChanged(const ConnectionStatus& status) {
  switch (status.state) {
    case SyncConnectionState::realtime: {
      // Realtime may be reported repeatedly; a running timer is left alone so that its period is
      // not restarted each time.
      if (!failedItemsTimer_.active()) {
        std::weak_ptr<FileSyncQueueService> weak = weak_from_this();
        failedItemsTimer_ = scheduler_.every(kFailedRetryPeriod, [weak] {
          if (auto self = weak.lock(); self && self->connected()) {
            self->retryFailedItems().detach();
          }
        });
      }
      // Runs on every realtime report, even when the timer was already active, to pick up what was
      // queued while offline.
      triggerProcessing(shared_from_this()).detach();
      return;
    }
    // These states start nothing, but they also leave a running pass and the timers as they are.
    case SyncConnectionState::authenticated:
    case SyncConnectionState::syncing:
      logger_->info("SyncQueueService: Connected but not realtime yet ({})",
                    syncConnectionStateName(status.state));
      return;
    // Every state not named above is handled as a lost connection.
    default:
      if (isProcessing_) {
        logger_->warn("Connection lost during processing, resetting state");
      }
      // The pass in flight sees the changed generation at its next check
      // and stops; a new pass waits in the chain until it has.
      isProcessing_ = false;
      currentPass_ = 0;
      // The timers have no use while disconnected. The next realtime state starts
      // failedItemsTimer_ again, which it does only when that timer is inactive, and the end of a
      // later pass sets retryTimer_.
      batchTimer_.cancel();
      retryTimer_.cancel();
      failedItemsTimer_.cancel();
      return;
  }
}

// Called detached, so errors end here in the log. Taking the owner by value keeps the service
// alive across the awaits.
Task<void> FileSyncQueueService::triggerProcessing(std::shared_ptr<FileSyncQueueService> self) {
  try {
    const std::int64_t pending = co_await self->getPendingCount();
    self->logger_->info("SyncQueueService: Pending count={}, isProcessing={}", pending,
                        self->isProcessing_);
    // Checked after the await, since another trigger may have started a pass while the count was
    // being fetched.
    if (pending > 0 && !self->isProcessing_) {
      co_await self->processQueue();
    } else if (pending == 0) {
      self->logger_->info("SyncQueueService: No pending items to process");
    }
  } catch (...) {
    self->logger_->error("Error triggering queue processing: {}",
                         errorText(std::current_exception()));
  }
}

Task<void> FileSyncQueueService::initializeStore(std::shared_ptr<FileSyncQueueService> self) {
  try {
    // The index must exist before the cleanup that follows, which works on the store's items.
    co_await self->store_->ensureIndex();
    co_await self->cleanupOldSyncedItems();
  } catch (...) {
    self->logger_->warn("Sync queue initialization failed: {}",
                        errorText(std::current_exception()));
  }
}

// ---- Passes ----

void FileSyncQueueService::startPassIfIdle() {
  if (connected() && !isProcessing_) {
    processQueue().detach();
  }
}

// The returned task ends when this pass has finished and has dealt with its next retry. A refused
// call gets an already finished task, so awaiting it does not wait for the pass in progress.
Task<void> FileSyncQueueService::processQueue() {
  if (isProcessing_) {
    logger_->debug("Queue processing already in progress");
    return ready();
  }
  if (!connected()) {
    logger_->debug("Not connected, skipping queue processing");
    return ready();
  }
  // Set before the chain gets to run the work, so a trigger arriving while this pass still waits
  // behind a stopping one does not queue another.
  isProcessing_ = true;
  const std::uint64_t pass = ++passCounter_;
  currentPass_ = pass;
  // The lambda is not a coroutine itself; runPass copies both values into its own frame, so they
  // outlive the lambda.
  auto work = [self = shared_from_this(), pass] { return runPass(self, pass); };
  return passChain_.run(std::move(work));
}

Task<void> FileSyncQueueService::runPass(std::shared_ptr<FileSyncQueueService> self,
                                         std::uint64_t pass) {
  // A pass queued behind one that was still stopping may have been called
  // off by another drop of the connection in the meantime.
  if (self->currentPass_ == pass && self->connected()) {
    self->logger_->info("Starting batch queue processing...");
    try {
      co_await passBody(self, pass);
    } catch (...) {
      self->logger_->error("Error processing queue: {}", errorText(std::current_exception()));
    }
    self->logger_->info("Queue processing completed");
  }
  // Only the current pass may clear the flag. Say pass 4 is stopping after a drop and pass 5 is
  // already queued: currentPass_ is 5, so the end of pass 4 leaves isProcessing_ set for pass 5.
  if (self->currentPass_ == pass) {
    self->isProcessing_ = false;
  }
  // Reached even when the pass was called off or failed, so items awaiting a retry still get a
  // timer if the connection is up.
  co_await scheduleRetryIfNeeded(self);
}

Task<void> FileSyncQueueService::passBody(std::shared_ptr<FileSyncQueueService> self,
                                          std::uint64_t pass) {
  // Read once, so that the items and the final cleanup belong to the same tenant even if the
  // current one changes during the pass.
  const std::string tenant = self->tenant_();
  std::vector<SyncQueueItem> pending = co_await self->store_->getPendingItems(tenant);
  const std::size_t before = pending.size();
  std::vector<SyncQueueItem> kept = co_await deduplicate(self, std::move(pending));
  self->logger_->info("Processing {} items ({} before dedup)", kept.size(), before);
  for (SyncQueueItem& item : kept) {
    // The connection test alone is not enough: a drop and reconnect during one push would look
    // connected again, but the drop has changed currentPass_. A push already under way is not
    // interrupted by this check.
    if (!self->connected() || self->currentPass_ != pass) {
      self->logger_->warn("Connection lost, stopping queue processing");
      break;
    }
    // Awaiting each item keeps one push in flight at a time and preserves the order of the list.
    co_await processItem(self, std::move(item));
  }
  const std::int64_t removed = co_await self->store_->cleanupOldSyncedItems(tenant);
  if (removed > 0) {
    self->logger_->info("Cleaned up {} old synced items", removed);
  }
}

// Keeps the last item of each record and marks the earlier ones synced without sending them. With
// keys A, B, A at indexes 0, 1, 2, the survivors are A at 2 and B at 1; item 0 is superseded and
// the result is items 2, 1. The newer content thus takes the place in line of the record's first
// appearance.
Task<std::vector<SyncQueueItem>> FileSyncQueueService::deduplicate(
    std::shared_ptr<FileSyncQueueService> self, std::vector<SyncQueueItem> items) {
  std::vector<std::string> keys;
  keys.reserve(items.size());
  std::map<std::string, std::size_t> survivor;  // key -> index of the last item with it
  std::vector<std::string> order;               // keys by first appearance
  for (std::size_t i = 0; i < items.size(); ++i) {
    keys.push_back(recordKey(items[i]));
    // insert_or_assign moves the survivor to the later index but reports an insertion only for a
    // new key, so order holds each key once.
    auto [it, inserted] = survivor.insert_or_assign(keys.back(), i);
    if (inserted) {
      order.push_back(keys.back());
    }
  }
  std::vector<std::string> superseded;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (survivor[keys[i]] != i) {
      superseded.push_back(items[i].eventId);
      self->logger_->debug("Superseded item marked as synced: {}/{}", items[i].resource,
                           items[i].eventId);
    }
  }
  if (!superseded.empty()) {
    co_await self->store_->markAllAsSynced(std::move(superseded));
  }
  std::vector<SyncQueueItem> kept;
  kept.reserve(order.size());
  for (const std::string& key : order) {
    // Keys in order are unique, so no item is moved from twice.
    kept.push_back(std::move(items[survivor[key]]));
  }
  co_return kept;
}

Task<void> FileSyncQueueService::processItem(std::shared_ptr<FileSyncQueueService> self,
                                             SyncQueueItem item) {
  // Withdrawn, discarded or resolved since the pass read it.
  if (self->store_->statusOf(item.eventId) != SyncItemStatus(SyncItemStatus::pending)) {
    // An item the index no longer knows also ends here, because an empty optional differs from any
    // status.
    co_return;
  }
  // A failed push only raises the count; the move to failed happens here, when a later pass meets
  // the item again. It is then not pushed in this pass.
  if (item.retryCount >= kMaxRetries) {
    self->logger_->error("Item {} exceeded max retries, marking as failed", item.eventId);
    co_await self->store_->markAsFailed(item.eventId);
    co_return;
  }
  // Held outside the try because a coroutine cannot co_await inside a catch handler, and recording
  // the failure needs an await.
  std::exception_ptr error;
  try {
    const std::optional<ResourceType> resource = ResourceType::fromJsonKey(item.resource);
    if (!resource) {
      self->logger_->error("Unknown resource type: {}", item.resource);
      // An unknown resource has no type to push it under, so the item is deleted instead of being
      // counted as a failed attempt.
      co_await self->store_->deleteItem(item.eventId);
      co_return;
    }
    // This overload throws on malformed JSON, which the catch below turns into a recorded attempt,
    // as with a payload that is not an object.
    boost::json::value decoded = boost::json::parse(item.data);
    if (!decoded.is_object()) {
      throw std::runtime_error("queued record is not a JSON object");
    }
    boost::json::object record = std::move(decoded.as_object());
    if (*resource == ResourceType::orders || *resource == ResourceType::customers) {
      canonicalizeAddressIds(*resource, record);
    }
    self->logger_->debug("Processing item: {}/{}", item.resource, item.eventId);
    const PushResult result = co_await self->client_->pushToServer(std::move(record), item.eventId,
                                                                   *resource, kPushTimeout);
    if (result.success) {
      self->logger_->info("Successfully synced: {}/{}", item.resource, item.eventId);
      co_await self->store_->markAsSynced(item.eventId);
    } else {
      self->logger_->warn("Failed to sync: {}/{} - {}", item.resource, item.eventId,
                          result.message.value_or(""));
      // The message is optional; without one the attempt is still counted.
      co_await self->store_->recordFailedAttempt(item.eventId, result.message);
    }
  } catch (...) {
    error = std::current_exception();
  }
  if (error) {
    const std::string text = errorText(error);
    self->logger_->error("Error processing item {}: {}", item.eventId, text);
    // Outside the try, so an error from this write leaves processItem, ends the pass and is logged
    // by runPass.
    co_await self->store_->recordFailedAttempt(item.eventId, text);
  }
}

Task<void> FileSyncQueueService::scheduleRetryIfNeeded(std::shared_ptr<FileSyncQueueService> self) {
  // Cancelled before any early return, so a timer set by an earlier pass does not remain when
  // nothing needs a retry.
  self->retryTimer_.cancel();
  if (!self->connected()) {
    co_return;
  }
  // Errors stay here; otherwise a scheduling problem would reach whoever awaits the pass, such as
  // retryItem.
  try {
    const std::string tenant = self->tenant_();
    const std::int64_t retrying = co_await self->store_->getRetryingCount(tenant);
    if (retrying == 0) {
      co_return;
    }
    // The least-tried item sets the pace: with counts 1 and 4 the base delay is 20 s, not 160 s.
    // The pass it starts reads all pending items, so the one with count 4 is tried then too.
    // Without a lowest count the 10 s base applies.
    const std::optional<std::int64_t> lowest = co_await self->store_->getLowestRetryCount(tenant);
    const Duration delay = self->retryDelayFor(lowest.value_or(0));
    self->logger_->info("Scheduling retry in {}s for {} items",
                        std::chrono::duration_cast<std::chrono::seconds>(delay).count(), retrying);
    std::weak_ptr<FileSyncQueueService> weak = self;
    self->retryTimer_ = self->scheduler_.after(delay, [weak] {
      if (auto s = weak.lock(); s && s->connected() && !s->isProcessing_) {
        s->logger_->info("Retry timer fired, processing queue...");
        s->processQueue().detach();
      }
    });
  } catch (...) {
    self->logger_->warn("Could not schedule a queue retry: {}",
                        errorText(std::current_exception()));
  }
}

// ---- Questions ----

Task<std::vector<SyncQueueItem>> FileSyncQueueService::getPendingItems() {
  // Capturing this is enough here and in the methods below, since forTenant calls the lambda
  // before it returns.
  return forTenant<std::vector<SyncQueueItem>>(
      tenant_, [this](std::string t) { return store_->getPendingItems(std::move(t)); });
}
Task<std::vector<SyncQueueItem>> FileSyncQueueService::getFailedItems() {
  return forTenant<std::vector<SyncQueueItem>>(
      tenant_, [this](std::string t) { return store_->getFailedItems(std::move(t)); });
}
Task<std::vector<SyncQueueItem>> FileSyncQueueService::getAllItems() {
  return forTenant<std::vector<SyncQueueItem>>(
      tenant_, [this](std::string t) { return store_->getAllItems(std::move(t)); });
}
Task<std::vector<SyncQueueItem>> FileSyncQueueService::getSyncedItems() {
  return forTenant<std::vector<SyncQueueItem>>(
      tenant_, [this](std::string t) { return store_->getSyncedItems(std::move(t)); });
}
Task<std::vector<SyncQueueItem>> FileSyncQueueService::getItemsByStatus(SyncItemStatus status) {
  return forTenant<std::vector<SyncQueueItem>>(tenant_, [this, status](std::string t) {
    return store_->getItemsByStatus(status, std::move(t));
  });
}
Task<std::optional<SyncQueueItem>> FileSyncQueueService::getOldestPendingItem() {
  return forTenant<std::optional<SyncQueueItem>>(
      tenant_, [this](std::string t) { return store_->getOldestPendingItem(std::move(t)); });
}
Task<std::vector<SyncQueueItem>> FileSyncQueueService::getUnsentItems() {
  return forTenant<std::vector<SyncQueueItem>>(tenant_, [this](std::string t) {
    // Limited to fiscal documents, although the method's name does not say so.
    return store_->getUnsentItemsByResource(kFiscalDocuments, std::move(t));
  });
}
Task<std::int64_t> FileSyncQueueService::getPendingCount() {
  return forTenant<std::int64_t>(
      tenant_, [this](std::string t) { return store_->getPendingCount(std::move(t)); });
}
Task<std::int64_t> FileSyncQueueService::getRetryingCount() {
  return forTenant<std::int64_t>(
      tenant_, [this](std::string t) { return store_->getRetryingCount(std::move(t)); });
}
Task<std::int64_t> FileSyncQueueService::getUnattemptedCount() {
  return forTenant<std::int64_t>(
      tenant_, [this](std::string t) { return store_->getUnattemptedCount(std::move(t)); });
}
Task<SyncStatusCounts> FileSyncQueueService::getCountsByStatus() {
  return forTenant<SyncStatusCounts>(
      tenant_, [this](std::string t) { return store_->getCountsByStatus(std::move(t)); });
}
Task<bool> FileSyncQueueService::hasUrgentFailures() {
  return forTenant<bool>(tenant_,
                         [this](std::string t) { return store_->hasUrgentFailures(std::move(t)); });
}

// ---- Operator and retry actions ----

Task<bool> FileSyncQueueService::retryResourceKeepingHistory() {
  const std::string tenant = tenant_();
  std::vector<SyncQueueItem> failedItems = co_await store_->getFailedItems(tenant);
  for (const SyncQueueItem& item : failedItems) {
    if (item.resource == kFiscalDocuments) {
      co_await store_->requeueForAutoRetry(item.eventId);
    }
  }
  // False means only that no pass could start; the fiscal documents have been requeued either way.
  // True means a pass was started or was already running, not that the items have been sent.
  if (!connected()) {
    co_return false;
  }
  startPassIfIdle();
  co_return true;
}

// Requeues failed items of every resource, unlike retryResourceKeepingHistory. The periodic timer
// detaches it, so errors are logged here.
Task<void> FileSyncQueueService::retryFailedItems() {
  try {
    const std::string tenant = tenant_();
    std::vector<SyncQueueItem> failedItems = co_await store_->getFailedItems(tenant);
    // With nothing requeued no pass is started; items still pending have their own retry timer.
    if (failedItems.empty()) {
      co_return;
    }
    logger_->info("Auto-retrying {} failed items", failedItems.size());
    for (const SyncQueueItem& item : failedItems) {
      co_await store_->requeueForAutoRetry(item.eventId);
    }
    startPassIfIdle();
  } catch (...) {
    logger_->warn("Auto-retry of failed items failed: {}", errorText(std::current_exception()));
  }
}

Task<void> FileSyncQueueService::retryItem(std::string eventId) {
  co_await store_->retryItem(eventId);
  logger_->info("Item {} marked for retry", eventId);
  // The operator hears back only once the pass has tried the item.
  if (connected() && !isProcessing_) {
    // Awaited, unlike startPassIfIdle, which detaches. When offline or while a pass is running,
    // the method returns after the store change alone.
    co_await processQueue();
  }
}

Task<void> FileSyncQueueService::discardItem(std::string eventId) {
  co_await store_->discardItem(eventId);
  logger_->info("Item {} discarded", eventId);
}

Task<void> FileSyncQueueService::markAsResolved(std::string eventId,
                                                std::optional<std::string> note,
                                                std::string resolvedBy) {
  // eventId and resolvedBy are passed without a move because the log line still needs them.
  co_await store_->markAsResolved(eventId, std::move(note), resolvedBy);
  logger_->info("Item {} marked as resolved by {}", eventId, resolvedBy);
}

// Asks for the current tenant. passBody calls the store directly instead, to stay with the tenant
// its pass began with.
Task<std::int64_t> FileSyncQueueService::cleanupOldSyncedItems() {
  const std::string tenant = tenant_();
  const std::int64_t removed = co_await store_->cleanupOldSyncedItems(tenant);
  if (removed > 0) {
    logger_->info("Cleaned up {} old synced items", removed);
  }
  co_return removed;
}

}  // namespace pdv
