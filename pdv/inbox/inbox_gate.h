#pragma once
// Whether the inbox page can show conversations at all: the store needs a
// WhatsApp number that is (or may be) connected. Otherwise the page sends
// the operator to the web panel's chatbot page to connect one. Also the
// inbox's reading of the live connection (dot and banner).

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/async/task.h"
#include "base/providers/providers.h"
#include "core/models/inbox/inbox_instance.h"
#include "core/sync/connection_status.h"

namespace pdv {

struct InboxConnectionGate {
  bool disconnected = false;
  bool show = false;
  std::optional<std::string> target{};

  friend bool operator==(const InboxConnectionGate&, const InboxConnectionGate&) = default;
};

// The panel's page of one chatbot; an empty id gives the page for a new
// one. The id is percent-encoded as one path segment.
std::string inboxChatbotAddress(std::string_view panelBase, std::string_view chatbotId);

// The gate for the store's numbers. A number serves the store when its
// store list is empty or names the store; an unknown `connected` counts as
// connected.
InboxConnectionGate evaluateInboxConnection(const std::vector<InboxInstance>& instances,
                                            const std::optional<std::string>& storeId,
                                            std::string_view panelBase);

class InboxConnectionGateNotifier : public Notifier<InboxConnectionGate> {
 public:
  InboxConnectionGate build(Ref& ref) override;
  // Asks the server for the numbers and applies the answer, unless the
  // store changed meanwhile. A failed call changes nothing.
  Task<void> check();

 private:
  std::optional<std::string> storeId_;
  std::string panelBase_;
};

// Rebuilt (hidden again) whenever the active store changes.
extern const NotifierProvider<InboxConnectionGateNotifier> inboxConnectionGateProvider;

enum class InboxConnectionLink { live, reconnecting, offline };

InboxConnectionLink inboxLinkOf(const std::optional<SyncConnectionState>& state);

// Opens an address outside the application; answers whether it opened.
using InboxExternalLink = std::function<Task<bool>(std::string uri)>;

// Hands an http or https address, as one argument, to the desktop's
// handler through GIO; anything else is refused. Failures are logged as
// "Inbox link did not open" and answer false.
Task<bool> openInboxExternalLink(std::string uri);

extern const Provider<InboxExternalLink> inboxExternalLinkProvider;

}  // namespace pdv
