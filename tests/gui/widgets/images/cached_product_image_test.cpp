/*
 * Shows product pictures in real GTK widgets while an in-memory server takes the place of the
 * network. A view gets its bytes through the provided cache, or straight from the client when the
 * cache provider gives null, then decodes them and replaces its placeholder. The tests count
 * requests per address, hold an answer back or put a file in the cache folder beforehand to see
 * which picture wins. The overrides share the fixture's server and clock, and a temporary home
 * holds the cache folder.
 */
#include "pdv/widgets/images/cached_product_image.h"

#include <fstream>

#include "base/time/virtual_time.h"
#include "tests/gui/widgets/dialogs/dialog_fixture.h"
#include "tests/support/temp_home.h"

namespace pdv {
namespace cached_product_image_test {
namespace {

namespace fs = std::filesystem;

// Serves pictures from memory; a held address answers only when released.
struct FakeImageServer : HttpStreamClient {
  struct Stream : HttpResponseStream {
    int code;
    std::optional<Bytes> body;
    int status() const override { return code; }
    std::optional<std::int64_t> contentLength() const override {
      return body ? std::optional<std::int64_t>(body->size()) : std::nullopt;
    }
    std::string finalUrl() const override { return {}; }
    Task<std::optional<Bytes>> readChunk(std::chrono::milliseconds) override {
      // Moving out of an optional leaves it engaged, so the reset is what makes the next read
      // return nullopt and end the body; without it the reader would get empty chunks without end.
      std::optional<Bytes> chunk = std::move(body);
      body.reset();
      co_return chunk;
    }
  };

  std::map<std::string, Bytes> files;
  std::map<std::string, int> requests;
  std::map<std::string, Completer<void>> held;

  Task<std::unique_ptr<HttpResponseStream>> open(HttpRequest request) override {
    const std::string url = request.url;
    // Counted before any wait, so a held request shows up in the totals too.
    ++requests[url];
    if (auto it = held.find(url); it != held.end()) {
      Task<void> release = it->second.task();
      co_await std::move(release);
    }
    auto stream = std::make_unique<Stream>();
    // Looked up after the wait, so the answer reflects the files known when the request is
    // released; an address without a file gets 404.
    auto it = files.find(url);
    stream->code = it == files.end() ? 404 : 200;
    if (it != files.end()) {
      stream->body = it->second;
    }
    co_return stream;
  }
  void close() override {}
};

Bytes pngOf(int width, int height, guint32 rgba) {
  auto pixbuf = Gdk::Pixbuf::create(Gdk::COLORSPACE_RGB, true, 8, width, height);
  pixbuf->fill(rgba);
  gchar* buffer = nullptr;
  gsize size = 0;
  gdk_pixbuf_save_to_buffer(pixbuf->gobj(), &buffer, &size, "png", nullptr, nullptr);
  Bytes bytes(reinterpret_cast<std::uint8_t*>(buffer),
              reinterpret_cast<std::uint8_t*>(buffer) + size);
  g_free(buffer);
  return bytes;
}

// A PNG whose header claims 30000 × 30000 pixels, with nothing behind it.
Bytes hugePngHeader() {
  Bytes bytes = pngOf(1, 1, 0xff0000ff);
  // IHDR width and height sit at offsets 16 and 20, big-endian.
  for (int offset : {16, 20}) {
    // 30000 is 0x7530, so each field becomes 00 00 75 30. Only these eight bytes change, the rest
    // stays that of the 1 × 1 picture.
    const std::uint32_t v = 30000;
    bytes[offset] = v >> 24;
    bytes[offset + 1] = (v >> 16) & 0xFF;
    bytes[offset + 2] = (v >> 8) & 0xFF;
    bytes[offset + 3] = v & 0xFF;
  }
  return bytes;
}

class CachedProductImageTest : public test::DialogFixture {
 protected:
  // The base class is built before server_ and home_, so the overrides capture this and must touch
  // those members only once a provider is read.
  CachedProductImageTest()
      : DialogFixture({
            overrideWith(productImageHttpClientProvider,
                         [this](Ref&) -> std::shared_ptr<HttpStreamClient> { return server_; }),
            overrideWith(productImageCacheProvider,
                         [this](Ref&) -> std::shared_ptr<ProductImageCache> {
                           if (!withCache_) {
                             return nullptr;
                           }
                           ProductImageCache::Options options;
                           options.directory = home_.path() / "images";
                           options.client = server_;
                           options.clock = std::shared_ptr<Clock>(&time_, [](Clock*) {});
                           return ProductImageCache::create(std::move(options));
                         }),
        }) {}

