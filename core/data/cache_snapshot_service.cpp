#include "core/data/cache_snapshot_service.h"
#include "core/data/store_registry.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>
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

// Blocks the snapshot texts are written in, kept when a text has been
// written and handed to the next one. A large store's text is tens of
// megabytes that the heap would map afresh for every save, and faulting
// those pages in again costs about as much as writing the text. Texts are
// written on the UI thread and let go on a worker, hence the lock (one take
// or give per 4 MB).
class SnapshotBlocks final : public JsonTextBlocks {
 public:
  static constexpr std::size_t kBlockSize = 4 * 1024 * 1024;

  SnapshotBlocks() = default;
  SnapshotBlocks(const SnapshotBlocks&) = delete;
  SnapshotBlocks& operator=(const SnapshotBlocks&) = delete;
  ~SnapshotBlocks() override {
    for (void* block : free_) {
      ::operator delete(block);
    }
  }

  std::size_t blockSize() const override { return kBlockSize; }

  void* take() override {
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

  void give(void* block) override {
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

namespace {

constexpr std::string_view kSchemaKey = "__schema_version";

std::filesystem::path groupFile(const std::filesystem::path& dir, std::string_view group) {
  return dir / (std::string(group) + ".json");
}

std::filesystem::path withSuffix(std::filesystem::path path, std::string_view suffix) {
  path += std::string(suffix);
  return path;
}

// Worker: writes a group's text into its file beside the previous one; the
// text's blocks go back to the pool when the last owner lets go.
void writeGroupText(const std::filesystem::path& file, const std::shared_ptr<JsonTextSink>& text,
                    const std::function<void(const std::filesystem::path&)>& beforeRename) {
  std::filesystem::create_directories(file.parent_path());
  writeFileAtomicallyFrom(
      file, [&text](const FileChunkSink& put) { text->forEachPiece(put); },
      AtomicWriteOptions{.beforeRename = beforeRename});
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
      self->enqueueWrite(group, self->buildSnapshotText(group)).detach();
    }
  });
}

std::shared_ptr<JsonTextSink> CacheSnapshotService::buildSnapshotText(std::size_t group) const {
  // The text is written straight from the records, the same bytes as
  // serialising the group's object: no tree of the whole store is built
  // and freed again on every save.
  auto text = std::make_shared<JsonTextSink>(snapshotBlocks_);
  text->put('{');
  text->quoted(kSchemaKey);
  text->put(':');
  text->integer(kSnapshotSchemaVersion);
  const UtcTime now = std::chrono::time_point_cast<UtcTime::duration>(clock_.nowUtc());
  const UtcTime since = now - kOrderWindow;
  for (ResourceType resource : snapshotGroups()[group].resources) {
    text->put(',');
    text->quoted(resource.jsonKey());
    text->put(':');
    if (resource == ResourceType::orders) {
      registry_.orders.writeJsonListWhere(*text, [since](const OrderModel& order) {
        return !(std::max(order.updatedAt, order.createdAt) < since);
      });
    } else {
      registry_.find(resource)->writeJsonList(*text);
    }
  }
  text->put('}');
  return text;
}

std::string CacheSnapshotService::snapshotText(std::size_t group) const {
  return buildSnapshotText(group)->str();
}

Task<void> CacheSnapshotService::enqueueWrite(std::size_t group,
                                              std::shared_ptr<JsonTextSink> snapshot) {
  auto work = [self = shared_from_this(), group, snapshot = std::move(snapshot)]() mutable {
    return landWrite(self, group, std::move(snapshot));
  };
  return writeChains_[group].run(std::move(work));
}

Task<void> CacheSnapshotService::landWrite(std::shared_ptr<CacheSnapshotService> self,
                                           std::size_t group,
                                           std::shared_ptr<JsonTextSink> snapshot) {
  const std::string_view name = snapshotGroups()[group].name;
  std::exception_ptr failure;
  try {
    const std::filesystem::path file = groupFile(self->tenantDirectory(), name);
    Task<void> job =
        runInBackground(&writeGroupText, file, std::move(snapshot), self->options_.beforeRename);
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
  return enqueueWrite(*index, buildSnapshotText(*index));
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
    writes.push_back(self->enqueueWrite(g, self->buildSnapshotText(g)));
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
