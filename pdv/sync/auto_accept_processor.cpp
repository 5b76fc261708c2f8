#include "pdv/sync/auto_accept_processor.h"

#include <spdlog/spdlog.h>

#include <utility>

#include "core/logging/logger.h"
#include "core/sync/server_clock.h"
#include "pdv/order/auto_accept_service.h"
#include "pdv/printing/addition_print_types.h"

namespace pdv {

std::shared_ptr<AutoAcceptProcessor> AutoAcceptProcessor::create(
    AutoAcceptProcessorDependencies deps) {
  return std::shared_ptr<AutoAcceptProcessor>(new AutoAcceptProcessor(std::move(deps)));
}

AutoAcceptProcessor::AutoAcceptProcessor(AutoAcceptProcessorDependencies deps)
    : deps_(std::move(deps)), logger_(createLogger("AutoAcceptProcessor")) {}

std::function<Task<void>(const std::vector<OrderModel>&)>
AutoAcceptProcessor::ordersSyncedCallback() {
  return [self = shared_from_this()](const std::vector<OrderModel>& orders) {
    return self->process(orders);
  };
}

Task<void> AutoAcceptProcessor::process(std::vector<OrderModel> orders) {
  return runProcess(shared_from_this(), std::move(orders));
}

Task<void> AutoAcceptProcessor::runProcess(Self self, std::vector<OrderModel> orders) {
  if (orders.empty()) {
    co_return;
  }
  const std::optional<std::string> storeId =
      self->deps_.activeStoreId ? self->deps_.activeStoreId() : std::nullopt;
  std::optional<SettingsModel> settings;
  try {
    settings = self->deps_.settings->getSettings();
  } catch (const std::exception& e) {
    self->logger_->error("Auto-accept skipped: cannot read settings: {}", e.what());
    co_return;
  }
  for (OrderModel& order : orders) {
    if (storeId && order.storeId != *storeId) {
      continue;
    }
    const std::string control = order.control;
    try {
      co_await accept(self, std::move(order), *settings);
    } catch (const std::exception& e) {
      self->logger_->error("Auto-accept failed for order {}: {}", control, e.what());
    }
  }
}

Task<void> AutoAcceptProcessor::accept(Self self, OrderModel incoming, SettingsModel settings) {
  // The stored copy is what the batch left in the store: a later local copy
  // that newer-wins kept, or nothing when the row was removed meanwhile,
  // means the incoming row is not the order's current state.
  const auto stored = self->deps_.orders->getById(incoming.id);
  if (!stored || stored->updatedAt > incoming.updatedAt) {
    self->logger_->debug("Auto-accept skipped order {}: not the stored copy", incoming.control);
    co_return;
  }
  OrderModel order = stored->copy();
  const AutoAcceptResult decision = AutoAcceptService::evaluateOrder(order, settings);
  if (!decision.accept || !decision.targetStatus) {
    co_return;
  }
  const std::string target = *decision.targetStatus;
  self->logger_->info("Auto-accepting order {} ({}) -> {}", order.control, order.type, target);

  const std::set<std::string> newLineIds = newItemIds(order);
  for (OrderItem& line : order.items) {
    if (newLineIds.contains(line.id)) {
      line.statusCurrent = "pending";
    }
  }
  order.statusCurrent = target;
  if (!order.statusHistory) {
    order.statusHistory.emplace();
  }
  order.statusHistory->push_back(StatusHistory{
      .status = target,
      .createdAt = self->deps_.now ? self->deps_.now() : ServerClock::now(),
      .userId = std::nullopt,
      .userName = std::nullopt,
      .observation = std::string(kObservation),
      .code = std::nullopt,
  });

  const OrderModel saved = co_await self->deps_.orders->saveOrder(std::move(order));
  if (self->deps_.push) {
    co_await self->deps_.push(saved);
  }
  if (self->deps_.onStatusChanged) {
    self->deps_.onStatusChanged(saved);
  }

  std::vector<PrintType> types;
  for (PrinterTarget printer : decision.printTargets) {
    types.push_back(printer == PrinterTarget::order ? PrintType::order : PrintType::production);
  }
  types = additionPrintTypes(saved, newLineIds, types, settings);
  if (types.empty() || !self->deps_.print) {
    co_return;
  }
  std::string names;
  for (PrintType type : types) {
    names += (names.empty() ? "" : ", ") + std::string(type.name());
  }
  self->logger_->debug("Auto-accept dispatching print for order {}: {}", saved.control, names);
  self->deps_.print(saved, types, newLineIds);
}

}  // namespace pdv
