#include "pdv/inbox/inbox_events.h"

#include <memory>

#include "core/sync/sync_orchestrator_providers.h"

namespace pdv {

const Provider<InboxEventFeed> inboxEventsProvider{
    "inboxEventsProvider", [](Ref& ref) {
      // The orchestrator stays alive as long as the feed does.
      std::shared_ptr<SyncOrchestrator> orchestrator = ref.watch(syncOrchestratorProvider);
      return InboxEventFeed(
          [orchestrator](std::function<void(const InboxConversationEvent&)> listener) {
            return orchestrator->inboxEvents().listen(std::move(listener));
          });
    }};

}  // namespace pdv
