/*
 * Resolves a picture's address to a local file, downloading it when the disk has none. load joins
 * a resolution already running or starts one; resolve waits for the folder sweep, looks on disk,
 * downloads and writes if needed, and finish answers every waiter with the same result. The
 * in-flight map, the failure times and the sweep state are shared without a lock, so they are
 * touched only in the cache's own methods, while the file writing and the sweep run in the
 * background on copied values. Errors end as an empty result and a debug line.
 */
#include "pdv/images/product_image_cache.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <system_error>

#include "base/async/background.h"
#include "base/crypto/digest.h"
#include "base/time/glib_scheduler.h"
#include "core/app/app_paths.h"
#include "core/logging/logger.h"
#include "core/net/soup_http_stream_client.h"
#include "core/providers/time_providers.h"
#include "core/store/atomic_file.h"

namespace pdv {

namespace fs = std::filesystem;

namespace {

constexpr std::chrono::seconds kHeadersLimit{60};
// Given anew to each chunk read, so it limits silence between chunks and not the length of a
// download that keeps moving.
constexpr std::chrono::seconds kStallLimit{60};

// ".part" first, flushed, then renamed: the picture's file appears whole or
// not at all. The ".part" is created afresh and never through a link, so a
// link planted at its name cannot send the download to another file.
void writePicture(const fs::path& file, const Bytes& bytes) {
  fs::create_directories(file.parent_path());
  writeFileAtomically(
      file,
      std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
      AtomicWriteOptions{.temporarySuffix = ".part", .beforeRename = nullptr});
}

// Deletes the files with the oldest modification time until the total fits the cap. Files of 90,
// 80 and 70 MiB under a 200 MiB cap total 240; removing the oldest, say the 90, leaves 150 and
// stops the loop. Serving a picture does not touch its time, so age counts from the download, not
// from the last use.
void sweepFolder(const fs::path& directory, std::uint64_t cap,
                 const std::shared_ptr<spdlog::logger>& logger) {
  try {
    std::error_code ec;
    if (!fs::is_directory(directory, ec)) {
      return;
    }
    struct Entry {
      fs::path path;
      fs::file_time_type modified;
      std::uint64_t size = 0;
    };
    std::vector<Entry> entries;
    std::uint64_t total = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(directory)) {
      if (!entry.is_regular_file()) {
        continue;
      }
      Entry e{entry.path(), entry.last_write_time(), entry.file_size()};
      total += e.size;
      entries.push_back(std::move(e));
    }
    if (total <= cap) {
      return;
    }
    // Same modification time: by name, so the order does not depend on the
    // directory's listing.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
      return a.modified != b.modified ? a.modified < b.modified : a.path < b.path;
    });
    for (const Entry& entry : entries) {
      if (total <= cap) {
        break;
      }
      std::error_code removeError;
      // Only a real removal lowers the total. A file that cannot be deleted still counts, so the
      // loop goes on to the next one.
      if (fs::remove(entry.path, removeError)) {
        total -= entry.size;
      } else {
        logger->debug("Image cache eviction failed: {}", removeError.message());
      }
    }
  } catch (const std::exception& e) {
    logger->debug("Image cache sweep failed: {}", e.what());
  }
}

}  // namespace

