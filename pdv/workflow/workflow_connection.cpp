/*
 * Pairs a connection check with the remote call; the check shares ownership of the client and asks
 * it at each call, so it reports the current state.
 */
#include "pdv/workflow/workflow_connection.h"

#include "core/sync/sync_client.h"
#include "core/sync/sync_providers.h"
#include "pdv/order/order_workflow_store.h"

namespace pdv {

const Provider<WorkflowConnection> workflowConnectionProvider{
    "workflowConnectionProvider", [](Ref& ref) {
      std::shared_ptr<SyncClient> client = ref.watch(syncClientProvider);
      return WorkflowConnection{[client] { return client->isConnected(); },
                                ref.watch(orderRemoteCallProvider)};
    }};

}  // namespace pdv
