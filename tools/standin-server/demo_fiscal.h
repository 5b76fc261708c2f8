#pragma once
// The demo store as a store that issues NFC-e: Cantina Centro's row gets a
// fiscal block (homologation, its series set on the terminal), every demo
// payment method asks for a note, and the server holds an A1 certificate
// of the store for the terminal to cache for contingency signing. Off by
// default, so the demo's other users see a store without notes.

#include <string>

namespace pdv::standin {

class StandinServer;

// The store that issues notes.
inline constexpr const char* kDemoFiscalStoreId = "22222222-2222-4222-8222-222222222222";

// Set in the environment to "1", the same as --demo-fiscal.
inline constexpr const char* kDemoFiscalVariable = "STANDIN_DEMO_FISCAL";

// Whether the environment asks for the fiscal demo.
bool demoFiscalFromEnvironment();

// Applies the above to the served rows (after the demo fixtures are in).
void installDemoFiscal(StandinServer& server);

}  // namespace pdv::standin
