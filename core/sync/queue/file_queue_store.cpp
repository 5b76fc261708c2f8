/*
 * Keeps the sync queue on disk as one JSON file per item in a folder per tenant, with an in-memory
 * index that answers counts and picks the files to read. Task-returning calls do their work at
 * once inside asTask, which wraps the result or the exception. Updates of a stored item go through
 * Impl::mutate: read the file, change the item, write it back, then refresh its index entry.
 * Enqueued items get strictly increasing creation times, which queueOrder sorts by. Listeners hear
 * of changes through one delayed signal.
 */
#include "core/sync/queue/file_queue_store.h"

#include <algorithm>
#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <unordered_map>

#include "base/error_text.h"
#include "core/app/app_paths.h"
#include "core/exceptions/database_exception.h"
#include "core/exceptions/sync_queue_rejected_exception.h"
#include "core/logging/logger.h"
#include "core/store/atomic_file.h"

namespace pdv {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kEntity = "SyncQueueItem";

// Resources that must reach the server whatever the queue holds: money and
// orders are never refused for a full queue.
bool exemptFromQueueFull(std::string_view resource) {
  return resource == "orders" || resource == "cashiers" || resource == "cashier-movements" ||
         resource == "fiscal-documents";
}

bool endsWith(const std::string& text, std::string_view suffix) {
  return text.size() >= suffix.size() &&
         text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::string leftFilled(std::int64_t value, std::size_t width) {
  std::string digits = std::to_string(value);
  // 5 at width 3 becomes "005"; 1234 stays "1234", and a negative value is left unpadded because
  // zeros before its sign would not be a number.
  if (digits.size() < width && value >= 0) {
    digits.insert(0, width - digits.size(), '0');
  }
  return digits;
}

std::string readText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    throw std::runtime_error("cannot open " + path.string());
  }
  std::ostringstream out;
  // An empty file gives an empty text here without an error; the JSON parse in decodeItem is what
  // refuses it.
  out << in.rdbuf();
  if (in.bad()) {
    throw std::runtime_error("cannot read " + path.string());
  }
  return std::move(out).str();
}

// The tenant id names the item's folder and the event id its file: each
// must stay one plain name inside the queue folder, whatever a damaged file
// or a caller says ("../x" or "/tmp" would write elsewhere).
bool isPlainName(std::string_view part) {
  return !part.empty() && part != "." && part != ".." &&
         part.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
}

// Runs both when a file is decoded and before one is written, so neither a stored name nor a
// caller's can lead out of the queue folder.
void requirePlainNames(const SyncQueueItem& item) {
  if (!isPlainName(item.tenantId)) {
    throw std::runtime_error("queue item tenantId is not a plain folder name");
  }
  if (!isPlainName(item.eventId)) {
    throw std::runtime_error("queue item eventId is not a plain file name");
  }
}

// Orders within the queue: creation time, then higher priority, then the
// event id so the order never depends on the hash map.
bool queueOrder(const QueueIndexEntry& a, const QueueIndexEntry& b) {
  // Compared as instants in UTC, so stamps written with different offsets still sort by real time.
  // At equal times, priority 5 goes before priority 1.
  const UtcTime ta = a.createdAt.toUtc();
  const UtcTime tb = b.createdAt.toUtc();
  if (ta != tb) {
    return ta < tb;
  }
  if (a.priority != b.priority) {
    return a.priority > b.priority;
  }
  return a.eventId < b.eventId;
}

}  // namespace

namespace {

// A file found in a tenant's folder. One that names another tenant would be
// pushed in that tenant's session, so it counts as unreadable.
SyncQueueItem decodeFolderItem(const fs::path& file) {
  SyncQueueItem item = FileQueueStore::decodeItem(readText(file));
  if (item.tenantId != file.parent_path().filename().string()) {
    throw std::runtime_error("queue item of another tenant's folder");
  }
  return item;
}

}  // namespace

// The index mirrors the files: new content is written to disk first and indexed after, so a failed
// write leaves the old entry standing. Nothing here takes a lock, so calls must not overlap
// between threads.
struct FileQueueStore::Impl {
  Impl(Scheduler& s, const Clock& c, Options o)
      : scheduler(s), clock(c), options(std::move(o)), logger(createLogger("FileQueueStore")) {}

