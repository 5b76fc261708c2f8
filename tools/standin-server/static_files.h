#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

typedef struct _SoupServerMessage SoupServerMessage;

namespace pdv::standin {

// One request for a static file, as received.
struct StaticFileRequest {
  std::string path;  // below "/static"
  std::optional<std::string> range;
};

// The static file server of releases: files below "/static" (release
// manifests, program images), with single "bytes=N-" ranges answered 206
// (416 when N is past the end), and interrupted answers on demand.
class StaticFiles {
 public:
  // `path` is below "/static", e.g. "/corvel-pdv/linux/manifest.json".
  void put(const std::string& path, std::string body,
           std::string contentType = "application/octet-stream", unsigned status = 200);
  void remove(const std::string& path);
  // The next `times` requests of `path` get the headers of the whole answer
  // but only the first `bytes` of its body, then the connection closes.
  void cutAfter(const std::string& path, std::size_t bytes, int times = 1);
  // Answers `path` with `status` and an empty body for the next `times`
  // requests (a ranged request included).
  void refuse(const std::string& path, unsigned status, int times = 1);

  const std::vector<StaticFileRequest>& requests() const { return requests_; }

  // Serves one request below "/static" (called by the server).
  void handle(SoupServerMessage* msg, const std::string& path);

 private:
  struct File {
    std::string body;
    std::string contentType;
    unsigned status = 200;
  };
  struct Cut {
    std::size_t bytes = 0;
    int times = 0;
  };
  struct Refusal {
    unsigned status = 0;
    int times = 0;
  };

  std::map<std::string, File> files_;
  std::map<std::string, Cut> cuts_;
  std::map<std::string, Refusal> refusals_;
  std::vector<StaticFileRequest> requests_;
};

}  // namespace pdv::standin
