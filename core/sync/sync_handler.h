#pragma once
// How the orchestrator reads and stores the rows of one resource. The
// records travel type-erased between parse() and save(): a std::any holding
// a std::vector<std::shared_ptr<Record>> of the handler's record type.

#include <any>
#include <boost/json/array.hpp>
#include <cstddef>
#include <string>
#include <vector>

#include "base/async/task.h"
#include "core/sync/resource_type.h"

namespace pdv {

class SyncHandler {
 public:
  virtual ~SyncHandler() = default;

  virtual ResourceType resource() const = 0;
  // Every row must be a JSON object the record reader accepts; the first
  // one that is not fails the whole batch (JsonFormatError or the reader's
  // own error).
  virtual std::any parse(const boost::json::array& rows) const = 0;
  virtual std::size_t count(const std::any& records) const = 0;
  // Newer-wins batch write.
  virtual Task<void> save(const std::any& records) = 0;
  // Missing ids are ignored.
  virtual Task<void> remove(std::vector<std::string> ids) = 0;
};

}  // namespace pdv
