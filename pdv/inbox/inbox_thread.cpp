#include "pdv/inbox/inbox_thread.h"

#include <algorithm>

#include "base/crypto/uuid.h"
#include "core/logging/logger.h"
#include "core/sync/sync_providers.h"
#include "core/utils/text_utils.h"
#include "pdv/inbox/inbox_controller.h"
#include "pdv/inbox/inbox_drafts.h"
#include "pdv/inbox/inbox_events.h"
#include "pdv/inbox/inbox_service.h"

namespace pdv {

namespace {

std::string trimmedThreadText(const std::optional<std::string>& text) {
  return text ? std::string(trimUnicodeSpace(*text)) : std::string();
}

}  // namespace

bool operator==(const ThreadState& a, const ThreadState& b) {
  return a.messages == b.messages && a.hasMore == b.hasMore && a.loadingOlder == b.loadingOlder &&
         a.loaded == b.loaded && sameInboxFailure(a.failure, b.failure);
}

bool inboxChronological(const InboxMessage& a, const InboxMessage& b) {
  if (a.createdAt && b.createdAt && *a.createdAt != *b.createdAt) {
    return *a.createdAt < *b.createdAt;
  }
  if (a.createdAt.has_value() != b.createdAt.has_value()) {
    return !a.createdAt.has_value();
  }
  const std::int64_t seqA = a.seq.value_or(0);
  const std::int64_t seqB = b.seq.value_or(0);
  if (seqA != seqB) {
    return seqA < seqB;
  }
  return a.id < b.id;
}

InboxMessage inboxLocalMessage(const std::string& conversationId, std::string text,
                               std::string clientToken, UtcTime now) {
  InboxMessage message;
  message.id = "local:" + clientToken;
  message.conversationId = conversationId;
  message.direction = InboxDirection::outbound;
  message.author = InboxAuthor::operator_;
  message.kind = InboxMessageKind::text;
  message.text = std::move(text);
  message.clientToken = std::move(clientToken);
  message.status = InboxMessageStatus::pending;
  message.createdAt = now;
  return message;
}

// ---- Building and disposal ----

namespace {

// Who shows a conversation's thread, kept apart from the controller so a
// rebuilt controller still knows the screens of the one before.
const ProviderFamily<Provider<std::shared_ptr<ThreadViewers>>, std::string>
    inboxThreadViewersProvider{
        "inboxThreadViewersProvider",
        [](Ref&, const std::string&) { return std::make_shared<ThreadViewers>(); },
        {.autoDispose = true}};

}  // namespace

ThreadState ThreadController::build(Ref& ref) {
  log_ = createLogger("Inbox");
  viewers_ = ref.watch(inboxThreadViewersProvider(conversationId_));
  enabled_ = ref.watch(syncInboxOptInProvider);
  if (!enabled_) {
    return ThreadState{};
  }
  clock_.emplace(ref.watch(inboxClockProvider));
  InboxEventFeed feed = ref.watch(inboxEventsProvider);
  events_ = feed([this](const InboxConversationEvent& event) {
    if (event.conversationId != conversationId_) {
      return;
    }
    sync();
    if (event.unreadCount > 0) {
      readIfViewed();
    }
  });
  std::shared_ptr<InboxDraftBook> drafts = ref.read(inboxDraftBookProvider);
  ref.onDispose([this, drafts] {
    disposed_ = true;
    events_.cancel();
    endWaiters(false);
    // What the operator wrote and the server never confirmed goes back to
    // the composer instead of vanishing with the thread.
    for (const auto& [token, message] : pending_) {
      drafts->append(conversationId_, message.text.value_or(""));
    }
    pending_.clear();
  });
  listenInboxRealtime(ref, [this](bool realtime) { onConnection(realtime); });
  return ThreadState{};
}

Subscription ThreadController::view() {
  ThreadViewers& viewers = *viewers_;
  if (viewers.count++ == 0 && viewers.paused) {
    viewers.paused = false;
    if (enabled_) {
      const bool readDue = std::exchange(readDue_, false);
      afterResumed(readDue).detach();
    }
  }
  return Subscription([weak = std::weak_ptr<ThreadViewers>(viewers_)] {
    if (auto alive = weak.lock(); alive && --alive->count == 0) {
      alive->paused = true;
    }
  });
}

Task<void> ThreadController::afterResumed(bool readDue) {
  co_await guarded(yieldToLoop(), aliveGuard());
  sync();
  if (readDue) {
    markRead().detach();
  }
}

// ---- Connection and read marks ----

void ThreadController::onConnection(bool realtime) {
  const bool wasRealtime = realtime_;
  realtime_ = realtime;
  if (realtime && !wasRealtime) {
    endWaiters(true);
    afterConnected().detach();
  }
}

Task<void> ThreadController::afterConnected() {
  co_await guarded(yieldToLoop(), aliveGuard());
  if (disposed_) {
    co_return;
  }
  sync();
  readIfViewed();
}

void ThreadController::readIfViewed() {
  if (viewers_->count > 0) {
    markRead().detach();
  } else {
    readDue_ = true;
  }
}

Task<void> ThreadController::markRead() {
  if (!realtime_) {
    co_return;
  }
  try {
    auto& list = ref().read(inboxControllerProvider.notifier());
    Task<InboxConversation> call = list.markRead(conversationId_);
    co_await guarded(std::move(call), aliveGuard());
  } catch (const TaskCancelled&) {
    throw;
  } catch (...) {
    log_->warn("Inbox read failed: {}", inboxFailureOf(std::current_exception()).what());
  }
}

Task<bool> ThreadController::waitForConnection() {
  Completer<bool> waiter;
  Task<bool> task = waiter.task();
  waiters_.push_back(std::move(waiter));
  return task;
}

void ThreadController::endWaiters(bool connected) {
  auto waiters = std::move(waiters_);
  waiters_.clear();
  for (auto& waiter : waiters) {
    waiter.complete(connected);
  }
}

// ---- Pages ----

void ThreadController::sync() {
  if (!realtime_ || disposed_) {
    return;
  }
  if (fetchRunning_) {
    fetchAgain_ = true;
    return;
  }
  syncLoop().detach();
}

Task<ThreadController::ThreadPage> ThreadController::fetchPage(std::optional<std::string> before) {
  ThreadPage fetched;
  try {
    std::shared_ptr<InboxService> service = ref().read(inboxServiceProvider);
    Task<InboxMessagePage> call = service->messages(conversationId_, std::move(before));
    fetched.page = co_await guarded(std::move(call), aliveGuard());
  } catch (const TaskCancelled&) {
    throw;
  } catch (...) {
    fetched.failure = inboxFailureOf(std::current_exception());
  }
  co_return fetched;
}

Task<void> ThreadController::syncLoop() {
  fetchRunning_ = true;
  while (true) {
    fetchAgain_ = false;
    const bool first = !loaded_;
    Task<ThreadPage> fetch = fetchPage(std::nullopt);
    ThreadPage fetched = co_await std::move(fetch);
    if (fetched.failure) {
      InboxFailure failure = std::move(*fetched.failure);
      log_->warn("Inbox messages failed: {}", failure.what());
      if (!loaded_) {
        failure_ = std::move(failure);
      }
      emit();
      break;
    }
    const InboxMessagePage& page = fetched.page;
    if (first) {
      cursor_ = page.nextBefore;
      loaded_ = true;
      failure_.reset();
    } else if (page.nextBefore && !confirmed_.empty() &&
               std::none_of(page.messages.begin(), page.messages.end(),
                            [this](const InboxMessage& m) { return confirmed_.contains(m.id); })) {
      // More arrived than one page shows: start again from this page
      // rather than leave a hole between it and what was held.
      confirmed_.clear();
      cursor_ = page.nextBefore;
      ++generation_;
    }
    merge(page.messages);
    emit();
    if (!fetchAgain_ || !realtime_) {
      break;
    }
  }
  fetchRunning_ = false;
}

Task<void> ThreadController::loadOlder() {
  if (!cursor_ || loadingOlder_ || !realtime_ || disposed_) {
    co_return;
  }
  const std::int64_t generation = generation_;
  loadingOlder_ = true;
  emit();
  Task<ThreadPage> fetch = fetchPage(cursor_);
  ThreadPage fetched = co_await std::move(fetch);
  if (fetched.failure) {
    log_->warn("Inbox older messages failed: {}", fetched.failure->what());
    failure_ = std::move(fetched.failure);
  } else if (generation == generation_) {
    cursor_ = fetched.page.nextBefore;
    failure_.reset();
    merge(fetched.page.messages);
  }
  loadingOlder_ = false;
  emit();
}

void ThreadController::merge(const std::vector<InboxMessage>& messages) {
  for (const InboxMessage& message : messages) {
    if (!message.conversationId.empty() && message.conversationId != conversationId_) {
      continue;
    }
    if (message.clientToken) {
      std::erase_if(pending_,
                    [&](const auto& entry) { return entry.first == *message.clientToken; });
    }
    auto held = confirmed_.find(message.id);
    if (held != confirmed_.end() && held->second.status != InboxMessageStatus::pending &&
        message.status == InboxMessageStatus::pending) {
      continue;
    }
    confirmed_.insert_or_assign(message.id, message);
  }
}

void ThreadController::emit() {
  ThreadState next;
  for (const auto& [id, message] : confirmed_) {
    if (!hidden_.contains(id)) {
      next.messages.push_back(message);
    }
  }
  std::sort(next.messages.begin(), next.messages.end(), inboxChronological);
  for (const auto& [token, message] : pending_) {
    next.messages.push_back(message);
  }
  next.hasMore = cursor_.has_value();
  next.loadingOlder = loadingOlder_;
  next.loaded = loaded_;
  next.failure = failure_;
  setState(std::move(next));
}

// ---- Sending ----

std::string ThreadController::addPending(std::string text) {
  std::string token = uuidV4();
  pending_.emplace_back(token,
                        inboxLocalMessage(conversationId_, std::move(text), token, clock_->now()));
  emit();
  return token;
}

InboxMessage* ThreadController::pending(const std::string& clientToken) {
  for (auto& [token, message] : pending_) {
    if (token == clientToken) {
      return &message;
    }
  }
  return nullptr;
}

Task<void> ThreadController::send(std::string text) {
  std::string trimmed(trimUnicodeSpace(text));
  if (!enabled_ || disposed_ || trimmed.empty()) {
    co_return;
  }
  std::string token = addPending(std::move(trimmed));
  Task<void> delivery = deliver(std::move(token));
  co_await std::move(delivery);
}

Task<void> ThreadController::deliver(std::string clientToken) {
  const InboxMessage* local = pending(clientToken);
  if (local == nullptr) {
    co_return;
  }
  const std::string text = local->text.value_or("");
  // The thread stays while its message is on its way, even without a screen.
  ProviderSubscription keepAlive =
      ref().container().listen(inboxThreadProvider(conversationId_), [](const ThreadState&) {});
  int timeoutRetries = 0;
  while (true) {
    if (!realtime_) {
      Task<bool> connected = waitForConnection();
      const bool connectedNow = co_await guarded(std::move(connected), aliveGuard());
      if (!connectedNow) {
        co_return;
      }
    }
    std::exception_ptr error;
    InboxMessage answer;
    try {
      std::shared_ptr<InboxService> service = ref().read(inboxServiceProvider);
      Task<InboxMessage> call = service->send(conversationId_, text, clientToken);
      answer = co_await guarded(std::move(call), aliveGuard());
    } catch (const TaskCancelled&) {
      throw;
    } catch (...) {
      error = std::current_exception();
    }
    if (!error) {
      merge({answer});
      emit();
      co_return;
    }
    InboxFailure failure = inboxFailureOf(error);
    co_await guarded(yieldToLoop(), aliveGuard());
    if (pending(clientToken) == nullptr) {
      // The server's copy arrived with a page meanwhile: it was delivered.
      co_return;
    }
    if (failure.code() == InboxFailureCode::unavailable && !realtime_) {
      continue;
    }
    if (failure.code() == InboxFailureCode::timeout && timeoutRetries < kInboxSendTimeoutRetries) {
      ++timeoutRetries;
      continue;
    }
    log_->warn("Inbox send failed: {}", failure.what());
    pending(clientToken)->status = InboxMessageStatus::failed;
    emit();
    co_return;
  }
}

Task<void> ThreadController::retry(std::string messageId) {
  if (!enabled_ || disposed_) {
    co_return;
  }
  for (auto& [token, message] : pending_) {
    if (message.id != messageId) {
      continue;
    }
    if (message.status != InboxMessageStatus::failed || !message.clientToken) {
      co_return;
    }
    message.status = InboxMessageStatus::pending;
    emit();
    Task<void> delivery = deliver(token);
    co_await std::move(delivery);
    co_return;
  }
  auto held = confirmed_.find(messageId);
  if (held == confirmed_.end() || held->second.status != InboxMessageStatus::failed ||
      hidden_.contains(messageId)) {
    co_return;
  }
  std::string text = trimmedThreadText(held->second.text);
  if (text.empty()) {
    co_return;
  }
  hidden_.insert(messageId);
  std::string token = addPending(std::move(text));
  Task<void> delivery = deliver(std::move(token));
  co_await std::move(delivery);
}

Task<void> ThreadController::resendUncertain(std::string messageId) {
  if (!enabled_ || disposed_) {
    co_return;
  }
  auto held = confirmed_.find(messageId);
  if (held == confirmed_.end() || held->second.status != InboxMessageStatus::uncertain ||
      held->second.direction != InboxDirection::outbound) {
    co_return;
  }
  std::string text = trimmedThreadText(held->second.text);
  if (text.empty()) {
    co_return;
  }
  std::string token = addPending(std::move(text));
  Task<void> delivery = deliver(std::move(token));
  co_await std::move(delivery);
}

const ProviderFamily<NotifierProvider<ThreadController>, std::string> inboxThreadProvider{
    "inboxThreadProvider", {.autoDispose = true}};

}  // namespace pdv
