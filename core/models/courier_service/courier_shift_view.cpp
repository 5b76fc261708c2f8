/*
 * Reads one courier shift from JSON for the board and renders it for developers. The shift id,
 * courier id and start time must be present, while the end, route and delivery figures may be
 * missing.
 */
#include "core/models/courier_service/courier_shift_view.h"

#include "core/models/courier_service/courier_json_reader.h"
#include "core/models/courier_service/record_description.h"

namespace pdv {

CourierShiftView CourierShiftView::fromJson(const boost::json::object& json) {
  const CourierJsonReader r(json);
  CourierShiftView out;
  // Required keys first, in the order that decides which one is reported.
  out.shiftId = r.requiredString("shift_id");
  out.courierId = r.requiredString("courier_id");
  out.startedAt = r.requiredDate("started_at");
  out.routeId = r.optionalString("route_id");
  out.courierName = r.textOrEmpty("courier_name");
  out.endedAt = r.optDate("ended_at");
  out.state = CourierShiftState::parse(r.find("state"));
  // Both figures are read independently, so one can be present without the other. Nothing and 0
  // are different values here: describe shows the first as null and the second as 0.
  out.delivered = r.optInt("delivered");
  out.total = r.optInt("total");
  return out;
}

boost::json::object CourierShiftView::describe() const {
  return RecordDescription()
      .field("shiftId", shiftId)
      .field("courierId", courierId)
      .field("courierName", courierName)
      .field("startedAt", startedAt)
      .field("endedAt", endedAt)
      .field("state", state)
      .field("routeId", routeId)
      .field("delivered", delivered)
      .field("total", total)
      .take();
}

}  // namespace pdv
