#include "pdv/developer/sync_queue_actions.h"

#include <spdlog/spdlog.h>

#include "core/logging/logger.h"
#include "core/providers/repository_providers.h"
#include "pdv/workflow/order_pin_gate.h"
#include "pdv/workflow/ports/operator_session_port.h"

namespace pdv {

namespace {

std::shared_ptr<spdlog::logger> queueActionsLogger() {
  return createLogger("sync_queue_actions");
}

}  // namespace

std::string SyncQueueActions::resolverName(ProviderContainer& container) {
  const std::optional<AuthUser> user = container.read(operatorSessionPortProvider)->currentUser();
  if (!user) {
    return std::string(SyncQueueItem::kResolvedBy);
  }
  if (!user->name.empty()) {
    return user->name;
  }
  if (user->email && !user->email->empty()) {
    return *user->email;
  }
  return user->id.empty() ? std::string(SyncQueueItem::kResolvedBy) : user->id;
}

Task<void> SyncQueueActions::retry(ProviderContainer& container, SyncQueueItem item) {
  std::shared_ptr<SyncQueueService> queue = container.read(syncQueueServiceProvider);
  Task<void> retried = queue->retryItem(item.eventId);
  co_await std::move(retried);
}

Task<bool> SyncQueueActions::discard(UiContextRef context, ProviderContainer& container,
                                     SyncQueueItem item) {
  Task<bool> gate = OrderPinGate::authorize(context, container,
                                            "Descartar um item da fila exige o PIN.", kPermission);
  const bool allowed = co_await std::move(gate);
  if (!allowed) {
    co_return false;
  }
  const std::string who = resolverName(container);
  std::shared_ptr<SyncQueueService> queue = container.read(syncQueueServiceProvider);
  Task<void> discarded = queue->discardItem(item.eventId);
  co_await std::move(discarded);
  queueActionsLogger()->warn("Queue item {} ({}) discarded by {}", item.eventId, item.resource,
                             who);
  co_return true;
}

Task<bool> SyncQueueActions::resolve(UiContextRef context, ProviderContainer& container,
                                     SyncQueueItem item, std::string note) {
  Task<bool> gate = OrderPinGate::authorize(
      context, container, "Marcar um item da fila como resolvido exige o PIN.", kPermission);
  const bool allowed = co_await std::move(gate);
  if (!allowed) {
    co_return false;
  }
  const std::string who = resolverName(container);
  std::shared_ptr<SyncQueueService> queue = container.read(syncQueueServiceProvider);
  Task<void> resolved = queue->markAsResolved(item.eventId, std::move(note), who);
  co_await std::move(resolved);
  queueActionsLogger()->warn("Queue item {} ({}) marked as resolved by {}", item.eventId,
                             item.resource, who);
  co_return true;
}

Task<std::optional<std::int64_t>> SyncQueueActions::cleanup(UiContextRef context,
                                                            ProviderContainer& container) {
  Task<bool> gate = OrderPinGate::authorize(
      context, container, "Limpar itens sincronizados da fila exige o PIN.", kPermission);
  const bool allowed = co_await std::move(gate);
  if (!allowed) {
    co_return std::nullopt;
  }
  const std::string who = resolverName(container);
  std::shared_ptr<SyncQueueService> queue = container.read(syncQueueServiceProvider);
  Task<std::int64_t> cleaning = queue->cleanupOldSyncedItems();
  const std::int64_t removed = co_await std::move(cleaning);
  queueActionsLogger()->warn("Old synced queue items cleaned up by {}: {} removed", who, removed);
  co_return removed;
}

}  // namespace pdv