  Scheduler& scheduler;
  const Clock& clock;
  Options options;
  std::shared_ptr<spdlog::logger> logger;

  // Keyed by event id across all tenants, so per-tenant queries filter on tenantId. Entries hold
  // what sorting, filtering and counting need; the payload is read from the file.
  std::unordered_map<std::string, QueueIndexEntry> index;
  // False makes the next ensureIndex read the folders again.
  bool indexReady = false;
  // The last creation time stamped, so items queued within one clock tick
  // still sort in the order they were queued (the newest save of a record
  // must win its de-duplication, also after a restart).
  UtcTime lastCreated{};
  // Active while a change signal is waiting to be sent; see notifyChanged.
  Timer notifyTimer;

  // Cut to whole microseconds, the step enqueue uses to keep two creation times apart.
  UtcTime now() const { return std::chrono::floor<std::chrono::microseconds>(clock.nowUtc()); }

  fs::path root() const {
    if (options.root) {
      return *options.root;
    }
    return AppPaths::dataDir() / "sync_queue";
  }

  // Entries of one tenant that pass `keep`, in queue order.
  template <class Pred>
  std::vector<QueueIndexEntry> select(const std::string& tenantId, Pred keep) const {
    // The result holds copies, so a caller may remove items from the index while walking it, as
    // the cleanup does.
    std::vector<QueueIndexEntry> out;
    for (const auto& [id, entry] : index) {
      if (entry.tenantId == tenantId && keep(entry)) {
        out.push_back(entry);
      }
    }
    // The hash map has no useful order, so the sort is what makes the result a queue.
    std::sort(out.begin(), out.end(), queueOrder);
    return out;
  }

  template <class Pred>
  std::int64_t count(const std::string& tenantId, Pred keep) const {
    // Works from the index without opening files, so an item whose file has vanished still counts
    // until a change or a rebuild notices.
    std::int64_t n = 0;
    for (const auto& [id, entry] : index) {
      if (entry.tenantId == tenantId && keep(entry)) {
        ++n;
      }
    }
    return n;
  }

  // A file that cannot be read is evidence, not garbage: it goes to the
  // tenant's "unreadable" folder for someone to look at, never deleted.
  void moveAside(const fs::path& path, const std::string& reason) {
    logger->warn("Skipping corrupt sync queue file: {} ({})", path.string(), reason);
    std::error_code ec;
    // The folder lies inside the tenant's own. Index builds look at the files directly in a
    // tenant's folder and do not descend, so a file moved here is not read again.
    const fs::path folder = path.parent_path() / kUnreadableFolder;
    fs::create_directories(folder, ec);
    fs::path target = folder / path.filename();
    // Looks for a free name because a rename would replace an earlier file. If "a.json" is taken
    // the next tries are "a.json.1" and "a.json.2".
    for (int n = 1; fs::exists(target, ec); ++n) {
      target = folder / (path.filename().string() + "." + std::to_string(n));
    }
    // When the move fails the file stays where it was and the next build meets it again. The index
    // is not touched here; a caller that had an entry for the file drops it itself.
    fs::rename(path, target, ec);
    if (ec) {
      logger->warn("Could not move unreadable sync queue file {}: {}", path.string(), ec.message());
      return;
    }
    syncDirectory(path.parent_path());
    logger->warn("Moved unreadable sync queue file to {}", target.string());
  }

