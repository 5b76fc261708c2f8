// Media downloads against the stand-in server's "/inbox-media/" address over
// loopback, on virtual time, into a real cache folder in a temporary HOME.
#include "pdv/inbox/media_download.h"

#include <gtest/gtest.h>

#include <deque>
#include <fstream>

#include "base/time/virtual_time.h"
#include "core/net/soup_http_stream_client.h"
#include "tests/support/log_capture.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/temp_home.h"
#include "tools/standin-server/standin_server.h"

namespace pdv {
namespace media_download_test {
namespace {

namespace fs = std::filesystem;
using std::chrono::seconds;

// A file that can't be opened reads as empty text, so a missing file shows up as a content
// mismatch rather than an exception.
std::string fileText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The options keep only a pointer to the clock, so the clock has to outlive the server built from
// them.
standin::StandinOptions serverOn(VirtualTime& time) {
  standin::StandinOptions options;
  options.scheduler = &time;
  return options;
}

// Each test gets its own HOME, clock, server, cache and downloader. The tests steer the downloader
// from outside, through the queued tokens and the server's canned answers, and judge it by the
// returned text, the files in the folder and the requests counted.
class MediaDownloadTest : public ::testing::Test {
 protected:
  MediaDownloadTest() {
    cache_ = MediaCache::create(
        [dir = dir_] { return ready(dir); },
        [this] { return std::chrono::floor<UtcTime::duration>(time_.nowUtc()); });
    // The extra slashes are deliberate: files are served and counted under exactly "/" plus the
    // id, so the tests pass only if the downloader still builds that path from a base address
    // ending in slashes.
    downloader_ = makeDownloader(server_.baseUrl() + "//");
  }
  // The token and eviction callbacks capture this fixture, and the members they touch are declared
  // after the downloader and so destroyed before it. Disposing here comes ahead of both.
  ~MediaDownloadTest() override { downloader_->dispose(); }

  // Every downloader made here shares the one cache but has a client of its own. The fixture
  // disposes only the one from its constructor; a test that makes another disposes it itself.
  std::shared_ptr<MediaDownloader> makeDownloader(std::string apiBaseUrl) {
    MediaDownloader::Options options;
    options.apiBaseUrl = std::move(apiBaseUrl);
    options.cache = cache_;
    // A shared pointer with an empty owner: it points at the fixture's clock without ever deleting
    // it.
    options.client = std::make_shared<SoupHttpStreamClient>(
        std::shared_ptr<Scheduler>(std::shared_ptr<void>(), &time_));
    // Queued answers go out in order, one per ask, and nullopt stands for having no token. Once
    // the queue is empty each ask gets the token the server accepts, so a test queues just the bad
    // answers it needs.
    options.token = [this]() -> Task<std::optional<std::string>> {
      ++tokensAsked_;
      if (tokens_.empty()) {
        return ready(std::optional<std::string>(server_.token()));
      }
      // Copied before the pop, which destroys the queue's front element.
      auto next = tokens_.front();
      tokens_.pop_front();
      return ready(std::move(next));
    };
    options.evictImage = [this](const fs::path& file) { evicted_.push_back(file); };
    return MediaDownloader::create(std::move(options));
  }

  void serve(const std::string& id, std::string body, std::string type = "image/jpeg",
             unsigned status = 200) {
    server_.inboxMedia().put("/" + id, std::move(body), std::move(type), status);
  }

  // Requests refused with a 401 are not in the server's list, so this counts only those that got
  // past the token check.
  std::size_t requestsOf(const std::string& id) {
    std::size_t n = 0;
    for (const auto& request : server_.inboxMedia().requests()) {
      n += request.path == "/" + id ? 1 : 0;
    }
    return n;
  }

  // The file, or the failure's text. Virtual time moves only for the
  // tests of time limits, so a slow first connection never meets one.
  std::string outcome(Task<fs::path> task) {
    // Only media failures become text. Any other exception, the hang guard's included, leaves this
    // method and fails the test.
    try {
      // Virtual time moves only while nothing real is in flight, so a time
      // limit never passes while an answer is on its way.
      const bool finished = test::pumpUntil([&] { return task.isReady(); }, test::kHangGuard,
                                            moveTime_ ? &time_ : nullptr);
      if (!finished) {
        throw test::TaskTimeout();
      }
      return std::move(task).get().string();
    } catch (const MediaFailure& failure) {
      return failure.toString();
    }
  }

