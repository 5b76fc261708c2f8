#pragma once
// The realtime inbox pushes of the sync connection: every changed
// conversation the sync engine reads from "inbox" pushes. A new sync engine
// gives a new feed, which rebuilds whatever follows it.

#include <functional>

#include "base/async/subscription.h"
#include "base/providers/providers.h"
#include "core/sync/inbox_conversation_event.h"

namespace pdv {

// Calls the listener with every event pushed from now on, until the
// subscription ends.
using InboxEventFeed =
    std::function<Subscription(std::function<void(const InboxConversationEvent&)>)>;

extern const Provider<InboxEventFeed> inboxEventsProvider;

}  // namespace pdv