  void build() {
    const fs::path base = root();
    std::error_code ec;
    if (!fs::exists(base, ec)) {
      indexReady = true;
      return;
    }
    // Filled apart from the live index and swapped in at the end, so a folder that cannot be
    // listed leaves the old entries whole.
    std::unordered_map<std::string, QueueIndexEntry> fresh;
    std::vector<fs::path> folders;
    for (const auto& entry : fs::directory_iterator(base)) {
      if (entry.is_directory()) {
        folders.push_back(entry.path());
      }
    }
    std::sort(folders.begin(), folders.end());
    for (const fs::path& folder : folders) {
      // The names are collected before any file is handled, since moveAside renames files and
      // creates a folder in the very directory being listed.
      std::vector<fs::path> files;
      for (const auto& entry : fs::directory_iterator(folder)) {
        // Temporary files are passed over here; cleanupOldSyncedItems deals with them.
        if (entry.is_regular_file() && endsWith(entry.path().filename().string(), ".json")) {
          files.push_back(entry.path());
        }
      }
      // Directory listings come in no fixed order. Sorting makes the outcome repeatable when two
      // files carry the same event id: the later one replaces the earlier.
      std::sort(files.begin(), files.end());
      for (const fs::path& file : files) {
        try {
          SyncQueueItem item = decodeFolderItem(file);
          // Carries the newest stored stamp over a restart, so a clock that was set back cannot
          // place new items before the ones already queued.
          lastCreated = std::max(lastCreated, item.createdAt.toUtc());
          std::string id = item.eventId;
          fresh.insert_or_assign(std::move(id), QueueIndexEntry::fromItem(item, file));
        } catch (const std::exception& e) {
          // One bad file costs only itself; the remaining files are still indexed.
          moveAside(file, e.what());
        }
      }
    }
    index = std::move(fresh);
    indexReady = true;
  }

  void ensureIndex() {
    if (indexReady) {
      return;
    }
    try {
      build();
    } catch (const std::exception& e) {
      logger->warn("Sync queue index build failed: {}", e.what());
      // The ready flag is still false at this point, so the next call tries the build again.
      throw;
    }
  }

  fs::path write(const SyncQueueItem& item) {
    // Must come before the path is put together, since both names become parts of it.
    requirePlainNames(item);
    const fs::path folder = root() / item.tenantId;
    fs::create_directories(folder);
    // The name depends on priority, creation time and event id. A change of status, error or retry
    // count therefore overwrites the same file.
    const fs::path path = folder / fileNameFor(item);
    const std::string text = boost::json::serialize(item.toJson());
    if (options.beforeRename) {
      writeFileAtomically(path, text, options.beforeRename);
    } else {
      writeFileAtomically(path, text);
    }
    // Returned so the caller can index the item under it; write itself leaves the index alone.
    return path;
  }

  void remove(const std::string& eventId) {
    auto found = index.find(eventId);
    if (found == index.end()) {
      return;
    }
    // Copied because erasing the entry destroys the string it lives in.
    const fs::path path = found->second.path;
    index.erase(found);
    std::error_code ec;
    if (fs::remove(path, ec)) {
      // A withdrawn item that came back after a power cut would push a
      // change the caller rolled back.
      syncDirectory(path.parent_path());
    }
  }

  // Load, change, write one item; an item whose file vanished only leaves
  // the index, an unreadable one is moved aside.
  template <class Change>
  bool mutate(const std::string& eventId, Change change) {
    // Returns true only once the new state is both on disk and in the index. An unknown event id
    // gives false rather than an error.
    ensureIndex();
    auto found = index.find(eventId);
    if (found == index.end()) {
      return false;
    }
    const fs::path path = found->second.path;
    std::error_code ec;
    if (!fs::exists(path, ec)) {
      index.erase(found);
      return false;
    }
    SyncQueueItem item;
    try {
      // The whole item is read again because the index entry does not stand in for it, and writing
      // back needs every field.
      item = FileQueueStore::decodeItem(readText(path));
    } catch (const std::exception& e) {
      index.erase(found);
      moveAside(path, e.what());
      return false;
    }
    change(item);
    // If this throws, the index still holds the entry for the old content. The new file is
    // complete before a differently named old one is removed, so a crash between the two leaves
    // two copies, not none.
    const fs::path written = write(item);
    if (written != path) {
      // The item came from a file named otherwise (copied in, or written by
      // an older version): left behind, its stale copy would come back in
      // the next index build and could push a delivered change again.
      std::error_code removeError;
      if (fs::remove(path, removeError)) {
        syncDirectory(path.parent_path());
      }
    }
    index.insert_or_assign(eventId, QueueIndexEntry::fromItem(item, written));
    return true;
  }

