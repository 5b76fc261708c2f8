#include "core/data/cache_snapshot_service.h"
#include "core/data/store_registry.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>
#include <boost/json/memory_resource.hpp>
#include <boost/json/parse.hpp>
#include <fstream>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>

#include "base/async/background.h"
#include "base/error_text.h"
#include "core/app/app_paths.h"
#include "core/data/tenant_folder.h"
#include "core/logging/logger.h"
#include "core/models/json/record_writer.h"
#include "core/store/atomic_file.h"

namespace pdv {

// Blocks of the arenas snapshot trees are built in, kept when a tree is
// freed and handed to the next tree. A large store's tree is hundreds of
// megabytes that the heap would map afresh for every save, and faulting
// those pages in again cost more than the building itself. Trees are built
// on the UI thread and freed on a worker, hence the lock (one take or give
// per 4 MB).
class SnapshotBlocks {
 public:
  static constexpr std::size_t kBlockSize = 4 * 1024 * 1024;

  SnapshotBlocks() = default;
  SnapshotBlocks(const SnapshotBlocks&) = delete;
  SnapshotBlocks& operator=(const SnapshotBlocks&) = delete;
  ~SnapshotBlocks() {
    for (void* block : free_) {
      ::operator delete(block);
    }
  }

  void* take() {
    {
      const std::lock_guard lock(mutex_);
      if (!free_.empty()) {
        void* block = free_.back();
        free_.pop_back();
        return block;
      }
    }
    return ::operator new(kBlockSize);
  }

  void give(void* block) {
    {
      const std::lock_guard lock(mutex_);
      if (free_.size() < kMaxKept) {
        free_.push_back(block);
        return;
      }
    }
    ::operator delete(block);
  }

 private:
  // 2 GB: more only when several saves of a huge store overlap.
  static constexpr std::size_t kMaxKept = 512;

  std::mutex mutex_;
  std::vector<void*> free_;
};

// A snapshot tree's arena: allocation bumps a pointer through blocks of the
// pool, freeing a node does nothing, and the blocks go back to the pool when
// the tree is gone. A piece over a quarter of a block (a long list's table)
// gets memory of its own rather than leave much of a block unused.
class SnapshotArena final : public boost::json::memory_resource {
 public:
  explicit SnapshotArena(std::shared_ptr<SnapshotBlocks> blocks) : blocks_(std::move(blocks)) {}
  ~SnapshotArena() override {
    for (void* block : pooled_) {
      blocks_->give(block);
    }
    for (void* block : large_) {
      ::operator delete(block);
    }
  }

 private:
  void* do_allocate(std::size_t bytes, std::size_t align) override {
    std::size_t space = static_cast<std::size_t>(end_ - next_);
    void* at = next_;
    if (next_ == nullptr || !std::align(align, bytes, at, space)) {
      if (bytes + align > SnapshotBlocks::kBlockSize / 4) {
        roomForOneMore(large_);
        large_.push_back(::operator new(bytes + align));
        at = large_.back();
        space = bytes + align;
        return std::align(align, bytes, at, space);
      }
      roomForOneMore(pooled_);
      pooled_.push_back(blocks_->take());
      next_ = static_cast<char*>(pooled_.back());
      end_ = next_ + SnapshotBlocks::kBlockSize;
      at = next_;
      space = SnapshotBlocks::kBlockSize;
      std::align(align, bytes, at, space);
    }
    next_ = static_cast<char*>(at) + bytes;
    return at;
  }

  void do_deallocate(void* /*p*/, std::size_t /*bytes*/, std::size_t /*align*/) override {}

  // Room before the memory is taken, so that a failing push cannot lose it.
  static void roomForOneMore(std::vector<void*>& blocks) {
    if (blocks.size() == blocks.capacity()) {
      blocks.reserve(blocks.size() * 2 + 16);
    }
  }

  bool do_is_equal(const boost::json::memory_resource& other) const noexcept override {
    return this == &other;
  }

