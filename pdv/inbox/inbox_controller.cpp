/*
 * Holds the inbox's conversation list and keeps it current from two sources: full loads over the
 * service and pushed events. A load starts when the connection becomes realtime or when an event
 * names an unlisted conversation, and a cooldown spaces out the latter. Events and action answers
 * that arrive during a load are applied at once and also recorded, then replayed over the fetched
 * lists so the load does not undo them. The providers at the end derive the numbers, the store
 * names and the view from this state.
 */
#include "pdv/inbox/inbox_controller.h"

#include <exception>

#include "core/logging/logger.h"
#include "core/models/store/store_model.h"
#include "core/providers/core_providers.h"
#include "core/providers/repository_providers.h"
#include "core/providers/time_providers.h"
#include "core/repositories/store_repository.h"
#include "core/sync/sync_providers.h"
#include "pdv/chrome/chrome_sources.h"
#include "pdv/inbox/inbox_events.h"

namespace pdv {

namespace {

// A copy without avatar information takes the avatar of the copy it
// replaces.
InboxConversation withInboxAvatarOf(InboxConversation next, const InboxConversation* previous) {
  if (!next.avatarKnown && previous != nullptr) {
    return next.copyWith(previous->customerAvatarUrl);
  }
  return next;
}

const InboxConversation* inboxFind(const std::map<std::string, InboxConversation>& map,
                                   const std::string& id) {
  // The pointer refers into the map, so it must not be used after that map is changed or replaced.
  auto it = map.find(id);
  return it == map.end() ? nullptr : &it->second;
}

}  // namespace

bool operator==(const InboxState& a, const InboxState& b) {
  // Failures are compared by code and message through sameInboxFailure.
  return a.enabled == b.enabled && a.conversations == b.conversations && a.loading == b.loading &&
         a.loaded == b.loaded && a.version == b.version && sameInboxFailure(a.failure, b.failure);
}

bool sameInboxFailure(const std::optional<InboxFailure>& a, const std::optional<InboxFailure>& b) {
  if (a.has_value() != b.has_value()) {
    return false;
  }
  return !a || (a->code() == b->code() && a->message() == b->message());
}

void listenInboxRealtime(Ref& ref, std::function<void(bool)> onRealtime) {
  ref.listen(
      connectionStateStreamProvider,
      [onRealtime = std::move(onRealtime)](const AsyncValue<ConnectionStatus>& status) {
        // Until the stream has given a value, the connection counts as not realtime.
        const auto& last = status.valueIfAny();
        onRealtime(last.has_value() && last->isRealtime());
      },
      true);
}

InboxFailure inboxNotConnected() {
  return InboxFailure(InboxFailureCode::unavailable, "inbox not connected");
}

InboxFailure inboxFailureOf(std::exception_ptr error) {
  try {
    // The pointer must not be null, which rethrow_exception requires. An InboxFailure keeps its
    // own code; everything else becomes internal.
    std::rethrow_exception(error);
  } catch (const InboxFailure& failure) {
    return failure;
  } catch (const std::exception& other) {
    return InboxFailure(InboxFailureCode::internal, other.what());
  } catch (...) {
    return InboxFailure(InboxFailureCode::internal, "unknown error");
  }
}

InboxConversation applyInboxEvent(const InboxConversation& conversation,
                                  const InboxConversationEvent& event, UtcTime now) {
  // Starts from the listed copy, so whatever the event does not carry, such as the customer's
  // phone, stays as it was.
  InboxConversation next = conversation;
  // Makes the copied avatar count as known, so withInboxAvatarOf leaves it alone when the result
  // is put back.
  next.avatarKnown = true;
  next.storeId = event.storeId;
  next.state = inboxConversationStateFromWire(event.state);
  // The time moves only when the raw state differs: a new message in an unchanged state updates
  // the preview and the count but not stateChangedAt.
  if (event.state != conversation.stateRaw) {
    next.stateChangedAt = now;
  }
  next.stateRaw = event.state;
  next.stateReason = event.stateReason;
  next.botMutedUntil = event.botMutedUntil;
  next.botStopped = event.botStopped;
  next.lastMessageAt = event.lastMessageAt;
  next.lastMessagePreview = event.lastMessagePreview;
  next.unreadCount = event.unreadCount;
  return next;
}

std::map<std::string, InboxConversation> mergeInboxLists(
    const std::vector<InboxConversation>& waiting, const std::vector<InboxConversation>& all) {
  std::map<std::string, InboxConversation> merged;
  for (const auto* list : {&waiting, &all}) {
    for (const InboxConversation& conversation : *list) {
      auto it = merged.find(conversation.id);
      if (it == merged.end()) {
        merged.emplace(conversation.id, conversation);
        continue;
      }
      // The lists come from separate calls, so one conversation can appear in both at different
      // ages. A waiting copy of 10:05 survives an all copy of 10:04; with equal times, or one
      // missing, the copy from all wins.
      if (it->second.updatedAt && conversation.updatedAt &&
          *conversation.updatedAt < *it->second.updatedAt) {
        continue;
      }
      InboxConversation next = conversation;
      // The newer copy may lack avatar information that the replaced one had.
      if (!next.avatarKnown && it->second.avatarKnown) {
        next = next.copyWith(it->second.customerAvatarUrl);
      }
      it->second = std::move(next);
    }
  }
  return merged;
}

// ---- InboxController ----

InboxState InboxController::build(Ref& ref) {
  log_ = createLogger("Inbox");
  // Without the opt-in nothing is subscribed and enabled stays false, which also makes remember
  // and adopt do nothing.
  if (!ref.watch(syncInboxOptInProvider)) {
    return InboxState{};
  }
  clock_.emplace(ref.watch(inboxClockProvider));
  scheduler_ = ref.read(schedulerProvider);
  InboxEventFeed feed = ref.watch(inboxEventsProvider);
  events_ = feed([this](const InboxConversationEvent& event) { onEvent(event); });
  // The event and timer callbacks hold this, so both are cancelled on disposal.
  ref.onDispose([this] {
    events_.cancel();
    cooldown_.cancel();
  });
  listenInboxRealtime(ref, [this](bool realtime) { onConnection(realtime); });
  InboxState initial;
  initial.enabled = true;
  return initial;
}

void InboxController::onConnection(bool realtime) {
  const bool wasRealtime = realtime_;
  realtime_ = realtime;
  // Only the step from not realtime to realtime loads; a repeated realtime status does not.
  if (realtime && !wasRealtime) {
    loadAfterThisStep().detach();
  }
}

Task<void> InboxController::loadAfterThisStep() {
  // A load publishes state as soon as it starts, so it waits for a turn of the loop instead of
  // running inside the listener's callback.
  co_await guarded(yieldToLoop(), aliveGuard());
  load(true);
}

void InboxController::load(bool forced) {
  if (!realtime_ || !mounted()) {
    return;
  }
  // One load runs at a time. Any number of forced requests meanwhile become a single reload
  // afterwards, and an unforced one is dropped because its id is waiting in unlisted_.
  if (loadRunning_) {
    if (forced) {
      reloadWanted_ = true;
    }
    return;
  }
  loadRunning_ = true;
  // The cooldown runs from the start of a load, and a running one is not extended. The callers of
  // unforced loads check it; forced loads go ahead regardless.
  if (!cooldown_.active()) {
    cooldown_ = scheduler_->after(kInboxListCooldown, [this] { onCooldownEnd(); });
  }
  fetchLists().detach();
}

Task<void> InboxController::fetchLists() {
  // Remembers which ids this load was meant to find, as more can be added while it runs.
  const std::set<std::string> unlistedAtStart = unlisted_;
  // Recording has to begin before the calls go out, since their answers may be older than an event
  // received during the wait.
  replay_.emplace();
  {
    InboxState next = state();
    next.loading = true;
    setState(std::move(next));
  }

  std::exception_ptr error;
  std::map<std::string, InboxConversation> merged;
  try {
    std::shared_ptr<InboxService> service = ref().read(inboxServiceProvider);
    std::vector<Task<std::vector<InboxConversation>>> calls;
    calls.push_back(service->conversations(std::string("waiting")));
    calls.push_back(service->conversations());
    Task<std::vector<std::vector<InboxConversation>>> both = whenAll(std::move(calls));
    std::vector<std::vector<InboxConversation>> lists =
        co_await guarded(std::move(both), aliveGuard());
    merged = mergeInboxLists(lists[0], lists[1]);
  } catch (const TaskCancelled&) {
    // Cancellation is not a load failure: it passes on without touching the state.
    throw;
  } catch (...) {
    error = std::current_exception();
  }

  // Read after the wait, so it includes what events and actions changed during the load.
  const std::map<std::string, InboxConversation>& current = state().conversations;
  if (!error) {
    for (auto& [id, conversation] : merged) {
      if (!conversation.avatarKnown) {
        if (const InboxConversation* listed = inboxFind(current, id)) {
          conversation = conversation.copyWith(listed->customerAvatarUrl);
        }
      }
    }
    // Changes are replayed in order of arrival. An event for a conversation in neither list is
    // skipped, as it can only update a copy; an adopted conversation is complete and is inserted.
    for (Replayed& change : *replay_) {
      if (auto* event = std::get_if<InboxConversationEvent>(&change)) {
        auto it = merged.find(event->conversationId);
        if (it != merged.end()) {
          it->second = applyInboxEvent(it->second, *event, clock_->now());
        }
      } else {
        auto& adopted = std::get<InboxConversation>(change);
        InboxConversation next = withInboxAvatarOf(adopted, inboxFind(merged, adopted.id));
        merged.insert_or_assign(next.id, std::move(next));
      }
    }
    // Remembered conversations stay listed even when the server's lists leave them out, and the
    // copy on display is preferred to the one kept.
    for (const auto& [id, kept] : remembered_) {
      if (!merged.contains(id)) {
        const InboxConversation* listed = inboxFind(current, id);
        merged.emplace(id, listed != nullptr ? *listed : kept);
      }
    }
    // Ids known at the start are dropped even if the answer lacks them, or they would cause load
    // after load. If A was waiting at the start and B came during the load, A goes and B stays
    // unless it was fetched.
    for (const std::string& id : unlistedAtStart) {
      unlisted_.erase(id);
    }
    std::erase_if(unlisted_, [&](const std::string& id) { return merged.contains(id); });
    // The version rises only here, once per successful load, and inboxListLoadsProvider passes
    // that on so the numbers load again.
    setState(InboxState{.enabled = true,
                        .conversations = std::move(merged),
                        .loading = false,
                        .loaded = true,
                        .failure = std::nullopt,
                        .version = state().version + 1});
  } else {
    InboxFailure failure = inboxFailureOf(error);
    log_->warn("Inbox list load failed: {}", failure.what());
    // Forgetting the ids keeps a failure from retrying by itself; the conversations already shown
    // stay.
    unlisted_.clear();
    InboxState next = state();
    next.loading = false;
    next.failure = std::move(failure);
    setState(std::move(next));
  }
  afterLoad();
}

void InboxController::afterLoad() {
  // The flag has to fall before the calls below, or load would take itself for running and return.
  loadRunning_ = false;
  replay_.reset();
  if (reloadWanted_) {
    reloadWanted_ = false;
    load(true);
  } else if (!unlisted_.empty() && !cooldown_.active()) {
    load(false);
  }
}

void InboxController::onCooldownEnd() {
  // The empty timer lets the load below start a new cooldown.
  cooldown_ = Timer();
  // Ids listed in the meantime, for instance by remember, need no load.
  std::erase_if(unlisted_,
                [this](const std::string& id) { return state().conversations.contains(id); });
  if (!unlisted_.empty()) {
    load(false);
  }
}

void InboxController::onEvent(const InboxConversationEvent& event) {
  // Recorded even when the conversation is listed, because the finished load replaces the list
  // this event is about to change.
  if (replay_) {
    replay_->push_back(event);
  }
  if (const InboxConversation* listed = inboxFind(state().conversations, event.conversationId)) {
    put(applyInboxEvent(*listed, event, clock_->now()));
    return;
  }
  unlisted_.insert(event.conversationId);
  // Twenty events for unlisted conversations within one cooldown lead to one load at its end.
  if (!cooldown_.active()) {
    load(false);
  }
}

void InboxController::put(InboxConversation conversation) {
  std::map<std::string, InboxConversation> next = state().conversations;
  conversation = withInboxAvatarOf(std::move(conversation), inboxFind(next, conversation.id));
  // The remembered copy follows each update; this has to happen before the conversation is moved
  // into the map.
  if (auto it = remembered_.find(conversation.id); it != remembered_.end()) {
    it->second = conversation;
  }
  next.insert_or_assign(conversation.id, std::move(conversation));
  publishConversations(std::move(next));
}

void InboxController::publishConversations(std::map<std::string, InboxConversation> conversations) {
  InboxState next = state();
  // The version is left alone, so a push does not make the numbers load again.
  next.conversations = std::move(conversations);
  setState(std::move(next));
}

void InboxController::remember(InboxConversation conversation) {
  if (!state().enabled) {
    return;
  }
  // Kept even when already listed, so later loads cannot drop it. The listed copy is not
  // overwritten by the one passed in.
  remembered_.insert_or_assign(conversation.id, conversation);
  if (!state().conversations.contains(conversation.id)) {
    put(std::move(conversation));
  }
}

void InboxController::adopt(InboxConversation conversation) {
  if (!state().enabled) {
    return;
  }
  if (replay_) {
    replay_->push_back(conversation);
  }
  // The full conversation is here now, so no load is needed to find it.
  unlisted_.erase(conversation.id);
  put(std::move(conversation));
}

Task<InboxConversation> InboxController::act(
    std::function<Task<InboxConversation>(InboxService&)> call) {
  // Refused before the call is made, so nothing reaches the service without a realtime connection.
  if (!realtime_ || !mounted()) {
    throw inboxNotConnected();
  }
  std::shared_ptr<InboxService> service = ref().read(inboxServiceProvider);
  Task<InboxConversation> pending = call(*service);
  // A controller gone meanwhile is not resumed: its caller sees the task
  // cancelled.
  InboxConversation answer = co_await guarded(std::move(pending), aliveGuard());
  // Adopted before returning, so the list already shows the answer when the caller goes on. A
  // failed call leaves the list as it was and reaches the caller.
  adopt(answer);
  co_return answer;
}

Task<InboxConversation> InboxController::setBot(std::string conversationId, BotAction action) {
  return act([conversationId, action](InboxService& service) {
    return service.bot(conversationId, action);
  });
}

Task<InboxConversation> InboxController::resolve(std::string conversationId) {
  return act([conversationId](InboxService& service) { return service.resolve(conversationId); });
}

Task<InboxConversation> InboxController::markRead(std::string conversationId) {
  return act([conversationId](InboxService& service) { return service.read(conversationId); });
}

const NotifierProvider<InboxController> inboxControllerProvider{"inboxControllerProvider"};

const NotifierProvider<InboxListTabNotifier> inboxListTabProvider{"inboxListTabProvider"};
const NotifierProvider<InboxListQueryNotifier> inboxListQueryProvider{"inboxListQueryProvider"};
const NotifierProvider<InboxInstanceFilterNotifier> inboxInstanceFilterProvider{
    "inboxInstanceFilterProvider"};

// The token carries no meaning but its address: each build makes a new object, and comparing
// pointers tells sessions apart.
const Provider<std::shared_ptr<const InboxSessionToken>> inboxSessionTokenProvider{
    "inboxSessionTokenProvider", [](Ref&) { return std::make_shared<const InboxSessionToken>(); }};

namespace {

// Whether the inbox is on and how many loads succeeded: the numbers load
// again only when this changes, not on every push.
const Provider<std::pair<bool, std::int64_t>> inboxListLoadsProvider{
    "inboxListLoadsProvider", [](Ref& ref) {
      const InboxState& list = ref.watch(inboxControllerProvider);
      return std::make_pair(list.enabled, list.version);
    }};

}  // namespace

const FutureProvider<InboxInstancesLoad> inboxInstancesProvider{
    "inboxInstancesProvider", [](Ref ref) -> Task<InboxInstancesLoad> {
      // Taken before the wait, so the result is marked with the session that asked for it.
      std::shared_ptr<const InboxSessionToken> session = ref.watch(inboxSessionTokenProvider);
      const bool enabled = ref.watch(inboxListLoadsProvider).first;
      if (!enabled) {
        co_return InboxInstancesLoad{.instances = {}, .session = session};
      }
      std::shared_ptr<InboxService> service = ref.read(inboxServiceProvider);
      Task<std::vector<InboxInstance>> call = service->instances();
      std::vector<InboxInstance> instances = co_await std::move(call);
      co_return InboxInstancesLoad{.instances = std::move(instances), .session = session};
    }};

const Provider<InboxStoreName> inboxStoreNameProvider{
    "inboxStoreNameProvider", [](Ref& ref) {
      std::shared_ptr<StoreRepository> stores = ref.watch(storeRepositoryProvider);
      // The function shares ownership of the repository and looks the name up on each call, so it
      // gives the name stored at that moment.
      return InboxStoreName([stores](std::string_view storeId) -> std::optional<std::string> {
        std::shared_ptr<StoreModel> store = stores->getById(std::string(storeId));
        return store ? std::optional<std::string>(store->name) : std::nullopt;
      });
    }};

const Provider<InboxView> inboxViewProvider{
    "inboxViewProvider", [](Ref& ref) {
      const InboxState& list = ref.watch(inboxControllerProvider);
      const std::optional<std::string> chosen = ref.watch(inboxInstanceFilterProvider);
      const InboxClock clock = ref.watch(inboxClockProvider);
      const std::optional<std::string> storeId = ref.watch(activeStoreIdProvider);
      const AsyncValue<InboxInstancesLoad> instances = ref.watch(inboxInstancesProvider);
      std::shared_ptr<const InboxSessionToken> session = ref.watch(inboxSessionTokenProvider);
      std::vector<InboxNumberOption> options;
      // Numbers loaded under another session's token are ignored, and the options stay empty until
      // the current load arrives.
      if (const auto& loaded = instances.valueIfAny(); loaded && loaded->session == session) {
        options = inboxNumberOptions(loaded->instances, storeId, ref.watch(inboxStoreNameProvider));
      }
      return InboxView::of(list.conversations, chosen, inboxLocalDay(clock.now(), clock.zone()),
                           std::move(options), storeId, clock.zone());
    }};

Override inboxWaitingCountOverride() {
  // Takes the count from the same view the list uses, so the two cannot differ.
  return overrideWith(inboxWaitingCountProvider,
                      [](Ref& ref) { return ref.watch(inboxViewProvider).waitingCount; });
}

}  // namespace pdv
