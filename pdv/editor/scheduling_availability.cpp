/*
 * Looks up scheduling slots through a provider family keyed by a single string.
 * schedulingAvailabilityKey joins kind and store id, and the loader splits them again before it
 * calls the service. The loader also watches the online flag, so a lookup runs again when that
 * flag changes.
 */
#include "pdv/editor/scheduling_availability.h"

#include "core/sync/connection_status.h"
#include "core/sync/sync_providers.h"

namespace pdv {

namespace {

Task<SchedulingSlotsOutcome> loadSchedulingAvailability(Ref ref, std::string key) {
  // A change of the flag asks again; the state itself (reconnecting after
  // connecting...) does not.
  ref.watch(schedulingOnlineProvider);
  std::shared_ptr<SchedulingSlotsService> service = ref.watch(schedulingSlotsServiceProvider);
  // The split is at the first newline, so a kind must not contain one. A key without a newline is
  // taken whole as the kind, with an empty store id.
  const std::size_t split = key.find('\n');
  std::string kind = key.substr(0, split);
  std::string storeId = split == std::string::npos ? std::string() : key.substr(split + 1);
  co_return co_await service->fetch(std::move(kind), std::move(storeId));
}

}  // namespace

const Provider<bool> schedulingOnlineProvider{
    "schedulingOnlineProvider",
    [](Ref& ref) { return isConnectedState(ref.watch(connectionStateProvider)); }};

std::string schedulingAvailabilityKey(const std::string& kind, const std::string& storeId) {
  return kind + "\n" + storeId;
}

const ProviderFamily<FutureProvider<SchedulingSlotsOutcome>, std::string>
    schedulingAvailabilityProvider{"schedulingAvailabilityProvider", &loadSchedulingAvailability,
                                   ProviderOptions{.autoDispose = true}};

}  // namespace pdv