  CachedProductImage& add(const std::string& url, int size = 48) {
    auto* view = Gtk::manage(new CachedProductImage(container_, url, size, size, [] {
      auto* placeholder = Gtk::manage(new Gtk::Label("PZ"));
      placeholder->set_name("placeholder");
      return placeholder;
    }));
    grid_.add(*view);
    grid_.show_all();
    return *view;
  }

  void showGrid() {
    grid_.set_column_spacing(12);
    grid_.set_row_spacing(12);
    grid_.set_margin_start(24);
    grid_.set_margin_top(24);
    grid_.set_max_children_per_line(8);
    grid_.set_selection_mode(Gtk::SELECTION_NONE);
    host_->setPages(grid_);
  }

  bool waitFor(const std::function<bool()>& done) {
    return test::pumpUntil(
        [&] {
          // Empties GTK's own event queue before each check, so done() sees the widgets after
          // their pending events.
          while (Gtk::Main::events_pending()) {
            Gtk::Main::iteration(false);
          }
          return done();
        });
  }

  test::TempHome home_;
  bool withCache_ = true;
  std::shared_ptr<FakeImageServer> server_ = std::make_shared<FakeImageServer>();
  Gtk::FlowBox grid_;
};

TEST_F(CachedProductImageTest, TwoViewsOfOneAddressShareOneDownloadAndDecodeSmall) {
  server_->files["https://cdn/pizza.png"] = pngOf(1200, 800, 0xe4572eff);
  server_->files["https://cdn/icon.png"] = pngOf(64, 64, 0x29335cff);
  showGrid();
  auto& a = add("https://cdn/pizza.png");
  auto& b = add("https://cdn/pizza.png");
  auto& small = add("https://cdn/icon.png", 96);
  ASSERT_TRUE(
      waitFor([&] { return a.showsPicture() && b.showsPicture() && small.showsPicture(); }));
  EXPECT_EQ(server_->requests["https://cdn/pizza.png"], 1);
  const int scale = a.get_scale_factor();
  // The decoded size covers the box with the proportions kept: 1200 × 800 for 48 × 48 at scale 1
  // gives 72 × 48.
  EXPECT_EQ(a.decodedSize(), coverDecodeSize({1200, 800}, {48 * scale, 48 * scale}));
  EXPECT_EQ(small.decodedSize(), (PixelSize{64, 64})) << "never upscaled";
  EXPECT_TRUE(fs::exists(home_.path() / "images" /
                         ProductImageCache::fileNameFor("https://cdn/pizza.png")));
  screenshot("cached_product_images");
}

TEST_F(CachedProductImageTest, BrokenMissingOrHugePicturesKeepThePlaceholder) {
  // A broken file already in the cache is served, fails to decode and stays.
  const fs::path dir = home_.path() / "images";
  fs::create_directories(dir);
  const std::string broken = "https://cdn/broken.png";
  // The temporary stream closes at the end of the statement, so the file is complete on disk
  // before a view asks for it.
  std::ofstream(dir / ProductImageCache::fileNameFor(broken)) << "not a picture";
  server_->files["https://cdn/huge.png"] = hugePngHeader();
  showGrid();
  auto& brokenView = add(broken);
  auto& missing = add("https://cdn/missing.png");
  auto& huge = add("https://cdn/huge.png");
  auto& fine = add("https://cdn/fine.png");
  // The server looks a file up when it answers, so the request must reach it after this line;
  // add() itself does not wait for the download.
  server_->files["https://cdn/fine.png"] = pngOf(200, 200, 0x38a169ff);
  ASSERT_TRUE(waitFor([&] { return fine.showsPicture(); }));
  // Only the good picture can be waited for; settling gives the three others time to fail before
  // their placeholders are checked.
  settle();
  EXPECT_FALSE(brokenView.showsPicture());
  EXPECT_FALSE(missing.showsPicture());
  EXPECT_FALSE(huge.showsPicture());
  EXPECT_TRUE(fs::exists(dir / ProductImageCache::fileNameFor(broken))) << "never deleted";
  EXPECT_EQ(server_->requests[broken], 0) << "a cached file wins";
  screenshot("cached_product_images_placeholders");

  // Within the cool-down no view asks for the missing picture again.
  auto& again = add("https://cdn/missing.png");
  settle();
  EXPECT_FALSE(again.showsPicture());
  EXPECT_EQ(server_->requests["https://cdn/missing.png"], 1);
}

TEST_F(CachedProductImageTest, ANewAddressWinsOverTheOneStillDownloading) {
  server_->files["https://cdn/old.png"] = pngOf(100, 100, 0xff0000ff);
  server_->files["https://cdn/new.png"] = pngOf(100, 50, 0x0000ffff);
  // Indexing the map creates the completer, and its mere presence makes open() wait for this
  // address.
  server_->held["https://cdn/old.png"];
  showGrid();
  auto& view = add("https://cdn/old.png");
  settle();
  EXPECT_FALSE(view.showsPicture());
  view.setUrl("https://cdn/new.png");
  ASSERT_TRUE(waitFor([&] { return view.showsPicture(); }));
  // The old answer arrives after the new picture is up and must be dropped. The sizes tell them
  // apart: at scale 1 the new 100 × 50 picture decodes to 96 × 48, while the old 100 × 100 one
  // would give 48 × 48.
  server_->held["https://cdn/old.png"].complete();
  settle();
  settle();
  EXPECT_EQ(view.decodedSize(), coverDecodeSize({100, 50}, {48 * view.get_scale_factor(),
                                                            48 * view.get_scale_factor()}));
  EXPECT_EQ(view.url(), "https://cdn/new.png");
}

TEST_F(CachedProductImageTest, WithoutADataDirectoryPicturesComeStraightFromTheNetwork) {
  // Set before the first view is added, because the override reads it when the provider is
  // created.
  withCache_ = false;
  server_->files["https://cdn/live.png"] = pngOf(300, 300, 0x805ad5ff);
  showGrid();
  auto& view = add("https://cdn/live.png");
  ASSERT_TRUE(waitFor([&] { return view.showsPicture(); }));
  EXPECT_FALSE(fs::exists(home_.path() / "images"));
}

TEST(DecodeCoverPictureTest, RefusesWhatItCannotDecodeSafely) {
  EXPECT_EQ(decodeCoverPicture(Bytes{}, PixelSize{48, 48}), nullptr);
  EXPECT_EQ(decodeCoverPicture(Bytes{1, 2, 3, 4}, PixelSize{48, 48}), nullptr);
  EXPECT_EQ(decodeCoverPicture(hugePngHeader(), PixelSize{48, 48}), nullptr);
  auto picture = decodeCoverPicture(pngOf(1200, 800, 0x112233ff), PixelSize{96, 96});
  // Covering 96 × 96 needs a factor of 96 / 800 = 0.12, which makes the width 144.
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(gdk_pixbuf_get_width(picture.get()), 144);
  EXPECT_EQ(gdk_pixbuf_get_height(picture.get()), 96);
}

}  // namespace
}  // namespace cached_product_image_test
}  // namespace pdv
