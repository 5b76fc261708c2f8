#include "pdv/board/board_courier_port.h"

#include "core/providers/time_providers.h"

namespace pdv {

const Provider<std::shared_ptr<RouteSuggestionService>> routeSuggestionServiceProvider{
    "routeSuggestionServiceProvider",
    [](Ref&) { return std::shared_ptr<RouteSuggestionService>(); }};

const Provider<std::vector<std::string>> routedOrderIdsProvider{
    "routedOrderIdsProvider", [](Ref&) { return std::vector<std::string>(); }};

const Provider<std::vector<std::string>> couriersAtStoreProvider{
    "couriersAtStoreProvider", [](Ref&) { return std::vector<std::string>(); }};

const Provider<bool> courierAtStoreProvider{"courierAtStoreProvider", [](Ref&) { return false; }};

const Provider<std::shared_ptr<Clock>> courierClockProvider{
    "courierClockProvider", [](Ref& ref) { return ref.watch(clockProvider); }};

const Provider<std::shared_ptr<Scheduler>> courierRetryTimerProvider{
    "courierRetryTimerProvider", [](Ref& ref) { return ref.watch(schedulerProvider); }};

}  // namespace pdv
