#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace pdv {

// The sync socket's address: `wsUrl` + "?device_id=…&replay=true|false",
// then "&inbox=1" when asked for and "&print_store=…" when a store is given.
// Every value is percent-encoded (only RFC 3986 unreserved characters stay
// as they are), so an id can never add or change a parameter.
std::string syncSocketAddress(std::string_view wsUrl, std::string_view deviceId, bool replay,
                              bool inbox, const std::optional<std::string>& printStore);

// The reconnect delay after `attempt` failures in a row (the counter before
// this failure): 5 s × 2^attempt capped at 60 s, times `jitter` (drawn from
// [0.8, 1.2)), capped at 60 s again.
std::chrono::milliseconds reconnectDelay(int attempt, double jitter);

}  // namespace pdv
