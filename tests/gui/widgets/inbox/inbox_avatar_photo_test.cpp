// The customer photo download behind the inbox avatar: https only, a time
// limit on the answer and on each stall, a size cap checked before and while
// reading, and one attempt per address and size.
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>

#include <deque>
#include <map>

#include "pdv/widgets/inbox/inbox_avatar.h"
#include "tests/support/main_loop_pump.h"

namespace pdv {
namespace inbox_avatar_photo_test {
namespace {

// The loader's limit as the test expects it, 2 MiB or 2097152 bytes; the cases for large photos go
// just past it.
constexpr std::size_t kAvatarPhotoCap = 2 * 1024 * 1024;

// Larger than the 48 pixels asked for later, so the loader has to scale it down.
Bytes avatarTestPng() {
  GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, 64, 64);
  gdk_pixbuf_fill(pixbuf, 0x336699ff);
  gchar* buffer = nullptr;
  gsize size = 0;
  gdk_pixbuf_save_to_buffer(pixbuf, &buffer, &size, "png", nullptr, nullptr);
  Bytes bytes(reinterpret_cast<std::uint8_t*>(buffer),
              reinterpret_cast<std::uint8_t*>(buffer) + size);
  g_free(buffer);
  g_object_unref(pixbuf);
  return bytes;
}

// Answers every address with the same prepared reply and records what was
// asked of it.
struct AvatarPhotoServer : HttpStreamClient {
  struct Reply {
    int status = 200;
    std::optional<std::int64_t> declaredLength;
    std::deque<Bytes> chunks;
  };
  struct Stream : HttpResponseStream {
    // A plain pointer back to the server, which the test keeps alive while the loader reads.
    AvatarPhotoServer* server;
    Reply reply;
    int status() const override { return reply.status; }
    std::optional<std::int64_t> contentLength() const override { return reply.declaredLength; }
    std::string finalUrl() const override { return {}; }
    Task<std::optional<Bytes>> readChunk(std::chrono::milliseconds stallLimit) override {
      // Recorded before the check for an empty queue, so the read that finds the end counts too: a
      // body of one chunk gives two entries.
      server->stallLimits.push_back(stallLimit);
      if (reply.chunks.empty()) {
        co_return std::nullopt;
      }
      Bytes chunk = std::move(reply.chunks.front());
      reply.chunks.pop_front();
      co_return chunk;
    }
  };

  Reply reply;
  std::vector<HttpRequest> requests;
  std::vector<std::chrono::milliseconds> stallLimits;

  Task<std::unique_ptr<HttpResponseStream>> open(HttpRequest request) override {
    requests.push_back(request);
    auto stream = std::make_unique<Stream>();
    stream->server = this;
    // Copied per request, so reading one stream does not use up the chunks for the next.
    stream->reply = reply;
    co_return stream;
  }
  void close() override {}
};

struct AvatarPhotoCase {
  const char* name;
  std::string url;
  AvatarPhotoServer::Reply reply;
  bool photo;
  std::size_t requests;
  std::size_t chunksRead;
};

TEST(InboxAvatarPhotoTest, OnlyHttpsPhotosWithinTheCapAreDecoded) {
  const Bytes png = avatarTestPng();
  const Bytes block(1024 * 1024, 0x20);
  // The last two numbers are the requests made and the reads. Two blocks of 1 MiB only reach the
  // cap, so a third is read; it makes 3 MiB and stops the reading with two blocks left. A declared
  // length of 2097153 and a 404 end before the first read, while a refused scheme ends before the
  // request.
  const std::vector<AvatarPhotoCase> cases = {
      {"https photo", "https://fotos.example/a.png", {200, std::nullopt, {png}}, true, 1, 2},
      {"plain http is never asked", "http://fotos.example/a.png", {200, std::nullopt, {png}},
       false, 0, 0},
      {"other schemes are never asked", "file:///etc/passwd", {200, std::nullopt, {png}}, false,
       0, 0},
      {"declared too large: nothing read", "https://fotos.example/big.png",
       {200, static_cast<std::int64_t>(kAvatarPhotoCap) + 1, {png}}, false, 1, 0},
      {"streamed past the cap: reading stops", "https://fotos.example/endless.png",
       {200, std::nullopt, {block, block, block, block, block}}, false, 1, 3},
      {"not found", "https://fotos.example/none.png", {404, std::nullopt, {}}, false, 1, 0},
      {"not a picture", "https://fotos.example/page.html",
       {200, std::nullopt, {Bytes{'<', 'h', 't', 'm', 'l', '>'}}}, false, 1, 2},
  };
  for (const AvatarPhotoCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new server and container for each case, so that neither the counters nor a remembered
    // outcome carry over.
    auto server = std::make_shared<AvatarPhotoServer>();
    server->reply = c.reply;
    ProviderContainer container(
        {overrideWithValue(inboxAvatarHttpClientProvider,
                           std::shared_ptr<HttpStreamClient>(server))});
    InboxAvatarImageLoader load = container.read(inboxAvatarImageProvider);
    std::shared_ptr<GdkPixbuf> photo = test::runToCompletion(load(c.url, 48));
    EXPECT_EQ(photo != nullptr, c.photo);
    if (photo) {
      // The source is a square of 64 × 64, so a photo asked for at 48 comes out 48 wide.
      EXPECT_EQ(gdk_pixbuf_get_width(photo.get()), 48);
    }
    ASSERT_EQ(server->requests.size(), c.requests);
    EXPECT_EQ(server->stallLimits.size(), c.chunksRead);
    for (const HttpRequest& request : server->requests) {
      EXPECT_EQ(request.timeout, std::chrono::seconds(10));
    }
    for (auto limit : server->stallLimits) {
      EXPECT_EQ(limit, std::chrono::seconds(10));
    }
    // The outcome, photo or none, is remembered: the address is not asked again.
    test::runToCompletion(load(c.url, 48));
    EXPECT_EQ(server->requests.size(), c.requests);
  }
}

}  // namespace
}  // namespace inbox_avatar_photo_test
}  // namespace pdv
