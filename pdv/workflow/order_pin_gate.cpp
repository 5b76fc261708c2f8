/*
 * Decides whether an action needs a PIN and, if so, asks for it through the dialog port. Both
 * entry points lead to authorize(), which consults requiresPin() first and then needs a connection
 * and a mounted view before the dialog can open. The resulting bool is the permission itself: on
 * false the caller must stop.
 */
#include "pdv/workflow/order_pin_gate.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "core/logging/logger.h"
#include "core/providers/repository_providers.h"
#include "core/repositories/group_repository.h"
#include "core/repositories/permission_repository.h"
#include "pdv/order/draft_order_notifier.h"
#include "pdv/workflow/ports/dialog_port.h"
#include "pdv/workflow/ports/operator_session_port.h"
#include "pdv/workflow/ports/toast_port.h"
#include "pdv/workflow/workflow_connection.h"

namespace pdv {

namespace {

std::shared_ptr<spdlog::logger> gateLogger() {
  return createLogger("order_pin_gate");
}

}  // namespace

Task<bool> OrderPinGate::authorizeCancel(UiContextRef context, ProviderContainer& container) {
  return authorize(std::move(context), container, "Cancelar o pedido exige o PIN.", kCancelOrders);
}

Task<bool> OrderPinGate::authorizeItemRemoval(UiContextRef context, ProviderContainer& container,
                                              std::string tabId) {
  // Decided before authorize(), so an edit that takes nothing away passes without a look at groups
  // or connection.
  const bool removes = container.read(orderTabProvider(tabId).notifier()).removesLoadedItems();
  gateLogger()->debug("PIN gate: tab {} removes loaded items = {}", tabId, removes);
  if (!removes) {
    return ready(true);
  }
  return authorize(std::move(context), container,
                   "Remover itens de um pedido já lançado exige o PIN.", kDeleteItemsOrders);
}

Task<bool> OrderPinGate::authorize(UiContextRef context, ProviderContainer& container,
                                   std::string message, std::string permissionKey) {
  // Comes before the connection check, so an operator who needs no PIN can go on while
  // disconnected.
  const bool required = requiresPin(container, permissionKey);
  gateLogger()->debug("PIN gate: {} requires a PIN = {}", permissionKey, required);
  if (!required) {
    co_return true;
  }
  // A PIN that is required but cannot be asked for now is a refusal, not a pass.
  if (!container.read(workflowConnectionProvider).isConnected()) {
    container.read(toastPortProvider)
        ->warning("Não foi possível solicitar o PIN agora. Tente novamente.");
    co_return false;
  }
  if (!context->mounted()) {
    co_return false;
  }
  std::shared_ptr<DialogPort> dialogs = container.read(dialogPortProvider);
  Task<bool> asked =
      dialogs->pinConfirmation(context, std::move(message), std::move(permissionKey));
  co_return co_await std::move(asked);
}

bool OrderPinGate::requiresPin(ProviderContainer& container, const std::string& permissionKey) {
  const std::optional<AuthUser> user = container.read(operatorSessionPortProvider)->currentUser();
  if (!user) {
    return false;
  }
  const auto grant = container.read(permissionRepositoryProvider)
                         ->getActiveByUserAndTenant(user->id, user->tenant.id);
  if (!grant) {
    return false;
  }
  const auto groups = container.read(groupRepositoryProvider)->getActive(user->tenant.id);
  // The groups are those of the whole tenant, so they are narrowed to the ones in the grant. One
  // is enough, but it must meet both conditions itself: a PIN set in one group and the key
  // confirmable in another do not add up.
  return std::any_of(groups.begin(), groups.end(), [&](const auto& group) {
    return group && group->pinSet &&
           std::find(grant->groupIds.begin(), grant->groupIds.end(), group->id) !=
               grant->groupIds.end() &&
           std::find(group->confirmable.begin(), group->confirmable.end(), permissionKey) !=
               group->confirmable.end();
  });
}

}  // namespace pdv