  std::vector<SyncQueueItem> load(const std::vector<QueueIndexEntry>& entries) {
    std::vector<SyncQueueItem> items;
    // The result may be shorter than the list asked for, but it keeps the order of the entries.
    items.reserve(entries.size());
    for (const QueueIndexEntry& entry : entries) {
      try {
        items.push_back(FileQueueStore::decodeItem(readText(entry.path)));
      } catch (const std::exception&) {
        // Vanished or damaged since the index was built; the next change of
        // the item or the next build deals with it.
      }
    }
    return items;
  }
};

namespace {

// Calls f before returning, so the lambdas below may capture parameters and locals by reference.
// Whatever f throws comes back as a failed Task instead of leaving the call.
template <class F>
auto asTask(F f) -> Task<decltype(f())> {
  using R = decltype(f());
  try {
    if constexpr (std::is_void_v<R>) {
      f();
      return ready();
    } else {
      return ready<R>(f());
    }
  } catch (...) {
    return failed<R>(std::current_exception());
  }
}

}  // namespace

// Reads nothing from disk; the first call that needs the index builds it.
FileQueueStore::FileQueueStore(Scheduler& scheduler, const Clock& deviceClock, Options options)
    : impl_(std::make_unique<Impl>(scheduler, deviceClock, std::move(options))) {}

// Defined here because unique_ptr can destroy Impl only where the type is complete.
FileQueueStore::~FileQueueStore() = default;

// Throws for text that is not JSON, for JSON that is not an object and for names that are not
// plain. Callers in this class treat any of these as an unreadable file.
SyncQueueItem FileQueueStore::decodeItem(std::string_view text) {
  boost::json::value value = boost::json::parse(text);
  if (!value.is_object()) {
    throw std::runtime_error("queue file is not a JSON object");
  }
  SyncQueueItem item = SyncQueueItem::fromJson(value.as_object());
  requirePlainNames(item);
  return item;
}

std::string FileQueueStore::fileNameFor(const SyncQueueItem& item) {
  const auto millis =
      std::chrono::floor<std::chrono::milliseconds>(item.createdAt.toUtc()).time_since_epoch();
  // Priority 5, created 12345 ms after the epoch with event id "abc", gives
  // "005_0000000012345_abc.json". Names sort by priority first while queueOrder puts time first,
  // so a sorted listing is not the sending order. Items of one millisecond differ by their event
  // id.
  return leftFilled(item.priority, 3) + "_" + leftFilled(millis.count(), 13) + "_" + item.eventId +
         ".json";
}

fs::path FileQueueStore::root() const {
  return impl_->root();
}

void FileQueueStore::notifyChanged() {
  // The first change starts the delay and later ones join it, so a burst of updates gives one
  // signal, counted from the first change and not from the last.
  if (impl_->notifyTimer.active()) {
    return;
  }
  Signal<void>* changes = &changes_;
  impl_->notifyTimer = impl_->scheduler.after(kChangeCoalescing, [changes] { changes->emit(); });
}

Task<void> FileQueueStore::enqueue(std::string payload, std::string eventId, std::string resource,
                                   std::string tenantId) {
  return asTask([&] {
    try {
      impl_->ensureIndex();
    } catch (...) {
      // A failed build is reported as a failed save, the same kind of error as a failed write
      // below.
      throw DatabaseException::saveFailed(kEntity, std::current_exception());
    }
    const auto bytes = static_cast<std::int64_t>(payload.size());
    // Decided and thrown outside the try blocks, so the caller receives the refusal itself; inside
    // the one below it would be wrapped as a DatabaseException.
    std::optional<SyncQueueRejectedException> refusal;
    // The size limit comes first and holds for the exempt resources too; they are excused only
    // from the full-queue check.
    if (bytes > kMaxPayloadBytes) {
      refusal = SyncQueueRejectedException::payloadTooLarge(resource, bytes);
    } else if (!exemptFromQueueFull(resource)) {
      const std::int64_t pending = impl_->count(
          tenantId, [](const QueueIndexEntry& e) { return e.status == SyncItemStatus::pending; });
      // Only this tenant's pending items count towards the limit; failed, synced and discarded
      // ones do not block new work.
      if (pending >= kMaxFilesPerTenant) {
        refusal = SyncQueueRejectedException::queueFull(resource, pending);
      }
    }
    if (refusal) {
      impl_->logger->error("enqueue rejected: {}", refusal->message());
      throw *refusal;
    }
    try {
      UtcTime created = impl_->now();
      // If the last stamp ended in .000005 and the clock reads the same or earlier, the new item
      // gets .000006. Without this step, items of one tick would be ordered by priority and event
      // id instead of by call.
      if (created <= impl_->lastCreated) {
        created = impl_->lastCreated + std::chrono::microseconds(1);
      }
      // The parameters are moved from here, so the code after this reads the item's own fields.
      SyncQueueItem item = SyncQueueItem::create({.data = std::move(payload),
                                                  .eventId = std::move(eventId),
                                                  .resource = std::move(resource),
                                                  .tenantId = std::move(tenantId)},
                                                 created);
      const fs::path path = impl_->write(item);
      // The stamp and the index advance only after the file is written; a failed write leaves both
      // as they were.
      impl_->lastCreated = created;
      impl_->index.insert_or_assign(item.eventId, QueueIndexEntry::fromItem(item, path));
    } catch (...) {
      impl_->logger->error("enqueue SyncQueueItem failed: {}", errorText(std::current_exception()));
      throw DatabaseException::saveFailed(kEntity, std::current_exception());
    }
    notifyChanged();
  });
}