// A 1000×1200 picture for a 120×100 target compares 120 × 1200 with 100 × 1000; the width ratio is
// larger, so the result is 120×144. Using the smaller ratio would leave part of the target
// uncovered.
PixelSize coverDecodeSize(PixelSize intrinsic, PixelSize target) {
  if (intrinsic.width <= 0 || intrinsic.height <= 0 || target.width <= 0 || target.height <= 0) {
    return intrinsic;
  }
  // The products are taken in 64 bits, as two int sides multiplied could overflow.
  const std::int64_t iw = intrinsic.width;
  const std::int64_t ih = intrinsic.height;
  const std::int64_t tw = target.width;
  const std::int64_t th = target.height;
  // Integer cross-multiplication picks the larger ratio without the rounding
  // of a floating scale (0.12 × 1200 must give 144, not 145).
  if (tw * ih >= th * iw) {
    // Width ratio covers: scale = tw / iw.
    if (tw >= iw) {
      return intrinsic;
    }
    // Adding iw - 1 before dividing rounds up, so the height does not fall a pixel short of the
    // target. For 1000×1201 at width 120, 144.12 becomes 145.
    return {static_cast<int>(tw), static_cast<int>((ih * tw + iw - 1) / iw)};
  }
  if (th >= ih) {
    return intrinsic;
  }
  return {static_cast<int>((iw * th + ih - 1) / ih), static_cast<int>(th)};
}

Task<std::optional<Bytes>> fetchImageBytes(std::shared_ptr<HttpStreamClient> client,
                                           std::string url, std::size_t maxBytes) {
  HttpRequest request;
  request.url = std::move(url);
  request.timeout = kHeadersLimit;
  std::unique_ptr<HttpResponseStream> stream = co_await client->open(std::move(request));
  if (stream->status() != 200) {
    co_return std::nullopt;
  }
  // Refuses by the declared length before reading any body. The length may be absent, so the loop
  // below counts the bytes as well.
  if (auto declared = stream->contentLength();
      declared && *declared > static_cast<std::int64_t>(maxBytes)) {
    co_return std::nullopt;
  }
  Bytes body;
  for (;;) {
    std::optional<Bytes> chunk = co_await stream->readChunk(kStallLimit);
    if (!chunk) {
      break;
    }
    // Tested before the append, so the body never grows past maxBytes; what was collected so far
    // is discarded.
    if (body.size() + chunk->size() > maxBytes) {
      co_return std::nullopt;
    }
    body.insert(body.end(), chunk->begin(), chunk->end());
  }
  co_return body;
}

std::shared_ptr<ProductImageCache> ProductImageCache::create(Options options) {
  // The constructor is private, which rules out make_shared. The object must be owned by a
  // shared_ptr because the coroutines call shared_from_this.
  return std::shared_ptr<ProductImageCache>(new ProductImageCache(std::move(options)));
}

ProductImageCache::ProductImageCache(Options options)
    : options_(std::move(options)), logger_(createLogger("image_cache")) {}

std::string ProductImageCache::fileNameFor(const std::string& url) {
  return sha1Hex(url);
}

fs::path ProductImageCache::fileFor(const std::string& url) const {
  return options_.directory / fileNameFor(url);
}

Task<std::optional<fs::path>> ProductImageCache::load(std::string url) {
  // A running resolution is joined before the failure times are looked at, so late callers share
  // its outcome.
  if (auto it = inFlight_.find(url); it != inFlight_.end()) {
    Completer<std::optional<fs::path>> waiter;
    auto task = waiter.task();
    it->second->waiters.push_back(std::move(waiter));
    return task;
  }
  if (auto failed = failures_.find(url); failed != failures_.end()) {
    // An address that failed at second 100 answers nothing at once until second 400, when the next
    // load tries again.
    if (options_.clock->monotonic() - failed->second < kFailureCooldown) {
      return ready(std::optional<fs::path>());
    }
  }
  auto entry = std::make_shared<InFlight>();
  Completer<std::optional<fs::path>> waiter;
  auto task = waiter.task();
  entry->waiters.push_back(std::move(waiter));
  // The entry must be in the map before resolve starts, because finish looks it up there and would
  // otherwise leave the waiter unanswered.
  inFlight_.emplace(url, entry);
  resolve(std::move(url)).detach();
  return task;
}

Task<void> ProductImageCache::waitForSweep() {
  if (sweep_ == SweepState::done) {
    co_return;
  }
  Completer<void> waiter;
  Task<void> done = waiter.task();
  // Queued before the sweep starts, so this waiter is among those runSweep completes. Setting the
  // state to running below makes later callers wait without starting a second sweep.
  sweepWaiters_.push_back(std::move(waiter));
  if (sweep_ == SweepState::notStarted) {
    sweep_ = SweepState::running;
    runSweep().detach();
  }
  co_await std::move(done);
}