  std::shared_ptr<SnapshotBlocks> blocks_;
  std::vector<void*> pooled_;
  std::vector<void*> large_;
  char* next_ = nullptr;
  char* end_ = nullptr;
};

// The resource a shared storage of the arena really is.
using SharedSnapshotArena = boost::json::detail::shared_resource_impl<SnapshotArena>;

}  // namespace pdv

// Only the snapshot trees point at a shared resource through its base type,
// and only at the arena above: freeing through such a pointer does nothing.
template <>
struct boost::json::is_deallocate_trivial<boost::json::detail::shared_resource> : std::true_type {};

namespace pdv {

namespace {

constexpr std::string_view kSchemaKey = "__schema_version";

std::filesystem::path groupFile(const std::filesystem::path& dir, std::string_view group) {
  return dir / (std::string(group) + ".json");
}

std::filesystem::path withSuffix(std::filesystem::path path, std::string_view suffix) {
  path += std::string(suffix);
  return path;
}

// Worker: encodes a group straight into its file beside the previous one.
void encodeAndWrite(const std::filesystem::path& file, const boost::json::object& snapshot,
                    const std::function<void(const std::filesystem::path&)>& beforeRename) {
  std::filesystem::create_directories(file.parent_path());
  writeJsonFileAtomically(file, snapshot, AtomicWriteOptions{.beforeRename = beforeRename});
}

// Worker: reads and decodes one group file; it must hold a JSON object.
boost::json::object readGroupFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  if (!in) {
    throw std::runtime_error("cannot open " + file.filename().string());
  }
  const std::streamoff size = in.tellg();
  std::string text(size > 0 ? static_cast<std::size_t>(size) : 0, '\0');
  in.seekg(0);
  if (!in.read(text.data(), static_cast<std::streamsize>(text.size()))) {
    throw std::runtime_error("cannot read " + file.filename().string());
  }
  boost::json::value value = boost::json::parse(text);
  if (!value.is_object()) {
    throw std::runtime_error(file.filename().string() + " does not hold a JSON object");
  }
  return std::move(value.get_object());
}

// Worker: lets go of decoded group files, which for a large store is a
// noticeable pause the UI thread need not wait through.
void releaseGroupFiles(std::vector<boost::json::object> /*files*/) {}

bool hasCurrentSchema(const boost::json::object& file) {
  const auto* version = file.if_contains(kSchemaKey);
  if (!version) {
    return false;
  }
  if (version->is_int64()) {
    return version->get_int64() == kSnapshotSchemaVersion;
  }
  if (version->is_uint64()) {
    return version->get_uint64() == static_cast<std::uint64_t>(kSnapshotSchemaVersion);
  }
  if (version->is_double()) {
    return version->get_double() == static_cast<double>(kSnapshotSchemaVersion);
  }
  return false;
}

}  // namespace

std::shared_ptr<CacheSnapshotService> CacheSnapshotService::create(
    StoreRegistry& registry, std::string tenantId, DataChangeNotifier& notifier,
    Scheduler& scheduler, const Clock& clock, std::shared_ptr<PreferencesService> preferences,
    CacheSnapshotOptions options) {
  return std::shared_ptr<CacheSnapshotService>(
      new CacheSnapshotService(registry, std::move(tenantId), notifier, scheduler, clock,
                               std::move(preferences), std::move(options)));
}

CacheSnapshotService::CacheSnapshotService(StoreRegistry& registry, std::string tenantId,
                                           DataChangeNotifier& notifier, Scheduler& scheduler,
                                           const Clock& clock,
                                           std::shared_ptr<PreferencesService> preferences,
                                           CacheSnapshotOptions options)
    : registry_(registry),
      tenantId_(std::move(tenantId)),
      notifier_(notifier),
      scheduler_(scheduler),
      clock_(clock),
      preferences_(std::move(preferences)),
      options_(std::move(options)),
      logger_(createLogger("CacheSnapshotService")),
      snapshotBlocks_(std::make_shared<SnapshotBlocks>()) {
  if (!isSafeTenantId(tenantId_)) {
    logger_->error("Tenant id refused as a cache folder name (length {}); snapshots disabled",
                   tenantId_.size());
  }
}

CacheSnapshotService::~CacheSnapshotService() = default;