Task<void> FileQueueStore::deleteItem(std::string eventId) {
  return asTask([&] {
    impl_->ensureIndex();
    // An unknown id completes normally and sends no signal.
    if (impl_->index.contains(eventId)) {
      impl_->remove(eventId);
      notifyChanged();
    }
  });
}

// The shared path of the single-item updates below: each passes in its edit, and the signal is
// sent only if mutate stored it. An id that is not in the queue ends without an error.
template <class Change>
Task<void> FileQueueStore::change(std::string eventId, Change apply) {
  return asTask([&] {
    if (impl_->mutate(eventId, apply)) {
      notifyChanged();
    }
  });
}

Task<void> FileQueueStore::markAsSynced(std::string eventId) {
  const UtcTime now = impl_->now();
  return change(std::move(eventId), [now](SyncQueueItem& item) { item.markSynced(now); });
}

Task<void> FileQueueStore::markAllAsSynced(std::vector<std::string> eventIds) {
  // One time for the whole batch, so its items share the same synced time.
  const UtcTime now = impl_->now();
  return asTask([&] {
    bool changed = false;
    for (const std::string& id : eventIds) {
      // The mutate call must stand left of the ||. The other way round, the first success would
      // short-circuit the rest and leave those items unmarked.
      changed = impl_->mutate(id, [now](SyncQueueItem& item) { item.markSynced(now); }) || changed;
    }
    if (changed) {
      notifyChanged();
    }
  });
}

Task<void> FileQueueStore::markAsFailed(std::string eventId) {
  const UtcTime now = impl_->now();
  return change(std::move(eventId), [now](SyncQueueItem& item) { item.markFailed(now); });
}

Task<void> FileQueueStore::incrementRetryCount(std::string eventId) {
  const UtcTime now = impl_->now();
  // Counts the attempt and stamps its time, leaving status and last error as they are.
  return change(std::move(eventId), [now](SyncQueueItem& item) {
    item.retryCount += 1;
    item.lastAttemptAt = IsoDateTime::utc(now);
  });
}

Task<void> FileQueueStore::setError(std::string eventId, std::string error) {
  const UtcTime now = impl_->now();
  // Records the text and the time without counting a retry.
  return change(std::move(eventId), [now, error](SyncQueueItem& item) {
    item.lastError = error;
    item.lastAttemptAt = IsoDateTime::utc(now);
  });
}

Task<void> FileQueueStore::recordFailedAttempt(std::string eventId,
                                               std::optional<std::string> error) {
  const UtcTime now = impl_->now();
  return change(std::move(eventId),
                [now, error](SyncQueueItem& item) { item.recordFailedAttempt(error, now); });
}

Task<void> FileQueueStore::requeueForAutoRetry(std::string eventId) {
  return change(std::move(eventId), [](SyncQueueItem& item) { item.retryPeriodically(); });
}

Task<void> FileQueueStore::retryItem(std::string eventId) {
  return change(std::move(eventId), [](SyncQueueItem& item) { item.retryByOperator(); });
}

