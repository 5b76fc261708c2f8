#pragma once
// Base of every resource repository: one record store, the batch writes of
// the sync engine and lookup by id. Lookups never wait, so they are plain
// calls; the writes that go through the outgoing queue return tasks.

#include <spdlog/spdlog.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/entity_store.h"
#include "core/logging/logger.h"

namespace pdv {

template <typename T>
class BaseRepository {
 public:
  using Ptr = std::shared_ptr<T>;

  BaseRepository(EntityStore<T>& store, std::string typeName)
      : store_(store), typeName_(std::move(typeName)), logger_(createLogger(typeName_)) {}
  virtual ~BaseRepository() = default;
  BaseRepository(const BaseRepository&) = delete;
  BaseRepository& operator=(const BaseRepository&) = delete;

  // The stored record (not a copy) or null.
  Ptr getById(std::string_view id) const { return store_.getById(id); }

  // Pulled rows under the newer-wins rule. Announces nothing: the sync
  // engine notifies after it.
  virtual void saveAllFromSyncWithUpsert(const std::vector<Ptr>& records) {
    const std::size_t before = store_.keptNewerCount();
    store_.upsertAll(records);
    const std::size_t kept = store_.keptNewerCount() - before;
    if (kept > 0) {
      logger_->debug("{} kept {} rows newer than the sync batch", typeName_, kept);
    }
  }

  void removeFromSync(const std::vector<std::string>& ids) { store_.removeByIds(ids); }

  EntityStore<T>& store() const { return store_; }

 protected:
  EntityStore<T>& store_;
  std::string typeName_;
  std::shared_ptr<spdlog::logger> logger_;
};

}  // namespace pdv
