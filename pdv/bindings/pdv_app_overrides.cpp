#include "pdv/bindings/pdv_app_overrides.h"

#include "core/sync/resource_type.h"
#include "core/sync/sync_providers.h"

namespace pdv {

SyncAppConfig pdvSyncConfig() {
  SyncAppConfig config;
  for (ResourceType resource : ResourceType::pullableInOrder()) {
    if (resource != ResourceType::kitchenTickets) {
      config.resources.push_back(resource);
    }
  }
  // SEAM: realtime orders go to the automatic acceptance and a successful
  // reconnection clears the session's offline mode once those features
  // exist; until then both are no-ops.
  config.onOrdersSynced = [](const std::vector<OrderModel>&) { return ready(); };
  config.onReconnected = [] {};
  return config;
}

std::vector<Override> pdvAppOverrides() {
  std::vector<Override> overrides;
  // SEAM: the four session overrides come first once the session state
  // exists; until then the core defaults apply (no session, so the gate
  // keeps the operator on the sign-in screen).
  overrides.push_back(overrideWith(syncAppConfigProvider, [](Ref&) { return pdvSyncConfig(); }));
  // SEAM: pdvInboxOptInOverride, pdvPrintStoreOverride and
  // pdvOperationBusyOverride follow here with the inbox, printing and
  // update features; the sync engine's defaults stand in (no inbox, no
  // print store).
  return overrides;
}

}  // namespace pdv
