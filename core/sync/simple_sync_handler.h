#pragma once
// The one kind of resource handler: a record reader and the resource's
// repository.

#include <any>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/models/json/json_format_error.h"
#include "core/repositories/base_repository.h"
#include "core/sync/sync_handler.h"

namespace pdv {

template <typename T>
class SimpleSyncHandler final : public SyncHandler {
 public:
  using Records = std::vector<std::shared_ptr<T>>;
  using Reader = T (*)(const boost::json::object&);

  SimpleSyncHandler(ResourceType resource, Reader reader,
                    std::shared_ptr<BaseRepository<T>> repository)
      : resource_(resource), reader_(reader), repository_(std::move(repository)) {}

  ResourceType resource() const override { return resource_; }

  std::any parse(const boost::json::array& rows) const override {
    Records records;
    records.reserve(rows.size());
    std::size_t index = 0;
    for (const boost::json::value& row : rows) {
      if (!row.is_object()) {
        throw JsonFormatError("row " + std::to_string(index) + " of " +
                              std::string(resource_.jsonKey()) + " is not a JSON object");
      }
      records.push_back(std::make_shared<T>(reader_(row.get_object())));
      ++index;
    }
    return records;
  }

  std::size_t count(const std::any& records) const override {
    return std::any_cast<const Records&>(records).size();
  }

  Task<void> save(const std::any& records) override {
    repository_->saveAllFromSyncWithUpsert(std::any_cast<const Records&>(records));
    return ready();
  }

  Task<void> remove(std::vector<std::string> ids) override {
    repository_->removeFromSync(ids);
    return ready();
  }

 private:
  ResourceType resource_;
  Reader reader_;
  std::shared_ptr<BaseRepository<T>> repository_;
};

}  // namespace pdv
