/*
 * Builds the live picture of fiscal records still to be sent by joining the sync queue's unsent
 * items with the notes kept outside it. One reader function does the work; it runs at the start,
 * on a change of either source and on a timer. Each run produces a complete new snapshot that
 * replaces the previous one. The override puts the store's fiscal switch in front, so the queue
 * stream is only watched while that switch is on.
 */
#include "pdv/fiscal/fiscal_transmission_health_binding.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/async/async_chain.h"
#include "core/providers/core_providers.h"
#include "core/providers/repository_providers.h"
#include "core/providers/time_providers.h"
#include "core/sync/sync_queue_service.h"
#include "pdv/fiscal/fiscal_providers.h"
#include "pdv/fiscal/fiscal_unqueued_notes.h"

namespace pdv {

const StreamProvider<FiscalTransmissionHealth> fiscalQueueTransmissionsProvider{
    "fiscalQueueTransmissionsProvider",
    [](Ref& ref) {
      using Source = StreamSource<FiscalTransmissionHealth>;
      // The queue service answers for the session's tenant; a new tenant
      // starts a fresh read of its own items.
      const std::optional<std::string> tenantId = ref.watch(sessionTenantIdProvider);
      std::shared_ptr<SyncQueueService> queue = ref.watch(syncQueueServiceProvider);
      std::shared_ptr<FiscalUnqueuedNotes> unqueued = ref.watch(fiscalUnqueuedNotesProvider);
      std::shared_ptr<Scheduler> scheduler = ref.read(schedulerProvider);
      std::shared_ptr<Clock> clock = ref.read(clockProvider);
      return Source([tenantId, queue, unqueued, scheduler, clock](Source::DataFn onData,
                                                                  Source::ErrorFn onError) {
        // Reads run one at a time and report in order.
        auto chain = std::make_shared<AsyncChain>();
        // A read in progress can finish after the listener has cancelled; this shared flag lets
        // its completion see that and stay silent.
        auto alive = std::make_shared<bool>(true);
        auto read = std::make_shared<std::function<void()>>(
            [tenantId, queue, unqueued, clock, chain, alive, onData, onError] {
              auto once = [queue] { return queue->getUnsentItems(); };
              chain->run(std::move(once))
                  .onComplete([tenantId, unqueued, clock, alive, onData,
                               onError](TaskResult<std::vector<SyncQueueItem>> result) {
                    // Tested before anything else, so neither data nor an error reaches a
                    // cancelled listener.
                    if (!*alive) {
                      return;
                    }
                    if (!result) {
                      // A failed read reports its error without a partial snapshot; the triggers
                      // stay in place, so a later read can still deliver data.
                      onError(result.error());
                      return;
                    }
                    FiscalTransmissionHealth health;
                    // Cut to whole microseconds, the same precision the kept notes use for their
                    // stamps.
                    health.readAt = std::chrono::floor<std::chrono::microseconds>(clock->nowUtc());
                    for (const SyncQueueItem& item : *result) {
                      // Items that do not convert to a fiscal transmission are skipped.
                      if (auto transmission = FiscalPendingTransmission::from(item)) {
                        health.items.push_back(std::move(*transmission));
                      }
                    }
                    // Kept notes are filed by tenant, so without a session tenant there are none
                    // to add. They follow the queue's items.
                    if (tenantId) {
                      for (const FiscalUnqueuedNote& note : unqueued->notesOf(*tenantId)) {
                        health.items.push_back(note.transmission());
                      }
                    }
                    onData(std::move(health));
                  });
            });
        (*read)();
        // The queue's signal and the scheduler may keep a callback after it
        // is cancelled; theirs only reach the reader while this stream lives,
        // so neither keeps the queue (or the scheduler itself) alive.
        auto viaWeak = [weak = std::weak_ptr<std::function<void()>>(read)] {
          if (auto reader = weak.lock()) {
            (*reader)();
          }
        };
        auto changes = std::make_shared<Subscription>(queue->changes().listen(viaWeak));
        auto kept = std::make_shared<Subscription>(unqueued->changes().listen(viaWeak));
        auto every = std::make_shared<Timer>(scheduler->every(kFiscalHealthRereadPeriod, viaWeak));
        // Capturing `read` matters although the body never uses it: the triggers hold weak
        // references, so this closure is what keeps the reader alive once the function returns.
        return Subscription([alive, read, changes, kept, every] {
          *alive = false;
          changes->cancel();
          kept->cancel();
          every->cancel();
        });
      });
    },
    {.autoDispose = true}};

Override fiscalTransmissionHealthOverride() {
  return overrideWith(fiscalTransmissionHealthProvider, [](Ref& ref) {
    // Returning before the watch below means a store without fiscal notes does not start the queue
    // reads through this provider.
    if (!ref.watch(fiscalEnabledProvider)) {
      return FiscalTransmissionHealth{};
    }
    const AsyncValue<FiscalTransmissionHealth>& reads = ref.watch(fiscalQueueTransmissionsProvider);
    // Loading and a failure without a value both look like an empty backlog here.
    return reads.hasValue() ? reads.value() : FiscalTransmissionHealth{};
  });
}

}  // namespace pdv