  // The order of these members matters: the server's initializer takes the clock and the folder's
  // takes the temporary HOME, so both must be declared first.
  test::TempHome home_;
  VirtualTime time_;
  standin::StandinServer server_{serverOn(time_)};
  fs::path dir_ = home_.cacheDir() / "inbox_media";
  std::shared_ptr<MediaCache> cache_;
  std::shared_ptr<MediaDownloader> downloader_;
  std::deque<std::optional<std::string>> tokens_;
  int tokensAsked_ = 0;
  // While false, waiting never advances the clock. Tests that expect a timeout or a dripped body
  // must set it before asking for an outcome.
  bool moveTime_ = false;
  std::vector<fs::path> evicted_;
};

TEST(MediaDownloadNames, HeadersMimeTypesAndBlockedNames) {
  // The extended filename is percent-decoded, and bytes that are not UTF-8 give no name at all.
  // The header's key is matched in any case and a quoted name is trimmed. An unquoted plain
  // filename is passed over for the content type, hence "media.png", and a name without an
  // extension takes one from the type, with its codecs parameter ignored.
  const std::vector<std::pair<MediaResponseHeaders, std::optional<std::string>>> cases = {
      {{{"content-disposition", "attachment; filename*=UTF-8''Card%C3%A1pio%20da%20semana.pdf"}},
       "Cardápio da semana.pdf"},
      {{{"content-disposition", R"(inline; FILENAME = " nota.txt ")"}}, "nota.txt"},
      {{{"content-disposition", "attachment; filename=plain.pdf"}, {"content-type", "image/png"}},
       "media.png"},
      {{{"content-disposition", R"(attachment; filename="voz")"},
        {"content-type", "audio/ogg; codecs=opus"}},
       "voz.ogg"},
      {{{"content-disposition", "attachment; filename*=UTF-8''%FF%FE.pdf"}}, std::nullopt},
      {{{"content-type", "application/x-unknown"}}, std::nullopt},
      {{}, std::nullopt},
  };
  for (const auto& [headers, expected] : cases) {
    // The failure message shows the first header's value; the empty case needs the dash because
    // there is no front element to read.
    EXPECT_EQ(mediaFilenameFrom(headers), expected)
        << (headers.empty() ? std::string("-") : headers.front().second);
  }
  EXPECT_EQ(mediaExtensionForMime(" Video/QuickTime "), "mov");
  EXPECT_EQ(mediaExtensionForMime(std::nullopt), std::nullopt);

  EXPECT_FALSE(isBlockedMediaType(std::nullopt));
  EXPECT_FALSE(isBlockedMediaType("LEIAME"));
  EXPECT_FALSE(isBlockedMediaType("foto.JPEG"));
  EXPECT_TRUE(isBlockedMediaType("setup.exe"));
  EXPECT_TRUE(isBlockedMediaType("app.apk"));
  EXPECT_TRUE(isOpenableMediaPath("/cache/ABCDEFGH12.pdf"));
  EXPECT_FALSE(isOpenableMediaPath("/cache/ABCDEFGH12"));
  // Only the last path component counts: a dot in a folder's name is not an extension.
  EXPECT_FALSE(isOpenableMediaPath("/cache.pdf/ABCDEFGH12"));
}

TEST_F(MediaDownloadTest, OneRequestServesEveryAskerAndTheCacheServesTheRest) {
  serve("MSG-0001-PDF", "%PDF-1.4 menu", "application/pdf");
  server_.inboxMedia().setHeader("/MSG-0001-PDF", "Content-Disposition",
                                 "attachment; filename*=UTF-8''Card%C3%A1pio.pdf");
  test::LogCapture log;

  auto first = downloader_->fetch("MSG-0001-PDF");
  // Asking with retry while the download is running joins it instead of starting a second one. The
  // loop has not run yet, so all three tasks are taken before any answer can arrive.
  auto second = downloader_->fetch("MSG-0001-PDF", true);
  auto shared = downloader_->inFlight("MSG-0001-PDF");
  ASSERT_TRUE(shared.has_value());
  const fs::path expected = dir_ / "MSG-0001-PDF.pdf";
  EXPECT_EQ(outcome(std::move(first)), expected.string());
  EXPECT_EQ(outcome(std::move(second)), expected.string());
  EXPECT_EQ(outcome(std::move(*shared)), expected.string());
  EXPECT_EQ(fileText(expected), "%PDF-1.4 menu");
  EXPECT_EQ(requestsOf("MSG-0001-PDF"), 1u);
  EXPECT_EQ(downloader_->knownFile("MSG-0001-PDF"), expected);
  // One eviction for the stored file, not one per asker.
  EXPECT_EQ(evicted_, std::vector<fs::path>{expected});
  EXPECT_FALSE(downloader_->inFlight("MSG-0001-PDF"));
  EXPECT_TRUE(log.contains(spdlog::level::info, "inbox media message_id=MSG-0001-PDF outcome=ok"));

  // Another downloader (the next start) finds it in the cache.
  auto later = makeDownloader(server_.baseUrl());
  EXPECT_EQ(outcome(later->fetch("MSG-0001-PDF")), expected.string());
  EXPECT_EQ(requestsOf("MSG-0001-PDF"), 1u);
  later->dispose();

  // A cleanup that removes the file makes the downloader forget it.
  test::runToCompletion(cache_->cleanup({}, std::chrono::microseconds(0), 0));
  // The cleanup ran on the cache itself, so the downloader has to learn of the removal through the
  // cache they share.
  EXPECT_EQ(downloader_->knownFile("MSG-0001-PDF"), std::nullopt);
}

TEST_F(MediaDownloadTest, StatusesBecomeTheFourFailureKinds) {
  serve("GONE-000001", "", "text/plain", 410);
  serve("LARGE-00001", "", "text/plain", 413);
  serve("NOTFOUND-01", R"({"detail":"media_not_found"})", "application/json", 404);
  serve("OTHER404-01", R"({"detail":"nope"})", "application/json", 404);
  serve("PLAIN404-01", "not json", "text/plain", 404);
  serve("FORBIDDEN-1", "", "text/plain", 403);
  serve("REDIRECT-01", "", "text/plain", 302);
  server_.inboxMedia().setHeader("/REDIRECT-01", "Location", "https://elsewhere.example/x");
  // A 404 is permanent only when its JSON detail says media_not_found; any other 404 stays
  // transient. The redirect is reported by its own status, not followed.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"GONE-000001", "MediaGoneFailure"},
      {"LARGE-00001", "MediaTooLargeFailure"},
      {"NOTFOUND-01", "MediaNotFoundFailure"},
      {"OTHER404-01", "MediaTransientFailure(http_404)"},
      {"PLAIN404-01", "MediaTransientFailure(http_404)"},
      {"FORBIDDEN-1", "MediaTransientFailure(http_403)"},
      {"REDIRECT-01", "MediaTransientFailure(http_302)"},
  };
  for (const auto& [id, expected] : cases) {
    test::LogCapture log;
    EXPECT_EQ(outcome(downloader_->fetch(id)), expected) << id;
    const MediaFailure failure = *downloader_->failureOf(id);
    EXPECT_TRUE(log.contains(spdlog::level::info,
                             "inbox media message_id=" + id + " outcome=" + failure.outcome()));
    // Remembered: asked again without a retry, no request goes out; a retry
    // asks again only after a transient failure.
    EXPECT_EQ(outcome(downloader_->fetch(id)), expected);
    EXPECT_EQ(requestsOf(id), 1u) << id;
    EXPECT_EQ(outcome(downloader_->fetch(id, true)), expected);
    // GONE-000001 stays at one request even with a retry, while OTHER404-01 reaches two.
    EXPECT_EQ(requestsOf(id), failure.isPermanent() ? 1u : 2u) << id;
  }
  EXPECT_FALSE(fs::exists(dir_)) << "no failure stores anything";
}

TEST_F(MediaDownloadTest, TokensAreAskedAgainOnceAfterA401) {
  serve("AUDIO-00001", "ogg", "audio/ogg");
  // The first ask takes "expired" and the second finds the queue empty and gets the valid token,
  // which makes two asks.
  tokens_ = {std::string("expired")};
  EXPECT_EQ(outcome(downloader_->fetch("AUDIO-00001")), (dir_ / "AUDIO-00001.ogg").string());
  EXPECT_EQ(tokensAsked_, 2);

  // A third ask would get the valid token from the empty queue and succeed, so the failure also
  // proves that the downloader stops after two.
  tokens_ = {std::string("expired"), std::string("still-expired")};
  serve("AUDIO-00002", "ogg", "audio/ogg");
  EXPECT_EQ(outcome(downloader_->fetch("AUDIO-00002")), "MediaTransientFailure(unauthorized)");
  // Having no token on the second ask still counts as unauthorized; no_token is for the first ask,
  // where an empty string is treated the same as none.
  tokens_ = {std::string("expired"), std::nullopt};
  EXPECT_EQ(outcome(downloader_->fetch("AUDIO-00002", true)),
            "MediaTransientFailure(unauthorized)");

  tokens_ = {std::string("")};
  EXPECT_EQ(outcome(downloader_->fetch("AUDIO-00002", true)), "MediaTransientFailure(no_token)");
  EXPECT_EQ(requestsOf("AUDIO-00002"), 0u) << "the 401s never reach the file";
}

TEST_F(MediaDownloadTest, BodiesAreLimitedTo26MiB) {
  const std::size_t limit = MediaDownloader::kMaxBodyBytes;
  // The limit is inclusive: a body of exactly that size is stored, and one byte more is refused.
  serve("EXACT-00001", std::string(limit, 'x'), "video/mp4");
  serve("OVER-000001", std::string(limit + 1, 'x'), "video/mp4");
  EXPECT_EQ(outcome(downloader_->fetch("EXACT-00001")), (dir_ / "EXACT-00001.mp4").string());
  EXPECT_EQ(fs::file_size(dir_ / "EXACT-00001.mp4"), limit);
  EXPECT_EQ(outcome(downloader_->fetch("OVER-000001")), "MediaTooLargeFailure");
}

TEST_F(MediaDownloadTest, ASlowBodyIsWaitedForAndAStalledOneTimesOut) {
  moveTime_ = true;
  serve("SLOW-000001", std::string(100, 's'), "image/png");
  // 100 bytes in pieces of 10, one every 20 seconds, take 200 seconds. Each gap stays under the
  // 30-second stall limit, so the total length must not matter.
  server_.inboxMedia().drip("/SLOW-000001", 10, std::chrono::seconds(20), server_.scheduler());
  const auto start = time_.nowUtc();
  EXPECT_EQ(outcome(downloader_->fetch("SLOW-000001")), (dir_ / "SLOW-000001.png").string());
  EXPECT_GE(time_.nowUtc() - start, std::chrono::seconds(200));

  serve("STALL-00001", std::string(100, 's'), "image/png");
  server_.inboxMedia().stallAfter("/STALL-00001", 10);
  const auto stalled = time_.nowUtc();
  EXPECT_EQ(outcome(downloader_->fetch("STALL-00001")), "MediaTransientFailure(timeout)");
  // An exact comparison is possible because virtual time stands still while real traffic is under
  // way.
  EXPECT_EQ(time_.nowUtc() - stalled, std::chrono::seconds(30));
  EXPECT_FALSE(fs::exists(dir_ / "STALL-00001.png"));
  // The stall affects a single request, so the retry gets the whole body.
  EXPECT_EQ(outcome(downloader_->fetch("STALL-00001", true)), (dir_ / "STALL-00001.png").string());

  serve("HELD-000001", "x", "image/png");
  server_.inboxMedia().holdHeaders("/HELD-000001");
  const auto held = time_.nowUtc();
  EXPECT_EQ(outcome(downloader_->fetch("HELD-000001")), "MediaTransientFailure(timeout)");
  // Waiting for the headers has a longer limit than a gap within the body: 45 seconds against 30.
  EXPECT_EQ(time_.nowUtc() - held, std::chrono::seconds(45));
}

TEST_F(MediaDownloadTest, AThirdDownloadWaitsForAFreeSlot) {
  moveTime_ = true;
  for (const char* id : {"SLOT-000001", "SLOT-000002", "SLOT-000003"}) {
    serve(id, id, "image/png");
  }
  server_.inboxMedia().holdHeaders("/SLOT-000001");
  server_.inboxMedia().holdHeaders("/SLOT-000002");
  auto a = downloader_->fetch("SLOT-000001");
  auto b = downloader_->fetch("SLOT-000002");
  auto c = downloader_->fetch("SLOT-000003");
  // No clock is passed here, so the two held requests cannot time out while the test checks that
  // the third has not been sent.
  ASSERT_TRUE(
      test::pumpUntil([&] { return requestsOf("SLOT-000001") + requestsOf("SLOT-000002") == 2; }));
  ASSERT_TRUE(test::pumpUntilIdle());
  EXPECT_EQ(requestsOf("SLOT-000003"), 0u);
  // Waiting for the third moves the clock until the held downloads time out and free a slot; that
  // is why it is awaited first.
  EXPECT_EQ(outcome(std::move(c)), (dir_ / "SLOT-000003.png").string());
  EXPECT_EQ(outcome(std::move(a)), "MediaTransientFailure(timeout)");
  EXPECT_EQ(outcome(std::move(b)), "MediaTransientFailure(timeout)");
  // Both slots are free again.
  EXPECT_EQ(outcome(downloader_->fetch("SLOT-000001", true)), (dir_ / "SLOT-000001.png").string());
}

TEST_F(MediaDownloadTest, TheTokenNeverTravelsInTheClear) {
  auto outside = makeDownloader("http://media.example.com");
  // The clock does not move in this test, so the refusal has to come without waiting for a time
  // limit.
  EXPECT_EQ(outcome(outside->fetch("ANYMESSAGE1")), "MediaTransientFailure(network)");
  outside->dispose();
  // A dropped connection or a closed client is a network failure.
  serve("CUT-0000001", std::string(100, 'c'), "image/png");
  server_.inboxMedia().cutAfter("/CUT-0000001", 10);
  EXPECT_EQ(outcome(downloader_->fetch("CUT-0000001")), "MediaTransientFailure(network)");
}

}  // namespace
}  // namespace media_download_test
}  // namespace pdv
