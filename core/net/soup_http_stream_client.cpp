/*
 * Opens HTTP exchanges through libsoup and hands back a stream once the headers are in, then reads
 * the body chunk by chunk. Opening and each read have their own heap state, which the matching
 * completion callback frees after stopping its timer. A timer marks the state as timed out and
 * cancels the I/O, and the callback turns that into a timeout failure. The reads share a byte
 * count with the stream, so a body that ends short of its declared length fails instead of looking
 * complete.
 */
#include "core/net/soup_http_stream_client.h"

#include <libsoup/soup.h>

#include <cstring>
#include <string>

#include "core/app/trust_store_service.h"
#include "core/exceptions/network_exception.h"
#include "core/net/soup_message_setup.h"

namespace pdv {

namespace {

std::exception_ptr failureOf(const GError* error, bool timedOut, const char* timeoutText) {
  // The timeout flag goes first because the GError of a cancelled operation does not say that our
  // timer caused it.
  if (timedOut) {
    return std::make_exception_ptr(NetworkException(NetworkException::Kind::timeout, timeoutText));
  }
  if (auto network = NetworkException::fromGError(error)) {
    return std::make_exception_ptr(*network);
  }
  // A connection cut in the middle of a body surfaces as a plain I/O error.
  return std::make_exception_ptr(NetworkException(
      NetworkException::Kind::socket,
      error != nullptr && error->message != nullptr ? error->message : "HTTP failure"));
}

// How much of a declared body has arrived. Shared with the reads in
// flight, which may finish after the stream itself is gone.
struct BodyCount {
  // Empty when no length was declared or no body is due; the short-body check is then skipped.
  std::optional<std::int64_t> expected;
  std::int64_t received = 0;
};

class SoupResponseStream final : public HttpResponseStream {
 public:
  // Takes over the caller's references to message and body; the destructor drops them.
  SoupResponseStream(std::shared_ptr<Scheduler> scheduler, SoupMessage* message, GInputStream* body)
      : scheduler_(std::move(scheduler)),
        message_(message),
        body_(body),
        count_(std::make_shared<BodyCount>()) {
    // A HEAD reply may declare 5000 bytes and send none. Counting it would fail the first read
    // with 0 of 5000, so expected stays empty, while contentLength() still reports 5000.
    if (mayHaveBody()) {
      count_->expected = contentLength();
    }
  }
  ~SoupResponseStream() override {
    g_object_unref(body_);
    g_object_unref(message_);
  }
  SoupResponseStream(const SoupResponseStream&) = delete;
  SoupResponseStream& operator=(const SoupResponseStream&) = delete;

  int status() const override { return static_cast<int>(soup_message_get_status(message_)); }

  std::optional<std::int64_t> contentLength() const override {
    SoupMessageHeaders* headers = soup_message_get_response_headers(message_);
    // A chunked reply, or one that ends when the connection closes, has no declared length. Asking
    // for the encoding first keeps that case apart from a declared length of 0.
    if (soup_message_headers_get_encoding(headers) != SOUP_ENCODING_CONTENT_LENGTH) {
      return std::nullopt;
    }
    return static_cast<std::int64_t>(soup_message_headers_get_content_length(headers));
  }

  std::string finalUrl() const override {
    GUri* uri = soup_message_get_uri(message_);
    if (uri == nullptr) {
      return {};
    }
    char* text = g_uri_to_string(uri);
    std::string out = text != nullptr ? text : "";
    g_free(text);
    return out;
  }

  std::optional<std::string> header(const std::string& name) const override {
    const char* value =
        soup_message_headers_get_one(soup_message_get_response_headers(message_), name.c_str());
    if (value == nullptr) {
      return std::nullopt;
    }
    return std::string(value);
  }

  // GInputStream allows one pending operation at a time, so the next chunk may be requested only
  // after the previous task has finished.
  Task<std::optional<Bytes>> readChunk(std::chrono::milliseconds stallLimit) override {
    auto* read = new Read();
    // The read holds its own reference to the body and a share of the count, so it can finish
    // after the stream object is destroyed.
    read->stream = G_INPUT_STREAM(g_object_ref(body_));
    read->count = count_;
    Task<std::optional<Bytes>> task = read->completer.task();
    GCancellable* cancellable = read->cancellable;
    // The limit starts anew with each chunk, so a slow but steady download may run for any total
    // time.
    read->stall = scheduler_->after(stallLimit, [read, cancellable] {
      read->timedOut = true;
      g_cancellable_cancel(cancellable);
    });
    g_input_stream_read_bytes_async(read->stream, SoupHttpStreamClient::kChunkSize,
                                    G_PRIORITY_DEFAULT, cancellable, &Read::finished, read);
    return task;
  }

 private:
  struct Read {
    Completer<std::optional<Bytes>> completer;
    GInputStream* stream = nullptr;
    GCancellable* cancellable = g_cancellable_new();
    std::shared_ptr<BodyCount> count;
    Timer stall;
    bool timedOut = false;

    ~Read() {
      g_object_unref(cancellable);
      g_clear_object(&stream);
    }

