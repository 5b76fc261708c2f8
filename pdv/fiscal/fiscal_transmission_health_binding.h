#pragma once
// The fiscal feature's binding of the transmission health the chrome and
// the pending-transmissions dialog read (pdv/ports): the outgoing queue's
// unsent fiscal records and the notes kept out of it.

#include <chrono>

#include "base/providers/providers.h"
#include "pdv/ports/fiscal_transmission_health.h"

namespace pdv {

// How often the bound health re-reads the queue besides its changes.
inline constexpr std::chrono::seconds kFiscalHealthRereadPeriod{30};

// The queue side of the binding: the current tenant's unsent
// "fiscal-documents" items, then the notes the queue refused
// (fiscalUnqueuedNotesProvider), read at once, after every change of either
// and every kFiscalHealthRereadPeriod.
extern const StreamProvider<FiscalTransmissionHealth> fiscalQueueTransmissionsProvider;

// The application's binding of fiscalTransmissionHealthProvider: the queue
// reads while the active store issues fiscal notes; empty while it does
// not, while its configuration loads and before the first read.
Override fiscalTransmissionHealthOverride();

}  // namespace pdv
