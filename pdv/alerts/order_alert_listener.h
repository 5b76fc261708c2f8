#pragma once
// Decides, order by order, which orders arriving over the sync connection
// need the operator: a new order waiting to be accepted, an order back in
// a status that needs action, an iFood dispute, a 99Food cancellation
// request or problem. Drives OrderNotificationService and reconciles its
// alerts with the stored orders when it starts and when the store or the
// store's display settings change.

#include <date/tz.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "base/async/subscription.h"
#include "base/async/task.h"
#include "base/providers/providers.h"
#include "core/models/order/order_model.h"
#include "core/models/settings/order_filter_settings.h"
#include "core/models/settings/settings_model.h"
#include "pdv/alerts/local_notification_service.h"
#include "pdv/alerts/order_notification_service.h"

namespace spdlog {
class logger;
}

namespace pdv {

class Clock;
class OrderRepository;
class SettingsRepository;
class SyncClient;
struct SyncEvent;

// What the listener remembers of the orders it handled; shared with the
// reconciliations it starts, which may outlive a wait.
struct OrderAlertMemory {
  std::unordered_set<std::string> seen;
  std::unordered_map<std::string, std::string> lastStatus;
  std::unordered_map<std::string, bool> paymentHold;
  // Alerts that fire once: order id, "::", and the event.
  std::unordered_set<std::string> oneShotKeys;

  void forget(const std::string& orderId);
};

struct OrderAlertReconcileInputs {
  std::optional<std::string> storeId;
  std::optional<OrderFilterSettings> filterSettings;
  // False once a newer reconciliation started or the listener went away.
  std::function<bool()> isCurrent;
  std::shared_ptr<OrderAlertMemory> memory;
  std::shared_ptr<OrderNotificationService> service;
  std::shared_ptr<OrderRepository> orders;
  std::string tenantId;
  // The local day of "today's orders".
  UtcTime now{};
  const date::time_zone* zone = nullptr;
};

// Drops the alerts of orders that no longer qualify, then raises those of
// today's orders that wait for the operator and were never handled. A
// failure is logged as "Order notification scan failed" and leaves the
// alerts as they are.
Task<void> reconcileOrderAlerts(OrderAlertReconcileInputs inputs);

class OrderAlertListener : public std::enable_shared_from_this<OrderAlertListener> {
 public:
  struct Dependencies {
    std::shared_ptr<SyncClient> sync;
    std::shared_ptr<OrderNotificationService> alerts;
    std::shared_ptr<LocalNotificationService> localNotifications;
    std::shared_ptr<OrderRepository> orders;
    std::shared_ptr<SettingsRepository> settings;
    std::optional<std::string> tenantId;
    std::shared_ptr<const Clock> clock;
  };

  static std::shared_ptr<OrderAlertListener> create(Dependencies dependencies,
                                                    std::optional<std::string> storeId,
                                                    std::optional<OrderFilterSettings> filter);

  // Subscribes to the sync events and reconciles.
  void start();
  void dispose();

  // A new active store: kept, then reconciled.
  void setStoreId(std::optional<std::string> storeId);
  // Reconciles when one of the channel or type switches changed.
  void setFilterSettings(std::optional<OrderFilterSettings> filter);

  // One sync data event (anything but orders is ignored).
  void handleEvent(const SyncEvent& event);
  // Finishes when this reconciliation ended (or stopped for a newer one);
  // none without a tenant.
  Task<void> reconcile();

  const OrderAlertMemory& memory() const { return *memory_; }
  bool disposed() const { return disposed_; }

 private:
  OrderAlertListener(Dependencies dependencies, std::optional<std::string> storeId,
                     std::optional<OrderFilterSettings> filter);

  struct EventContext {
    std::optional<SettingsModel> settings;
    bool settingsRead = false;
  };
  void handleOrder(const OrderModel& order, EventContext& context);
  void checkMarketplaceEvents(const OrderModel& order, const std::string& status);
  bool isAlerting(const std::string& orderId) const;
  void dropAlert(const std::string& orderId);
  bool acceptedAutomatically(const OrderModel& order, EventContext& context);
  void pruneToStored(const std::unordered_set<std::string>& eventIds);

  Dependencies deps_;
  std::optional<std::string> storeId_;
  std::optional<OrderFilterSettings> filter_;
  std::shared_ptr<OrderAlertMemory> memory_ = std::make_shared<OrderAlertMemory>();
  std::uint64_t reconcileGeneration_ = 0;
  bool disposed_ = false;
  Subscription events_;
  std::shared_ptr<spdlog::logger> log_;
};

extern const Provider<std::shared_ptr<LocalNotificationService>> localNotificationServiceProvider;

// Reading it starts the listener; a new sync client, alert service,
// repository or tenant disposes it and starts a fresh one. The session keeps
// it alive.
extern const Provider<std::shared_ptr<OrderAlertListener>> orderNotificationListenerProvider;

// The session's hold on the listener and on the sound settings' applier.
ProviderSubscription keepOrderAlertListener(ProviderContainer& container);

// At the end of a session: the listener stops, and the orders still
// alerting stop alerting, so the sound does not go on over the sign-in
// screen for a store nobody is signed in to. The next session's listener
// reconciles the alerts afresh.
void silenceOrderAlerts(ProviderContainer& container);
ProviderSubscription keepAudioNotificationSettingsApplied(ProviderContainer& container);

}  // namespace pdv
