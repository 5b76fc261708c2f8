#include "pdv/store_status/store_clock.h"

#include <memory>

#include "base/async/value.h"
#include "core/providers/time_providers.h"

namespace pdv {

namespace {

UtcTime nowOf(const Clock& clock) {
  return std::chrono::floor<std::chrono::microseconds>(clock.nowUtc());
}

StreamSource<UtcTime> buildTicks(Ref& ref) {
  std::shared_ptr<Scheduler> scheduler = ref.watch(schedulerProvider);
  std::shared_ptr<Clock> clock = ref.watch(clockProvider);
  return StreamSource<UtcTime>(
      [scheduler, clock](StreamSource<UtcTime>::DataFn onData, StreamSource<UtcTime>::ErrorFn) {
        // The callback must not own the clock: a scheduler may keep a
        // cancelled callback until its deadline, and the test clock is the
        // scheduler itself.
        std::weak_ptr<Clock> weakClock = clock;
        auto timer = std::make_shared<Timer>(
            scheduler->every(kStoreClockPeriod, [weakClock, onData = std::move(onData)] {
              if (auto live = weakClock.lock()) {
                onData(nowOf(*live));
              }
            }));
        return Subscription([timer] { timer->cancel(); });
      });
}

StreamSource<UtcTime> buildStatusClock(Ref& ref) {
  // A Value gives its current value to the provider first, from the loop.
  auto current = std::make_shared<Value<UtcTime>>(nowOf(*ref.watch(clockProvider)));
  ref.listen(storeClockTickProvider, [current](const AsyncValue<UtcTime>& tick) {
    if (tick.hasValue()) {
      current->set(tick.value());
    }
  });
  return StreamSource<UtcTime>(current);
}

}  // namespace

const StreamProvider<UtcTime> storeClockTickProvider{"storeClockTickProvider", &buildTicks,
                                                     ProviderOptions{.autoDispose = true}};

const StreamProvider<UtcTime> storeStatusClockProvider{
    "storeStatusClockProvider", &buildStatusClock, ProviderOptions{.autoDispose = true}};

}  // namespace pdv
