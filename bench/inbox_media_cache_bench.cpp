// The inbox media cache with 10,000 items in a temporary folder: storing
// one more item (file and index written through ".part" and a rename),
// looking items up, and a cleanup pass over the full index; beside them the
// floor, a bare atomic write of the same index text.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "bench/bench_support.h"
#include "core/store/atomic_file.h"
#include "pdv/inbox/media_cache.h"

namespace {

namespace fs = std::filesystem;

constexpr int kMediaBenchItems = 10'000;

struct MediaBenchFolder {
  fs::path dir;
  std::shared_ptr<pdv::MediaCache> cache;

  MediaBenchFolder() {
    char pattern[] = "/tmp/pdv-media-bench-XXXXXX";
    dir = fs::path(mkdtemp(pattern)) / "inbox_media";
    fs::create_directories(dir);
    // The index of 10,000 items, and their (tiny) files, as a warm cache
    // finds them on disk.
    pdv::MediaCacheIndex index;
    const auto now = pdv::deviceNowUtc();
    for (int i = 0; i < kMediaBenchItems; ++i) {
      const std::string id = "3EB0" + std::to_string(100000000 + i);
      index.set(id, pdv::MediaCacheEntry{id + ".jpg", 40'000, now});
      std::FILE* file = std::fopen((dir / (id + ".jpg")).c_str(), "w");
      std::fputs("x", file);
      std::fclose(file);
    }
    pdv::writeFileAtomically(dir / "index.json", index.encode());
    cache = pdv::MediaCache::create([d = dir] { return pdv::ready(d); },
                                    [] { return pdv::deviceNowUtc(); });
    // Loads the index.
    auto first = cache->get("3EB0100000000");
    pdv::bench::runUntilReady(first);
  }
  ~MediaBenchFolder() { fs::remove_all(dir.parent_path()); }
};

MediaBenchFolder& mediaBenchFolder() {
  static MediaBenchFolder folder;
  return folder;
}

void BM_MediaCachePut(benchmark::State& state) {
  auto& folder = mediaBenchFolder();
  const pdv::Bytes bytes(40'000, 0x42);
  int n = 0;
  for (auto _ : state) {
    auto put = folder.cache->put("3EB0" + std::to_string(100000000 + (n++ % kMediaBenchItems)),
                                 bytes, "foto.jpg");
    pdv::bench::runUntilReady(put);
  }
}
BENCHMARK(BM_MediaCachePut)->Unit(benchmark::kMillisecond);

void BM_MediaCacheGet(benchmark::State& state) {
  auto& folder = mediaBenchFolder();
  int n = 0;
  for (auto _ : state) {
    auto get = folder.cache->get("3EB0" + std::to_string(100000000 + (n++ % kMediaBenchItems)));
    pdv::bench::runUntilReady(get);
  }
}
BENCHMARK(BM_MediaCacheGet)->Unit(benchmark::kMicrosecond);

// Nothing to delete: the pass reads the folder, walks the index and sorts
// it for the cap, which is what every janitor pass costs.
void BM_MediaCacheCleanupPass(benchmark::State& state) {
  auto& folder = mediaBenchFolder();
  for (auto _ : state) {
    auto pass = folder.cache->cleanup({}, std::chrono::hours(24 * 365));
    pdv::bench::runUntilReady(pass);
  }
}
BENCHMARK(BM_MediaCacheCleanupPass)->Unit(benchmark::kMillisecond);

// The floor of every put: the same index text written atomically.
void BM_MediaIndexBareWrite(benchmark::State& state) {
  auto& folder = mediaBenchFolder();
  pdv::MediaCacheIndex index;
  const auto now = pdv::deviceNowUtc();
  for (int i = 0; i < kMediaBenchItems; ++i) {
    const std::string id = "3EB0" + std::to_string(100000000 + i);
    index.set(id, pdv::MediaCacheEntry{id + ".jpg", 40'000, now});
  }
  const fs::path file = folder.dir.parent_path() / "bare-index.json";
  for (auto _ : state) {
    pdv::writeFileAtomically(file, index.encode());
  }
}
BENCHMARK(BM_MediaIndexBareWrite)->Unit(benchmark::kMillisecond);

}  // namespace
