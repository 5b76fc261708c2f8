#include "pdv/alerts/order_alert_listener.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <exception>

#include "base/error_text.h"
#include "base/time/clock.h"
#include "core/constants/enums.h"
#include "core/logging/logger.h"
#include "core/models/json/utc_date_time_converter.h"
#include "core/models/order/order_model.h"
#include "core/providers/repository_providers.h"
#include "core/providers/time_providers.h"
#include "core/repositories/order_repository.h"
#include "core/repositories/settings_repository.h"
#include "core/sync/server_clock.h"
#include "core/sync/sync_client.h"
#include "core/sync/sync_providers.h"
#include "pdv/alerts/alert_providers.h"
#include "pdv/alerts/audio_notification_settings.h"
#include "pdv/order/auto_accept_service.h"
#include "pdv/session/session_providers.h"
#include "pdv/settings/settings_notifier.h"
#include "pdv/workflow/order_display_filter.h"

namespace pdv {

namespace {

constexpr std::string_view kFood99PartialCancelCode = "food99_partial_cancel";

bool waitsForOperator(std::string_view status) {
  return OrderNotificationService::isAlertingStatus(status) || status == "scheduled";
}

bool belongsToStore(const OrderModel& order, const std::optional<std::string>& storeId) {
  return !storeId || order.storeId == *storeId;
}

// The ten switches that decide which orders show; hideCompleted and the
// day's start hour change no alert.
bool sameDisplaySwitches(const std::optional<OrderFilterSettings>& a,
                         const std::optional<OrderFilterSettings>& b) {
  if (!a || !b) {
    return a.has_value() == b.has_value();
  }
  return a->enabled == b->enabled && a->pdv == b->pdv && a->ecommerce == b->ecommerce &&
         a->ifood == b->ifood && a->queranaFood == b->queranaFood && a->food99 == b->food99 &&
         a->balcony == b->balcony && a->delivery == b->delivery && a->table == b->table &&
         a->command == b->command;
}

std::string orderIdOfKey(const std::string& key) {
  return key.substr(0, key.find("::"));
}

}  // namespace

void OrderAlertMemory::forget(const std::string& orderId) {
  seen.erase(orderId);
  lastStatus.erase(orderId);
  paymentHold.erase(orderId);
}

Task<void> reconcileOrderAlerts(OrderAlertReconcileInputs inputs) {
  try {
    if (!inputs.isCurrent()) {
      co_return;
    }
    OrderAlertMemory& memory = *inputs.memory;
    const std::function<bool(const std::string&)> qualifies = [&inputs](const std::string& id) {
      const auto order = inputs.orders->getById(id);
      return order && belongsToStore(*order, inputs.storeId) &&
             orderPassesDisplayFilter(*order, inputs.filterSettings);
    };
    Task<std::vector<std::string>> retaining = inputs.service->retainAlerts(qualifies);
    const std::vector<std::string> dropped = co_await retaining;
    if (!inputs.isCurrent()) {
      co_return;
    }
    for (const std::string& orderId : dropped) {
      memory.forget(orderId);
    }
    const auto today =
        inputs.orders->getTodayOrdersByTenant(inputs.tenantId, inputs.now, *inputs.zone);
    for (const auto& order : today) {
      if (!inputs.isCurrent()) {
        co_return;
      }
      const std::string& status = order->statusCurrent;
      if (memory.seen.count(order->id) || !waitsForOperator(status) ||
          !belongsToStore(*order, inputs.storeId) ||
          !orderPassesDisplayFilter(*order, inputs.filterSettings)) {
        continue;
      }
      memory.seen.insert(order->id);
      if (order->awaitingOnlinePayment()) {
        memory.lastStatus[order->id] = status;
        memory.paymentHold[order->id] = true;
      } else if (status == "scheduled") {
        memory.lastStatus[order->id] = status;
      } else {
        // No last status: the next push of the same status rings no more.
        Task<void> alerting = inputs.service->onNewOrder(order->id, status);
        co_await alerting;
      }
    }
  } catch (const TaskCancelled&) {
    throw;
  } catch (const std::exception& error) {
    createLogger("OrderNotificationListener")
        ->warn("Order notification scan failed: {}", error.what());
  }
}

std::shared_ptr<OrderAlertListener> OrderAlertListener::create(
    Dependencies dependencies, std::optional<std::string> storeId,
    std::optional<OrderFilterSettings> filter) {
  return std::shared_ptr<OrderAlertListener>(
      new OrderAlertListener(std::move(dependencies), std::move(storeId), std::move(filter)));
}

OrderAlertListener::OrderAlertListener(Dependencies dependencies,
                                       std::optional<std::string> storeId,
                                       std::optional<OrderFilterSettings> filter)
    : deps_(std::move(dependencies)),
      storeId_(std::move(storeId)),
      filter_(std::move(filter)),
      log_(createLogger("OrderNotificationListener")) {}

void OrderAlertListener::start() {
  reconcile().detach();
  if (!deps_.sync) {
    return;
  }
  std::weak_ptr<OrderAlertListener> weak = weak_from_this();
  events_ = deps_.sync->syncDataEvents().listen([weak](const SyncEvent& event) {
    auto self = weak.lock();
    if (!self || self->disposed_) {
      return;
    }
    try {
      self->handleEvent(event);
    } catch (const std::exception& error) {
      self->log_->error("Order notification stream error: {}", error.what());
    }
  });
}

void OrderAlertListener::dispose() {
  disposed_ = true;
  events_.cancel();
}

void OrderAlertListener::setStoreId(std::optional<std::string> storeId) {
  storeId_ = std::move(storeId);
  reconcile().detach();
}

void OrderAlertListener::setFilterSettings(std::optional<OrderFilterSettings> filter) {
  const bool switchesChanged = !sameDisplaySwitches(filter_, filter);
  filter_ = std::move(filter);
  if (switchesChanged) {
    reconcile().detach();
  }
}

Task<void> OrderAlertListener::reconcile() {
  if (!deps_.tenantId || disposed_) {
    return ready();
  }
  const std::uint64_t generation = ++reconcileGeneration_;
  std::weak_ptr<OrderAlertListener> weak = weak_from_this();
  OrderAlertReconcileInputs inputs;
  inputs.storeId = storeId_;
  inputs.filterSettings = filter_;
  inputs.isCurrent = [weak, generation] {
    auto self = weak.lock();
    return self && !self->disposed_ && self->reconcileGeneration_ == generation;
  };
  inputs.memory = memory_;
  inputs.service = deps_.alerts;
  inputs.orders = deps_.orders;
  inputs.tenantId = *deps_.tenantId;
  inputs.now = std::chrono::floor<std::chrono::microseconds>(deps_.clock->nowUtc());
  inputs.zone = deps_.clock->localZone();
  return reconcileOrderAlerts(std::move(inputs));
}

void OrderAlertListener::handleEvent(const SyncEvent& event) {
  if (!event.resource || *event.resource != ResourceType::orders || !event.data) {
    return;
  }
  std::vector<OrderModel> orders;
  if (const auto* records = event.data->if_array()) {
    for (const auto& record : *records) {
      try {
        orders.push_back(OrderModel::fromWireJson(record.as_object()));
      } catch (const std::exception& error) {
        // The record holds the customer's data: its id and the error only.
        const auto* object = record.if_object();
        const auto* id = object ? object->if_contains("id") : nullptr;
        log_->error("Failed to parse order {} from sync event: {}",
                    id && id->is_string() ? std::string(id->as_string()) : "(sem id)",
                    error.what());
      }
    }
  }
  EventContext context;
  std::unordered_set<std::string> eventIds;
  for (const OrderModel& order : orders) {
    eventIds.insert(order.id);
    handleOrder(order, context);
  }
  pruneToStored(eventIds);
}

bool OrderAlertListener::isAlerting(const std::string& orderId) const {
  const auto& alerting = deps_.alerts->alertingOrderIds();
  return std::find(alerting.begin(), alerting.end(), orderId) != alerting.end();
}

void OrderAlertListener::dropAlert(const std::string& orderId) {
  if (isAlerting(orderId)) {
    deps_.alerts->retainAlerts([orderId](const std::string& id) { return id != orderId; }).detach();
  }
}

bool OrderAlertListener::acceptedAutomatically(const OrderModel& order, EventContext& context) {
  if (OrderStatusValue::fromString(order.statusCurrent) != OrderStatusValue::open || !deps_.sync ||
      !deps_.sync->isRealtime()) {
    return false;
  }
  if (!context.settingsRead) {
    context.settingsRead = true;
    try {
      context.settings = deps_.settings->getSettings();
    } catch (const std::exception& error) {
      log_->warn("Settings unreadable; the order alerts without automatic acceptance: {}",
                 error.what());
    }
  }
  return context.settings && AutoAcceptService::evaluateOrder(order, *context.settings).accept;
}

void OrderAlertListener::handleOrder(const OrderModel& order, EventContext& context) {
  const std::string& id = order.id;
  const std::string& status = order.statusCurrent;
  OrderAlertMemory& memory = *memory_;
  if (!belongsToStore(order, storeId_)) {
    return;
  }
  if (!orderPassesDisplayFilter(order, filter_)) {
    dropAlert(id);
    memory.seen.erase(id);
    memory.lastStatus.erase(id);
    return;
  }
  const bool isNew = memory.seen.insert(id).second;
  std::optional<std::string> previous;
  if (auto found = memory.lastStatus.find(id); found != memory.lastStatus.end()) {
    previous = found->second;
  }
  const bool wasHeld = memory.paymentHold[id];
  const bool held = order.awaitingOnlinePayment();
  memory.paymentHold[id] = held;
  if (held) {
    memory.lastStatus[id] = status;
    dropAlert(id);
    return;
  }

  const bool paymentCameThrough = wasHeld && status == "open";
  const bool arrived = (isNew || previous) && OrderNotificationService::isAlertingStatus(status) &&
                       (!previous || *previous == "scheduled");
  if (paymentCameThrough || arrived) {
    if (acceptedAutomatically(order, context)) {
      // The sync side accepts it on its own; nobody has to act.
      memory.lastStatus[id] = status;
      return;
    }
    deps_.alerts->onNewOrder(id, status).detach();
  } else if (isNew) {
    if (isAlerting(id)) {
      deps_.alerts->onOrderStatusChanged(id, status).detach();
    }
  } else {
    if (previous && *previous != status) {
      deps_.alerts->notifyStatusChange(id, status);
    }
    deps_.alerts->onOrderStatusChanged(id, status).detach();
  }
  memory.lastStatus[id] = status;

  checkMarketplaceEvents(order, status);

  if (order.saleschannel == "ifood" && previous == "canceling" && status != "canceling" &&
      status != "canceled" && deps_.localNotifications) {
    deps_.localNotifications->showCancellationFailedNotification(order.control).detach();
  }
}

void OrderAlertListener::checkMarketplaceEvents(const OrderModel& order,
                                                const std::string& status) {
  const std::string& id = order.id;
  auto& keys = memory_->oneShotKeys;
  if (order.ifood && order.ifood->handshake) {
    const OrderHandshake& handshake = *order.ifood->handshake;
    if (handshake.disputeId && !handshake.status &&
        keys.insert(id + "::" + *handshake.disputeId).second) {
      deps_.alerts->onNewDispute(id).detach();
    }
  }
  if (!order.food99) {
    return;
  }
  const OrderFood99& food99 = *order.food99;
  bool cancelRequest = false;
  bool problem = false;
  if (food99.cancelApply && food99.cancelApply->isOpenAt(ServerClock::now())) {
    cancelRequest |= keys.insert(id + "::99apply::" + food99.cancelApply->applyId).second;
  }
  if (food99.cancelStatus == 922) {
    problem |= keys.insert(id + "::99-922").second;
  }
  if (food99.confirmFailedAt && status == "open") {
    problem |=
        keys.insert(id + "::99confirm::" + UtcDateTimeConverter::toJson(*food99.confirmFailedAt))
            .second;
  }
  if (order.statusHistory) {
    for (const StatusHistory& entry : *order.statusHistory) {
      if (entry.code == kFood99PartialCancelCode) {
        problem |= keys.insert(id + "::99partial::" + UtcDateTimeConverter::toJson(entry.createdAt))
                       .second;
      }
    }
  }
  if (cancelRequest) {
    deps_.alerts->onNewDispute(id).detach();
  } else if (problem) {
    deps_.alerts->playOnce().detach();
  }
}

void OrderAlertListener::pruneToStored(const std::unordered_set<std::string>& eventIds) {
  OrderAlertMemory& memory = *memory_;
  std::unordered_set<std::string> known = memory.seen;
  for (const auto& [id, status] : memory.lastStatus) {
    known.insert(id);
  }
  for (const auto& [id, held] : memory.paymentHold) {
    known.insert(id);
  }
  for (const auto& key : memory.oneShotKeys) {
    known.insert(orderIdOfKey(key));
  }
  for (const std::string& id : known) {
    if (eventIds.count(id) || deps_.orders->getById(id)) {
      continue;
    }
    memory.forget(id);
    std::erase_if(memory.oneShotKeys,
                  [&id](const std::string& key) { return orderIdOfKey(key) == id; });
  }
}

const Provider<std::shared_ptr<LocalNotificationService>> localNotificationServiceProvider{
    "localNotificationServiceProvider", [](Ref& ref) {
      auto service = std::make_shared<LocalNotificationService>();
      ref.onDispose([service] { service->dispose(); });
      return service;
    }};

const Provider<std::shared_ptr<OrderAlertListener>> orderNotificationListenerProvider{
    "orderNotificationListenerProvider", [](Ref& ref) {
      OrderAlertListener::Dependencies dependencies{
          .sync = ref.watch(syncClientProvider),
          .alerts = ref.watch(orderNotificationServiceProvider),
          .localNotifications = ref.watch(localNotificationServiceProvider),
          .orders = ref.watch(orderRepositoryProvider),
          .settings = ref.watch(settingsRepositoryProvider),
          .tenantId = ref.watch(currentTenantIdProvider),
          .clock = ref.read(clockProvider)};
      auto listener =
          OrderAlertListener::create(std::move(dependencies), ref.read(activeStoreIdProvider),
                                     ref.read(filterSettingsProvider));
      ref.onDispose([listener] { listener->dispose(); });
      std::weak_ptr<OrderAlertListener> weak = listener;
      ref.listen(
          activeStoreIdProvider,
          [weak](const std::optional<std::string>& storeId) {
            if (auto alive = weak.lock()) {
              alive->setStoreId(storeId);
            }
          },
          false);
      ref.listen(
          filterSettingsProvider,
          [weak](const std::optional<OrderFilterSettings>& filter) {
            if (auto alive = weak.lock()) {
              alive->setFilterSettings(filter);
            }
          },
          false);
      listener->start();
      return listener;
    }};

ProviderSubscription keepOrderAlertListener(ProviderContainer& container) {
  return container.listen(
      orderNotificationListenerProvider, [](const std::shared_ptr<OrderAlertListener>&) {},
      [](std::exception_ptr error) {
        createLogger("OrderNotificationListener")
            ->warn("Order alerts unavailable: {}", errorText(error, "unknown"));
      },
      true);
}

void silenceOrderAlerts(ProviderContainer& container) {
  container.invalidate(orderNotificationListenerProvider);
  if (container.exists(orderNotificationServiceProvider)) {
    container.read(orderNotificationServiceProvider)
        ->retainAlerts([](const std::string&) { return false; })
        .detach();
  }
}

ProviderSubscription keepAudioNotificationSettingsApplied(ProviderContainer& container) {
  return container.listen(
      audioNotificationServiceListenerProvider, [](bool) {},
      [](std::exception_ptr error) {
        createLogger("AudioNotification")
            ->warn("Alert sound settings not applied: {}", errorText(error, "unknown"));
      },
      true);
}

}  // namespace pdv
