#include "pdv/sync/auto_accept_bindings.h"

#include <spdlog/spdlog.h>

#include <exception>
#include <utility>

#include "base/error_text.h"
#include "core/logging/logger.h"
#include "core/models/order/order_model.h"
#include "core/providers/core_providers.h"
#include "core/providers/repository_providers.h"
#include "core/repositories/order_repository.h"
#include "core/sync/sync_queue_service.h"
#include "pdv/printing/print_dispatcher.h"
#include "pdv/settings/settings_notifier.h"

namespace pdv {

namespace {

Task<void> processOrLog(ProviderContainer* container, std::vector<OrderModel> orders) {
  std::shared_ptr<AutoAcceptProcessor> processor;
  try {
    processor = container->read(autoAcceptProcessorProvider);
  } catch (...) {
    createLogger("AutoAcceptProcessor")
        ->warn("Auto-accept unavailable: {}", errorText(std::current_exception(), "unknown"));
    co_return;
  }
  co_await processor->process(std::move(orders));
}

Task<void> pushOrder(std::shared_ptr<SyncQueueService> queue, boost::json::object wire) {
  co_await queue->enqueue(std::move(wire), ResourceType::orders);
}

}  // namespace

AutoAcceptOutlets loggingAutoAcceptOutlets() {
  auto logger = createLogger("AutoAcceptProcessor");
  return AutoAcceptOutlets{
      .onStatusChanged =
          [logger](const OrderModel& order) {
            logger->info("Order {} accepted automatically; no order alerts bound", order.id);
          },
      .print =
          [logger](const OrderModel& order, std::vector<PrintType>, std::set<std::string>) {
            logger->warn("Auto-accept print not delivered: no print service for order {}",
                         order.id);
          },
  };
}

AutoAcceptOutlets defaultAutoAcceptOutlets(ProviderContainer& container) {
  AutoAcceptOutlets outlets = loggingAutoAcceptOutlets();
  outlets.print = dispatcherPrintOutlet(container);
  return outlets;
}

const Provider<AutoAcceptOutlets> autoAcceptOutletsProvider{
    "autoAcceptOutletsProvider",
    [](Ref& ref) { return defaultAutoAcceptOutlets(ref.container()); }};

const Provider<std::shared_ptr<AutoAcceptProcessor>> autoAcceptProcessorProvider{
    "autoAcceptProcessorProvider", [](Ref& ref) {
      auto queue = ref.read(syncQueueServiceProvider);
      const AutoAcceptOutlets outlets = ref.read(autoAcceptOutletsProvider);
      ProviderContainer* container = &ref.container();
      return AutoAcceptProcessor::create(AutoAcceptProcessorDependencies{
          .settings = ref.read(settingsRepositoryProvider),
          .orders = ref.read(orderRepositoryProvider),
          .activeStoreId = [container] { return container->read(activeStoreIdProvider); },
          .push = [queue](const OrderModel& order) { return pushOrder(queue, order.toWireJson()); },
          .onStatusChanged = outlets.onStatusChanged,
          .print = outlets.print,
          .now = {},
      });
    }};

std::function<Task<void>(const std::vector<OrderModel>&)> autoAcceptOrdersSynced(
    ProviderContainer& container) {
  return [container = &container](const std::vector<OrderModel>& orders) -> Task<void> {
    if (orders.empty()) {
      return ready();
    }
    return processOrLog(container, orders);
  };
}

}  // namespace pdv
