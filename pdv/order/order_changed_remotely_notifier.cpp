/*
 * Follows the store's change events to keep an open tab in step with its stored order, in two
 * independent ways. The stream provider rereads the order for each event and passes the results to
 * its listener. The notifier holds a flag: each event runs a check that compares the stored
 * order's update time with the time the draft was loaded with, then raises the flag, reloads the
 * draft silently or does nothing.
 */
#include "pdv/order/order_changed_remotely_notifier.h"

#include "base/error_text.h"
#include "core/logging/logger.h"
#include "pdv/order/draft_order_notifier.h"
#include "pdv/order/order_workflow_store.h"

namespace pdv {

namespace {

// Reads the order once on listen and once per change event, strictly one
// read after another so the values arrive in event order.
class StoredOrderReads : public std::enable_shared_from_this<StoredOrderReads> {
 public:
  using DataFn = std::function<void(const std::optional<OrderModel>&)>;
  using ErrorFn = std::function<void(std::exception_ptr)>;

  StoredOrderReads(std::shared_ptr<OrderWorkflowStore> store, std::string orderId, DataFn onData,
                   ErrorFn onError)
      : store_(std::move(store)),
        orderId_(std::move(orderId)),
        onData_(std::move(onData)),
        onError_(std::move(onError)) {}

  // Subscribes before the first read, so a change that lands during that read still queues another
  // one. The callbacks hold weak pointers because this object owns the subscription and must not
  // be kept alive through its own member.
  void start() {
    std::weak_ptr<StoredOrderReads> weak = weak_from_this();
    changes_ = store_->watchOrderChanges(
        [weak] {
          if (auto self = weak.lock()) {
            self->request();
          }
        },
        [weak](std::exception_ptr error) {
          if (auto self = weak.lock()) {
            self->onError_(error);
          }
        });
    request();
  }

  void cancel() {
    cancelled_ = true;
    changes_.cancel();
  }

 private:
  // Events are counted, not merged: two that arrive during the first read leave queued_ at 2, and
  // two more reads follow.
  void request() {
    ++queued_;
    if (!reading_) {
      next();
    }
  }

  void next() {
    if (cancelled_ || queued_ == 0) {
      reading_ = false;
      return;
    }
    --queued_;
    reading_ = true;
    // The completion callback holds this pointer, so the object outlives a pending read even after
    // its listener has gone.
    std::shared_ptr<StoredOrderReads> self = shared_from_this();
    Task<std::optional<OrderModel>> read;
    try {
      read = store_->orderById(orderId_);
    } catch (...) {
      onError_(std::current_exception());
      reading_ = false;
      return;
    }
    std::move(read).onComplete([self](TaskResult<std::optional<OrderModel>> result) {
      if (self->cancelled_) {
        return;
      }
      if (result) {
        self->onData_(*result);
      } else {
        self->onError_(result.error());
      }
      self->next();
    });
  }

