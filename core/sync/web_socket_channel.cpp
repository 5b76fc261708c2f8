/*
 * Opens a WebSocket through libsoup and wraps the connection so that its signals become plain
 * callbacks and its asynchronous steps become tasks. Control passes from open to openFinished,
 * which delivers a channel or a WebSocketOpenError; the owner then listens, sends text and closes.
 * A timer from the given scheduler bounds both the opening and the closing. Timers and signal
 * handlers share state without a lock, so they must run on the same main loop.
 */
#include "core/sync/web_socket_channel.h"

#include <libsoup/soup.h>

#include <utility>
#include <vector>

#include "base/async/main_context.h"
#include "core/app/trust_store_service.h"

namespace pdv {

namespace {

// libsoup builds the handshake on an http(s) message; the address keeps
// its ws(s) scheme everywhere else.
std::string httpSchemeOf(const std::string& url) {
  if (url.starts_with("wss://")) {
    return "https://" + url.substr(6);
  }
  if (url.starts_with("ws://")) {
    return "http://" + url.substr(5);
  }
  return url;
}

// Owned by open until the connect starts, then by libsoup as a raw pointer, and taken back by
// openFinished, which frees it on return.
struct OpenContext {
  Completer<std::shared_ptr<WebSocketChannel>> completer;
  SoupMessage* message = nullptr;
  GCancellable* cancellable = nullptr;
  Timer readyTimer;
  bool timedOut = false;

  ~OpenContext() {
    g_clear_object(&message);
    g_clear_object(&cancellable);
  }
};

void openFinished(GObject* source, GAsyncResult* result, gpointer data) {
  std::unique_ptr<OpenContext> context(static_cast<OpenContext*>(data));
  // The timer holds a raw pointer to the context, which ends with this function, so it is stopped
  // first.
  context->readyTimer.cancel();
  GError* error = nullptr;
  SoupWebsocketConnection* connection =
      soup_session_websocket_connect_finish(SOUP_SESSION(source), result, &error);
  if (connection != nullptr) {
    soup_websocket_connection_set_max_incoming_payload_size(connection,
                                                            WebSocketChannel::kMaxIncomingFrame);
    auto channel = std::make_shared<WebSocketChannel>(connection);
    // The finish call returned a reference of its own and the channel has taken another; dropping
    // the first leaves the channel in charge.
    g_object_unref(connection);
    context->completer.complete(std::move(channel));
    return;
  }
  const unsigned status = soup_message_get_status(context->message);
  std::string text = error != nullptr ? error->message : "unknown error";
  // The time limit is checked first because the error then merely reports the cancellation. Status
  // 0 means no HTTP answer arrived, and 101 that the server agreed to switch protocols, so neither
  // gets a prefix; a refusal with 401 reads "HTTP 401: " and the error text.
  if (context->timedOut) {
    text = "WebSocket not ready within the time limit";
  } else if (status != 0 && status != 101) {
    text = "HTTP " + std::to_string(status) + ": " + text;
  }
  g_clear_error(&error);
  context->completer.fail(
      std::make_exception_ptr(WebSocketOpenError(text, context->timedOut ? 0 : status)));
}

}  // namespace

Task<std::shared_ptr<WebSocketChannel>> WebSocketChannel::open(SoupSession* session,
                                                               std::string url,
                                                               std::string authorization,
                                                               Scheduler& scheduler,
                                                               Scheduler::Duration readyLimit) {
  auto context = std::make_unique<OpenContext>();
  auto task = context->completer.task();
  context->message = soup_message_new("GET", httpSchemeOf(url).c_str());
  if (context->message == nullptr) {
    return failed<std::shared_ptr<WebSocketChannel>>(
        std::make_exception_ptr(WebSocketOpenError("invalid sync server address", 0)));
  }
  soup_message_headers_replace(soup_message_get_request_headers(context->message), "Authorization",
                               authorization.c_str());
  context->cancellable = g_cancellable_new();
  OpenContext* raw = context.get();
  // The context lives until openFinished, which libsoup always calls (a
  // cancelled connect finishes with an error), so the timer may point at it.
  raw->readyTimer = scheduler.after(readyLimit, [raw] {
    // Does not complete the task itself: cancelling makes libsoup call openFinished, which sees
    // the flag and fails the task, so it is completed in one place.
    raw->timedOut = true;
    g_cancellable_cancel(raw->cancellable);
  });
  SoupMessage* message = raw->message;
  GCancellable* cancellable = raw->cancellable;
  TrustStoreService::installPending();
  // The two null arguments ask for no origin and no subprotocol. release() hands the context to
  // openFinished.
  soup_session_websocket_connect_async(session, message, nullptr, nullptr, G_PRIORITY_DEFAULT,
                                       cancellable, &openFinished, context.release());
  return task;
}

struct WebSocketChannel::Listener {
  Handlers handlers;
  std::vector<gulong> ids;

