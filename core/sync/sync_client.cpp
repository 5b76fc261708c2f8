#include "core/sync/sync_client.h"

#include <glib.h>
#include <libsoup/soup.h>

#include <cmath>
#include <random>
#include <utility>

#include "base/async/background.h"
#include "base/async/main_context.h"
#include "base/crypto/uuid.h"
#include "core/logging/logger.h"
#include "core/models/json/json_format_error.h"
#include "core/models/json/json_text.h"
#include "core/store/preferences_service.h"
#include "core/sync/sync_address.h"
#include "core/sync/web_socket_channel.h"

namespace pdv {

namespace {

std::shared_ptr<spdlog::logger> log() {
  static auto logger = createLogger("SyncClient");
  return logger;
}

std::function<double()> randomJitter() {
  auto engine = std::make_shared<std::mt19937_64>(std::random_device{}());
  return [engine] {
    std::uniform_real_distribution<double> factor(0.8, 1.2);
    return factor(*engine);
  };
}

// A frame is read once and let go as a whole (its records are copied into
// models), so it lives in an arena of its own.
boost::json::value decodeJson(const std::string& text) {
  return parseJsonTextInArena(text);
}

std::string describeValue(const boost::json::value* value) {
  if (value == nullptr) {
    return "null";
  }
  // Bounded: a hostile frame must not put its whole body into the log.
  constexpr std::size_t kMaxLogged = 80;
  std::string text = value->is_string() ? std::string(value->get_string()) : toJsonText(*value);
  if (text.size() > kMaxLogged) {
    text.resize(kMaxLogged);
    text += "…";
  }
  return text;
}

// Logs a failed task's error; a cancellation (owner gone) is not one.
void logFailure(const std::exception_ptr& error, const char* format,
                spdlog::level::level_enum level) {
  try {
    std::rethrow_exception(error);
  } catch (const TaskCancelled&) {
  } catch (const std::exception& e) {
    log()->log(level, fmt::runtime(format), e.what());
  } catch (...) {
    log()->log(level, fmt::runtime(format), "unknown error");
  }
}

std::string durationText(std::chrono::microseconds d) {
  const double seconds = static_cast<double>(d.count()) / 1e6;
  char text[48];
  std::snprintf(text, sizeof text, "%.1fs", seconds);
  return text;
}

}  // namespace

SyncClient::SyncClient(SyncConfig config, bool stopsAfterRepeatedAuthRejection,
                       Dependencies dependencies)
    : config_(std::move(config)),
      stopsAfterRepeatedAuthRejection_(stopsAfterRepeatedAuthRejection),
      scheduler_(dependencies.scheduler),
      clock_(dependencies.clock),
      preferences_(std::move(dependencies.preferences)),
      jitter_(dependencies.jitter ? std::move(dependencies.jitter) : randomJitter()),
      soupSession_(soup_session_new()),
      tracker_(dependencies.clock),
      status_(ConnectionStatus{}),
      session_(SyncSessionState::idle()) {}

SyncClient::~SyncClient() {
  disposed_ = true;
  reconnectTimer_.cancel();
  clockTimer_.cancel();
  activityTimer_.cancel();
  failPending();
  if (channel_) {
    channel_->unlisten();
    channel_.reset();
  }
  g_object_unref(soupSession_);
}

// ---- Connection ----

Task<bool> SyncClient::connect(TokenProvider tokenProvider, std::string deviceId, bool replay,
                               std::string tenantId) {
  if (disposed_) {
    co_return false;
  }
  if (connectInProgress_) {
    log()->debug("connect(): already in progress, skipping duplicate call");
    co_return false;
  }
  connectInProgress_ = true;
  connectionWanted_ = true;
  credentials_ = StoredCredentials{tokenProvider, deviceId, tenantId};
  const auto guard = alive_.guard();

  std::optional<std::string> token;
  try {
    Task<std::optional<std::string>> tokenTask = tokenProvider();
    token = co_await guarded(std::move(tokenTask), guard);
  } catch (...) {
    endConnectAttempt();
    throw;
  }
  if (!token || token->empty()) {
    updateState(SyncConnectionState::error, "No access token");
    scheduleReconnect();
    endConnectAttempt();
    co_return false;
  }

  if (auto previous = std::move(channel_)) {
    co_await guarded(closeChannel(std::move(previous)), guard);
  }
  updateState(SyncConnectionState::connecting);
  log()->info("Connecting to {}...", config_.wsUrl);

  const bool inbox = wantedInbox_;
  const std::optional<std::string> printStore = wantedPrintStore_;
  std::string url = syncSocketAddress(config_.wsUrl, deviceId, replay, inbox, printStore);
  std::string authorization = "Bearer " + *token;
  token.reset();

  std::shared_ptr<WebSocketChannel> channel;
  std::optional<WebSocketOpenError> failure;
  try {
    Task<std::shared_ptr<WebSocketChannel>> opening = WebSocketChannel::open(
        soupSession_, std::move(url), std::move(authorization), scheduler_, kReadyLimit);
    channel = co_await guarded(std::move(opening), guard);
  } catch (const WebSocketOpenError& e) {
    failure = e;
  } catch (const std::exception& e) {
    failure = WebSocketOpenError(e.what(), 0);
  }

  if (failure) {
    log()->error("Connection failed: {}", failure->what());
    updateState(SyncConnectionState::error, std::string(failure->what()));
    if (failure->isAuthRejection()) {
      handleAuthRejection(failure->what());
    } else {
      scheduleReconnect();
    }
    endConnectAttempt();
    co_return false;
  }

  if (disposed_ || !connectionWanted_) {
    // Disconnected (or signed out) while the socket was opening: it stays
    // closed.
    co_await guarded(closeChannel(std::move(channel)), guard);
    endConnectAttempt();
    co_return false;
  }

  channel_ = std::move(channel);
  openedInbox_ = inbox;
  openedPrintStore_ = printStore;
  listenTo(*channel_);
  attempt_ = 0;
  rejectedOnce_ = false;
  if (replay) {
    updateState(SyncConnectionState::realtime);
    log()->info("Connected with replay - entered realtime mode");
  } else {
    updateState(SyncConnectionState::authenticated);
    log()->info("Connected and authenticated successfully");
  }
  endConnectAttempt();
  co_return true;
}

void SyncClient::endConnectAttempt() {
  connectInProgress_ = false;
  reconnectIfHandshakeChanged();
}

void SyncClient::listenTo(WebSocketChannel& channel) {
  channel.listen(WebSocketChannel::Handlers{
      .onMessage = [this](std::string payload,
                          bool binary) { onSocketMessage(std::move(payload), binary); },
      .onError = [this](const std::string& error) { onSocketError(error); },
      .onClosed = [this](int code, const std::string& reason) { onSocketClosed(code, reason); },
  });
}

Task<void> SyncClient::closeChannel(std::shared_ptr<WebSocketChannel> channel) {
  if (!channel) {
    co_return;
  }
  channel->unlisten();
  try {
    co_await channel->close(scheduler_, kCloseLimit);
  } catch (const std::exception& e) {
    log()->debug("Channel close failed: {}", e.what());
  }
}

void SyncClient::retireChannel() {
  if (auto channel = std::move(channel_)) {
    channel->unlisten();
    postToMainContext([channel] {});
  }
}

void SyncClient::updateState(SyncConnectionState state, std::optional<std::string> error,
                             std::optional<int> attempt) {
  if (disposed_) {
    return;
  }
  if (isConnectedState(state)) {
    if (!clockTimer_.active()) {
      clockTimer_ = scheduler_.every(kClockCheckPeriod, [this] { onClockTick(); });
    }
  } else {
    clockTimer_.cancel();
  }
  if (state == SyncConnectionState::realtime) {
    recordActivity();
    saveActivity();
  }
  status_.set(ConnectionStatus{state, std::move(error), attempt.value_or(attempt_)});
}

void SyncClient::scheduleReconnect() {
  if (disposed_ || !connectionWanted_) {
    return;
  }
  if (!credentials_) {
    log()->warn("Cannot reconnect: missing credentials");
    return;
  }
  if (reconnectTimer_.active()) {
    return;
  }
  const auto delay = reconnectDelay(attempt_, jitter_());
  if (attempt_ < kMaxAttempt) {
    ++attempt_;
  }
  log()->info("Scheduling reconnect in {}s (attempt {})",
              std::chrono::duration_cast<std::chrono::seconds>(delay).count(), attempt_);
  updateState(SyncConnectionState::reconnecting, std::nullopt, attempt_);
  reconnectTimer_ = scheduler_.after(delay, [this] {
    if (!credentials_ || !connectionWanted_) {
      log()->warn("Reconnect aborted: credentials went away");
      return;
    }
    reconnectNow();
  });
}

void SyncClient::reconnectNow() {
  if (!credentials_) {
    return;
  }
  const StoredCredentials stored = *credentials_;
  connect(stored.tokenProvider, stored.deviceId, true, stored.tenantId)
      .onComplete([](TaskResult<bool> result) {
        if (!result) {
          logFailure(result.error(), "Reconnect failed: {}", spdlog::level::warn);
        }
      });
}

void SyncClient::forceReconnectNow() {
  if (disposed_) {
    return;
  }
  if (!connectionWanted_) {
    log()->info("forceReconnectNow: no connection wanted; skipping");
    return;
  }
  if (!credentials_) {
    log()->warn("forceReconnectNow: no credentials; skipping");
    return;
  }
  reconnectTimer_.cancel();
  attempt_ = 0;
  log()->info("Force-reconnect triggered by connectivity event");
  reconnectNow();
}

void SyncClient::handleAuthRejection(const std::string& error) {
  log()->error("Sync upgrade rejected by the server: {}", error);
  authErrors_.emit(kSessionExpired);
  if (rejectedOnce_ && stopsAfterRepeatedAuthRejection_) {
    log()->warn("Token rejected twice; not reconnecting again");
    return;
  }
  rejectedOnce_ = true;
  scheduleReconnect();
}

void SyncClient::setInboxOptIn(bool optIn) {
  if (optIn == wantedInbox_) {
    return;
  }
  wantedInbox_ = optIn;
  reconnectIfHandshakeChanged();
}

void SyncClient::setPrintStore(std::optional<std::string> storeId) {
  if (storeId == wantedPrintStore_) {
    return;
  }
  wantedPrintStore_ = std::move(storeId);
  reconnectIfHandshakeChanged();
}

void SyncClient::reconnectIfHandshakeChanged() {
  if (disposed_ || connectInProgress_ || !channel_ ||
      status_.get().state != SyncConnectionState::realtime) {
    return;
  }
  std::vector<std::string> parts;
  if (wantedInbox_ != openedInbox_) {
    parts.push_back(std::string("inbox push ") + (wantedInbox_ ? "on" : "off"));
  }
  if (wantedPrintStore_ != openedPrintStore_) {
    parts.push_back("print store " + wantedPrintStore_.value_or("none"));
  }
  if (parts.empty()) {
    return;
  }
  std::string joined;
  for (const auto& part : parts) {
    joined += (joined.empty() ? "" : ", ") + part;
  }
  log()->info("Handshake changed ({}); reconnecting", joined);
  updateState(SyncConnectionState::reconnecting);
  failPending();
  reconnectTimer_.cancel();
  auto channel = std::move(channel_);
  channel->unlisten();
  applyHandshakeChange(std::move(channel)).detach();
}

Task<void> SyncClient::applyHandshakeChange(std::shared_ptr<WebSocketChannel> channel) {
  const auto guard = alive_.guard();
  co_await guarded(closeChannel(std::move(channel)), guard);
  if (disposed_ || channel_ || !credentials_ || !connectionWanted_ ||
      status_.get().state == SyncConnectionState::disconnected) {
    co_return;
  }
  const StoredCredentials stored = *credentials_;
  try {
    Task<bool> reconnecting = connect(stored.tokenProvider, stored.deviceId, true, stored.tenantId);
    co_await guarded(std::move(reconnecting), guard);
  } catch (const TaskCancelled&) {
    throw;
  } catch (const std::exception& e) {
    log()->error("Reconnect after the handshake change failed: {}", e.what());
    updateState(SyncConnectionState::error, std::string(e.what()));
    scheduleReconnect();
  }
}

Task<void> SyncClient::disconnect(Credentials credentials) {
  log()->info("Disconnecting...");
  saveActivity();
  connectionWanted_ = false;
  reconnectTimer_.cancel();
  if (credentials == Credentials::forget) {
    credentials_.reset();
  }
  // Nobody waits for a lost connection: calls end now, not after the close.
  failPending();
  const auto guard = alive_.guard();
  if (auto channel = std::move(channel_)) {
    co_await guarded(closeChannel(std::move(channel)), guard);
  }
  updateState(SyncConnectionState::disconnected);
  if (!disposed_) {
    session_.set(SyncSessionState::idle());
  }
}

Task<void> SyncClient::dispose() {
  if (disposed_) {
    co_return;
  }
  const auto guard = alive_.guard();
  co_await guarded(disconnect(), guard);
  disposed_ = true;
  // Let the frames already read finish, but not forever.
  Completer<void> drained;
  Task<void> drainedTask = drained.task();
  auto markDrained = [drained]() mutable {
    drained.complete();
    return ready();
  };
  frameChain_.run(std::move(markDrained)).detach();
  Completer<void> limitReached = drained;
  Timer limit =
      scheduler_.after(kCloseLimit, [limitReached]() mutable { limitReached.complete(); });
  co_await guarded(std::move(drainedTask), guard);
}

bool SyncClient::isConnected() const {
  return status_.get().isConnected();
}

bool SyncClient::isRealtime() const {
  return status_.get().isRealtime();
}

// ---- Inbound frames ----

void SyncClient::onSocketMessage(std::string payload, bool binary) {
  if (disposed_) {
    return;
  }
  const auto reading = tracker_.read();
  auto guard = alive_.guard();
  auto work = [this, guard, payload = std::move(payload), binary, reading]() mutable {
    if (!guard) {
      return ready();
    }
    return handleFrame(std::move(payload), binary, reading);
  };
  frameChain_.run(std::move(work)).onComplete([](TaskResult<void> result) {
    if (!result) {
      logFailure(result.error(), "Unhandled error dispatching frame: {}", spdlog::level::err);
    }
  });
}

Task<void> SyncClient::handleFrame(std::string payload, bool binary,
                                   ServerTimeTracker::Reading reading) {
  const auto guard = alive_.guard();
  try {
    if (binary &&
        g_utf8_validate(payload.data(), static_cast<gssize>(payload.size()), nullptr) == FALSE) {
      throw JsonFormatError("binary frame is not UTF-8");
    }
    const std::size_t characters = static_cast<std::size_t>(
        g_utf8_strlen(payload.data(), static_cast<gssize>(payload.size())));
    log()->debug("RX: <payload {} bytes>", characters);
    // Built in place, never assigned: assigning moves a value into the
    // storage of the one assigned to, which copies a frame out of its arena.
    std::optional<boost::json::value> decoded;
    if (characters <= kInlineDecodeLimit) {
      decoded.emplace(decodeJson(payload));
    } else {
      Task<boost::json::value> decoding = runInBackground(&decodeJson, std::move(payload));
      decoded.emplace(co_await guarded(std::move(decoding), guard));
    }
    boost::json::value& value = *decoded;
    if (!value.is_object()) {
      throw JsonFormatError("frame is not a JSON object");
    }
    if (disposed_) {
      co_return;
    }
    const auto& frame = value.get_object();
    const auto* typeValue = frame.if_contains("type");
    std::optional<EventType> type;
    if (typeValue != nullptr && typeValue->is_string()) {
      type = EventType::fromString(typeValue->get_string());
    }
    if (!type) {
      log()->warn("Ignoring frame with unknown type: {}", describeValue(typeValue));
      co_return;
    }
    if (*type == EventType::rpc) {
      handleRpcReply(frame);
      co_return;
    }
    // The frame is not read again: its records move into the event.
    SyncEvent event = SyncEvent::fromJson(std::move(value.get_object()));
    recordActivity();
    if (*type == EventType::ping) {
      log()->debug("Received ping from server");
      if (event.timestamp) {
        tracker_.learn(*event.timestamp, reading);
      }
      co_return;
    }
    handleSyncEvent(std::move(event), reading);
  } catch (const TaskCancelled&) {
    throw;
  } catch (const std::exception& e) {
    log()->error("Error parsing message: {}", e.what());
  }
}

void SyncClient::handleSyncEvent(SyncEvent event, const ServerTimeTracker::Reading& reading) {
  if (event.isSyncData()) {
    if (event.timestamp) {
      tracker_.learn(*event.timestamp, reading);
    }
    const std::optional<ResourceType> resource = event.resource;
    const std::int64_t rows = event.data && event.data->is_array()
                                  ? static_cast<std::int64_t>(event.data->get_array().size())
                                  : 1;
    dataEvents_.emit(std::move(event));
    if (resource) {
      if (const auto* status = session_.get().statusOf(*resource)) {
        setResourceProgress(*resource, ResourceSyncState::syncing, status->itemsReceived + rows);
      }
    }
  } else if (event.isSyncEnd()) {
    if (event.resource) {
      endEvents_.emit(SyncEndEvent{event.cursor, *event.resource});
    }
  } else if (event.isSyncConfirm()) {
    if (event.eventId) {
      if (auto it = pendingPushes_.find(*event.eventId); it != pendingPushes_.end()) {
        auto pending = std::move(it->second);
        pendingPushes_.erase(it);
        pending.timer.cancel();
        pending.completer.complete(PushResult::ok());
        log()->debug("Push confirmed: {}", *event.eventId);
      }
    }
  } else if (event.isSyncReady()) {
    updateState(SyncConnectionState::realtime);
    log()->info("Entered realtime mode");
    reconnectIfHandshakeChanged();
  } else if (event.isSyncResync()) {
    log()->warn("Server requested resync");
    if (credentials_ && preferences_) {
      try {
        preferences_->clearSyncCursors(credentials_->tenantId);
      } catch (const std::exception& e) {
        log()->error("Clearing the sync cursors failed: {}", e.what());
      }
    }
    resyncRequested_.emit();
  } else if (event.isSyncError()) {
    const std::string message = event.message.value_or("Sync error");
    log()->error("Sync error for eventId {}: {}", event.eventId.value_or("null"), message);
    if (!event.eventId) {
      pullErrors_.emit(message);
    } else if (auto it = pendingPushes_.find(*event.eventId); it != pendingPushes_.end()) {
      auto pending = std::move(it->second);
      pendingPushes_.erase(it);
      pending.timer.cancel();
      pending.completer.complete(PushResult::error(message));
    }
  }
}

void SyncClient::handleRpcReply(const boost::json::object& frame) {
  const auto* id = frame.if_contains("eventId");
  if (id == nullptr || !id->is_string()) {
    log()->warn("rpc frame without eventId; ignoring");
    return;
  }
  const std::string eventId(id->get_string());
  auto it = pendingRpcs_.find(eventId);
  if (it == pendingRpcs_.end()) {
    log()->warn("rpc frame for unknown eventId={}", eventId);
    return;
  }
  // Read everything before taking the call out: an unreadable reply leaves
  // the call to its time limit.
  RpcResult result = RpcResult::fromReply(frame);
  auto pending = std::move(it->second);
  pendingRpcs_.erase(it);
  pending.timer.cancel();
  pending.completer.complete(std::move(result));
}

void SyncClient::onSocketError(const std::string& error) {
  log()->error("WebSocket error: {}", error);
  updateState(SyncConnectionState::error, error);
  scheduleReconnect();
}

void SyncClient::onSocketClosed(int code, const std::string& reason) {
  log()->warn("WebSocket disconnected (code: {}, reason: {})", code, reason);
  retireChannel();
  failPending();
  if (status_.get().state != SyncConnectionState::disconnected) {
    scheduleReconnect();
    if (!reconnectTimer_.active()) {
      updateState(SyncConnectionState::reconnecting);
    }
  }
}

void SyncClient::failPending() {
  auto rpcs = std::exchange(pendingRpcs_, {});
  for (auto& [id, pending] : rpcs) {
    pending.timer.cancel();
    pending.completer.complete(
        RpcResult::error(RpcResult::kDisconnected, "Conexão perdida durante chamada rpc"));
  }
  auto pushes = std::exchange(pendingPushes_, {});
  for (auto& [id, pending] : pushes) {
    pending.timer.cancel();
    pending.completer.complete(PushResult::error("Connection lost"));
  }
}

// ---- Outbound ----

void SyncClient::send(const SyncEvent& event) {
  if (!channel_) {
    log()->warn("Cannot send: channel is null");
    return;
  }
  const std::string text = event.toJsonString();
  log()->debug("TX: {}/{} ({}B)", event.type.wire(), event.action.value_or("null"), text.size());
  try {
    channel_->sendText(text);
  } catch (const WebSocketClosedError& e) {
    log()->warn("Cannot send: sink already closed ({})", e.what());
  }
}

Task<void> SyncClient::startSync() {
  if (!isConnected()) {
    log()->warn("Cannot start sync: not connected");
    co_return;
  }
  log()->info("Starting sync session...");
  send(SyncEvent::syncStart());
  updateState(SyncConnectionState::syncing);
}

Task<void> SyncClient::pullResource(ResourceType resource, std::optional<std::string> cursor) {
  if (!isConnected()) {
    log()->warn("Cannot pull: not in sync state");
    co_return;
  }
  log()->debug("Pulling resource: {}", resource.jsonKey());
  setResourceProgress(resource, ResourceSyncState::syncing);
  send(SyncEvent::syncPull(std::move(cursor), resource));
}

Task<void> SyncClient::completeSync() {
  log()->info("Completing sync session...");
  send(SyncEvent::syncComplete());
  co_return;
}

void SyncClient::confirmEvent(const std::string& eventId,
                              const std::optional<std::string>& streamId) {
  send(SyncEvent::syncConfirm(eventId, streamId));
}

Task<RpcResult> SyncClient::sendRpcRequest(std::string action, boost::json::object params,
                                           Duration timeout) {
  if (!isConnected() || !channel_) {
    co_return RpcResult::error(RpcResult::kNotConnected, "Sem conexão com o sync-server");
  }
  const std::string eventId = uuidV4();
  boost::json::object frame = std::move(params);
  frame.erase("type");
  frame.erase("action");
  frame.erase("eventId");
  frame["type"] = "rpc";
  frame["action"] = action;
  frame["eventId"] = eventId;
  log()->debug("rpc request: action={} eventId={}", action, eventId);

  PendingRpc& pending = pendingRpcs_[eventId];
  Task<RpcResult> answer = pending.completer.task();
  pending.timer = scheduler_.after(timeout, [this, eventId, action] {
    auto it = pendingRpcs_.find(eventId);
    if (it == pendingRpcs_.end()) {
      return;
    }
    log()->warn("rpc request timeout: action={} eventId={}", action, eventId);
    auto entry = std::move(it->second);
    pendingRpcs_.erase(it);
    entry.completer.complete(
        RpcResult::error(RpcResult::kTimeout, "O servidor demorou para responder"));
  });
  try {
    channel_->sendText(toJsonText(frame));
  } catch (const std::exception& e) {
    log()->error("rpc request failed: {}", e.what());
    if (auto it = pendingRpcs_.find(eventId); it != pendingRpcs_.end()) {
      auto entry = std::move(it->second);
      pendingRpcs_.erase(it);
      entry.completer.complete(RpcResult::error(RpcResult::kInternal, e.what()));
    }
  }
  // Not guarded: the client completes every waiting call before it goes, and
  // nothing here touches it afterwards.
  co_return co_await std::move(answer);
}

Task<PushResult> SyncClient::pushToServer(boost::json::object record, std::string eventId,
                                          ResourceType resource, Duration timeout) {
  if (!isConnected()) {
    log()->warn("Cannot push: not connected");
    co_return PushResult::error("Not connected");
  }
  if (auto it = pendingPushes_.find(eventId); it != pendingPushes_.end()) {
    // A re-sent item replaces the one still waiting.
    auto replaced = std::move(it->second);
    pendingPushes_.erase(it);
    replaced.completer.complete(PushResult::error("Push replaced by a newer attempt"));
  }
  PendingPush& pending = pendingPushes_[eventId];
  Task<PushResult> answer = pending.completer.task();
  pending.timer = scheduler_.after(timeout, [this, eventId] {
    auto it = pendingPushes_.find(eventId);
    if (it == pendingPushes_.end()) {
      return;
    }
    log()->warn("Push timeout for eventId: {}", eventId);
    auto entry = std::move(it->second);
    pendingPushes_.erase(it);
    entry.completer.complete(PushResult::error("Timeout waiting for server confirmation"));
  });
  log()->debug("Pushing to {} (eventId: {})", resource.jsonKey(), eventId);
  try {
    boost::json::array rows;
    rows.push_back(std::move(record));
    send(SyncEvent::syncPush(std::move(rows), eventId, resource));
  } catch (...) {
    // The waiting side is never awaited now; settle it so nothing dangles.
    if (auto it = pendingPushes_.find(eventId); it != pendingPushes_.end()) {
      auto entry = std::move(it->second);
      pendingPushes_.erase(it);
      entry.completer.complete(PushResult::error("Push frame could not be written"));
    }
    throw;
  }
  co_return co_await std::move(answer);
}

// ---- Sync session progress ----

void SyncClient::initSyncSession(const std::vector<ResourceType>& resources) {
  session_.set(SyncSessionState::starting(
      resources, std::chrono::floor<std::chrono::microseconds>(clock_.nowUtc())));
}

void SyncClient::setCurrentResource(ResourceType resource) {
  session_.set(
      session_.get().copyWith({.phase = SyncSessionPhase::pulling, .currentResource = resource}));
}

void SyncClient::markResourceComplete(ResourceType resource) {
  setResourceProgress(resource, ResourceSyncState::complete);
  session_.set(
      session_.get().copyWith({.completedResources = session_.get().completedResources + 1}));
}

void SyncClient::completeSyncSession() {
  session_.set(session_.get().copyWith(
      {.phase = SyncSessionPhase::complete,
       .completedAt = std::chrono::floor<std::chrono::microseconds>(clock_.nowUtc())}));
}

void SyncClient::failSyncSession(std::string error) {
  session_.set(
      session_.get().copyWith({.phase = SyncSessionPhase::failed, .error = std::move(error)}));
}

void SyncClient::setResourceProgress(ResourceType resource, ResourceSyncState state,
                                     std::optional<std::int64_t> items) {
  const auto& current = session_.get();
  std::vector<ResourceSyncStatus> statuses = current.resourceStatus;
  const auto* previous = current.statusOf(resource);
  const ResourceSyncStatus updated{
      resource, state, items.value_or(previous != nullptr ? previous->itemsReceived : 0)};
  bool replaced = false;
  for (auto& status : statuses) {
    if (status.resource == resource) {
      status = updated;
      replaced = true;
    }
  }
  if (!replaced) {
    statuses.push_back(updated);
  }
  session_.set(current.copyWith({.resourceStatus = std::move(statuses), .error = current.error}));
}

// ---- Activity and device clock ----

void SyncClient::recordActivity() {
  if (!credentials_) {
    return;
  }
  lastActivity_ = std::chrono::floor<std::chrono::microseconds>(clock_.nowUtc());
  if (!activityTimer_.active()) {
    activityTimer_ = scheduler_.after(kActivitySaveDelay, [this] { saveActivity(); });
  }
}

void SyncClient::saveActivity() {
  activityTimer_.cancel();
  const auto time = std::exchange(lastActivity_, std::nullopt);
  if (!time || !credentials_ || !preferences_) {
    return;
  }
  try {
    preferences_->saveLastConnectionActivityAt(*time, credentials_->tenantId);
  } catch (const std::exception& e) {
    log()->warn("Saving the connection activity failed: {}", e.what());
  }
}

void SyncClient::onClockTick() {
  if (!isConnected() || !tracker_.shouldAskServer()) {
    return;
  }
  log()->warn("Device clock moved {} on its own; asking the server for the time",
              durationText(tracker_.deviceClockJump()));
  send(SyncEvent::ping());
}

}  // namespace pdv
