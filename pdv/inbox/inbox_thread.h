#pragma once
// The messages of one conversation while a screen shows it: the newest page
// and the older ones scrolled to, the operator's messages still on their
// way, and read marks. Every message the operator sends stays on screen as
// a pending local message until the server's copy replaces it; sending
// waits for the realtime connection, retries time-outs, and marks a
// message failed only when retrying cannot help. Undelivered messages go
// back to the conversation's draft when the thread goes away.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/async/subscription.h"
#include "base/async/task.h"
#include "base/providers/providers.h"
#include "core/models/inbox/inbox_message.h"
#include "pdv/inbox/inbox_calls.h"
#include "pdv/inbox/inbox_clock.h"
#include "pdv/inbox/inbox_failure.h"

namespace spdlog {
class logger;
}

namespace pdv {

// Time-outs retried before a message counts as failed (3 attempts in all).
inline constexpr int kInboxSendTimeoutRetries = 2;

struct ThreadState {
  // Confirmed messages in chronological order (without those sent again),
  // then the pending local ones in the order they were added.
  std::vector<InboxMessage> messages;
  // An older page can be loaded.
  bool hasMore = false;
  bool loadingOlder = false;
  // The newest page was fetched at least once.
  bool loaded = false;
  // The first fetch's failure while nothing was loaded, or the last older
  // page's failure.
  std::optional<InboxFailure> failure;

  friend bool operator==(const ThreadState& a, const ThreadState& b);
};

// Earlier createdAt first (a message without one before those with one),
// then lower seq (missing counts as 0), then id.
bool inboxChronological(const InboxMessage& a, const InboxMessage& b);

// The pending local message of an operator's text.
InboxMessage inboxLocalMessage(const std::string& conversationId, std::string text,
                               std::string clientToken, UtcTime now);

// The screens showing one conversation's thread; paused once the last one
// left.
struct ThreadViewers {
  int count = 0;
  bool paused = false;
};

class ThreadController : public Notifier<ThreadState> {
 public:
  explicit ThreadController(std::string conversationId)
      : conversationId_(std::move(conversationId)) {}

  ThreadState build(Ref& ref) override;

  // Finishes when the new message's delivery ended: sent or failed. A
  // delivery stopped by the thread's disposal fails with TaskCancelled.
  Task<void> send(std::string text);
  // A failed local message again under its token, or a failed confirmed
  // message's text as a new message.
  Task<void> retry(std::string messageId);
  // An outbound message whose delivery is uncertain, sent again as a new
  // message; the uncertain one stays.
  Task<void> resendUncertain(std::string messageId);
  Task<void> loadOlder();

  // A screen shows the thread while the handle lives: read marks are made
  // only then, and the first screen after a pause fetches again.
  Subscription view();

  const std::string& conversationId() const { return conversationId_; }

 private:
  void onConnection(bool realtime);
  Task<void> afterConnected();
  Task<void> afterResumed(bool readDue);
  void readIfViewed();
  Task<void> markRead();
  void sync();
  Task<void> syncLoop();
  // One page, or the failure that stopped it; a thread gone meanwhile
  // cancels.
  struct ThreadPage {
    InboxMessagePage page;
    std::optional<InboxFailure> failure;
  };
  Task<ThreadPage> fetchPage(std::optional<std::string> before);
  void merge(const std::vector<InboxMessage>& messages);
  void emit();
  std::string addPending(std::string text);
  InboxMessage* pending(const std::string& clientToken);
  Task<void> deliver(std::string clientToken);
  Task<bool> waitForConnection();
  void endWaiters(bool connected);
  void returnUndeliveredToDraft();

  std::string conversationId_;
  std::shared_ptr<spdlog::logger> log_;
  std::optional<InboxClock> clock_;
  Subscription events_;
  bool enabled_ = false;
  bool disposed_ = false;
  bool realtime_ = false;
  bool readDue_ = false;

  std::map<std::string, InboxMessage> confirmed_;
  std::vector<std::pair<std::string, InboxMessage>> pending_;
  std::set<std::string> hidden_;
  std::optional<std::string> cursor_;
  std::int64_t generation_ = 0;
  bool loaded_ = false;
  bool loadingOlder_ = false;
  std::optional<InboxFailure> failure_;
  bool fetchRunning_ = false;
  bool fetchAgain_ = false;
  std::vector<Completer<bool>> waiters_;

  std::shared_ptr<ThreadViewers> viewers_ = std::make_shared<ThreadViewers>();
};

// One per conversation id, disposed when no screen and no delivery uses it.
extern const ProviderFamily<NotifierProvider<ThreadController>, std::string> inboxThreadProvider;

}  // namespace pdv
