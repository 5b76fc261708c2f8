#pragma once
// The demo store's day of orders: demo/demo-day-orders.json is written
// against a fixed anchor instant that stands for "now". Loading moves every
// "..._at" time by the distance from that anchor to the start of the
// server, so the board opens on a day already under way: closed orders of
// the morning, orders in the kitchen, on the counter and on the road, and a
// couple just placed. Shortly after local midnight the earlier times are
// drawn closer together, so the day never reaches back into yesterday. A
// time after the anchor (the deadline of the marketplace order's dispute)
// stays as far ahead of the start.

#include <boost/json/array.hpp>

#include <filesystem>

#include "core/utils/utc_time.h"

namespace date {
class time_zone;
}

namespace pdv::standin {

class StandinServer;

// The instant the template's times are written against.
UtcTime demoDayAnchor();

// The rows of `file` (a JSON list of orders in their wire form) with their
// times moved to end at `now`, kept inside the local day of `zone` that
// holds `now`. Throws std::runtime_error when the file cannot be read.
boost::json::array demoDayOfOrders(const std::filesystem::path& file, UtcTime now,
                                   const date::time_zone& zone);

// Serves the day of `folder`/demo-day-orders.json as the orders resource;
// the stores' control sequences ("next-control", order_workflow_calls.h) go
// on after the day's highest number because they count the served orders.
void installDemoDayOfOrders(StandinServer& server, const std::filesystem::path& folder);

}  // namespace pdv::standin