Task<void> FileQueueStore::discardItem(std::string eventId) {
  // Rewrites the item and keeps its file, unlike deleteItem; the file cap in the cleanup may
  // remove discarded items later.
  return change(std::move(eventId), [](SyncQueueItem& item) { item.discard(); });
}

Task<void> FileQueueStore::markAsResolved(std::string eventId, std::optional<std::string> note,
                                          std::string resolvedBy) {
  const UtcTime now = impl_->now();
  return change(std::move(eventId), [now, note, resolvedBy](SyncQueueItem& item) {
    item.resolve(note, now, resolvedBy);
  });
}

namespace {

bool isPending(const QueueIndexEntry& e) {
  return e.status == SyncItemStatus::pending;
}

}  // namespace

Task<std::vector<SyncQueueItem>> FileQueueStore::getPendingItems(std::string tenantId) {
  return asTask([&] {
    impl_->ensureIndex();
    // Items whose file no longer reads are left out, so the list can be shorter than
    // getPendingCount says.
    return impl_->load(impl_->select(tenantId, isPending));
  });
}

Task<std::optional<SyncQueueItem>> FileQueueStore::getOldestPendingItem(std::string tenantId) {
  return asTask([&] {
    impl_->ensureIndex();
    // The first pending entry whose file still reads.
    for (const QueueIndexEntry& entry : impl_->select(tenantId, isPending)) {
      // Loaded one at a time, so no file after the first readable one is opened, however long the
      // queue is.
      std::vector<SyncQueueItem> one = impl_->load({entry});
      if (!one.empty()) {
        return std::optional<SyncQueueItem>(std::move(one.front()));
      }
    }
    return std::optional<SyncQueueItem>();
  });
}

Task<std::vector<SyncQueueItem>> FileQueueStore::getFailedItems(std::string tenantId) {
  return asTask([&] {
    impl_->ensureIndex();
    return impl_->load(impl_->select(
        tenantId, [](const QueueIndexEntry& e) { return e.status == SyncItemStatus::failed; }));
  });
}

Task<std::vector<SyncQueueItem>> FileQueueStore::getAllItems(std::string tenantId) {
  return asTask([&] {
    impl_->ensureIndex();
    auto entries = impl_->select(tenantId, [](const QueueIndexEntry&) { return true; });
    // Entries are in queue order, so the cut keeps the oldest ones, and it comes before loading so
    // the surplus files are never opened.
    if (entries.size() > kAllItemsLimit) {
      entries.resize(kAllItemsLimit);
    }
    return impl_->load(entries);
  });
}

Task<std::vector<SyncQueueItem>> FileQueueStore::getItemsByStatus(SyncItemStatus status,
                                                                  std::string tenantId) {
  return asTask([&] {
    impl_->ensureIndex();
    return impl_->load(
        impl_->select(tenantId, [status](const QueueIndexEntry& e) { return e.status == status; }));
  });
}

Task<std::vector<SyncQueueItem>> FileQueueStore::getSyncedItems(std::string tenantId) {
  return asTask([&] {
    impl_->ensureIndex();
    auto entries = impl_->select(
        tenantId, [](const QueueIndexEntry& e) { return e.status == SyncItemStatus::synced; });
    // An entry without a synced time counts as the epoch and so sorts behind those synced since.
    auto syncedKey = [](const QueueIndexEntry& e) {
      return e.syncedAt ? e.syncedAt->toUtc() : UtcTime{};
    };
    // Newest first; the stable sort leaves items with the same synced time in queue order. The cut
    // below therefore drops the ones synced longest ago.
    std::stable_sort(entries.begin(), entries.end(),
                     [&](const QueueIndexEntry& a, const QueueIndexEntry& b) {
                       return syncedKey(a) > syncedKey(b);
                     });
    if (entries.size() > kSyncedItemsLimit) {
      entries.resize(kSyncedItemsLimit);
    }
    return impl_->load(entries);
  });
}

Task<std::vector<SyncQueueItem>> FileQueueStore::getUnsentItemsByResource(std::string resource,
                                                                          std::string tenantId) {
  return asTask([&] {
    impl_->ensureIndex();
    return impl_->load(impl_->select(tenantId, [&](const QueueIndexEntry& e) {
      // Unsent covers failed items as well as pending ones, since neither has been marked as
      // delivered.
      return e.resource == resource &&
             (e.status == SyncItemStatus::pending || e.status == SyncItemStatus::failed);
    }));
  });
}

