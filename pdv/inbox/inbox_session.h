#pragma once
// The inbox's state of one session, reset by the shell when the session
// ends and on a tenant switch.

#include "base/providers/providers.h"

namespace pdv {

// Resets, in order: the list, the drafts, the threads, the number filter,
// the session token, the numbers, the tab, the search text and the customer
// summaries. The drafts go before the threads so that a thread's
// undelivered messages, handed back to its draft as it goes away, are kept
// for the next session instead of being cleared with the rest.
void resetInboxSession(ProviderContainer& container);

}  // namespace pdv
