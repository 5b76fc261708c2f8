#pragma once
// One open WebSocket on libsoup, with what the sync client needs of it:
// opening with a header and a ready limit, listening, sending text, and a
// close that waits a bounded time for the peer.

#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "base/async/task.h"
#include "base/time/scheduler.h"

typedef struct _SoupSession SoupSession;
typedef struct _SoupWebsocketConnection SoupWebsocketConnection;

namespace pdv {

// The upgrade failed. `httpStatus` is the server's answer when it gave one
// (401 / 403 mean the token was refused), 0 otherwise.
class WebSocketOpenError : public std::runtime_error {
 public:
  WebSocketOpenError(const std::string& message, unsigned httpStatus)
      : std::runtime_error(message), httpStatus_(httpStatus) {}
  unsigned httpStatus() const { return httpStatus_; }
  bool isAuthRejection() const { return httpStatus_ == 401 || httpStatus_ == 403; }

 private:
  unsigned httpStatus_;
};

// Writing to a socket that is no longer open.
class WebSocketClosedError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class WebSocketChannel {
 public:
  // The largest frame accepted; a bigger one closes the connection with an
  // error (libsoup's own default, 128 KiB, is too small for full pulls).
  static constexpr std::uint64_t kMaxIncomingFrame = 64ull * 1024 * 1024;

  struct Handlers {
    std::function<void(std::string payload, bool binary)> onMessage;
    std::function<void(const std::string& error)> onError;
    std::function<void(int code, const std::string& reason)> onClosed;
  };

  // Opens `url` (ws:// or wss://) with the one extra header `authorization`
  // ("Authorization"). Fails with WebSocketOpenError when the upgrade is
  // refused or not ready within `readyLimit`.
  static Task<std::shared_ptr<WebSocketChannel>> open(SoupSession* session, std::string url,
                                                      std::string authorization,
                                                      Scheduler& scheduler,
                                                      Scheduler::Duration readyLimit);

  explicit WebSocketChannel(SoupWebsocketConnection* connection);  // takes a reference
  ~WebSocketChannel();
  WebSocketChannel(const WebSocketChannel&) = delete;
  WebSocketChannel& operator=(const WebSocketChannel&) = delete;

  // Handlers run on the UI thread from the socket's signals. Destroying the
  // channel from inside a handler is not allowed; hand it to the main loop.
  void listen(Handlers handlers);
  void unlisten();

  bool isOpen() const;
  // Throws WebSocketClosedError when the socket is not open and
  // std::invalid_argument for text that is not UTF-8.
  void sendText(const std::string& text);
  // Sends a close frame and waits for the peer's at most `limit`.
  Task<void> close(Scheduler& scheduler, Scheduler::Duration limit);

 private:
  struct Listener;
  SoupWebsocketConnection* connection_;
  std::unique_ptr<Listener> listener_;
};

}  // namespace pdv
