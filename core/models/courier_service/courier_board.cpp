/*
 * Reads the board's three lists independently through skipBad, so a missing or non-list value
 * leaves that list empty without touching the others; describe() labels them by member name, not
 * by reply key.
 */
#include "core/models/courier_service/courier_board.h"

#include "core/models/courier_service/courier_json_reader.h"
#include "core/models/courier_service/record_description.h"

namespace pdv {

CourierBoard CourierBoard::fromJson(const boost::json::object& json) {
  const CourierJsonReader r(json);
  CourierBoard out;
  out.shifts = r.skipBad<CourierShiftView>("shifts");
  out.recentShifts = r.skipBad<CourierShiftView>("recent_shifts");
  out.routes = r.skipBad<CourierRoute>("routes");
  return out;
}

boost::json::object CourierBoard::describe() const {
  return RecordDescription()
      .field("shifts", shifts)
      .field("recentShifts", recentShifts)
      .field("routes", routes)
      .take();
}

}  // namespace pdv
