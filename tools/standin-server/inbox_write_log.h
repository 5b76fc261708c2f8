#pragma once
// A record, kept in a file, of what the inbox wrote on the terminals'
// behalf: every message an operator sent ("inbox-send", "inbox-start") and
// every order linked to a conversation ("inbox-link-order"), one JSON line
// per answered call, flushed at once. A test that runs the server as its
// own process reads it afterwards to count what the inbox recorded.

#include <filesystem>
#include <memory>

namespace pdv::standin {

class StandinServer;
class InboxCalls;

// Puts logging handlers in front of `inbox` for the three writing calls.
// Each line is {"action", "conversation_id", "order_id" (links only),
// "reply": the answer's data, or "error": its code}. Throws when the file
// cannot be opened for appending.
void logInboxWrites(StandinServer& server, std::shared_ptr<InboxCalls> inbox,
                    const std::filesystem::path& file);

}  // namespace pdv::standin
