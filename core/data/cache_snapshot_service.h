#pragma once
// Keeps a copy of one tenant's record stores on disk: six JSON files, one
// per snapshot group, written a short while after the last change of the
// group and read back into the stores at start-up.
//
// Snapshots of the stores are taken on the UI thread at the moment a write
// is scheduled to run; encoding and the file write happen on a worker.
// Writes of one group run on that group's chain, so they land in order.

#include <array>
#include <boost/json/object.hpp>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/async/async_chain.h"
#include "base/async/subscription.h"
#include "base/async/task.h"
#include "base/time/clock.h"
#include "base/time/scheduler.h"
#include "base/time/timer.h"
#include "core/data/data_change_notifier.h"
#include "core/data/snapshot_groups.h"
#include "core/store/preferences_service.h"

namespace spdlog {
class logger;
}

namespace pdv {

class StoreRegistry;

struct CacheSnapshotOptions {
  std::chrono::milliseconds debounce{2000};
  // The data directory; AppPaths::dataDir() when empty.
  std::function<std::filesystem::path()> dataDir;
  // Called on the worker once a group's temporary file is complete and
  // before it replaces the group file. For crash tests.
  std::function<void(const std::filesystem::path&)> beforeRename;
};

class SnapshotBlocks;
class JsonTextSink;

class CacheSnapshotService : public std::enable_shared_from_this<CacheSnapshotService> {
 public:
  static constexpr std::chrono::seconds kOrderWindow{7 * 24 * 3600};

  static std::shared_ptr<CacheSnapshotService> create(
      StoreRegistry& registry, std::string tenantId, DataChangeNotifier& notifier,
      Scheduler& scheduler, const Clock& clock, std::shared_ptr<PreferencesService> preferences,
      CacheSnapshotOptions options = {});
  ~CacheSnapshotService();
  CacheSnapshotService(const CacheSnapshotService&) = delete;
  CacheSnapshotService& operator=(const CacheSnapshotService&) = delete;

  static std::optional<std::string_view> groupOf(ResourceType resource) {
    return snapshotGroupOf(resource);
  }

  const std::string& tenantId() const { return tenantId_; }

  // Listens to the change bus for every resource of every group.
  void start();
  // Cancels the group's timer and writes it now; completes when the file
  // has landed or the failure was logged. Never fails.
  Task<void> flushGroup(std::string_view group);
  // Snapshots of every group, all taken at the moment of the call, written
  // side by side; completes when every file has landed or its failure was
  // logged.
  Task<void> flushNow();
  // Stops listening and writes every group one last time. Later calls
  // complete with the first one.
  Task<void> dispose();
  // Stops listening without writing; a later dispose() does nothing.
  void abandon();
  // Reads the tenant's files into the registry. Fails only when the data
  // directory is not initialised or the tenant id cannot be a folder name.
  Task<void> loadFromCache();

  std::size_t foreignRowsSkipped() const { return foreignRowsSkipped_; }
  bool disposed() const { return disposed_; }

  // The folder of this tenant's files (throws as loadFromCache does).
  std::filesystem::path tenantDirectory() const;

  // The JSON text a group is written as.
  std::string snapshotText(std::size_t group) const;

 private:
  CacheSnapshotService(StoreRegistry& registry, std::string tenantId, DataChangeNotifier& notifier,
                       Scheduler& scheduler, const Clock& clock,
                       std::shared_ptr<PreferencesService> preferences,
                       CacheSnapshotOptions options);

  void scheduleWrite(std::size_t group);
  void stopListening();
  std::shared_ptr<JsonTextSink> buildSnapshotText(std::size_t group) const;
  Task<void> enqueueWrite(std::size_t group, std::shared_ptr<JsonTextSink> snapshot);
  static Task<void> landWrite(std::shared_ptr<CacheSnapshotService> self, std::size_t group,
                              std::shared_ptr<JsonTextSink> snapshot);
  static Task<void> runDispose(std::shared_ptr<CacheSnapshotService> self);
  static Task<void> runLoad(std::shared_ptr<CacheSnapshotService> self);
  static Task<void> runFlushNow(std::shared_ptr<CacheSnapshotService> self);
  void hydrate(std::size_t group, const boost::json::object& file);
  void schemaReset(const std::filesystem::path& dir);
  void dropCursorsOfEmptyStores();
  void clearCursor(std::string_view resourceKey);

  StoreRegistry& registry_;
  std::string tenantId_;
  DataChangeNotifier& notifier_;
  Scheduler& scheduler_;
  const Clock& clock_;
  std::shared_ptr<PreferencesService> preferences_;
  CacheSnapshotOptions options_;
  std::shared_ptr<spdlog::logger> logger_;

  std::array<Timer, kSnapshotGroupCount> timers_;
  std::array<AsyncChain, kSnapshotGroupCount> writeChains_;
  std::vector<Subscription> subscriptions_;
  bool disposed_ = false;
  bool disposeStarted_ = false;
  bool disposeFinished_ = false;
  std::vector<Completer<void>> disposeWaiters_;
  std::size_t foreignRowsSkipped_ = 0;
  // The memory of written snapshot trees, kept for the next ones.
  std::shared_ptr<SnapshotBlocks> snapshotBlocks_;
};

}  // namespace pdv
