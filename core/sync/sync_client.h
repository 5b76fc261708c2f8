#pragma once
// The terminal's one WebSocket connection to the sync server: connecting
// with the session's credentials, reconnecting with back-off, reading
// inbound frames strictly in order, remote calls and pushes with their time
// limits, the server clock, and the published progress of a full sync.

#include <boost/json/object.hpp>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/async/alive_token.h"
#include "base/async/async_chain.h"
#include "base/async/signal.h"
#include "base/async/task.h"
#include "base/async/value.h"
#include "base/time/clock.h"
#include "base/time/scheduler.h"
#include "base/time/timer.h"
#include "core/config/sync_config.h"
#include "core/sync/connection_status.h"
#include "core/sync/push_result.h"
#include "core/sync/resource_type.h"
#include "core/sync/rpc_result.h"
#include "core/sync/server_time_tracker.h"
#include "core/sync/sync_event.h"
#include "core/sync/sync_session_state.h"

typedef struct _SoupSession SoupSession;

namespace pdv {

class PreferencesService;
class WebSocketChannel;

// One end frame: the pull of `resource` finished at `cursor`.
struct SyncEndEvent {
  std::optional<std::string> cursor;
  ResourceType resource;
};

class SyncClient {
 public:
  using Duration = Scheduler::Duration;
  // The current access token, or nothing.
  using TokenProvider = std::function<Task<std::optional<std::string>>()>;

  static constexpr Duration kReadyLimit = std::chrono::seconds(10);
  static constexpr Duration kCloseLimit = std::chrono::seconds(2);
  static constexpr Duration kClockCheckPeriod = std::chrono::seconds(5);
  static constexpr Duration kActivitySaveDelay = std::chrono::seconds(30);
  static constexpr Duration kDefaultRpcTimeout = std::chrono::seconds(5);
  static constexpr Duration kDefaultPushTimeout = std::chrono::seconds(30);
  static constexpr int kMaxAttempt = 30;
  // Texts up to this many characters are decoded inline; longer ones on a
  // worker thread.
  static constexpr std::size_t kInlineDecodeLimit = 65536;
  static constexpr const char* kSessionExpired = "Sessão expirada. Faça login novamente.";

  struct Dependencies {
    Scheduler& scheduler;
    const Clock& clock;
    // Where the connection activity is stored and cursors are cleared on a
    // resync; nothing is stored without it.
    std::shared_ptr<PreferencesService> preferences;
    // The back-off jitter factor, uniform in [0.8, 1.2); random when empty.
    std::function<double()> jitter;
  };

  // What disconnect() does with the remembered credentials.
  enum class Credentials { keep, forget };

  SyncClient(SyncConfig config, bool stopsAfterRepeatedAuthRejection, Dependencies dependencies);
  ~SyncClient();
  SyncClient(const SyncClient&) = delete;
  SyncClient& operator=(const SyncClient&) = delete;

  // Opens the socket; true when it is open. A second call while one runs
  // returns false at once. Remembers the credentials for reconnects and
  // marks the connection as wanted.
  Task<bool> connect(TokenProvider tokenProvider, std::string deviceId, bool replay,
                     std::string tenantId);
  // Closes the socket and stops reconnecting until the next connect(). With
  // Credentials::forget (sign-out) the stored credentials are dropped too,
  // so nothing can bring the connection back by itself.
  Task<void> disconnect(Credentials credentials = Credentials::keep);
  Task<void> dispose();
  // A connectivity change: reconnects at once, but only while a connection
  // is wanted (after connect(), before disconnect()).
  void forceReconnectNow();

  void setInboxOptIn(bool optIn);
  void setPrintStore(std::optional<std::string> storeId);

  Task<void> startSync();
  Task<void> pullResource(ResourceType resource, std::optional<std::string> cursor);
  Task<void> completeSync();
  void confirmEvent(const std::string& eventId, const std::optional<std::string>& streamId);

  // Remote call: never throws for network or server trouble; the result says
  // what happened ("not_connected", "timeout", "internal", "disconnected" or
  // the server's own code).
  Task<RpcResult> sendRpcRequest(std::string action, boost::json::object params,
                                 Duration timeout = kDefaultRpcTimeout);
  // One record to the server, waiting for its confirmation. Only a failure to
  // write the frame itself reaches the caller as an exception.
  Task<PushResult> pushToServer(boost::json::object record, std::string eventId,
                                ResourceType resource, Duration timeout = kDefaultPushTimeout);

