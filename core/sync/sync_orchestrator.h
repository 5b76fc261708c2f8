#pragma once
// Keeps the local record stores in step with the server over the one sync
// client: full syncs from stored cursors, every incoming data event applied
// through the resource handlers strictly in arrival order, confirmations
// only after the rows are saved, the push-only resources republished as
// streams, and a resync when the server asks for one.
//
// Data events and cursor commits share one apply chain, so a group's cursors
// are stored only after every row pulled before them has been applied and
// the group's snapshot file has been written.

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/async/async_chain.h"
#include "base/async/signal.h"
#include "base/async/subscription.h"
#include "base/async/task.h"
#include "base/time/scheduler.h"
#include "core/data/data_change_notifier.h"
#include "core/models/courier_service/courier_pairing.h"
#include "core/models/courier_service/courier_route.h"
#include "core/models/courier_service/courier_settlement.h"
#include "core/models/courier_service/courier_shift_view.h"
#include "core/models/order/order_model.h"
#include "core/session/session_source.h"
#include "core/store/preferences_service.h"
#include "core/sync/inbox_conversation_event.h"
#include "core/sync/print_job_event.h"
#include "core/sync/sync_client.h"
#include "core/sync/sync_handler.h"
#include "core/sync/sync_queue_service.h"

namespace spdlog {
class logger;
}

namespace pdv {

// What the application plugs into the orchestrator.
struct SyncOrchestratorWiring {
  Scheduler& scheduler;
  // Where the cursors are kept; without it nothing is read or stored.
  std::shared_ptr<PreferencesService> preferences;
  SyncClient::TokenProvider accessToken;
  // The signed-in device and tenant, or nothing.
  std::function<std::optional<SessionCredentials>()> credentials;
  std::function<void()> onReconnected;
  // Writes one snapshot group's file now; nothing when there is no snapshot
  // service. Must not fail for a write problem it already logged.
  std::function<Task<void>(std::string group)> flushGroup;
  // Orders of one data event applied while the connection is in realtime.
  std::function<Task<void>(const std::vector<OrderModel>& orders)> onOrdersSynced;
  // What this application pulls, in pull order.
  std::vector<ResourceType> resources;
  // Subscribes to the platform's network changes (true: some network is
  // there). Empty: no connectivity watch.
  std::function<Subscription(std::function<void(bool)>)> watchConnectivity;
  // Kept alive as long as the orchestrator (the owner of `scheduler`).
  std::shared_ptr<const void> keepAlive;
};

class SyncOrchestrator : public std::enable_shared_from_this<SyncOrchestrator> {
 public:
  using Duration = Scheduler::Duration;
  static constexpr Duration kPullEndLimit = std::chrono::seconds(300);
  static constexpr Duration kRealtimeWait = std::chrono::seconds(30);

  // Trigger resource -> the resources whose cursors are stored once the
  // trigger's pull has ended; lists keep the pull order.
  using CommitPlan = std::map<ResourceType, std::vector<ResourceType>>;

  // Always owned by a shared_ptr: long-running work keeps it alive.
  static std::shared_ptr<SyncOrchestrator> create(
      std::shared_ptr<SyncClient> client, std::shared_ptr<SyncQueueService> queue,
      DataChangeNotifier& notifier, const std::vector<std::shared_ptr<SyncHandler>>& handlers,
      SyncOrchestratorWiring wiring);
  ~SyncOrchestrator();
  SyncOrchestrator(const SyncOrchestrator&) = delete;
  SyncOrchestrator& operator=(const SyncOrchestrator&) = delete;

  static CommitPlan cursorCommitPlan(const std::vector<ResourceType>& resources);

  void initialize();
  Task<bool> connect(SyncClient::TokenProvider tokenProvider, std::string deviceId,
                     std::string tenantId, bool replay = false);
  // Connects again with the stored credentials and replay; false when
  // nobody is signed in.
  Task<bool> reconnect();
  Task<void> disconnect();
  // One full sync; its failure reaches the caller. Returns at once (with a
  // log line) when one already runs or the client is not connected.
  Task<void> fullSync();
  Task<void> dispose();

  // Finishes once everything appended to the apply chain so far has run.
  Task<void> whenApplied();

  bool isSyncing() const { return syncing_; }
  SyncClient& client() { return *client_; }
  const std::vector<ResourceType>& resources() const { return wiring_.resources; }

  Signal<InboxConversationEvent>& inboxEvents() { return inboxEvents_; }
  Signal<PrintJobEvent>& printJobs() { return printJobs_; }
  Signal<CourierShiftView>& courierShiftEvents() { return courierShiftEvents_; }
  Signal<CourierRoute>& courierRouteEvents() { return courierRouteEvents_; }
  Signal<CourierPairing>& courierPairingEvents() { return courierPairingEvents_; }
  Signal<CourierSettlement>& courierSettlementEvents() { return courierSettlementEvents_; }

 private:
  using Self = std::shared_ptr<SyncOrchestrator>;
  using CursorMap = std::map<ResourceType, std::string>;

  SyncOrchestrator(std::shared_ptr<SyncClient> client, std::shared_ptr<SyncQueueService> queue,
                   DataChangeNotifier& notifier,
                   const std::vector<std::shared_ptr<SyncHandler>>& handlers,
                   SyncOrchestratorWiring wiring);

  static Task<void> runFullSync(Self self);
  static Task<void> runResync(Self self);
  static Task<bool> runReconnect(Self self);
  static Task<SyncEndEvent> pullAndAwaitEnd(Self self, ResourceType resource,
                                            std::optional<std::string> cursor);
  static Task<void> commitCursorsNow(Self self, std::optional<std::string> tenantId,
                                     std::vector<ResourceType> list, CursorMap cursors);
  static Task<void> awaitRealtime(Self self);
  static Task<void> processResourceData(Self self, SyncEvent event);

  void handleSyncData(const SyncEvent& event);
  void startResync();
  void confirm(const SyncEvent& event);
  void confirmAndDrop(const SyncEvent& event, const std::string& reason, bool debug = false);
  void publishInbox(const boost::json::value& data);
  void publishPrintJobs(const boost::json::value& data);
  void publishCourier(const SyncEvent& event);
  bool inPullList(ResourceType resource) const;

  std::shared_ptr<SyncClient> client_;
  std::shared_ptr<SyncQueueService> queue_;
  DataChangeNotifier& notifier_;
  SyncOrchestratorWiring wiring_;
  std::map<ResourceType, std::shared_ptr<SyncHandler>> handlers_;
  std::shared_ptr<spdlog::logger> logger_;

  std::optional<std::string> tenantId_;
  bool syncing_ = false;
  bool resyncPending_ = false;
  bool disposed_ = false;
  bool initialized_ = false;
  // Resources with a batch that failed to save during the running full
  // sync: their group's cursors stay where they were.
  std::set<ResourceType> failedDuringSync_;
  // The pull being waited for; failed by dispose().
  std::optional<Completer<SyncEndEvent>> pendingPull_;
  AsyncChain applyChain_;

  Signal<InboxConversationEvent> inboxEvents_;
  Signal<PrintJobEvent> printJobs_;
  Signal<CourierShiftView> courierShiftEvents_;
  Signal<CourierRoute> courierRouteEvents_;
  Signal<CourierPairing> courierPairingEvents_;
  Signal<CourierSettlement> courierSettlementEvents_;
  std::vector<Subscription> subscriptions_;
};

}  // namespace pdv
