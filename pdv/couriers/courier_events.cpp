/*
 * Turns four courier signals of the sync orchestrator into feeds that a listener can join. Each
 * provider watches the orchestrator and names its signal by member function pointer, so one
 * template serves all four record types. Nothing is subscribed until a feed is called, and the
 * resulting subscription goes to the caller.
 */
#include "pdv/couriers/courier_events.h"

#include <memory>

#include "core/sync/sync_orchestrator_providers.h"

namespace pdv {

namespace {

// The orchestrator stays alive as long as the feed does.
template <class T>
CourierEventFeed<T> courierFeedOf(std::shared_ptr<SyncOrchestrator> orchestrator,
                                  Signal<T>& (SyncOrchestrator::*signal)()) {
  // The signal is fetched when a listener joins, not when the feed is built.
  return [orchestrator, signal](std::function<void(const T&)> listener) {
    return ((*orchestrator).*signal)().listen(std::move(listener));
  };
}

}  // namespace

const Provider<CourierEventFeed<CourierShiftView>> courierShiftEventsProvider{
    "courierShiftEventsProvider", [](Ref& ref) {
      // Watching rebuilds the feed for a new orchestrator. Subscriptions made through the old feed
      // stay with the old orchestrator's signal, so followers have to subscribe again.
      return courierFeedOf(ref.watch(syncOrchestratorProvider),
                           &SyncOrchestrator::courierShiftEvents);
    }};

const Provider<CourierEventFeed<CourierRoute>> courierRouteEventsProvider{
    "courierRouteEventsProvider", [](Ref& ref) {
      return courierFeedOf(ref.watch(syncOrchestratorProvider),
                           &SyncOrchestrator::courierRouteEvents);
    }};

const Provider<CourierEventFeed<CourierPairing>> courierPairingEventsProvider{
    "courierPairingEventsProvider", [](Ref& ref) {
      return courierFeedOf(ref.watch(syncOrchestratorProvider),
                           &SyncOrchestrator::courierPairingEvents);
    }};

const Provider<CourierEventFeed<CourierSettlement>> courierSettlementEventsProvider{
    "courierSettlementEventsProvider", [](Ref& ref) {
      return courierFeedOf(ref.watch(syncOrchestratorProvider),
                           &SyncOrchestrator::courierSettlementEvents);
    }};

}  // namespace pdv
