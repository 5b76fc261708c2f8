#pragma once
// What the self-update needs of the session and the data store, as small
// providers with harmless defaults. The application binds them once the
// outgoing queue, the order tabs and the snapshot files exist:
// - updateQueueWorkProvider: the current tenant's unattempted queue items
//   and the queue's change notices;
// - operationBusyProvider (pdv/workflow/operation_busy.h): true while an open
//   order tab holds a draft order with lines;
// - updateSnapshotFlushProvider: writes every snapshot file now (nothing to
//   write while no tenant's data is loaded).

#include <cstdint>
#include <functional>
#include <memory>

#include "base/async/subscription.h"
#include "base/async/task.h"
#include "base/providers/providers.h"
#include "pdv/workflow/operation_busy.h"

namespace pdv {

class UpdateQueueWork {
 public:
  virtual ~UpdateQueueWork() = default;
  // Items of the current tenant that are pending and were never retried.
  virtual Task<std::int64_t> unattemptedCount() = 0;
  // Called on every change notice of the queue.
  virtual Subscription onChange(std::function<void()> listener) = 0;
};

// A queue that never holds anything back.
class NoUpdateQueueWork final : public UpdateQueueWork {
 public:
  Task<std::int64_t> unattemptedCount() override { co_return 0; }
  Subscription onChange(std::function<void()>) override { return Subscription(); }
};

inline const Provider<std::shared_ptr<UpdateQueueWork>> updateQueueWorkProvider{
    "updateQueueWorkProvider",
    [](Ref&) -> std::shared_ptr<UpdateQueueWork> { return std::make_shared<NoUpdateQueueWork>(); }};

inline const Provider<std::function<Task<void>()>> updateSnapshotFlushProvider{
    "updateSnapshotFlushProvider", [](Ref&) { return std::function<Task<void>()>(); }};

}  // namespace pdv
