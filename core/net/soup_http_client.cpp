/*
 * Sends a request through libsoup and returns a task that the completion callback later settles
 * with the whole reply or a NetworkException. The state of each exchange lives on the heap, shared
 * by the deadline timer and the callback, and does not refer back to the client. When the deadline
 * passes, the timer only cancels the I/O; the callback still runs and reports the failure.
 */
#include "core/net/soup_http_client.h"

#include <libsoup/soup.h>

#include "core/app/trust_store_service.h"
#include "core/exceptions/network_exception.h"
#include "core/net/soup_message_setup.h"

namespace pdv {

namespace {

// Everything an exchange in flight needs; freed by its completion callback.
struct Exchange {
  Completer<HttpResponse> completer;
  // Owned here, as is the message; the destructor releases both.
  GCancellable* cancellable = g_cancellable_new();
  SoupMessage* message = nullptr;
  Timer deadline;
  bool timedOut = false;

  ~Exchange() {
    g_object_unref(cancellable);
    g_clear_object(&message);
  }
};

void finished(GObject* source, GAsyncResult* result, gpointer data) {
  // Takes back the exchange that send released to libsoup, so every return below frees it.
  std::unique_ptr<Exchange> exchange(static_cast<Exchange*>(data));
  // The timer holds a raw pointer to the exchange, so it must be stopped before the exchange is
  // freed.
  exchange->deadline.cancel();
  GError* error = nullptr;
  GBytes* bytes = soup_session_send_and_read_finish(SOUP_SESSION(source), result, &error);
  if (bytes == nullptr) {
    std::exception_ptr failure;
    // Checked before the GError, which after our own cancel reports just a cancellation and not
    // that time ran out.
    if (exchange->timedOut) {
      failure = std::make_exception_ptr(
          NetworkException(NetworkException::Kind::timeout, "HTTP request timed out"));
    } else if (auto network = NetworkException::fromGError(error)) {
      failure = std::make_exception_ptr(*network);
    } else {
      failure = std::make_exception_ptr(NetworkException(
          NetworkException::Kind::socket, error != nullptr ? error->message : "HTTP failure"));
    }
    g_clear_error(&error);
    exchange->completer.fail(failure);
    return;
  }
  gsize size = 0;
  const auto* body = static_cast<const char*>(g_bytes_get_data(bytes, &size));
  // The explicit size keeps NUL bytes in the body; an empty body may come as a null pointer with
  // size 0.
  HttpResponse response{static_cast<int>(soup_message_get_status(exchange->message)),
                        std::string(body != nullptr ? body : "", size)};
  g_bytes_unref(bytes);
  exchange->completer.complete(std::move(response));
}

}  // namespace

SoupHttpClient::SoupHttpClient(std::shared_ptr<Scheduler> scheduler)
    : scheduler_(std::move(scheduler)), session_(soup_session_new()) {}

SoupHttpClient::~SoupHttpClient() {
  soup_session_abort(session_);
  g_object_unref(session_);
}

Task<HttpResponse> SoupHttpClient::send(HttpRequest request) {
  SoupMessage* message = soup_message_new(request.method.c_str(), request.url.c_str());
  if (message == nullptr) {
    return failed<HttpResponse>(std::make_exception_ptr(
        NetworkException(NetworkException::Kind::httpProtocol, "Invalid request address")));
  }
  prepareSoupMessage(message, request);
  auto* exchange = new Exchange();
  // The exchange takes over the reference from soup_message_new.
  exchange->message = message;
  Task<HttpResponse> task = exchange->completer.task();
  GCancellable* cancellable = exchange->cancellable;
  exchange->deadline = scheduler_->after(request.timeout, [exchange, cancellable] {
    exchange->timedOut = true;
    g_cancellable_cancel(cancellable);
  });
  TrustStoreService::installPending();
  soup_session_send_and_read_async(session_, message, G_PRIORITY_DEFAULT, cancellable, &finished,
                                   exchange);
  return task;
}

}  // namespace pdv
