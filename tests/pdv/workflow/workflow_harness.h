/*
 * Wires one provider container per harness: the constructor installs the workflow's calls on the
 * server inherited from SyncHarness, then builds the container from overrides(). A test picks a
 * store with setStore, opens a tab with openNewOrder and hands screen(tab) to the workflow, then
 * reads the outcome from ports_, orders() and rpcCount(). The overrides borrow client_ and time_
 * from the base class, so the container has to be disposed while the base is alive.
 */
#pragma once
// The order workflow against the real order repository, the real sync
// client and the stand-in server, with the UI reached through recording
// ports. The outgoing queue is in memory, or with `QueueKind::file` the
// application's file-backed queue in a temporary HOME.

#include <memory>
#include <string>
#include <vector>

#include "base/providers/providers.h"
#include "core/models/store/store_model.h"
#include "core/providers/core_providers.h"
#include "core/providers/repository_providers.h"
#include "core/repositories/order_repository.h"
#include "core/sync/sync_providers.h"
#include "pdv/inbox/inbox_settings_notifier.h"
#include "pdv/order/draft_order_notifier.h"
#include "pdv/order/open_orders_notifier.h"
#include "pdv/order/order_workflow_store.h"
#include "tests/core/app_data_home.h"
#include "tests/core/fake_sync_queue_service.h"
#include "tests/core/sync/sync_test_harness.h"
#include "tests/pdv/order/order_test_support.h"
#include "tests/pdv/workflow/support/recording_ports.h"
#include "tools/standin-server/order_workflow_calls.h"

namespace pdv::test {

// The inbox switched on, without a preferences store.
class InboxOnSettings : public InboxSettingsNotifier {
 protected:
  // Leaves the service argument unused, which lets overrides() bind preferencesServiceProvider to
  // a null pointer.
  Task<InboxSettings> readStored(std::shared_ptr<PreferencesService>) override {
    InboxSettings settings;
    settings.enabled = true;
    return ready(settings);
  }
};

class WorkflowHarness : public SyncHarness {
 protected:
  enum class QueueKind { memory, file };

  // Members are built in declaration order, so ports_ and queue_ exist when overrides() reads them
  // for container_. Declaring container_ above them would make overrides() read members not yet
  // built.
  explicit WorkflowHarness(QueueKind kind = QueueKind::memory)
      : queue_(kind == QueueKind::memory ? std::make_shared<FakeSyncQueueService>() : nullptr),
        calls_(standin::OrderWorkflowCalls::install(*server_)),
        container_(overrides()) {}

  // Disposes in the destructor's body, before any member or the base is destroyed, because
  // providers may still hold the borrowed client and clock.
  ~WorkflowHarness() override { container_.dispose(); }

  std::vector<Override> overrides() {
    std::vector<Override> list = ports_.overrides();
    // The empty owner makes this a non-owning shared_ptr: dropping the last copy deletes nothing,
    // and client_ stays with the base.
    list.push_back(overrideWithValue(
        syncClientProvider, std::shared_ptr<SyncClient>(std::shared_ptr<void>(), client_.get())));
    // A null queue_ stands for QueueKind::file: the queue service is then not overridden, and the
    // virtual clock and the tenant are bound instead.
    if (queue_) {
      list.push_back(
          overrideWithValue(syncQueueServiceProvider, std::shared_ptr<SyncQueueService>(queue_)));
    } else {
      std::shared_ptr<VirtualTime> time(std::shared_ptr<void>(), &time_);
      list.push_back(overrideWithValue(syncTimeSourceProvider,
                                       SyncTimeSource{time, std::shared_ptr<const Clock>(time)}));
      list.push_back(
          overrideWithValue(sessionTenantIdProvider, std::optional<std::string>("tenant-1")));
    }
    list.push_back(
        overrideWithValue(orderWorkflowStoreProvider,
                          std::shared_ptr<OrderWorkflowStore>(std::make_shared<FakeOrderStore>())));
    list.push_back(overrideWithValue(orderAlertAcknowledgerProvider,
                                     OrderAlertAcknowledger([](const std::string&) {})));
    // Watches testStore instead of binding a fixed value, so setStore can change the active store
    // after the container is built.
    list.push_back(
        overrideWith(orderActiveStoreProvider,
                     [](Ref& ref) -> std::optional<StoreModel> { return ref.watch(testStore); }));
    list.push_back(
        overrideWithValue(preferencesServiceProvider, std::shared_ptr<PreferencesService>()));
    list.push_back(
        overrideWith(inboxSettingsProvider, [] { return std::make_shared<InboxOnSettings>(); }));
    return list;
  }

  // The active store, using the server's control sequence or not.
  void setStore(bool sequence) {
    StoreModel store;
    store.id = "store-1";
    if (sequence) {
      store.config.orderSequence = StoreConfigOrderSequence{true, 1};
    }
    container_.read(testStore.notifier()).set(store);
  }

  // A new order tab with one line, opened from `origin`.
  std::string openNewOrder(const std::string& origin = "/orders") {
    const std::string tab =
        container_.read(openOrdersProvider.notifier()).openNewTab(std::nullopt, origin);
    draft(tab).addCustomizedItem(line("p1", 1500, 1));
    return tab;
  }
  DraftOrderNotifier& draft(const std::string& tab) {
    return container_.read(orderTabProvider(tab).notifier());
  }
  // Makes a new context on each call. Keep the returned pointer if `shown` must be switched off
  // later, since a second call gives a different object.
  std::shared_ptr<testing::FakeUiContext> screen(const std::string& tab) {
    return std::make_shared<testing::FakeUiContext>(tab);
  }
  std::shared_ptr<OrderRepository> orders() { return container_.read(orderRepositoryProvider); }
  std::vector<std::string> toasts() const { return ports_.toasts->messages(); }
  // Counts exact matches over the server's call log: with calls "a", "b", "a" it gives 2 for "a"
  // and 0 for "c".
  std::size_t rpcCount(const std::string& action) const {
    std::size_t n = 0;
    for (const auto& call : server_->rpcCalls()) {
      n += call.action == action ? 1 : 0;
    }
    return n;
  }

  // The file-backed queue's folder; unused with the in-memory queue.
  AppDataHome home_;
  testing::RecordingPorts ports_;
  // Null with QueueKind::file, so tests of that kind must not reach through it.
  std::shared_ptr<FakeSyncQueueService> queue_;
  std::shared_ptr<standin::OrderWorkflowCalls> calls_;
  ProviderContainer container_;
};

}  // namespace pdv::test
