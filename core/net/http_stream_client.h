#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "base/async/task.h"
#include "base/bytes.h"
#include "core/net/http_client.h"

namespace pdv {

// A response whose headers have arrived and whose body is read chunk by
// chunk, so large files are streamed to disk instead of held in memory.
// Destroying it abandons the rest of the body.
class HttpResponseStream {
 public:
  virtual ~HttpResponseStream() = default;

  virtual int status() const = 0;
  // The declared Content-Length, when the response has one.
  virtual std::optional<std::int64_t> contentLength() const = 0;
  // The address the response finally came from (after redirects).
  virtual std::string finalUrl() const = 0;
  // The value of response header `name` (any case), when it was sent.
  virtual std::optional<std::string> header(const std::string& name) const {
    (void)name;
    return std::nullopt;
  }

  // The next chunk of the body, or nothing at its end. Fails with
  // NetworkException (timeout) when no data arrives within `stallLimit`,
  // and with NetworkException (socket, TLS…) when the connection breaks,
  // including a close before the declared Content-Length has arrived.
  virtual Task<std::optional<Bytes>> readChunk(std::chrono::milliseconds stallLimit) = 0;
};

// Opens HTTP exchanges for streaming. `request.timeout` bounds the wait for
// the response headers only.
class HttpStreamClient {
 public:
  virtual ~HttpStreamClient() = default;
  virtual Task<std::unique_ptr<HttpResponseStream>> open(HttpRequest request) = 0;
  // Aborts every exchange in flight; later calls still work.
  virtual void close() = 0;
};

}  // namespace pdv
