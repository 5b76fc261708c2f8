#pragma once
// The store's WhatsApp conversations while this terminal takes part in the
// inbox: loaded with two list calls, kept current by the realtime pushes,
// reloaded when a push names a conversation the list does not know, and
// updated at once by the answers of the conversation actions. The shell
// keeps it alive for the whole session, so the badge and the alert sound
// work while the inbox page is closed.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "base/async/subscription.h"
#include "base/async/task.h"
#include "base/providers/providers.h"
#include "base/time/scheduler.h"
#include "base/time/timer.h"
#include "core/inbox/inbox_number_options.h"
#include "core/models/inbox/inbox_conversation.h"
#include "core/models/inbox/inbox_enums.h"
#include "core/models/inbox/inbox_instance.h"
#include "core/sync/inbox_conversation_event.h"
#include "pdv/inbox/inbox_clock.h"
#include "pdv/inbox/inbox_failure.h"
#include "pdv/inbox/inbox_service.h"
#include "pdv/inbox/inbox_view.h"

namespace spdlog {
class logger;
}

namespace pdv {

// Loads started by pushes for unlisted conversations: at most one per this.
inline constexpr std::chrono::seconds kInboxListCooldown{2};

struct InboxState {
  // The terminal has opted into the inbox.
  bool enabled = false;
  std::map<std::string, InboxConversation> conversations;
  bool loading = false;
  // At least one list load succeeded since the state was built.
  bool loaded = false;
  // The last list load's failure; cleared by the next success.
  std::optional<InboxFailure> failure;
  // Successful list loads since the state was built.
  std::int64_t version = 0;

  friend bool operator==(const InboxState& a, const InboxState& b);
};

// Same code and message (or both none): what the published states compare.
bool sameInboxFailure(const std::optional<InboxFailure>& a, const std::optional<InboxFailure>& b);

// Calls `onRealtime` at once and on every change of the sync connection's
// status, for the life of the build: true only in the realtime state (the
// last value counts while the status stream loads or failed).
void listenInboxRealtime(Ref& ref, std::function<void(bool)> onRealtime);

// "inbox not connected": what the actions answer while the connection is
// not realtime.
InboxFailure inboxNotConnected();

// Any error of an inbox step as an InboxFailure: another kind becomes
// internal with its text.
InboxFailure inboxFailureOf(std::exception_ptr error);

// A push applied to the listed copy of its conversation: the identity,
// contact and avatar stay; the state, bot, last message and unread count
// come from the push, and the state change time becomes `now` when the
// state text changed.
InboxConversation applyInboxEvent(const InboxConversation& conversation,
                                  const InboxConversationEvent& event, UtcTime now);

// The two list replies as one map: the waiting list first, then the full
// list, each in reply order. A copy with an earlier `updatedAt` than the one
// already taken is skipped (equal or missing times let the later copy win);
// a copy without avatar information keeps the avatar of the copy it
// replaces.
std::map<std::string, InboxConversation> mergeInboxLists(
    const std::vector<InboxConversation>& waiting, const std::vector<InboxConversation>& all);

class InboxController : public Notifier<InboxState> {
 public:
  InboxState build(Ref& ref) override;

  // A forced list load (the inbox page coming on screen, the retry button).
  void refresh() { load(true); }
  // Keeps a conversation another screen works with, so that list loads do
  // not drop it; puts it into the list when the list lacks it.
  void remember(InboxConversation conversation);
  // An action's answer (or a started conversation) replaces the listed copy.
  void adopt(InboxConversation conversation);

  // Fail with inboxNotConnected() unless realtime, otherwise with the
  // call's failure; on success the answer is adopted.
  Task<InboxConversation> setBot(std::string conversationId, BotAction action);
  Task<InboxConversation> resolve(std::string conversationId);
  Task<InboxConversation> markRead(std::string conversationId);

  bool realtime() const { return realtime_; }

 private:
  // A change recorded while a load runs, applied again to its result.
  using Replayed = std::variant<InboxConversationEvent, InboxConversation>;

  void onConnection(bool realtime);
  Task<void> loadAfterThisStep();
  void load(bool forced);
  Task<void> fetchLists();
  void afterLoad();
  void onCooldownEnd();
  void onEvent(const InboxConversationEvent& event);
  void put(InboxConversation conversation);
  void publishConversations(std::map<std::string, InboxConversation> conversations);
  Task<InboxConversation> act(std::function<Task<InboxConversation>(InboxService&)> call);

  std::shared_ptr<Scheduler> scheduler_;
  std::optional<InboxClock> clock_;
  std::shared_ptr<spdlog::logger> log_;
  Subscription events_;
  bool realtime_ = false;
  bool loadRunning_ = false;
  bool reloadWanted_ = false;
  Timer cooldown_;
  std::set<std::string> unlisted_;
  std::map<std::string, InboxConversation> remembered_;
  std::optional<std::vector<Replayed>> replay_;
};

extern const NotifierProvider<InboxController> inboxControllerProvider;

class InboxListTabNotifier : public Notifier<InboxListTab> {
 public:
  InboxListTab build(Ref&) override { return InboxListTab::waiting; }
  void select(InboxListTab tab) { setState(tab); }
};

class InboxListQueryNotifier : public Notifier<std::string> {
 public:
  std::string build(Ref&) override { return {}; }
  void set(std::string text) { setState(std::move(text)); }
};

class InboxInstanceFilterNotifier : public Notifier<std::optional<std::string>> {
 public:
  std::optional<std::string> build(Ref&) override { return std::nullopt; }
  void set(std::optional<std::string> key) { setState(std::move(key)); }
};

extern const NotifierProvider<InboxListTabNotifier> inboxListTabProvider;
extern const NotifierProvider<InboxListQueryNotifier> inboxListQueryProvider;
extern const NotifierProvider<InboxInstanceFilterNotifier> inboxInstanceFilterProvider;

// An identity of the session: a new object after every session reset, so
// numbers loaded under an old session never show.
struct InboxSessionToken {};
extern const Provider<std::shared_ptr<const InboxSessionToken>> inboxSessionTokenProvider;

struct InboxInstancesLoad {
  std::vector<InboxInstance> instances;
  std::shared_ptr<const InboxSessionToken> session;

  friend bool operator==(const InboxInstancesLoad&, const InboxInstancesLoad&) = default;
};
// The store's WhatsApp numbers, loaded again after every successful list
// load; empty while the inbox is off.
extern const FutureProvider<InboxInstancesLoad> inboxInstancesProvider;

// A store's name by id, from the local stores.
extern const Provider<InboxStoreName> inboxStoreNameProvider;

extern const Provider<InboxView> inboxViewProvider;

// The sidebar's badge (the chrome's inboxWaitingCountProvider) bound to the
// view's waiting count; republished only when the number changes.
Override inboxWaitingCountOverride();

}  // namespace pdv
