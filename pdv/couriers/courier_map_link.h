#pragma once
// The web map page of a coordinate, and the replaceable way of opening a
// link outside the application.

#include <functional>
#include <string>

#include "base/async/task.h"
#include "base/providers/providers.h"

namespace pdv {

// "<map search address>/maps/search/?api=1&query=<lat>,<lng>", each
// coordinate in its shortest decimal text that reads back as the same
// number ("-23.5", "-46.0").
std::string courierPositionUri(double latitude, double longitude);

// Opens a link in the desktop's handler and answers whether it opened.
using CourierMapLink = std::function<Task<bool>(std::string link)>;

// GIO's default handler for web addresses; anything else, or a failure to
// open, answers false with a warning in the log.
extern const Provider<CourierMapLink> courierMapLinkProvider;

}  // namespace pdv