std::filesystem::path CacheSnapshotService::tenantDirectory() const {
  const std::filesystem::path dataDir = options_.dataDir ? options_.dataDir() : AppPaths::dataDir();
  return tenantFolder(dataDir / "cache", tenantId_);
}

void CacheSnapshotService::start() {
  if (disposed_) {
    return;
  }
  const auto& groups = snapshotGroups();
  std::weak_ptr<CacheSnapshotService> weak = weak_from_this();
  for (std::size_t g = 0; g < groups.size(); ++g) {
    for (ResourceType resource : groups[g].resources) {
      subscriptions_.push_back(notifier_.watch(resource)(
          [weak, g] {
            if (auto self = weak.lock()) {
              self->scheduleWrite(g);
            }
          },
          [weak, resource](std::exception_ptr error) {
            if (auto self = weak.lock()) {
              self->logger_->error("Change stream error for {}: {}", resource.jsonKey(),
                                   errorText(error));
            }
          }));
    }
  }
}

void CacheSnapshotService::scheduleWrite(std::size_t group) {
  if (disposed_) {
    return;
  }
  std::weak_ptr<CacheSnapshotService> weak = weak_from_this();
  timers_[group] = scheduler_.after(options_.debounce, [weak, group] {
    if (auto self = weak.lock(); self && !self->disposed_) {
      self->enqueueWrite(group, self->buildSnapshot(group)).detach();
    }
  });
}

boost::json::object CacheSnapshotService::buildSnapshot(std::size_t group) const {
  // The whole tree lives in one arena: building it is a pointer bump per
  // node instead of a malloc. The document and its lists own the arena; the
  // records below them refer to the same resource without counting, and as
  // freeing a node of it does nothing, freeing the tree after the write
  // stops at the lists instead of visiting every node (nothing takes a
  // record out of the tree). The build keeps none of the JSON made while the
  // scope is alive.
  boost::json::storage_ptr owner =
      boost::json::make_shared_resource<SnapshotArena>(snapshotBlocks_);
  // Should a later Boost wrap a shared resource otherwise, the cast finds
  // nothing and every node counts the arena: slower, still correct.
  auto* shared = dynamic_cast<SharedSnapshotArena*>(owner.get());
  const RecordJsonStorage storage(
      shared ? boost::json::storage_ptr(static_cast<boost::json::detail::shared_resource*>(shared))
             : owner);
  boost::json::object out(std::move(owner));
  out[kSchemaKey] = kSnapshotSchemaVersion;
  const UtcTime now = std::chrono::time_point_cast<UtcTime::duration>(clock_.nowUtc());
  const UtcTime since = now - kOrderWindow;
  for (ResourceType resource : snapshotGroups()[group].resources) {
    if (resource == ResourceType::orders) {
      out[resource.jsonKey()] = registry_.orders.toJsonListSince(
          since,
          [](const OrderModel& order) { return std::max(order.updatedAt, order.createdAt); });
    } else {
      out[resource.jsonKey()] = registry_.find(resource)->toJsonList();
    }
  }
  return out;
}

Task<void> CacheSnapshotService::enqueueWrite(std::size_t group, boost::json::object snapshot) {
  auto work = [self = shared_from_this(), group,
               snapshot = std::make_shared<boost::json::object>(std::move(snapshot))] {
    return landWrite(self, group, std::move(*snapshot));
  };
  return writeChains_[group].run(std::move(work));
}

Task<void> CacheSnapshotService::landWrite(std::shared_ptr<CacheSnapshotService> self,
                                           std::size_t group, boost::json::object snapshot) {
  const std::string_view name = snapshotGroups()[group].name;
  std::exception_ptr failure;
  try {
    const std::filesystem::path file = groupFile(self->tenantDirectory(), name);
    Task<void> job =
        runInBackground(&encodeAndWrite, file, std::move(snapshot), self->options_.beforeRename);
    co_await job;
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    self->logger_->warn("Cache flush failed for {}: {}", name, errorText(failure));
  }
}