    static void finished(GObject* source, GAsyncResult* result, gpointer data) {
      // Owns the read from here on, so each return frees it.
      std::unique_ptr<Read> read(static_cast<Read*>(data));
      // Must come before the read is freed, since the timer's callback points at it.
      read->stall.cancel();
      GError* error = nullptr;
      GBytes* bytes = g_input_stream_read_bytes_finish(G_INPUT_STREAM(source), result, &error);
      if (bytes == nullptr) {
        auto failure = failureOf(error, read->timedOut, "No data received in time");
        g_clear_error(&error);
        read->completer.fail(failure);
        return;
      }
      gsize size = 0;
      const auto* start = static_cast<const std::uint8_t*>(g_bytes_get_data(bytes, &size));
      std::optional<Bytes> chunk;
      // A read of zero bytes is the end of the body; chunk then stays empty, which tells the
      // caller so.
      if (size > 0) {
        chunk.emplace(start, start + size);
      }
      g_bytes_unref(bytes);
      // With 100000 bytes declared, chunks of 65536 and 34464 reach the full count, and the empty
      // read that follows completes normally. If the connection closes after the first chunk, the
      // empty read finds 65536 < 100000 and fails below.
      read->count->received += static_cast<std::int64_t>(size);
      // libsoup ends a body cut short by a closed connection like a whole
      // one; only the declared length tells a broken download from a
      // finished one.
      if (!chunk && read->count->expected && read->count->received < *read->count->expected) {
        read->completer.fail(std::make_exception_ptr(
            NetworkException(NetworkException::Kind::socket,
                             "Connection closed after " + std::to_string(read->count->received) +
                                 " of " + std::to_string(*read->count->expected) + " body bytes")));
        return;
      }
      read->completer.complete(std::move(chunk));
    }
  };

  // HEAD answers and 1xx, 204 and 304 statuses declare a length they never send.
  bool mayHaveBody() const {
    const unsigned code = soup_message_get_status(message_);
    const char* method = soup_message_get_method(message_);
    return code >= 200 && code != 204 && code != 304 &&
           (method == nullptr || std::strcmp(method, "HEAD") != 0);
  }

  std::shared_ptr<Scheduler> scheduler_;
  SoupMessage* message_;
  GInputStream* body_;
  std::shared_ptr<BodyCount> count_;
};

struct Opening {
  Completer<std::unique_ptr<HttpResponseStream>> completer;
  // Handed on to the stream, which needs it for its stall timers.
  std::shared_ptr<Scheduler> scheduler;
  SoupMessage* message = nullptr;
  GCancellable* cancellable = g_cancellable_new();
  Timer deadline;
  bool timedOut = false;

  ~Opening() {
    g_object_unref(cancellable);
    g_clear_object(&message);
  }

  static void finished(GObject* source, GAsyncResult* result, gpointer data) {
    std::unique_ptr<Opening> opening(static_cast<Opening*>(data));
    // The headers are in or the attempt has failed, so this limit ends here; the body is bounded
    // per read by readChunk.
    opening->deadline.cancel();
    GError* error = nullptr;
    GInputStream* body = soup_session_send_finish(SOUP_SESSION(source), result, &error);
    if (body == nullptr) {
      auto failure = failureOf(error, opening->timedOut, "No response headers in time");
      g_clear_error(&error);
      opening->completer.fail(failure);
      return;
    }
    // Moves the reference to the stream and leaves null behind. Otherwise ~Opening would release a
    // message that the stream still uses and later releases itself.
    SoupMessage* message = std::exchange(opening->message, nullptr);
    opening->completer.complete(
        std::make_unique<SoupResponseStream>(opening->scheduler, message, body));
  }
};

}  // namespace

SoupHttpStreamClient::SoupHttpStreamClient(std::shared_ptr<Scheduler> scheduler)
    : scheduler_(std::move(scheduler)), session_(soup_session_new()) {}

SoupHttpStreamClient::~SoupHttpStreamClient() {
  soup_session_abort(session_);
  g_object_unref(session_);
}

void SoupHttpStreamClient::close() {
  // The session itself is kept, so open can be called again.
  soup_session_abort(session_);
}

Task<std::unique_ptr<HttpResponseStream>> SoupHttpStreamClient::open(HttpRequest request) {
  SoupMessage* message = soup_message_new(request.method.c_str(), request.url.c_str());
  if (message == nullptr) {
    return failed<std::unique_ptr<HttpResponseStream>>(std::make_exception_ptr(
        NetworkException(NetworkException::Kind::httpProtocol, "Invalid request address")));
  }
  prepareSoupMessage(message, request);
  auto* opening = new Opening();
  opening->scheduler = scheduler_;
  opening->message = message;
  Task<std::unique_ptr<HttpResponseStream>> task = opening->completer.task();
  GCancellable* cancellable = opening->cancellable;
  opening->deadline = scheduler_->after(request.timeout, [opening, cancellable] {
    opening->timedOut = true;
    g_cancellable_cancel(cancellable);
  });
  TrustStoreService::installPending();
  // From here the opening belongs to its finished callback, which frees it on success and failure
  // alike.
  soup_session_send_async(session_, message, G_PRIORITY_DEFAULT, cancellable, &Opening::finished,
                          opening);
  return task;
}

}  // namespace pdv
