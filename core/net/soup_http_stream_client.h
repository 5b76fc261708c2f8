#pragma once

#include <memory>

#include "base/time/scheduler.h"
#include "core/net/http_stream_client.h"

typedef struct _SoupSession SoupSession;

namespace pdv {

// HttpStreamClient over one libsoup session. Both limits (headers, stall
// between chunks) are Scheduler timers that cancel the I/O, so tests can
// run them on virtual time.
class SoupHttpStreamClient final : public HttpStreamClient {
 public:
  explicit SoupHttpStreamClient(std::shared_ptr<Scheduler> scheduler);
  SoupHttpStreamClient(const SoupHttpStreamClient&) = delete;
  SoupHttpStreamClient& operator=(const SoupHttpStreamClient&) = delete;
  ~SoupHttpStreamClient() override;

  Task<std::unique_ptr<HttpResponseStream>> open(HttpRequest request) override;
  void close() override;

  // Bytes asked of the socket per read.
  static constexpr std::size_t kChunkSize = 64 * 1024;

 private:
  std::shared_ptr<Scheduler> scheduler_;
  SoupSession* session_;
};

}  // namespace pdv