Task<void> CacheSnapshotService::flushGroup(std::string_view group) {
  const auto index = snapshotGroupIndex(group);
  if (!index || disposed_) {
    return ready();
  }
  timers_[*index].cancel();
  return enqueueWrite(*index, buildSnapshot(*index));
}

Task<void> CacheSnapshotService::flushNow() {
  if (disposed_) {
    return ready();
  }
  return runFlushNow(shared_from_this());
}

Task<void> CacheSnapshotService::runFlushNow(std::shared_ptr<CacheSnapshotService> self) {
  // Each group goes to its writer as soon as it is built, so a worker
  // encodes it while this thread builds the next; the largest goes first, as
  // its write is the longest. Handing a group over starts a worker and never
  // returns to the main loop, so every group is still taken at one moment:
  // nothing can change a store between the first build and the last.
  std::array<std::size_t, kSnapshotGroupCount> order{};
  std::array<std::size_t, kSnapshotGroupCount> rows{};
  for (std::size_t g = 0; g < kSnapshotGroupCount; ++g) {
    order[g] = g;
    for (ResourceType resource : snapshotGroups()[g].resources) {
      if (const AnyEntityStore* store = self->registry_.find(resource)) {
        rows[g] += store->length();
      }
    }
  }
  std::stable_sort(order.begin(), order.end(),
                   [&rows](std::size_t a, std::size_t b) { return rows[a] > rows[b]; });
  // Each group has its own write chain: the groups go to disk side by side.
  std::vector<Task<void>> writes;
  for (std::size_t g : order) {
    writes.push_back(self->enqueueWrite(g, self->buildSnapshot(g)));
  }
  for (Task<void>& write : writes) {
    co_await write;
  }
}

void CacheSnapshotService::stopListening() {
  for (Timer& timer : timers_) {
    timer.cancel();
  }
  // Cancelling a bus subscription completes at once; nothing to wait for.
  subscriptions_.clear();
}

Task<void> CacheSnapshotService::dispose() {
  Completer<void> waiter;
  Task<void> done = waiter.task();
  if (disposeFinished_) {
    waiter.complete();
    return done;
  }
  disposeWaiters_.push_back(std::move(waiter));
  if (!disposeStarted_) {
    disposeStarted_ = true;
    disposed_ = true;
    runDispose(shared_from_this()).detach();
  }
  return done;
}

Task<void> CacheSnapshotService::runDispose(std::shared_ptr<CacheSnapshotService> self) {
  self->stopListening();
  Task<void> written = runFlushNow(self);
  co_await written;
  self->disposeFinished_ = true;
  for (Completer<void>& waiter : std::exchange(self->disposeWaiters_, {})) {
    waiter.complete();
  }
}

void CacheSnapshotService::abandon() {
  disposed_ = true;
  if (!disposeStarted_) {
    disposeStarted_ = true;
    disposeFinished_ = true;
  }
  stopListening();
}

Task<void> CacheSnapshotService::loadFromCache() {
  return runLoad(shared_from_this());
}

Task<void> CacheSnapshotService::runLoad(std::shared_ptr<CacheSnapshotService> self) {
  self->foreignRowsSkipped_ = 0;
  // Fails for an uninitialised data directory or an unsafe tenant id; the
  // caller treats that as a cold start.
  const std::filesystem::path dir = self->tenantDirectory();
  const auto& groups = snapshotGroups();
  // One file at a time: decoding allocates hard, and several decoders side
  // by side only queue on the process's one heap arena.
  std::array<std::optional<boost::json::object>, kSnapshotGroupCount> files;
  for (std::size_t g = 0; g < groups.size(); ++g) {
    const std::filesystem::path file = groupFile(dir, groups[g].name);
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
      continue;
    }
    std::exception_ptr failure;
    try {
      Task<boost::json::object> job = runInBackground(&readGroupFile, file);
      files[g] = co_await job;
    } catch (...) {
      failure = std::current_exception();
    }
    if (failure) {
      self->logger_->warn("Cache load failed for {}: {}", groups[g].name, errorText(failure));
    }
  }
  for (const auto& file : files) {
    if (file && !hasCurrentSchema(*file)) {
      self->schemaReset(dir);
      co_return;
    }
  }
  std::vector<boost::json::object> hydrated;
  for (std::size_t g = 0; g < groups.size(); ++g) {
    if (files[g]) {
      self->hydrate(g, *files[g]);
      hydrated.push_back(std::move(*files[g]));
    }
  }
  runInBackground(&releaseGroupFiles, std::move(hydrated)).detach();
  if (self->foreignRowsSkipped_ > 0) {
    self->logger_->warn("Cache load skipped {} rows of another tenant", self->foreignRowsSkipped_);
  }
  self->dropCursorsOfEmptyStores();
}