Task<std::int64_t> FileQueueStore::getPendingCount(std::string tenantId) {
  return asTask([&] {
    impl_->ensureIndex();
    return impl_->count(tenantId, isPending);
  });
}

Task<std::int64_t> FileQueueStore::getRetryingCount(std::string tenantId) {
  return asTask([&] {
    impl_->ensureIndex();
    // Pending items that have been tried at least once; those with a count of 0 belong to
    // getUnattemptedCount.
    return impl_->count(tenantId,
                        [](const QueueIndexEntry& e) { return isPending(e) && e.retryCount > 0; });
  });
}

Task<std::optional<std::int64_t>> FileQueueStore::getLowestRetryCount(std::string tenantId) {
  return asTask([&] {
    impl_->ensureIndex();
    // Untried items are left out: pending items with counts 0, 3 and 2 give 2. Stays empty when
    // nothing is being retried.
    std::optional<std::int64_t> lowest;
    for (const auto& [id, e] : impl_->index) {
      if (e.tenantId == tenantId && isPending(e) && e.retryCount > 0 &&
          (!lowest || e.retryCount < *lowest)) {
        lowest = e.retryCount;
      }
    }
    return lowest;
  });
}

Task<std::int64_t> FileQueueStore::getUnattemptedCount(std::string tenantId) {
  return asTask([&] {
    impl_->ensureIndex();
    return impl_->count(tenantId,
                        [](const QueueIndexEntry& e) { return isPending(e) && e.retryCount == 0; });
  });
}

Task<SyncStatusCounts> FileQueueStore::getCountsByStatus(std::string tenantId) {
  return asTask([&] {
    impl_->ensureIndex();
    SyncStatusCounts counts = SyncQueueService::zeroCounts();
    for (const auto& [id, e] : impl_->index) {
      if (e.tenantId == tenantId) {
        counts[e.status] += 1;
      }
    }
    return counts;
  });
}

Task<bool> FileQueueStore::hasUrgentFailures(std::string tenantId) {
  return asTask([&] {
    impl_->ensureIndex();
    // A narrower list than the one in exemptFromQueueFull: failures of cashiers and
    // fiscal-documents do not count here.
    return impl_->count(tenantId, [](const QueueIndexEntry& e) {
      return e.status == SyncItemStatus::failed &&
             (e.resource == "orders" || e.resource == "cashier-movements");
    }) > 0;
  });
}

std::optional<SyncItemStatus> FileQueueStore::statusOf(const std::string& eventId) const {
  // Asks the index as it stands and does not build it, so before the first build a stored item
  // also gives nothing.
  auto found = impl_->index.find(eventId);
  if (found == impl_->index.end()) {
    return std::nullopt;
  }
  return found->second.status;
}