  static void onMessage(SoupWebsocketConnection*, gint type, GBytes* message, gpointer self) {
    auto* listener = static_cast<Listener*>(self);
    gsize size = 0;
    const auto* data = static_cast<const char*>(g_bytes_get_data(message, &size));
    // An empty frame may have a null data pointer and becomes an empty string. The explicit size
    // keeps zero bytes inside binary frames.
    std::string payload(data != nullptr ? data : "", size);
    if (listener->handlers.onMessage) {
      listener->handlers.onMessage(std::move(payload), type == SOUP_WEBSOCKET_DATA_BINARY);
    }
  }
  static void onError(SoupWebsocketConnection*, GError* error, gpointer self) {
    auto* listener = static_cast<Listener*>(self);
    if (listener->handlers.onError) {
      listener->handlers.onError(error != nullptr ? error->message : "unknown error");
    }
  }
  static void onClosed(SoupWebsocketConnection* connection, gpointer self) {
    auto* listener = static_cast<Listener*>(self);
    const char* reason = soup_websocket_connection_get_close_data(connection);
    if (listener->handlers.onClosed) {
      listener->handlers.onClosed(soup_websocket_connection_get_close_code(connection),
                                  reason != nullptr ? reason : "");
    }
  }
};

WebSocketChannel::WebSocketChannel(SoupWebsocketConnection* connection)
    : connection_(SOUP_WEBSOCKET_CONNECTION(g_object_ref(connection))) {}

WebSocketChannel::~WebSocketChannel() {
  // Done before the close below, so that its signals no longer reach handlers whose owner may be
  // going away.
  unlisten();
  if (soup_websocket_connection_get_state(connection_) == SOUP_WEBSOCKET_STATE_OPEN) {
    // Nobody waits for this close; the connection object keeps itself alive
    // for the handshake.
    soup_websocket_connection_close(connection_, SOUP_WEBSOCKET_CLOSE_NORMAL, nullptr);
  }
  g_object_unref(connection_);
}

void WebSocketChannel::listen(Handlers handlers) {
  unlisten();
  listener_ = std::make_unique<Listener>();
  listener_->handlers = std::move(handlers);
  Listener* l = listener_.get();
  l->ids.push_back(g_signal_connect(connection_, "message", G_CALLBACK(&Listener::onMessage), l));
  l->ids.push_back(g_signal_connect(connection_, "error", G_CALLBACK(&Listener::onError), l));
  l->ids.push_back(g_signal_connect(connection_, "closed", G_CALLBACK(&Listener::onClosed), l));
}

void WebSocketChannel::unlisten() {
  if (!listener_) {
    return;
  }
  for (gulong id : listener_->ids) {
    g_signal_handler_disconnect(connection_, id);
  }
  // A handler may be what is unlistening right now: its function object must
  // outlive the call, so the listener goes on the next loop iteration.
  std::shared_ptr<Listener> retired(std::move(listener_));
  postToMainContext([retired] {});
}

bool WebSocketChannel::isOpen() const {
  return soup_websocket_connection_get_state(connection_) == SOUP_WEBSOCKET_STATE_OPEN;
}

void WebSocketChannel::sendText(const std::string& text) {
  if (!isOpen()) {
    throw WebSocketClosedError("socket is not open");
  }
  // libsoup drops a text frame that is not UTF-8 with nothing but a warning;
  // the caller must hear about it instead.
  if (g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr) == FALSE ||
      text.find('\0') != std::string::npos) {
    // The text is passed on as a C string, which ends at the first zero byte: "ab", a zero and
    // "cd" would go out as just "ab".
    throw std::invalid_argument("frame text is not valid UTF-8");
  }
  soup_websocket_connection_send_text(connection_, text.c_str());
}

namespace {

struct CloseContext {
  Completer<void> done;
  SoupWebsocketConnection* connection = nullptr;
  gulong handler = 0;
  Timer limit;

  ~CloseContext() {
    if (handler != 0) {
      g_signal_handler_disconnect(connection, handler);
    }
    g_object_unref(connection);
  }
};

}  // namespace

Task<void> WebSocketChannel::close(Scheduler& scheduler, Scheduler::Duration limit) {
  unlisten();
  // A closed connection does not emit "closed" again, so waiting for it would last until the
  // limit.
  if (soup_websocket_connection_get_state(connection_) == SOUP_WEBSOCKET_STATE_CLOSED) {
    return ready();
  }
  auto context = std::make_shared<CloseContext>();
  context->connection = SOUP_WEBSOCKET_CONNECTION(g_object_ref(connection_));
  auto task = context->done.task();
  // Whichever comes first ends the wait; both drop the context's links.
  auto* holder = new std::shared_ptr<CloseContext>(context);
  // The closure owns the holder and the context owns a connection reference, a cycle that keeps
  // both alive during the wait. Disconnecting the handler frees the holder and breaks it.
  context->handler = g_signal_connect_data(
      connection_, "closed", G_CALLBACK(+[](SoupWebsocketConnection*, gpointer data) {
        // A copy: disconnecting below frees the closure's own reference.
        std::shared_ptr<CloseContext> ctx = *static_cast<std::shared_ptr<CloseContext>*>(data);
        ctx->done.complete();
        ctx->limit.cancel();
        // The id is zeroed before the disconnect, so the context's destructor does not disconnect
        // the same handler again.
        g_signal_handler_disconnect(ctx->connection, std::exchange(ctx->handler, 0));
      }),
      holder,
      +[](gpointer data, GClosure*) { delete static_cast<std::shared_ptr<CloseContext>*>(data); },
      static_cast<GConnectFlags>(0));
  // The context owns this timer; a strong reference in its callback would make the context keep
  // itself alive.
  std::weak_ptr<CloseContext> weak = context;
  context->limit = scheduler.after(limit, [weak] {
    if (auto ctx = weak.lock()) {
      // Reaching the limit completes the task normally, so the caller cannot tell it from a
      // finished close.
      ctx->done.complete();
      // Stop waiting: the handler (and with it the context) goes now.
      const gulong id = std::exchange(ctx->handler, 0);
      g_signal_handler_disconnect(ctx->connection, id);
    }
  });
  // Comes after the handler is connected, so "closed" cannot be missed. A connection already
  // closing gets no second close but is still waited for.
  if (soup_websocket_connection_get_state(connection_) == SOUP_WEBSOCKET_STATE_OPEN) {
    soup_websocket_connection_close(connection_, SOUP_WEBSOCKET_CLOSE_NORMAL, nullptr);
  }
  return task;
}

}  // namespace pdv