Task<void> ProductImageCache::runSweep() {
  // Holds the cache alive across the suspension, since the coroutine is detached and nobody else
  // may still own it.
  auto self = shared_from_this();
  auto sweep = [directory = options_.directory, cap = options_.sizeCap, logger = logger_] {
    sweepFolder(directory, cap, logger);
  };
  try {
    co_await runInBackground(std::move(sweep));
  } catch (const std::exception& e) {
    logger_->debug("Image cache sweep failed: {}", e.what());
  }
  // Reached after a failed sweep too, so loads are not held up by it. The state changes before the
  // waiters are completed, and the list is moved out first, so resumed code finds both settled.
  sweep_ = SweepState::done;
  std::vector<Completer<void>> waiters = std::move(sweepWaiters_);
  sweepWaiters_.clear();
  for (auto& waiter : waiters) {
    waiter.complete();
  }
}

Task<void> ProductImageCache::resolve(std::string url) {
  auto self = shared_from_this();
  std::optional<fs::path> result;
  const fs::path file = fileFor(url);
  try {
    // Looking on disk only after the sweep avoids handing out a file that the sweep is about to
    // delete.
    co_await waitForSweep();
    std::error_code ec;
    if (fs::is_regular_file(file, ec)) {
      failures_.erase(url);
      result = file;
    } else {
      std::optional<Bytes> bytes =
          co_await fetchImageBytes(options_.client, url, options_.maxDownloadBytes);
      // An empty body counts as a failure like a refused one; otherwise an empty file would be
      // served as the picture from then on.
      if (bytes && !bytes->empty()) {
        auto write = [file, data = std::move(*bytes)] { writePicture(file, data); };
        co_await runInBackground(std::move(write));
        failures_.erase(url);
        result = file;
      } else {
        recordFailure(url);
      }
    }
  } catch (const std::exception& e) {
    logger_->debug("Image download failed: {}", e.what());
    recordFailure(url);
  }
  // Both the normal and the caught path come here, as a waiter not completed would stay suspended.
  finish(url, std::move(result));
}

void ProductImageCache::recordFailure(const std::string& url) {
  failures_[url] = options_.clock->monotonic();
}

void ProductImageCache::finish(const std::string& url, std::optional<fs::path> file) {
  auto it = inFlight_.find(url);
  if (it == inFlight_.end()) {
    return;
  }
  // Keeps the waiters alive once the map entry is erased. Erasing first lets a resumed waiter call
  // load again and start a new resolution instead of joining a finished one.
  std::shared_ptr<InFlight> entry = it->second;
  inFlight_.erase(it);
  for (auto& waiter : entry->waiters) {
    waiter.complete(file);
  }
}

const Provider<std::shared_ptr<HttpStreamClient>> productImageHttpClientProvider{
    "productImageHttpClientProvider", [](Ref&) -> std::shared_ptr<HttpStreamClient> {
      return std::make_shared<SoupHttpStreamClient>(std::make_shared<GlibScheduler>());
    }};

const Provider<std::shared_ptr<ProductImageCache>> productImageCacheProvider{
    "productImageCacheProvider", [](Ref& ref) -> std::shared_ptr<ProductImageCache> {
      std::optional<fs::path> dataDir = AppPaths::cachedDataDir();
      if (!dataDir) {
        return nullptr;
      }
      // The size cap and the download limit are left at the defaults declared in Options.
      ProductImageCache::Options options;
      options.directory = *dataDir / "images";
      options.client = ref.watch(productImageHttpClientProvider);
      options.clock = ref.watch(clockProvider);
      return ProductImageCache::create(std::move(options));
    }};

}  // namespace pdv