Task<std::int64_t> FileQueueStore::cleanupOldSyncedItems(std::string tenantId) {
  return asTask([&] {
    Impl& im = *impl_;
    im.ensureIndex();
    std::int64_t removed = 0;
    bool changed = false;

    // 1. Synced items past their retention.
    const UtcTime cutoff = im.now() - std::chrono::duration_cast<std::chrono::microseconds>(
                                          std::chrono::hours(24 * 7));
    // An item synced on the 1st at noon goes once the clock is past noon on the 8th; at exactly
    // seven days it stays. One without a synced time is not removed by this step.
    for (const QueueIndexEntry& e : im.select(tenantId, [&](const QueueIndexEntry& x) {
           return x.status == SyncItemStatus::synced && x.syncedAt && x.syncedAt->toUtc() < cutoff;
         })) {
      im.remove(e.eventId);
      ++removed;
      changed = true;
    }

    // 2. The folder sweep: stale temporary files go; a JSON file the index
    // does not know is moved aside like any unreadable one.
    const fs::path folder = im.root() / tenantId;
    std::error_code ec;
    // A tenant without a folder has nothing to sweep, so steps 2 and 3 are skipped.
    if (fs::is_directory(folder, ec)) {
      std::vector<fs::path> known;
      for (const auto& [id, e] : im.index) {
        if (e.tenantId == tenantId) {
          known.push_back(e.path);
        }
      }
      // The binary search below needs this order.
      std::sort(known.begin(), known.end());
      // File times have their own clock, which may count from another epoch than the system clock,
      // so the age must be measured against this one.
      const auto fileNow = fs::file_time_type::clock::now();
      // Listed in full first, because the loop below deletes and moves files in this folder.
      std::vector<fs::path> files;
      for (const auto& entry : fs::directory_iterator(folder, ec)) {
        if (entry.is_regular_file(ec)) {
          files.push_back(entry.path());
        }
      }
      for (const fs::path& file : files) {
        std::error_code statError;
        const auto modified = fs::last_write_time(file, statError);
        if (statError) {
          im.logger->warn("Sync queue cleanup could not stat {}", file.string());
          // Without a modification time the age is unknown, so the file is left for a later run.
          continue;
        }
        const std::string name = file.filename().string();
        if (endsWith(name, ".tmp")) {
          // Younger temporary files are left alone until they reach this age.
          if (fileNow - modified >= kStaleTempAge) {
            std::error_code removeError;
            if (fs::remove(file, removeError)) {
              im.logger->warn("Sync queue cleanup removed a stale temp file: {}", file.string());
              // Counted in the result but not as a change, since the index never held the file.
              ++removed;
            } else {
              im.logger->warn("Sync queue cleanup could not delete {}", file.string());
            }
          }
        } else if (endsWith(name, ".json") &&
                   !std::binary_search(known.begin(), known.end(), file)) {
          // Written behind the index's back or unreadable: only a readable
          // item of this queue may stay in the folder.
          try {
            // A readable item of this tenant is taken into the index; one that names another
            // tenant throws and is moved aside.
            SyncQueueItem item = decodeFolderItem(file);
            std::string id = item.eventId;
            im.index.insert_or_assign(std::move(id), QueueIndexEntry::fromItem(item, file));
            changed = true;
          } catch (const std::exception& e) {
            im.moveAside(file, e.what());
          }
        }
      }

      // 3. The file cap: only what is already delivered or given up makes
      // room; pending, failed and resolved items stay whatever the count.
      std::int64_t fileCount = 0;
      // Counted afresh because the steps above may have removed or moved files. Every regular file
      // counts, temporary ones included.
      for (const auto& entry : fs::directory_iterator(folder, ec)) {
        if (entry.is_regular_file(ec)) {
          ++fileCount;
        }
      }
      if (fileCount > kMaxFilesPerTenant) {
        std::int64_t surplus = fileCount - kMaxFilesPerTenant;
        for (const QueueIndexEntry& e : im.select(tenantId, [](const QueueIndexEntry& x) {
               return x.status == SyncItemStatus::synced || x.status == SyncItemStatus::discarded;
             })) {
          // With 3 files too many, the test sees 3, 2 and 1, removes three items in queue order
          // and stops at 0. If fewer can be removed, the folder stays above the cap.
          if (surplus-- <= 0) {
            break;
          }
          im.remove(e.eventId);
          ++removed;
          changed = true;
        }
      }
    }
    if (changed) {
      notifyChanged();
    }
    // Covers deleted items and temporary files; files moved aside are not in the number.
    return removed;
  });
}

void FileQueueStore::clearTenant(const std::string& tenantId) {
  // Drops the entries from memory and leaves the files. As the index is also marked stale, the
  // next call that needs it reads the disk again, and items whose files are still there return.
  std::erase_if(impl_->index, [&](const auto& pair) { return pair.second.tenantId == tenantId; });
  impl_->indexReady = false;
}

Task<void> FileQueueStore::ensureIndex() {
  // Lets a caller build the index ahead of use and receive a failure as a failed Task.
  return asTask([&] { impl_->ensureIndex(); });
}

Task<void> FileQueueStore::buildIndex() {
  return asTask([&] {
    // Forces a fresh read even when the index is ready. If that read fails, the flag stays false
    // and the next call tries again.
    impl_->indexReady = false;
    impl_->ensureIndex();
  });
}

}  // namespace pdv
