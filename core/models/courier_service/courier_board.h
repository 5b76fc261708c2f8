#pragma once

#include <boost/json/object.hpp>
#include <vector>

#include "core/models/courier_service/courier_route.h"
#include "core/models/courier_service/courier_shift_view.h"

namespace pdv {

// Everything the courier board shows, in one reply. A shift or route that
// fails to read is left out; the rest of the board survives.
struct CourierBoard {
  std::vector<CourierShiftView> shifts;
  std::vector<CourierShiftView> recentShifts;
  std::vector<CourierRoute> routes;

  static CourierBoard fromJson(const boost::json::object& json);
  boost::json::object describe() const;
};

}  // namespace pdv
