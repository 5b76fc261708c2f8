#pragma once

#include <memory>

#include "base/time/scheduler.h"
#include "core/net/http_client.h"

typedef struct _SoupSession SoupSession;

namespace pdv {

// HttpClient over one libsoup session. TLS uses GIO's default database (the
// delivered trust store). The time limit is enforced by cancelling the
// exchange from a Scheduler timer, since libsoup's own timeout applies to
// each read separately.
class SoupHttpClient final : public HttpClient {
 public:
  explicit SoupHttpClient(std::shared_ptr<Scheduler> scheduler);
  SoupHttpClient(const SoupHttpClient&) = delete;
  SoupHttpClient& operator=(const SoupHttpClient&) = delete;
  ~SoupHttpClient() override;

  // An address libsoup cannot parse fails with NetworkException httpProtocol.
  Task<HttpResponse> send(HttpRequest request) override;

 private:
  std::shared_ptr<Scheduler> scheduler_;
  SoupSession* session_;
};

}  // namespace pdv
