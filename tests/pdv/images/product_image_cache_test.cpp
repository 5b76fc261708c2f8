// The picture cache against the stand-in's static files over loopback, in a
// temporary HOME.
#include "pdv/images/product_image_cache.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "base/time/glib_scheduler.h"
#include "base/time/virtual_time.h"
#include "core/net/soup_http_stream_client.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/temp_home.h"
#include "tools/standin-server/standin_server.h"

namespace pdv {
namespace product_image_cache_test {
namespace {

namespace fs = std::filesystem;

// Exercises the picture cache with real HTTP requests and real files, while the cool-down runs on
// a virtual clock. Downloads advance with the main loop, so a test has to pump it, through load()
// or pumpUntil, before a result can be read. The server's request log tells a download from an
// answer given without one, and requestsOf() counts its entries for a path. Expected files are
// looked up under directory_, inside the temporary home.
std::string readAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  // A file that cannot be opened reads as an empty string, because the stream iterator then starts
  // at its end.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The digest as the coreutils tool prints it, from a real child process.
std::string sha1sumOf(const std::string& text) {
  const fs::path input = fs::temp_directory_path() / "pdv-sha1-input";
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before sha1sum reads it. No newline is added, since it would change the digest.
  std::ofstream(input, std::ios::binary) << text;
  std::string command = "sha1sum " + input.string();
  FILE* pipe = popen(command.c_str(), "r");
  char line[128] = {};
  std::string out = fgets(line, sizeof line, pipe) ? line : "";
  pclose(pipe);
  fs::remove(input);
  // The tool prints the digest first and the file name after it; a SHA-1 digest is 160 bits, hence
  // 40 hex digits.
  return out.substr(0, 40);
}

class ProductImageCacheTest : public ::testing::Test {
 protected:
  // Each call builds a separate cache with its own client over the same folder and clock, so a
  // second call stands for a restart of the application.
  std::shared_ptr<ProductImageCache> makeCache(std::uint64_t cap = ProductImageCache::kSizeCapBytes,
                                               std::size_t maxBytes = 1024 * 1024) {
    ProductImageCache::Options options;
    options.directory = directory_;
    options.client = std::make_shared<SoupHttpStreamClient>(std::make_shared<GlibScheduler>());
    // The fixture owns the clock, so the deleter does nothing. A cache must therefore not outlive
    // the test that made it.
    options.clock = std::shared_ptr<Clock>(&time_, [](Clock*) {});
    options.sizeCap = cap;
    options.maxDownloadBytes = maxBytes;
    return ProductImageCache::create(std::move(options));
  }

  // The "/static" prefix belongs to the address alone: put() and requestsOf() take the path
  // without it.
  std::string url(const std::string& path) const { return server_.baseUrl() + "/static" + path; }

  std::size_t requestsOf(const std::string& path) {
    std::size_t count = 0;
    for (const auto& request : server_.staticFiles().requests()) {
      count += request.path == path ? 1 : 0;
    }
    return count;
  }

  std::optional<fs::path> load(ProductImageCache& cache, const std::string& address) {
    return test::runToCompletion(cache.load(address));
  }