void CacheSnapshotService::hydrate(std::size_t group, const boost::json::object& file) {
  for (ResourceType resource : snapshotGroups()[group].resources) {
    const auto* rows = file.if_contains(resource.jsonKey());
    if (!rows || !rows->is_array()) {
      continue;
    }
    // Rows of another tenant are rare; only then is a list of the rest made.
    const boost::json::array& all = rows->get_array();
    boost::json::array own;
    bool foreignSeen = false;
    for (std::size_t i = 0; i < all.size(); ++i) {
      const boost::json::value& row = all[i];
      const bool foreign = [&] {
        if (!row.is_object()) {
          return false;
        }
        const auto* tenant = row.get_object().if_contains("tenant_id");
        return tenant && !(tenant->is_string() && tenant->get_string() == tenantId_);
      }();
      if (foreign) {
        if (!foreignSeen) {
          foreignSeen = true;
          own.reserve(all.size());
          for (std::size_t j = 0; j < i; ++j) {
            own.push_back(all[j]);
          }
        }
        ++foreignRowsSkipped_;
      } else if (foreignSeen) {
        own.push_back(row);
      }
    }
    try {
      registry_.find(resource)->loadFromJsonList(foreignSeen ? own : all);
    } catch (const std::exception& e) {
      // The reader's message names the record type and key, never a value.
      logger_->warn("Cache load skipped {}: {}", resource.jsonKey(), e.what());
      clearCursor(resource.jsonKey());
    }
  }
}

void CacheSnapshotService::clearCursor(std::string_view resourceKey) {
  if (!preferences_) {
    return;
  }
  try {
    preferences_->clearSyncCursor(tenantId_, resourceKey);
  } catch (const std::exception& e) {
    logger_->warn("Sync cursor of {} not removed: {}", resourceKey, e.what());
  }
}

void CacheSnapshotService::schemaReset(const std::filesystem::path& dir) {
  logger_->warn("Cache schema changed; dropping snapshots and cursors");
  for (const SnapshotGroup& group : snapshotGroups()) {
    const std::filesystem::path file = groupFile(dir, group.name);
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) {
      std::filesystem::rename(file, withSuffix(file, ".bak"), ec);
      if (ec) {
        logger_->warn("Cache backup failed for {}: {}", group.name, ec.message());
      }
    }
    const std::filesystem::path tmp = withSuffix(file, ".tmp");
    ec.clear();
    if (std::filesystem::exists(tmp, ec)) {
      std::filesystem::remove(tmp, ec);
      if (ec) {
        logger_->debug("Leftover temp file not deleted: {}: {}", tmp.string(), ec.message());
      }
    }
  }
  if (preferences_) {
    try {
      preferences_->clearSyncCursors(tenantId_);
    } catch (const std::exception& e) {
      logger_->warn("Sync cursors not removed: {}", e.what());
    }
  }
  registry_.clear();
}

void CacheSnapshotService::dropCursorsOfEmptyStores() {
  if (!preferences_) {
    return;
  }
  for (const SnapshotGroup& group : snapshotGroups()) {
    if (group.name != "catalog" && group.name != "config" && group.name != "campaigns") {
      continue;
    }
    for (ResourceType resource : group.resources) {
      if (registry_.find(resource)->length() != 0) {
        continue;
      }
      if (preferences_->getSyncCursor(tenantId_, resource.jsonKey())) {
        logger_->warn("Cursor of empty {} dropped", resource.jsonKey());
        clearCursor(resource.jsonKey());
      }
    }
  }
}

}  // namespace pdv