  std::shared_ptr<OrderWorkflowStore> store_;
  std::string orderId_;
  DataFn onData_;
  ErrorFn onError_;
  Subscription changes_;
  int queued_ = 0;
  bool reading_ = false;
  bool cancelled_ = false;
};

}  // namespace

const ProviderFamily<StreamProvider<std::optional<OrderModel>>, std::string> storedOrderProvider{
    "storedOrderProvider", [](Ref& ref, const std::string& orderId) {
      std::shared_ptr<OrderWorkflowStore> store = ref.watch(orderWorkflowStoreProvider);
      using Source = StreamSource<std::optional<OrderModel>>;
      return Source([store, orderId](Source::DataFn onData, Source::ErrorFn onError) {
        auto reads = std::make_shared<StoredOrderReads>(store, orderId, std::move(onData),
                                                        std::move(onError));
        reads->start();
        // This closure is the lasting owner of the reads, since the store's callbacks hold only
        // weak pointers.
        return Subscription([reads] { reads->cancel(); });
      });
    }};

bool OrderChangedRemotelyNotifier::build(Ref& ref) {
  // Read, not watched: an edit of the draft must not rebuild the notifier and so drop a raised
  // flag.
  draftId_ = ref.read(orderTabProvider(tabId_)).id;
  ref.listen(orderTabProvider(tabId_), [this](const OrderModel& draft) {
    // Another order loaded, a new order saved or the draft cleared.
    if (draft.id != draftId_) {
      draftId_ = draft.id;
      setState(false);
    }
  });

  std::shared_ptr<OrderWorkflowStore> store = ref.read(orderWorkflowStoreProvider);
  AliveToken::Guard guard = aliveGuard();
  changes_ = std::make_shared<Subscription>(store->watchOrderChanges(
      [this, guard] {
        if (guard.alive()) {
          check().detach();
        }
      },
      [](std::exception_ptr error) {
        createLogger("order.remote")->error("Order change stream error: {}", errorText(error));
      }));
  // The dispose callback holds its own copy, so it cancels exactly this subscription without
  // reading the notifier's member.
  std::shared_ptr<Subscription> changes = changes_;
  ref.onDispose([changes] { changes->cancel(); });
  return false;
}

Task<std::optional<OrderModel>> OrderChangedRemotelyNotifier::storedOrder() {
  const std::string id = ref().read(orderTabProvider(tabId_)).id;
  // A draft without an id has no stored counterpart, so the store is not asked.
  if (id.empty()) {
    return ready(std::optional<OrderModel>());
  }
  return ref().read(orderWorkflowStoreProvider)->orderById(id);
}

Task<void> OrderChangedRemotelyNotifier::check() {
  if (state()) {
    co_return;
  }
  ProviderContainer& container = ref().container();
  // Taken before the wait: a draft reloaded meanwhile then raises nothing.
  const std::optional<UtcTime> loadedAt =
      container.read(orderTabProvider(tabId_).notifier()).loadedUpdatedAt();
  if (!loadedAt) {
    co_return;
  }
  Task<std::optional<OrderModel>> read = storedOrder();
  AliveToken::Guard guard = aliveGuard();
  const std::optional<OrderModel> stored = co_await guarded(std::move(read), guard);
  // The flag is tested again because another check may have raised it during the wait.
  if (!stored || state()) {
    co_return;
  }
  const UtcTime draftUpdatedAt = ref().read(orderTabProvider(tabId_)).updatedAt;
  // The tab's own save stamps the draft and the stored copy with one time.
  if (!(stored->updatedAt > *loadedAt) || stored->updatedAt == draftUpdatedAt) {
    co_return;
  }
  // Taking the deadline clears it, so one announcement covers one change; events that returned
  // above leave it in place. With a deadline of 12:00:30, a check at 12:00:29 reloads and one at
  // 12:00:30 raises the flag.
  const std::optional<Clock::UtcTime> until = std::exchange(expectedUntil_, std::nullopt);
  if (until && ref().read(orderLocalClockProvider)->nowUtc() < *until) {
    Task<void> reloading = reload();
    co_await guarded(std::move(reloading), guard);
    co_return;
  }
  setState(true);
}

Task<void> OrderChangedRemotelyNotifier::expectServerChange() {
  // The announced change may have been noticed before this call. It is then reloaded at once,
  // because check returns early while the flag is up and would not use a deadline.
  if (state()) {
    Task<void> reloading = reload();
    AliveToken::Guard guard = aliveGuard();
    co_await guarded(std::move(reloading), guard);
    co_return;
  }
  expectedUntil_ = ref().read(orderLocalClockProvider)->nowUtc() + kExpectedWindow;
}

Task<void> OrderChangedRemotelyNotifier::reload() {
  Task<std::optional<OrderModel>> read = storedOrder();
  AliveToken::Guard guard = aliveGuard();
  const std::optional<OrderModel> stored = co_await guarded(std::move(read), guard);
  if (!stored) {
    co_return;
  }
  ref().container().read(orderTabProvider(tabId_).notifier()).loadOrderForEditing(*stored);
  // Lowered explicitly because reloading the same order keeps its id, and the listener in build
  // reacts only to a new id.
  setState(false);
}

void OrderChangedRemotelyNotifier::dismiss() {
  setState(false);
}

}  // namespace pdv
