#pragma once
// Product pictures kept on disk: one download per address, served from the
// "images" folder of the data directory afterwards, the folder trimmed to a
// size cap once per run, and failed addresses left alone for a while.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/async/task.h"
#include "base/bytes.h"
#include "base/providers/providers.h"
#include "base/time/clock.h"
#include "core/net/http_stream_client.h"

namespace spdlog {
class logger;
}

namespace pdv {

struct PixelSize {
  int width = 0;
  int height = 0;
  friend bool operator==(const PixelSize&, const PixelSize&) = default;
};

// The size to decode a picture at so that it just covers `target` (both in
// physical pixels): never larger than the picture itself, each side rounded
// up. A picture or target without area decodes at its own size.
PixelSize coverDecodeSize(PixelSize intrinsic, PixelSize target);

// Fetches a picture's bytes: a 200 answer gives its body, anything else
// nothing. A body above `maxBytes` (declared or counted) is refused as
// nothing before it is all read, so a huge file never lands in memory.
// Network failures propagate.
Task<std::optional<Bytes>> fetchImageBytes(std::shared_ptr<HttpStreamClient> client,
                                           std::string url, std::size_t maxBytes);

class ProductImageCache : public std::enable_shared_from_this<ProductImageCache> {
 public:
  static constexpr std::uint64_t kSizeCapBytes = 209'715'200;  // 200 MiB
  static constexpr std::chrono::seconds kFailureCooldown{300};
  // Catalog photos are far smaller; anything bigger is not a thumbnail.
  static constexpr std::size_t kMaxDownloadBytes = 20 * 1024 * 1024;

  struct Options {
    std::filesystem::path directory;
    std::shared_ptr<HttpStreamClient> client;
    std::shared_ptr<Clock> clock;
    std::uint64_t sizeCap = kSizeCapBytes;
    std::size_t maxDownloadBytes = kMaxDownloadBytes;
  };

  static std::shared_ptr<ProductImageCache> create(Options options);

  // The picture's local file, or nothing when it cannot be had now. Never
  // fails. Concurrent loads of one address share one resolution.
  Task<std::optional<std::filesystem::path>> load(std::string url);

  // The file the picture has or would have; no disk access.
  std::filesystem::path fileFor(const std::string& url) const;
  const std::filesystem::path& directory() const { return options_.directory; }

  // "<40 lower-case hex digits of SHA-1(url)>".
  static std::string fileNameFor(const std::string& url);

 private:
  explicit ProductImageCache(Options options);

  struct InFlight {
    std::vector<Completer<std::optional<std::filesystem::path>>> waiters;
  };

  Task<void> resolve(std::string url);
  Task<void> waitForSweep();
  Task<void> runSweep();
  void finish(const std::string& url, std::optional<std::filesystem::path> file);
  void recordFailure(const std::string& url);

  Options options_;
  std::shared_ptr<spdlog::logger> logger_;
  std::map<std::string, std::shared_ptr<InFlight>> inFlight_;
  std::map<std::string, Clock::MonotonicTime> failures_;
  enum class SweepState { notStarted, running, done } sweep_ = SweepState::notStarted;
  std::vector<Completer<void>> sweepWaiters_;
};

// The process's cache; null while the data directory is not set up, in
// which case views load pictures straight from the network.
extern const Provider<std::shared_ptr<ProductImageCache>> productImageCacheProvider;
// The HTTP client the pictures are fetched with (also the uncached path).
extern const Provider<std::shared_ptr<HttpStreamClient>> productImageHttpClientProvider;

}  // namespace pdv