  test::TempHome home_;
  standin::StandinServer server_;
  VirtualTime time_;
  // Its initial value reads home_, which must stay declared above it because members are
  // initialised in declaration order.
  fs::path directory_ = home_.path() / ".config" / "Corvel" / "images";
};

TEST_F(ProductImageCacheTest, TwoViewsShareOneDownloadNamedBySha1OfTheAddress) {
  server_.staticFiles().put("/img/pizza.png", "picture-bytes", "image/png");
  auto cache = makeCache();
  const std::string address = url("/img/pizza.png");

  // Both loads start before the loop is pumped, so the second one meets the first still under way
  // and has to join it.
  auto first = cache->load(address);
  auto second = cache->load(address);
  ASSERT_TRUE(test::pumpUntil([&] { return first.isReady() && second.isReady(); }));
  const auto a = std::move(first).get();
  const auto b = std::move(second).get();
  ASSERT_TRUE(a.has_value());
  EXPECT_EQ(a, b);
  EXPECT_EQ(requestsOf("/img/pizza.png"), 1u);

  // The expected name comes from a separate tool, so the check does not depend on the cache's own
  // hashing. The whole address is hashed, host and port included.
  EXPECT_EQ(a->filename().string(), sha1sumOf(address));
  EXPECT_EQ(*a, cache->fileFor(address));
  EXPECT_EQ(a->parent_path(), directory_);
  EXPECT_EQ(readAll(*a), "picture-bytes");
  EXPECT_FALSE(fs::exists(a->string() + ".part"));

  // Served from disk afterwards, also by a fresh cache (a restart).
  EXPECT_EQ(load(*makeCache(), address), a);
  // The count is still one after a second cache answered, which shows that the picture came from
  // the folder.
  EXPECT_EQ(requestsOf("/img/pizza.png"), 1u);
}

// Each reason gets its own path, so no case inherits another's cool-down from the shared cache.
// The last body has 4096 bytes against a limit of 1000.
TEST_F(ProductImageCacheTest, AFailedAddressRestsFiveMinutesWhateverTheReason) {
  struct Case {
    const char* name;
    std::function<void(standin::StaticFiles&, const std::string&)> serve;
  };
  const std::vector<Case> cases{
      {"not found", [](standin::StaticFiles&, const std::string&) {}},
      {"empty body", [](standin::StaticFiles& f, const std::string& p) { f.put(p, ""); }},
      {"server error",
       [](standin::StaticFiles& f, const std::string& p) { f.put(p, "x", "image/png", 500); }},
      {"over the byte cap",
       [](standin::StaticFiles& f, const std::string& p) { f.put(p, std::string(4096, 'x')); }},
  };
  auto cache = makeCache(ProductImageCache::kSizeCapBytes, /*maxBytes=*/1000);
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = "/img/failing-" + std::to_string(index++);
    c.serve(server_.staticFiles(), path);
    EXPECT_EQ(load(*cache, url(path)), std::nullopt);
    EXPECT_EQ(requestsOf(path), 1u);

    // One second short of the cool-down. This load must not restart the waiting time either, or
    // the load at 300 seconds would still be refused.
    time_.advance(std::chrono::seconds(299));
    EXPECT_EQ(load(*cache, url(path)), std::nullopt);
    EXPECT_EQ(requestsOf(path), 1u) << "no request inside the cool-down";

    // The picture is in place before the last second passes, so the retry can succeed as soon as
    // it is allowed.
    server_.staticFiles().put(path, "now-it-works");
    time_.advance(std::chrono::seconds(1));
    EXPECT_TRUE(load(*cache, url(path)).has_value()) << "tried again after 300 s";
    EXPECT_EQ(requestsOf(path), 2u);
  }
}

TEST_F(ProductImageCacheTest, AnUnreachableServerIsAFailureNotAnError) {
  auto cache = makeCache();
  // Nothing is expected to listen on this port, so the connection fails. The second text is no
  // address at all, and both end as an empty result.
  EXPECT_EQ(load(*cache, "http://127.0.0.1:1/nothing.png"), std::nullopt);
  EXPECT_EQ(load(*cache, "not an address"), std::nullopt);
}

TEST_F(ProductImageCacheTest, ALeftoverPartFileIsNeverServed) {
  server_.staticFiles().put("/img/half.png", "whole");
  auto cache = makeCache();
  const std::string address = url("/img/half.png");
  // The stream below creates files but not folders, so the folder has to exist before the first
  // load.
  fs::create_directories(directory_);
  // "hal" is no beginning of "whole", so bytes kept from the leftover would show up in the final
  // content.
  std::ofstream(cache->fileFor(address).string() + ".part") << "hal";

  const auto file = load(*cache, address);
  ASSERT_TRUE(file.has_value());
  EXPECT_EQ(readAll(*file), "whole");
  EXPECT_EQ(requestsOf("/img/half.png"), 1u);
}

// Writing through the link would replace "kept" in a file outside the folder. The load has to fail
// instead, leaving the target, the link and the free final name as they were.
TEST_F(ProductImageCacheTest, ALinkAtThePartNameNeverCarriesTheDownloadElsewhere) {
  server_.staticFiles().put("/img/linked.png", "downloaded-bytes");
  auto cache = makeCache();
  const std::string address = url("/img/linked.png");
  fs::create_directories(directory_);
  const fs::path outside = home_.path() / "outside.txt";
  std::ofstream(outside) << "kept";
  const fs::path part = cache->fileFor(address).string() + ".part";
  fs::create_symlink(outside, part);

  EXPECT_EQ(load(*cache, address), std::nullopt);
  EXPECT_EQ(readAll(outside), "kept");
  EXPECT_TRUE(fs::is_symlink(part));
  EXPECT_FALSE(fs::exists(cache->fileFor(address)));
}

// 25 files of 10 MiB make 250 MiB, so removing the five oldest brings the folder to exactly 200
// MiB. A folder already at 200 MiB loses nothing, even though the load adds three bytes: the new
// picture does not push an old one out.
TEST_F(ProductImageCacheTest, TheFirstLoadTrimsTheFolderToTheCapOldestFirst) {
  constexpr std::uint64_t kMiB = 1024 * 1024;
  struct Case {
    const char* name;
    int files;            // 10 MiB each, oldest first
    int expectedRemoved;  // the oldest ones
  };
  const std::vector<Case> cases{{"250 MiB", 25, 5}, {"exactly 200 MiB", 20, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(directory_);
    fs::create_directories(directory_);
    // Far enough in the past that all the files, one minute apart, are older than the picture
    // loaded below.
    const auto base = fs::file_time_type::clock::now() - std::chrono::hours(100);
    std::vector<fs::path> files;
    for (int i = 0; i < c.files; ++i) {
      // Sparse files: the apparent size is what the sweep counts.
      const fs::path file = directory_ / ("picture-" + std::to_string(100 + i));
      std::ofstream(file).close();
      fs::resize_file(file, 10 * kMiB);
      // Has to come after the resize, which sets the write time to the present and would undo the
      // age given here.
      fs::last_write_time(file, base + std::chrono::minutes(i));
      files.push_back(file);
    }
    server_.staticFiles().put("/img/new.png", "new");
    // A new cache for each case, because the trimming belongs to a cache's first load.
    auto cache = makeCache();
    ASSERT_TRUE(load(*cache, url("/img/new.png")).has_value());
    for (int i = 0; i < c.files; ++i) {
      EXPECT_EQ(fs::exists(files[i]), i >= c.expectedRemoved) << files[i];
    }
  }
}

// The larger of the two side ratios wins, capped at 1, and the result is rounded up. For 1000 ×
// 333 into 100 × 50 the ratios are 0.1 and about 0.1502, so the width becomes 150.2 and then 151.
// An empty picture stays empty, with no division by its zero sides.
TEST(CoverDecodeSizeTest, CoversTheBoxWithoutUpscaling) {
  struct Case {
    PixelSize intrinsic;
    PixelSize target;
    PixelSize expected;
  };
  const std::vector<Case> cases{
      {{1200, 800}, {96, 96}, {144, 96}},  // 48 × 48 at ratio 2: scale 0.12
      {{64, 64}, {96, 96}, {64, 64}},      // never upscaled
      {{800, 1200}, {96, 96}, {96, 144}},   {{1000, 333}, {100, 50}, {151, 50}},  // rounded up
      {{300, 200}, {300, 100}, {300, 200}},                                       // scale exactly 1
      {{0, 0}, {96, 96}, {0, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(coverDecodeSize(c.intrinsic, c.target), c.expected)
        << c.intrinsic.width << "x" << c.intrinsic.height;
  }
}

}  // namespace
}  // namespace product_image_cache_test
}  // namespace pdv
