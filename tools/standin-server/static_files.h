#pragma once

#include <chrono>
#include <cstddef>
#include <list>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/time/scheduler.h"

typedef struct _SoupServerMessage SoupServerMessage;
typedef struct _GIOStream GIOStream;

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

  // Sends header `name` with every whole answer of `path`.
  void setHeader(const std::string& path, std::string name, std::string value);
  // The next `times` requests of `path` get the answer's headers and its
  // first `bytes`, then nothing more while the line stays open.
  void stallAfter(const std::string& path, std::size_t bytes, int times = 1);
  // The next `times` requests of `path` are never answered.
  void holdHeaders(const std::string& path, int times = 1);
  // The next `times` requests of `path` get the headers at once and the
  // body `chunkBytes` at a time, one piece every `every` on `scheduler`.
  void drip(const std::string& path, std::size_t chunkBytes, std::chrono::milliseconds every,
            Scheduler& scheduler, int times = 1);

  const std::vector<StaticFileRequest>& requests() const { return requests_; }

  StaticFiles() = default;
  StaticFiles(const StaticFiles&) = delete;
  StaticFiles& operator=(const StaticFiles&) = delete;
  ~StaticFiles();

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
  struct Drip {
    std::size_t chunkBytes = 1;
    std::chrono::milliseconds every{0};
    Scheduler* scheduler = nullptr;
    int times = 0;
  };

  // Writes the head of a whole answer of `file` to a stolen line.
  static std::string rawHead(const File& file,
                             const std::vector<std::pair<std::string, std::string>>& headers);
  void dripNext(GIOStream* line, std::string rest, Drip drip);

  std::map<std::string, File> files_;
  std::map<std::string, Cut> cuts_;
  std::map<std::string, Refusal> refusals_;
  std::vector<StaticFileRequest> requests_;
  std::map<std::string, std::vector<std::pair<std::string, std::string>>> headers_;
  std::map<std::string, Cut> stalls_;
  std::map<std::string, int> holds_;
  std::map<std::string, Drip> drips_;
  std::vector<GIOStream*> heldLines_;
  std::vector<SoupServerMessage*> heldMessages_;
  std::list<Timer> timers_;
};

}  // namespace pdv::standin
