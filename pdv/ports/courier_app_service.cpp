/*
 * Defines the providers through which the pairing approval reaches the courier feature.
 */
#include "pdv/ports/courier_app_service.h"

namespace pdv {

// Defaults to off, so it can be read without a binding, unlike the two below.
const Provider<bool> courierAppEnabledProvider{"courierAppEnabledProvider",
                                               [](Ref&) { return false; }};

const Provider<std::shared_ptr<CourierAppService>> courierAppServiceProvider =
    Provider<std::shared_ptr<CourierAppService>>::mustOverride("courierAppServiceProvider");

const Provider<std::shared_ptr<CourierBoardController>> courierBoardControllerProvider =
    Provider<std::shared_ptr<CourierBoardController>>::mustOverride(
        "courierBoardControllerProvider");

}  // namespace pdv
