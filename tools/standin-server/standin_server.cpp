#include "tools/standin-server/standin_server.h"

#include <libsoup/soup.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <list>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "base/time/glib_scheduler.h"
#include "core/logging/logger.h"
#include "core/models/json/json_format_error.h"
#include "core/models/json/json_text.h"
#include "core/models/json/utc_date_time_converter.h"
#include "tools/standin-server/fault_switches.h"
#include "tools/standin-server/fiscal_calls.h"

namespace pdv::standin {

namespace {

// The client raises libsoup's 128 KiB default the same way: large pulls
// travel as one frame.
constexpr guint64 kMaxIncomingPayload = 64ull * 1024 * 1024;

// Store ids name the print store in either case; the terminals send theirs
// as they hold it.
std::string standinLowerAscii(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

std::shared_ptr<spdlog::logger> log() {
  static auto logger = createLogger("standin");
  return logger;
}

std::optional<std::string> findQuery(const std::vector<std::pair<std::string, std::string>>& query,
                                     std::string_view key) {
  for (const auto& [k, v] : query) {
    if (k == key) {
      return v;
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> requestHeader(SoupServerMessage* msg, const char* name) {
  const char* value =
      soup_message_headers_get_one(soup_server_message_get_request_headers(msg), name);
  return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

void readRequestBody(SoupServerMessage* msg, RestRequest& request) {
  if (SoupMessageBody* body = soup_server_message_get_request_body(msg)) {
    GBytes* bytes = soup_message_body_flatten(body);
    gsize size = 0;
    const auto* raw = static_cast<const char*>(g_bytes_get_data(bytes, &size));
    request.body.assign(raw != nullptr ? raw : "", size);
    g_bytes_unref(bytes);
  }
  if (!request.body.empty()) {
    try {
      request.json = parseJsonText(request.body);
    } catch (const JsonFormatError&) {
      request.json.reset();
    }
  }
}

std::string jsonText(const boost::json::object& json, std::string_view key) {
  const auto* value = json.if_contains(key);
  return value != nullptr && value->is_string() ? std::string(value->get_string()) : std::string();
}

std::vector<std::pair<std::string, std::string>> decodeUriQuery(const char* query) {
  std::vector<std::pair<std::string, std::string>> out;
  if (query == nullptr) {
    return out;
  }
  std::string_view rest(query);
  while (!rest.empty()) {
    const auto amp = rest.find('&');
    const std::string_view part = rest.substr(0, amp);
    rest = amp == std::string_view::npos ? std::string_view() : rest.substr(amp + 1);
    if (part.empty()) {
      continue;
    }
    const auto eq = part.find('=');
    auto unescape = [](std::string_view text) {
      std::string plus(text);
      std::replace(plus.begin(), plus.end(), '+', ' ');
      char* raw = g_uri_unescape_string(plus.c_str(), nullptr);
      std::string value = raw != nullptr ? raw : plus;
      g_free(raw);
      return value;
    };
    out.emplace_back(unescape(part.substr(0, eq)),
                     eq == std::string_view::npos ? std::string() : unescape(part.substr(eq + 1)));
  }
  return out;
}

std::optional<std::string> UpgradeRequest::queryValue(std::string_view key) const {
  return findQuery(query, key);
}

std::optional<std::string> RestRequest::queryValue(std::string_view key) const {
  return findQuery(query, key);
}

std::optional<std::string> RestRequest::bearerToken() const {
  constexpr std::string_view kPrefix = "Bearer ";
  if (!authorization || !authorization->starts_with(kPrefix)) {
    return std::nullopt;
  }
  return authorization->substr(kPrefix.size());
}

RpcReply RpcReply::result(boost::json::value data) {
  RpcReply reply;
  reply.data = std::move(data);
  return reply;
}

RpcReply RpcReply::error(std::string code, std::string message) {
  RpcReply reply;
  reply.kind = Kind::error;
  reply.code = std::move(code);
  reply.message = std::move(message);
  return reply;
}

RpcReply RpcReply::bareError() {
  RpcReply reply;
  reply.kind = Kind::error;
  return reply;
}

RpcReply RpcReply::raw(boost::json::object frame) {
  RpcReply reply;
  reply.kind = Kind::raw;
  reply.rawFrame = std::move(frame);
  return reply;
}

RpcReply RpcReply::after(std::chrono::milliseconds wait) && {
  delay = wait;
  return std::move(*this);
}

struct StandinServer::Impl {
  struct Peer {
    Impl* owner = nullptr;
    SoupWebsocketConnection* conn = nullptr;
    std::vector<gulong> handlers;
    bool closed = false;
    // Opened with "inbox=1": takes the inbox pushes.
    bool inbox = false;
    // Opened with "print_store=<id>": takes that store's phone print jobs
    // (lower case).
    std::string printStore;
  };

  StandinOptions options;
  SoupServer* server = nullptr;
  std::uint16_t port = 0;
  std::unique_ptr<GlibScheduler> ownScheduler;
  Scheduler* scheduler = nullptr;

  std::map<ResourceType, boost::json::array> data;
  UpgradeMode upgradeMode = UpgradeMode::accept;
  std::deque<UpgradeMode> queuedModes;
  std::vector<UpgradeRequest> upgrades;
  std::vector<SoupServerMessage*> stalled;

  std::map<std::string, RpcHandler> rpcHandlers;
  std::vector<RpcCall> rpcCalls;
  PushHandler pushHandler;
  std::vector<ReceivedPush> pushes;
  std::vector<std::pair<std::string, std::optional<std::string>>> confirmations;
  std::vector<boost::json::object> frames;
  std::map<std::pair<std::string, std::string>, RestHandler> restHandlers;
  StaticFiles staticFiles;
  StaticFiles inboxMedia;
  std::vector<RestRequest> restRequests;

  std::list<std::unique_ptr<Peer>> peers;
  std::list<Timer> timers;
  FaultSwitches faults;
  std::map<std::string, std::unique_ptr<RawRestHandler>> rawHandlers;
  std::shared_ptr<FiscalCalls> fiscal;

  UtcTime now() const { return options.clock ? options.clock() : deviceNowUtc(); }

  // ---- HTTP side ----

  static void onWsHttp(SoupServer*, SoupServerMessage* msg, const char*, GHashTable*,
                       gpointer self) {
    static_cast<Impl*>(self)->upgradeRequested(msg);
  }

  void upgradeRequested(SoupServerMessage* msg) {
    GUri* uri = soup_server_message_get_uri(msg);
    UpgradeRequest request;
    request.pathAndQuery = g_uri_get_path(uri);
    if (const char* query = g_uri_get_query(uri)) {
      request.pathAndQuery += "?";
      request.pathAndQuery += query;
      request.query = decodeUriQuery(query);
    }
    request.authorization = requestHeader(msg, "Authorization");
    request.at = now();
    upgrades.push_back(request);

    UpgradeMode mode = upgradeMode;
    if (!queuedModes.empty()) {
      mode = queuedModes.front();
      queuedModes.pop_front();
    }
    auto refuse = [msg](unsigned status, const char* text) {
      const std::string body = std::string(R"({"message":")") + text + "\"}";
      soup_server_message_set_response(msg, "application/json", SOUP_MEMORY_COPY, body.data(),
                                       body.size());
      soup_server_message_set_status(msg, status, nullptr);
    };
    switch (mode) {
      case UpgradeMode::refuse401:
        refuse(401, "Unauthorized");
        return;
      case UpgradeMode::refuse403:
        refuse(403, "Forbidden");
        return;
      case UpgradeMode::refuse500:
        refuse(500, "Internal error");
        return;
      case UpgradeMode::stall:
        g_object_ref(msg);
        soup_server_message_pause(msg);
        stalled.push_back(msg);
        return;
      case UpgradeMode::accept:
        if (request.authorization != "Bearer " + options.token) {
          refuse(401, "Invalid token");
        }
        // Otherwise the WebSocket handler completes the upgrade.
        return;
    }
  }

  static void onWebSocket(SoupServer*, SoupServerMessage* msg, const char*,
                          SoupWebsocketConnection* conn, gpointer self) {
    static_cast<Impl*>(self)->connected(conn, msg);
  }

  void connected(SoupWebsocketConnection* conn, SoupServerMessage* msg) {
    soup_websocket_connection_set_max_incoming_payload_size(conn, kMaxIncomingPayload);
    auto peer = std::make_unique<Peer>();
    peer->owner = this;
    peer->conn = SOUP_WEBSOCKET_CONNECTION(g_object_ref(conn));
    for (const auto& [key, value] :
         decodeUriQuery(g_uri_get_query(soup_server_message_get_uri(msg)))) {
      peer->inbox = peer->inbox || (key == "inbox" && value == "1");
      if (key == "print_store") {
        peer->printStore = standinLowerAscii(value);
      }
    }
    peer->handlers.push_back(
        g_signal_connect(conn, "message", G_CALLBACK(&Impl::onMessage), peer.get()));
    peer->handlers.push_back(
        g_signal_connect(conn, "closed", G_CALLBACK(&Impl::onClosed), peer.get()));
    peer->handlers.push_back(
        g_signal_connect(conn, "error", G_CALLBACK(&Impl::onError), peer.get()));
    peers.push_back(std::move(peer));
    log()->info("Terminal connected ({} open)", openCount());
    faults.onConnected(faultActions(*peers.back(), ReceivedPush{}));
  }

  static void onMessage(SoupWebsocketConnection*, gint type, GBytes* message, gpointer p) {
    auto* peer = static_cast<Peer*>(p);
    gsize size = 0;
    const auto* bytes = static_cast<const char*>(g_bytes_get_data(message, &size));
    std::string text(bytes != nullptr ? bytes : "", size);
    (void)type;  // text and binary frames both carry UTF-8 JSON
    peer->owner->received(*peer, text);
  }

  static void onClosed(SoupWebsocketConnection*, gpointer p) {
    auto* peer = static_cast<Peer*>(p);
    peer->owner->release(peer);
  }

  static void onError(SoupWebsocketConnection*, GError* error, gpointer) {
    log()->warn("WebSocket error on the server side: {}", error != nullptr ? error->message : "?");
  }

  void release(Peer* peer) {
    auto it = std::find_if(peers.begin(), peers.end(),
                           [peer](const auto& candidate) { return candidate.get() == peer; });
    if (it == peers.end()) {
      return;
    }
    for (gulong id : peer->handlers) {
      g_signal_handler_disconnect(peer->conn, id);
    }
    // The signal emission holds its own reference while it runs.
    g_object_unref(peer->conn);
    peers.erase(it);
    log()->info("Terminal disconnected ({} open)", openCount());
  }

  std::size_t openCount() const {
    return static_cast<std::size_t>(std::count_if(peers.begin(), peers.end(), [](const auto& peer) {
      return soup_websocket_connection_get_state(peer->conn) == SOUP_WEBSOCKET_STATE_OPEN;
    }));
  }

  // ---- Frames ----

  void send(Peer& peer, const boost::json::object& frame) {
    if (soup_websocket_connection_get_state(peer.conn) != SOUP_WEBSOCKET_STATE_OPEN) {
      return;
    }
    const std::string text = toJsonText(frame);
    soup_websocket_connection_send_text(peer.conn, text.c_str());
  }

  // Calls `fn` for every open peer. A peer may close (and leave the list)
  // while `fn` runs, so the loop walks a snapshot and skips the departed.
  template <class F>
  void forEachOpen(F fn) {
    std::vector<Peer*> snapshot;
    for (auto& peer : peers) {
      snapshot.push_back(peer.get());
    }
    for (Peer* peer : snapshot) {
      const bool present = std::any_of(peers.begin(), peers.end(), [peer](const auto& candidate) {
        return candidate.get() == peer;
      });
      if (present && soup_websocket_connection_get_state(peer->conn) == SOUP_WEBSOCKET_STATE_OPEN) {
        fn(*peer);
      }
    }
  }

  void sendAll(const boost::json::object& frame) {
    forEachOpen([&](Peer& peer) { send(peer, frame); });
  }

  void received(Peer& peer, const std::string& text) {
    boost::json::value parsed;
    try {
      parsed = parseJsonText(text);
    } catch (const JsonFormatError&) {
      log()->warn("Unreadable frame from the terminal ({} bytes)", text.size());
      return;
    }
    if (!parsed.is_object()) {
      log()->warn("Frame from the terminal is not a JSON object");
      return;
    }
    const auto& frame = parsed.get_object();
    frames.push_back(frame);
    const std::string type = jsonText(frame, "type");
    if (type == "ping") {
      boost::json::object reply{{"type", "ping"},
                                {"timestamp", UtcDateTimeConverter::toJson(now())}};
      send(peer, reply);
    } else if (type == "rpc") {
      rpcReceived(peer, frame);
    } else if (type == "sync") {
      syncReceived(peer, frame);
    } else {
      log()->warn("Frame of unknown type from the terminal: {}", type);
    }
  }

  void syncReceived(Peer& peer, const boost::json::object& frame) {
    const std::string action = jsonText(frame, "action");
    if (action == "pull") {
      pull(peer, frame);
    } else if (action == "push") {
      push(peer, frame);
    } else if (action == "confirm") {
      std::optional<std::string> stream;
      if (const auto* s = frame.if_contains("streamId"); s != nullptr && s->is_string()) {
        stream = std::string(s->get_string());
      }
      confirmations.emplace_back(jsonText(frame, "eventId"), std::move(stream));
    } else if (action == "complete") {
      send(peer, boost::json::object{{"type", "sync"}, {"action", "ready"}});
    }
    // "start" needs no answer: the pulls follow.
  }

  // Cursors are "<count>": the number of rows the terminal has seen.
  void pull(Peer& peer, const boost::json::object& frame) {
    const std::string key = jsonText(frame, "resource");
    const auto resource = ResourceType::fromJsonKey(key);
    if (!resource) {
      send(peer,
           boost::json::object{
               {"type", "sync"}, {"action", "error"}, {"message", "Unknown resource: " + key}});
      return;
    }
    std::size_t from = 0;
    if (const auto* cursor = frame.if_contains("cursor");
        cursor != nullptr && cursor->is_string()) {
      try {
        from = std::stoul(std::string(cursor->get_string()));
      } catch (const std::exception&) {
        from = 0;
      }
    }
    const auto& rows = data[*resource];
    from = std::min(from, rows.size());
    const std::size_t page = std::max<std::size_t>(options.pageSize, 1);
    for (std::size_t i = from; i < rows.size(); i += page) {
      boost::json::array chunk(
          rows.begin() + static_cast<std::ptrdiff_t>(i),
          rows.begin() + static_cast<std::ptrdiff_t>(std::min(i + page, rows.size())));
      send(peer, boost::json::object{{"type", "sync"},
                                     {"action", "data"},
                                     {"resource", key},
                                     {"data", std::move(chunk)},
                                     {"timestamp", UtcDateTimeConverter::toJson(now())}});
    }
    send(peer, boost::json::object{{"type", "sync"},
                                   {"action", "end"},
                                   {"resource", key},
                                   {"cursor", std::to_string(rows.size())}});
  }

  void push(Peer& peer, const boost::json::object& frame) {
    ReceivedPush received;
    received.resourceKey = jsonText(frame, "resource");
    received.resource = ResourceType::fromJsonKey(received.resourceKey);
    received.eventId = jsonText(frame, "eventId");
    if (const auto* d = frame.if_contains("data")) {
      received.data = *d;
    }
    pushes.push_back(received);
    if (faults.onPush(received, faultActions(peer, received))) {
      return;
    }
    const PushReply reply = pushHandler ? pushHandler(received) : PushReply::confirm();
    switch (reply.kind) {
      case PushReply::Kind::confirm:
        keep(received);
        send(peer, boost::json::object{
                       {"type", "sync"}, {"action", "confirm"}, {"eventId", received.eventId}});
        break;
      case PushReply::Kind::error: {
        boost::json::object error{
            {"type", "sync"}, {"action", "error"}, {"eventId", received.eventId}};
        if (reply.message) {
          error["message"] = *reply.message;
        }
        send(peer, error);
        break;
      }
      case PushReply::Kind::silence:
        break;
    }
  }

  // What the fault switches may do on `peer`; used at once, never kept.
  FaultActions faultActions(Peer& peer, const ReceivedPush& received) {
    FaultActions actions;
    actions.keep = [this, received] { keep(received); };
    actions.confirm = [this, &peer](const std::string& eventId) {
      send(peer,
           boost::json::object{{"type", "sync"}, {"action", "confirm"}, {"eventId", eventId}});
    };
    actions.sendText = [&peer](const std::string& text) {
      if (soup_websocket_connection_get_state(peer.conn) == SOUP_WEBSOCKET_STATE_OPEN) {
        soup_websocket_connection_send_text(peer.conn, text.c_str());
      }
    };
    actions.sendRawBytes = [&peer](const std::string& bytes) {
      GOutputStream* out =
          g_io_stream_get_output_stream(soup_websocket_connection_get_io_stream(peer.conn));
      g_output_stream_write_all(out, bytes.data(), bytes.size(), nullptr, nullptr, nullptr);
    };
    // Closed from the loop, outside the signal that delivered the push.
    actions.drop = [&peer] {
      g_idle_add(
          [](gpointer conn) -> gboolean {
            auto* ws = static_cast<SoupWebsocketConnection*>(conn);
            g_io_stream_close(soup_websocket_connection_get_io_stream(ws), nullptr, nullptr);
            g_object_unref(ws);
            return G_SOURCE_REMOVE;
          },
          g_object_ref(peer.conn));
    };
    return actions;
  }

  // Confirmed rows join the served data (replacing a row with the same id),
  // so a later pull gives them back.
  void keep(const ReceivedPush& received) {
    if (!received.resource) {
      return;
    }
    auto& rows = data[*received.resource];
    auto store = [&rows](const boost::json::value& row) {
      if (!row.is_object()) {
        return;
      }
      const auto* id = row.get_object().if_contains("id");
      for (auto& existing : rows) {
        if (id != nullptr && existing.is_object() && existing.get_object().if_contains("id") &&
            existing.get_object().at("id") == *id) {
          existing = row;
          return;
        }
      }
      rows.push_back(row);
    };
    if (received.data.is_array()) {
      for (const auto& row : received.data.get_array()) {
        store(row);
      }
    } else {
      store(received.data);
    }
  }

  void rpcReceived(Peer& peer, const boost::json::object& frame) {
    RpcCall call{jsonText(frame, "action"), jsonText(frame, "eventId"), frame};
    rpcCalls.push_back(call);
    std::optional<RpcReply> reply;
    if (auto it = rpcHandlers.find(call.action); it != rpcHandlers.end()) {
      reply = it->second(call);
    } else {
      reply = RpcReply::error("not_found", "Unknown rpc action: " + call.action);
    }
    if (!reply) {
      return;
    }
    if (reply->delay.count() > 0) {
      timers.push_back(scheduler->after(
          reply->delay, [this, eventId = call.eventId, r = *reply] { replyAll(eventId, r); }));
      return;
    }
    send(peer, rpcFrame(call.eventId, *reply));
  }

  void replyAll(const std::string& eventId, const RpcReply& reply) {
    sendAll(rpcFrame(eventId, reply));
  }

  static boost::json::object rpcFrame(const std::string& eventId, const RpcReply& reply) {
    switch (reply.kind) {
      case RpcReply::Kind::result: {
        boost::json::object frame{{"type", "rpc"}, {"eventId", eventId}, {"action", "result"}};
        if (!reply.data.is_null()) {
          frame["data"] = reply.data;
        }
        return frame;
      }
      case RpcReply::Kind::error: {
        boost::json::object frame{{"type", "rpc"}, {"eventId", eventId}, {"action", "error"}};
        if (!reply.code.empty()) {
          frame["code"] = reply.code;
        }
        if (!reply.message.empty()) {
          frame["message"] = reply.message;
        }
        return frame;
      }
      case RpcReply::Kind::raw:
        break;
    }
    return reply.rawFrame;
  }

  // ---- REST ----

  static void onStatic(SoupServer*, SoupServerMessage* msg, const char* path, GHashTable*,
                       gpointer self) {
    const std::string full = path != nullptr ? path : "";
    static_cast<Impl*>(self)->staticFiles.handle(msg, full.substr(std::string("/static").size()));
  }

  // libsoup hands handlers the decoded path; a raw handler gets the path as
  // the request carried it, so "a%2Fb" stays one segment.
  static void onRaw(SoupServer*, SoupServerMessage* msg, const char*, GHashTable*,
                    gpointer handler) {
    const char* path = g_uri_get_path(soup_server_message_get_uri(msg));
    (*static_cast<RawRestHandler*>(handler))(msg, path != nullptr && *path != '\0' ? path : "/");
  }

  // "/inbox-media/<percent-encoded message id>", to the accepted bearer
  // token only; the file is looked up by the decoded id.
  static void onInboxMedia(SoupServer*, SoupServerMessage* msg, const char* path, GHashTable*,
                           gpointer self) {
    auto* impl = static_cast<Impl*>(self);
    if (requestHeader(msg, "Authorization") != "Bearer " + impl->options.token) {
      soup_server_message_set_status(msg, 401, nullptr);
      soup_server_message_set_response(msg, "text/plain", SOUP_MEMORY_COPY, "", 0);
      return;
    }
    constexpr std::string_view kPrefix = "/inbox-media/";
    const std::string full = path != nullptr ? path : "";
    char* id = full.starts_with(kPrefix)
                   ? g_uri_unescape_string(full.c_str() + kPrefix.size(), nullptr)
                   : nullptr;
    impl->inboxMedia.handle(msg, id != nullptr ? "/" + std::string(id) : std::string());
    g_free(id);
  }

  static void onRest(SoupServer*, SoupServerMessage* msg, const char* path, GHashTable*,
                     gpointer self) {
    static_cast<Impl*>(self)->rest(msg, path);
  }

  void rest(SoupServerMessage* msg, const char* path) {
    RestRequest request;
    request.method = soup_server_message_get_method(msg);
    request.path = path != nullptr ? path : "/";
    request.query = decodeUriQuery(g_uri_get_query(soup_server_message_get_uri(msg)));
    request.authorization = requestHeader(msg, "Authorization");
    readRequestBody(msg, request);
    restRequests.push_back(request);
    RestResponse response = RestResponse::json(
        boost::json::object{{"message", "Not found: " + request.method + " " + request.path}}, 404);
    if (auto it = restHandlers.find({request.method, request.path}); it != restHandlers.end()) {
      try {
        response = it->second(request);
      } catch (const std::exception& e) {
        response = RestResponse::json(boost::json::object{{"message", e.what()}}, 500);
      }
    }
    const std::string text = toJsonText(response.body);
    soup_server_message_set_response(msg, "application/json", SOUP_MEMORY_COPY, text.data(),
                                     text.size());
    soup_server_message_set_status(msg, response.status, nullptr);
    if (response.delay.count() > 0) {
      // Held back until the delay passes; a server destroyed first drops it.
      soup_server_message_pause(msg);
      g_object_ref(msg);
      stalled.push_back(msg);
      timers.push_back(scheduler->after(response.delay, [this, msg] {
        std::erase(stalled, msg);
        soup_server_message_unpause(msg);
        g_object_unref(msg);
      }));
    }
  }
};

StandinServer::StandinServer(StandinOptions options) : impl_(std::make_unique<Impl>()) {
  impl_->options = std::move(options);
  if (impl_->options.scheduler != nullptr) {
    impl_->scheduler = impl_->options.scheduler;
  } else {
    impl_->ownScheduler = std::make_unique<GlibScheduler>();
    impl_->scheduler = impl_->ownScheduler.get();
  }
  if (impl_->options.fixtures) {
    loadFixtures(*impl_->options.fixtures);
  }
  impl_->server = SOUP_SERVER(soup_server_new("server-header", "standin-server", nullptr));
  soup_server_add_handler(impl_->server, nullptr, &Impl::onRest, impl_.get(), nullptr);
  soup_server_add_handler(impl_->server, "/static", &Impl::onStatic, impl_.get(), nullptr);
  soup_server_add_handler(impl_->server, "/inbox-media", &Impl::onInboxMedia, impl_.get(), nullptr);
  soup_server_add_handler(impl_->server, "/ws", &Impl::onWsHttp, impl_.get(), nullptr);
  soup_server_add_websocket_handler(impl_->server, "/ws", nullptr, nullptr, &Impl::onWebSocket,
                                    impl_.get(), nullptr);

  GInetAddress* loopback = g_inet_address_new_loopback(G_SOCKET_FAMILY_IPV4);
  GSocketAddress* address = g_inet_socket_address_new(loopback, impl_->options.port);
  g_object_unref(loopback);
  GError* error = nullptr;
  const gboolean ok =
      soup_server_listen(impl_->server, address, static_cast<SoupServerListenOptions>(0), &error);
  g_object_unref(address);
  if (!ok) {
    std::string text = error != nullptr ? error->message : "unknown error";
    g_clear_error(&error);
    g_object_unref(impl_->server);
    impl_->server = nullptr;
    throw std::runtime_error("standin-server cannot listen: " + text);
  }
  GSList* listeners = soup_server_get_listeners(impl_->server);
  if (listeners != nullptr) {
    if (GSocketAddress* local = g_socket_get_local_address(G_SOCKET(listeners->data), nullptr)) {
      impl_->port = g_inet_socket_address_get_port(G_INET_SOCKET_ADDRESS(local));
      g_object_unref(local);
    }
  }
  g_slist_free(listeners);
  impl_->fiscal = FiscalCalls::install(*this);
}

StandinServer::~StandinServer() {
  impl_->timers.clear();
  for (auto& peer : impl_->peers) {
    for (gulong id : peer->handlers) {
      g_signal_handler_disconnect(peer->conn, id);
    }
    if (soup_websocket_connection_get_state(peer->conn) == SOUP_WEBSOCKET_STATE_OPEN) {
      g_io_stream_close(soup_websocket_connection_get_io_stream(peer->conn), nullptr, nullptr);
    }
    g_object_unref(peer->conn);
  }
  impl_->peers.clear();
  if (impl_->server != nullptr) {
    soup_server_disconnect(impl_->server);
  }
  for (auto* msg : impl_->stalled) {
    g_object_unref(msg);
  }
  if (impl_->server != nullptr) {
    g_object_unref(impl_->server);
  }
}

std::uint16_t StandinServer::port() const {
  return impl_->port;
}

std::string StandinServer::baseUrl() const {
  return "http://127.0.0.1:" + std::to_string(impl_->port);
}

std::string StandinServer::wsUrl() const {
  return "ws://127.0.0.1:" + std::to_string(impl_->port) + "/ws";
}

const std::string& StandinServer::token() const {
  return impl_->options.token;
}

void StandinServer::setRows(ResourceType resource, boost::json::array rows) {
  impl_->data[resource] = std::move(rows);
}

void StandinServer::keepPushed(const ReceivedPush& push) {
  impl_->keep(push);
}

const boost::json::array& StandinServer::rows(ResourceType resource) const {
  return impl_->data[resource];
}

void StandinServer::loadFixtures(const std::filesystem::path& folder) {
  if (!std::filesystem::is_directory(folder)) {
    throw std::runtime_error("fixture folder not found: " + folder.string());
  }
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".json") {
      continue;
    }
    const auto resource = ResourceType::fromJsonKey(entry.path().stem().string());
    if (!resource) {
      continue;
    }
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    boost::json::value parsed;
    try {
      parsed = parseJsonText(text.str());
    } catch (const JsonFormatError& e) {
      throw std::runtime_error("fixture " + entry.path().string() + ": " + e.what());
    }
    if (!parsed.is_array()) {
      throw std::runtime_error("fixture " + entry.path().string() + " is not a JSON list");
    }
    impl_->data[*resource] = std::move(parsed.get_array());
  }
}

void StandinServer::setUpgradeMode(UpgradeMode mode) {
  impl_->upgradeMode = mode;
}

void StandinServer::queueUpgradeModes(std::vector<UpgradeMode> modes) {
  impl_->queuedModes.insert(impl_->queuedModes.end(), modes.begin(), modes.end());
}

void StandinServer::setToken(std::string token) {
  impl_->options.token = std::move(token);
}

const std::vector<UpgradeRequest>& StandinServer::upgradeRequests() const {
  return impl_->upgrades;
}

void StandinServer::handleRpc(const std::string& action, RpcHandler handler) {
  impl_->rpcHandlers[action] = std::move(handler);
}

void StandinServer::removeRpcHandler(const std::string& action) {
  impl_->rpcHandlers.erase(action);
}

const std::vector<RpcCall>& StandinServer::rpcCalls() const {
  return impl_->rpcCalls;
}

void StandinServer::sendRpcReply(const std::string& eventId, const RpcReply& reply) {
  impl_->replyAll(eventId, reply);
}

void StandinServer::setPushHandler(PushHandler handler) {
  impl_->pushHandler = std::move(handler);
}

const std::vector<ReceivedPush>& StandinServer::pushes() const {
  return impl_->pushes;
}

const std::vector<std::pair<std::string, std::optional<std::string>>>&
StandinServer::confirmations() const {
  return impl_->confirmations;
}

const std::vector<boost::json::object>& StandinServer::receivedFrames() const {
  return impl_->frames;
}

void StandinServer::handleRest(const std::string& method, const std::string& path,
                               RestHandler handler) {
  impl_->restHandlers[{method, path}] = std::move(handler);
}

StaticFiles& StandinServer::staticFiles() {
  return impl_->staticFiles;
}

void StandinServer::handleRawPrefix(const std::string& prefix, RawRestHandler handler) {
  auto& slot = impl_->rawHandlers[prefix];
  slot = std::make_unique<RawRestHandler>(std::move(handler));
  soup_server_add_handler(impl_->server, prefix.c_str(), &Impl::onRaw, slot.get(), nullptr);
}

Scheduler& StandinServer::scheduler() {
  return *impl_->scheduler;
}

const std::vector<RestRequest>& StandinServer::restRequests() const {
  return impl_->restRequests;
}

void StandinServer::setIfoodMerchantStatus(const std::string& storeId, boost::json::value reply,
                                           unsigned status) {
  Impl* impl = impl_.get();
  handleRest("GET", "/ifood-integrations/" + storeId + "/merchant/status",
             [impl, reply = std::move(reply), status](const RestRequest& request) {
               if (request.bearerToken() != impl->options.token) {
                 return RestResponse::json(boost::json::object{{"message", "Unauthorized"}}, 401);
               }
               return RestResponse::json(reply, status);
             });
}

void StandinServer::sendToAll(const boost::json::object& frame) {
  impl_->sendAll(frame);
}

void StandinServer::sendData(ResourceType resource, boost::json::value rows,
                             std::optional<std::string> eventId,
                             std::optional<std::string> streamId, bool requiresConfirmation) {
  boost::json::object frame{{"type", "sync"},
                            {"action", "data"},
                            {"resource", resource.jsonKey()},
                            {"data", std::move(rows)},
                            {"timestamp", UtcDateTimeConverter::toJson(now())}};
  if (eventId) {
    frame["eventId"] = *eventId;
  }
  if (streamId) {
    frame["streamId"] = *streamId;
  }
  if (requiresConfirmation) {
    frame["requiresConfirmation"] = true;
  }
  impl_->sendAll(frame);
}

void StandinServer::sendInboxData(boost::json::value conversations) {
  const boost::json::object frame{{"type", "sync"},
                                  {"action", "data"},
                                  {"resource", ResourceType(ResourceType::inbox).jsonKey()},
                                  {"data", std::move(conversations)},
                                  {"timestamp", UtcDateTimeConverter::toJson(now())}};
  impl_->forEachOpen([&](Impl::Peer& peer) {
    if (peer.inbox) {
      impl_->send(peer, frame);
    }
  });
}

std::size_t StandinServer::sendPrintJobs(const std::string& storeId, boost::json::value jobs) {
  const boost::json::object frame{{"type", "sync"},
                                  {"action", "data"},
                                  {"resource", ResourceType(ResourceType::prints).jsonKey()},
                                  {"data", std::move(jobs)},
                                  {"timestamp", UtcDateTimeConverter::toJson(now())}};
  const std::string store = standinLowerAscii(storeId);
  std::size_t sent = 0;
  impl_->forEachOpen([&](Impl::Peer& peer) {
    if (!store.empty() && peer.printStore == store) {
      impl_->send(peer, frame);
      ++sent;
    }
  });
  return sent;
}

StaticFiles& StandinServer::inboxMedia() {
  return impl_->inboxMedia;
}

void StandinServer::sendRawText(const std::string& text) {
  impl_->forEachOpen(
      [&](Impl::Peer& peer) { soup_websocket_connection_send_text(peer.conn, text.c_str()); });
}

void StandinServer::sendBinary(const std::string& bytes) {
  impl_->forEachOpen([&](Impl::Peer& peer) {
    soup_websocket_connection_send_binary(peer.conn, bytes.data(), bytes.size());
  });
}

void StandinServer::dropConnections() {
  impl_->forEachOpen([](Impl::Peer& peer) {
    g_io_stream_close(soup_websocket_connection_get_io_stream(peer.conn), nullptr, nullptr);
  });
}

void StandinServer::closeConnections(unsigned short code) {
  impl_->forEachOpen(
      [code](Impl::Peer& peer) { soup_websocket_connection_close(peer.conn, code, nullptr); });
}

std::size_t StandinServer::connectionCount() const {
  return impl_->openCount();
}

UtcTime StandinServer::now() const {
  return impl_->now();
}

FaultSwitches& StandinServer::faults() {
  return impl_->faults;
}

FiscalCalls& StandinServer::fiscal() {
  return *impl_->fiscal;
}

}  // namespace pdv::standin