  // Progress of a full sync (driven by the orchestrator).
  void initSyncSession(const std::vector<ResourceType>& resources);
  void setCurrentResource(ResourceType resource);
  void markResourceComplete(ResourceType resource);
  void completeSyncSession();
  void failSyncSession(std::string error);

  bool isConnected() const;
  bool isRealtime() const;
  bool isConnectionWanted() const { return connectionWanted_; }
  // The handshake values the next socket will be opened with.
  bool inboxOptIn() const { return wantedInbox_; }
  const std::optional<std::string>& printStore() const { return wantedPrintStore_; }
  UtcTime serverNow() const { return tracker_.now(); }
  const ServerTimeTracker& timeTracker() const { return tracker_; }

  const ConnectionStatus& currentConnectionStatus() const { return status_.get(); }
  Value<ConnectionStatus>& connectionState() { return status_; }
  const SyncSessionState& currentSyncSession() const { return session_.get(); }
  Value<SyncSessionState>& syncSessionState() { return session_; }
  Signal<SyncEvent>& syncDataEvents() { return dataEvents_; }
  Signal<SyncEndEvent>& syncEndEvents() { return endEvents_; }
  Signal<std::string>& pullErrors() { return pullErrors_; }
  Signal<void>& resyncRequested() { return resyncRequested_; }
  Signal<std::string>& authErrors() { return authErrors_; }

  std::size_t pendingRpcCount() const { return pendingRpcs_.size(); }
  std::size_t pendingPushCount() const { return pendingPushes_.size(); }

 private:
  struct StoredCredentials {
    TokenProvider tokenProvider;
    std::string deviceId;
    std::string tenantId;
  };
  struct PendingRpc {
    Completer<RpcResult> completer;
    Timer timer;
  };
  struct PendingPush {
    Completer<PushResult> completer;
    Timer timer;
  };

  void updateState(SyncConnectionState state, std::optional<std::string> error = std::nullopt,
                   std::optional<int> attempt = std::nullopt);
  void scheduleReconnect();
  void reconnectNow();
  void handleAuthRejection(const std::string& error);
  void endConnectAttempt();
  void reconnectIfHandshakeChanged();
  Task<void> applyHandshakeChange(std::shared_ptr<WebSocketChannel> channel);
  Task<void> closeChannel(std::shared_ptr<WebSocketChannel> channel);
  void listenTo(WebSocketChannel& channel);
  // Drops the socket from inside one of its own callbacks.
  void retireChannel();

  void onSocketMessage(std::string payload, bool binary);
  void onSocketError(const std::string& error);
  void onSocketClosed(int code, const std::string& reason);
  Task<void> handleFrame(std::string payload, bool binary, ServerTimeTracker::Reading reading);
  void handleSyncEvent(SyncEvent event, const ServerTimeTracker::Reading& reading);
  void handleRpcReply(const boost::json::object& frame);
  void failPending();

  void send(const SyncEvent& event);
  void recordActivity();
  void saveActivity();
  void onClockTick();
  void setResourceProgress(ResourceType resource, ResourceSyncState state,
                           std::optional<std::int64_t> items = std::nullopt);

  SyncConfig config_;
  bool stopsAfterRepeatedAuthRejection_;
  Scheduler& scheduler_;
  const Clock& clock_;
  std::shared_ptr<PreferencesService> preferences_;
  std::function<double()> jitter_;
  SoupSession* soupSession_ = nullptr;

  std::optional<StoredCredentials> credentials_;
  bool connectionWanted_ = false;
  std::shared_ptr<WebSocketChannel> channel_;
  Timer reconnectTimer_;
  int attempt_ = 0;
  bool connectInProgress_ = false;
  bool disposed_ = false;
  bool rejectedOnce_ = false;

  bool wantedInbox_ = false;
  std::optional<std::string> wantedPrintStore_;
  bool openedInbox_ = false;
  std::optional<std::string> openedPrintStore_;

  AsyncChain frameChain_;
  ServerTimeTracker tracker_;
  Timer clockTimer_;
  std::optional<UtcTime> lastActivity_;
  Timer activityTimer_;

  std::map<std::string, PendingRpc> pendingRpcs_;
  std::map<std::string, PendingPush> pendingPushes_;

  Value<ConnectionStatus> status_;
  Value<SyncSessionState> session_;
  Signal<SyncEvent> dataEvents_;
  Signal<SyncEndEvent> endEvents_;
  Signal<std::string> pullErrors_;
  Signal<void> resyncRequested_;
  Signal<std::string> authErrors_;

  AliveToken alive_;
};

}  // namespace pdv
