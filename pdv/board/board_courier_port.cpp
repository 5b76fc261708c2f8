/*
 * Supplies the defaults that hold until the courier feature overrides them: a null service
 * pointer, which callers must check before use, and empty order and courier lists.
 */
#include "pdv/board/board_courier_port.h"

namespace pdv {

const Provider<std::shared_ptr<RouteSuggestionService>> routeSuggestionServiceProvider{
    "routeSuggestionServiceProvider",
    [](Ref&) { return std::shared_ptr<RouteSuggestionService>(); }};

const Provider<std::vector<std::string>> routedOrderIdsProvider{
    "routedOrderIdsProvider", [](Ref&) { return std::vector<std::string>(); }};

const Provider<std::vector<std::string>> couriersAtStoreProvider{
    "couriersAtStoreProvider", [](Ref&) { return std::vector<std::string>(); }};

}  // namespace pdv
