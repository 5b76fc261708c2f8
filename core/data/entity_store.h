#pragma once
// The in-memory table of one record type: records keyed by id, kept in the
// order each id was first inserted. Records are held by shared pointer and
// handed out as the stored objects themselves; the writers that change a
// stored record in place rely on that. Only the UI thread touches a store.

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/models/json/record_writer.h"
#include "core/sync/resource_type.h"
#include "core/utils/utc_time.h"

namespace pdv {

// The part of a store that does not depend on the record type: what the
// registry, the snapshot files and the database viewer need.
class AnyEntityStore {
 public:
  virtual ~AnyEntityStore() = default;

  virtual ResourceType resource() const = 0;
  virtual std::size_t length() const = 0;
  virtual void clear() = 0;
  virtual boost::json::array toJsonList() const = 0;
  // The same list written as JSON text, byte for byte its serialisation.
  virtual void writeJsonList(JsonTextSink& sink) const = 0;
  // Rows of a snapshot file, newer-wins. A row that is not an object or that
  // the record reader rejects ends the load with that error; the rows before
  // it stay stored.
  virtual void loadFromJsonList(const boost::json::array& rows) = 0;
  virtual std::size_t keptNewerCount() const = 0;
};

// A row of a snapshot file that is not a JSON object.
class SnapshotRowError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

template <typename T>
class EntityStore final : public AnyEntityStore {
 public:
  using Ptr = std::shared_ptr<T>;

  explicit EntityStore(ResourceType resource) : resource_(resource) {}
  EntityStore(const EntityStore&) = delete;
  EntityStore& operator=(const EntityStore&) = delete;

  ResourceType resource() const override { return resource_; }

  // Stores the record under its id, replacing whatever was there without a
  // time comparison. Replacing keeps the id's place.
  Ptr upsert(Ptr record) {
    put(record);
    return record;
  }
  Ptr upsert(T record) { return upsert(std::make_shared<T>(std::move(record))); }

  // Batch from the sync engine: newer-wins, refusals counted.
  void upsertAll(const std::vector<Ptr>& records) {
    for (const Ptr& record : records) {
      if (!applyNewerWins(record)) {
        ++keptNewerCount_;
      }
    }
  }

  void loadFromJsonList(const boost::json::array& rows) override {
    std::size_t index = 0;
    for (const boost::json::value& row : rows) {
      if (!row.is_object()) {
        throw SnapshotRowError("row " + std::to_string(index) + " of " +
                               std::string(resource_.jsonKey()) + " is not an object");
      }
      applyNewerWins(std::make_shared<T>(T::fromJson(row.get_object())));
      ++index;
    }
  }

  void removeByIds(const std::vector<std::string>& ids) {
    bool removed = false;
    for (const std::string& id : ids) {
      const auto it = index_.find(id);
      if (it == index_.end()) {
        continue;
      }
      rows_[it->second].reset();
      index_.erase(it);
      removed = true;
      ++revision_;
    }
    if (removed) {
      compact();
    }
  }

  Ptr getById(std::string_view id) const {
    const auto it = index_.find(std::string(id));
    return it == index_.end() ? nullptr : rows_[it->second];
  }

  template <typename Predicate>
  std::vector<Ptr> where(Predicate&& predicate) const {
    std::vector<Ptr> out;
    for (const Ptr& row : rows_) {
      if (predicate(static_cast<const T&>(*row))) {
        out.push_back(row);
      }
    }
    return out;
  }

  std::vector<Ptr> all() const { return rows_; }
  std::size_t length() const override { return rows_.size(); }

  // In the record storage of the calling thread, like the records' own JSON.
  boost::json::array toJsonList() const override {
    boost::json::array out(RecordJsonStorage::current());
    out.reserve(rows_.size());
    for (const Ptr& row : rows_) {
      out.emplace_back(row->toJson());
    }
    return out;
  }

  void writeJsonList(JsonTextSink& sink) const override {
    writeJsonListWhere(sink, [](const T&) { return true; });
  }

  // The records `keep` keeps, written as toJsonList writes them.
  template <typename Keep>
  void writeJsonListWhere(JsonTextSink& sink, Keep&& keep) const {
    sink.put('[');
    bool first = true;
    for (const Ptr& row : rows_) {
      if (!keep(static_cast<const T&>(*row))) {
        continue;
      }
      if (!first) {
        sink.put(',');
      }
      first = false;
      writeRecordText(sink, [&row] { return row->toJson(); });
    }
    sink.put(']');
  }

  // Records whose stamp is not earlier than `since`, in store order.
  template <typename StampOf>
  boost::json::array toJsonListSince(UtcTime since, StampOf&& stampOf) const {
    boost::json::array out(RecordJsonStorage::current());
    for (const Ptr& row : rows_) {
      if (!(stampOf(static_cast<const T&>(*row)) < since)) {
        out.emplace_back(row->toJson());
      }
    }
    return out;
  }

  void clear() override {
    rows_.clear();
    index_.clear();
    ++revision_;
  }

  std::size_t keptNewerCount() const override { return keptNewerCount_; }

  // Moves on with every insertion, replacement and removal, so a cache
  // built over the rows can tell that it is out of date.
  std::uint64_t revision() const { return revision_; }

 private:
  static std::optional<UtcTime> updatedAtOf(const T& record) {
    if constexpr (requires { record.updatedAt.has_value(); }) {
      return record.updatedAt;
    } else {
      return record.updatedAt;
    }
  }

  // False when the stored record is newer and stays.
  bool applyNewerWins(const Ptr& incoming) {
    if (const Ptr stored = getById(incoming->id)) {
      const auto storedAt = updatedAtOf(*stored);
      const auto incomingAt = updatedAtOf(*incoming);
      if (storedAt && incomingAt && *incomingAt < *storedAt) {
        return false;
      }
    }
    put(incoming);
    return true;
  }

  void put(const Ptr& record) {
    ++revision_;
    const auto it = index_.find(record->id);
    if (it != index_.end()) {
      rows_[it->second] = record;
      return;
    }
    index_.emplace(record->id, rows_.size());
    rows_.push_back(record);
  }

  void compact() {
    std::erase(rows_, nullptr);
    index_.clear();
    for (std::size_t i = 0; i < rows_.size(); ++i) {
      index_.emplace(rows_[i]->id, i);
    }
  }

  ResourceType resource_;
  std::vector<Ptr> rows_;
  std::unordered_map<std::string, std::size_t> index_;
  std::size_t keptNewerCount_ = 0;
  std::uint64_t revision_ = 0;
};

}  // namespace pdv
