/*
 * Builds the alert services and connects the order workflow to them. Each service gets its audio
 * players from the shared player factory and is disposed together with its provider. The overrides
 * send acknowledgements, status changes and automatically accepted orders to the one order
 * notification service. Calls that return a task are detached, so the workflow never waits for a
 * sound and gets no result back from it.
 */
#include "pdv/alerts/alert_providers.h"

#include "core/providers/core_providers.h"
#include "core/providers/time_providers.h"
#include "pdv/alerts/inbox_alert_wiring.h"
#include "pdv/sync/auto_accept_bindings.h"

namespace pdv {

namespace {

// Adapts the workflow's port, whose methods return nothing, to a service that partly works with
// tasks. Detaching lets those tasks run on while the workflow continues.
class NotificationOrderStatusPort final : public OrderStatusPort {
 public:
  explicit NotificationOrderStatusPort(std::shared_ptr<OrderNotificationService> service)
      : service_(std::move(service)) {}
  void notifyStatusChange(const std::string& orderId, const std::string& status) override {
    service_->notifyStatusChange(orderId, status);
  }
  void onOrderStatusChanged(const std::string& orderId, const std::string& status) override {
    service_->onOrderStatusChanged(orderId, status).detach();
  }
  void playOnce() override { service_->playOnce().detach(); }

 private:
  std::shared_ptr<OrderNotificationService> service_;
};

}  // namespace

const Provider<std::shared_ptr<OrderNotificationService>> orderNotificationServiceProvider{
    "orderNotificationServiceProvider", [](Ref& ref) {
      auto service =
          OrderNotificationService::create(ref.watch(alertAudioPlayerFactoryProvider),
                                           ref.watch(schedulerProvider), ref.watch(clockProvider));
      // The service is handed out without waiting for its initialisation, so its users may call it
      // while that is still running.
      service->initialize().detach();
      // The captured pointer keeps the service alive until the provider is disposed, even if no
      // one else holds it by then.
      ref.onDispose([service] { service->dispose().detach(); });
      return service;
    }};

const Provider<std::shared_ptr<InboxAlertPlayer>> inboxAlertPlayerProvider{
    "inboxAlertPlayerProvider", [](Ref& ref) -> std::shared_ptr<InboxAlertPlayer> {
      return std::make_shared<AudioInboxAlertPlayer>(ref.watch(alertAudioPlayerFactoryProvider));
    }};

const Provider<std::shared_ptr<InboxAlertService>> inboxAlertServiceProvider{
    "inboxAlertServiceProvider", [](Ref& ref) {
      auto service = std::make_shared<InboxAlertService>(ref.watch(inboxAlertPlayerProvider));
      // The listener holds the service weakly: it does not prolong the service's life, and a store
      // change that arrives after its end is ignored.
      std::weak_ptr<InboxAlertService> weak = service;
      ref.listen(
          activeStoreIdProvider,
          [weak](const std::optional<std::string>& storeId) {
            if (auto alive = weak.lock()) {
              // An empty id is passed on as it is, so the filter is cleared when no store is
              // active.
              alive->storeFilter = storeId;
            }
          },
          true);
      bindInboxAlertFeed(ref, service);
      // Unlike the listener above, this callback holds the service strongly, because it has to
      // exist for its own disposal.
      ref.onDispose([service] { service->dispose(); });
      return service;
    }};

std::vector<Override> pdvOrderAlertOverrides() {
  return {
      overrideWith(orderAlertAcknowledgerProvider,
                   [](Ref& ref) {
                     auto service = ref.watch(orderNotificationServiceProvider);
                     // The callback owns a share of the service, so it stays usable for as long as
                     // the acknowledger is kept.
                     return OrderAlertAcknowledger([service](const std::string& orderId) {
                       service->acknowledgeOrder(orderId).detach();
                     });
                   }),
      overrideWith(orderStatusPortProvider,
                   [](Ref& ref) -> std::shared_ptr<OrderStatusPort> {
                     return std::make_shared<NotificationOrderStatusPort>(
                         ref.watch(orderNotificationServiceProvider));
                   }),
      // An order the terminal accepted by itself: the status is recorded
      // and announced, and one chime plays (nobody has to act on it).
      overrideWith(autoAcceptOutletsProvider,
                   [](Ref& ref) {
                     // Starts from the default outlets and replaces only the status callback, so
                     // the other outlets keep their default behaviour.
                     AutoAcceptOutlets outlets = defaultAutoAcceptOutlets(ref.container());
                     auto service = ref.watch(orderNotificationServiceProvider);
                     outlets.onStatusChanged = [service](const OrderModel& order) {
                       // The plain call finishes before the two detached tasks are started. All
                       // three take the status from the same order object, so they report the same
                       // value.
                       service->notifyStatusChange(order.id, order.statusCurrent);
                       service->onOrderStatusChanged(order.id, order.statusCurrent).detach();
                       service->playOnce().detach();
                     };
                     return outlets;
                   }),
  };
}

}  // namespace pdv
