#pragma once
// The server's side of "set-store-status": a leg of one of the served stores
// is opened, closed or switched between its schedule and manual mode, and
// the call is answered with the whole updated store record, as the terminal
// stores it.

namespace pdv::standin {

class StandinServer;

// Installs the handler over the server's own "stores" rows, which it
// changes in place (a later pull serves the new state too).
void installStoreStatusCalls(StandinServer& server);

}  // namespace pdv::standin
