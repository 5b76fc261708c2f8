#pragma once
// The texts of a route card: one line per stop, and what the courier
// collects for an order.

#include <cstdint>
#include <string>

#include "core/models/courier_service/courier_route.h"
#include "core/models/order/order_model.h"
#include "core/models/order/order_payment.h"

namespace date {
class time_zone;
}

namespace pdv {

// "#<control> a caminho", "#<control> Entregue às HH:mm (<collect>)[ · longe
// do endereço]", "#<control> Não entregue: <reason>", "#<control> cancelado";
// "#?" stands for an unknown order or one without a control number. Times
// are local to `zone`.
std::string courierStopLabel(const CourierRouteStop& stop, const OrderModel* order,
                             const date::time_zone* zone);
std::string courierStopLabel(const CourierRouteStop& stop, const OrderModel* order);

// One part per payment joined by " + ", or "nada a receber".
std::string courierCollectLabel(const OrderModel& order);
// What the courier does about one payment; `fallbackCents` stands in when
// the payment carries no amount.
std::string courierCollectPart(const OrderPayment& payment, std::int64_t fallbackCents);
// Why a stop was not delivered.
std::string courierFailureText(const CourierRouteStop& stop);

}  // namespace pdv
