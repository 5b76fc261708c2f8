#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/async/task.h"

namespace pdv {

struct HttpRequest {
  std::string method = "GET";
  std::string url;
  std::vector<std::pair<std::string, std::string>> headers;
  std::optional<std::string> body;
  std::string contentType = "application/json";
  // For the whole exchange, reading the reply included.
  std::chrono::milliseconds timeout{30000};
  // False: a redirect is answered to the caller as it came, so a header
  // such as the bearer token never travels on to another host.
  bool followRedirects = true;
};

struct HttpResponse {
  int status = 0;
  std::string body;
};

// One HTTP exchange on the UI thread's main loop. Any status the server
// sends is a response; a failure to get one (refused, TLS, the time limit)
// fails the task with NetworkException.
class HttpClient {
 public:
  virtual ~HttpClient() = default;
  virtual Task<HttpResponse> send(HttpRequest request) = 0;
};

}  // namespace pdv
