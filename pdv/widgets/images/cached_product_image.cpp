/*
 * Loads a product picture by its address and draws it so that it fills its box. The first mapping,
 * or a later change of address, starts a coroutine that gets the bytes from the disk cache or the
 * network, decodes them in the background and swaps the placeholder for the canvas. The coroutine
 * carries the generation number and alive guard of its start and compares them after its waits, so
 * a result for an older address or a destroyed widget is dropped.
 */
#include "pdv/widgets/images/cached_product_image.h"

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gdk/gdk.h>

#include <algorithm>
#include <fstream>

#include "base/async/background.h"
#include "core/logging/logger.h"

namespace pdv {

namespace {

// Passed by pointer to the size handler: `target` goes in, `tooLarge` comes out. It lives on the
// decoder's stack, which outlasts the loader's signals.
struct Prepared {
  std::optional<PixelSize> target;
  bool tooLarge = false;
};

void onSizePrepared(GdkPixbufLoader* loader, int width, int height, gpointer data) {
  auto* prepared = static_cast<Prepared*>(data);
  // Multiplied in 64 bits, since 50000 x 50000 overflows an int. 8000 x 5000 is exactly the limit
  // and still passes.
  if (width <= 0 || height <= 0 || static_cast<std::int64_t>(width) * height > kMaxDecodePixels) {
    prepared->tooLarge = true;
    // The handler cannot stop the load itself; a 1 x 1 request keeps the rest of this write cheap
    // until the feeding loop sees the flag.
    gdk_pixbuf_loader_set_size(loader, 1, 1);
    return;
  }
  if (prepared->target) {
    const PixelSize size = coverDecodeSize({width, height}, *prepared->target);
    if (size.width != width || size.height != height) {
      gdk_pixbuf_loader_set_size(loader, size.width, size.height);
    }
  }
}

// Takes over one reference. The deleter also runs for a null pointer held this way, hence its
// check.
std::shared_ptr<GdkPixbuf> adopt(GdkPixbuf* pixbuf) {
  return std::shared_ptr<GdkPixbuf>(pixbuf, [](GdkPixbuf* p) {
    if (p != nullptr) {
      g_object_unref(p);
    }
  });
}

}  // namespace

std::shared_ptr<GdkPixbuf> decodeCoverPicture(const Bytes& bytes, std::optional<PixelSize> target) {
  if (bytes.empty()) {
    return nullptr;
  }
  Prepared prepared{target};
  GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
  // Connected before the first write, because the signal fires from inside the write that
  // completes the header.
  g_signal_connect(loader, "size-prepared", G_CALLBACK(onSizePrepared), &prepared);
  bool ok = true;
  // Fed in slices so that a picture found too large in its header is given
  // up before its pixels are decoded.
  constexpr std::size_t kSlice = 64 * 1024;
  // 150000 bytes go in as 65536, 65536 and 18928.
  for (std::size_t offset = 0; ok && offset < bytes.size(); offset += kSlice) {
    const std::size_t length = std::min(kSlice, bytes.size() - offset);
    GError* error = nullptr;
    ok = gdk_pixbuf_loader_write(loader, bytes.data() + offset, length, &error) != FALSE;
    if (error != nullptr) {
      g_error_free(error);
    }
    // The write that met the oversized header may still report success, so the flag has to end the
    // loop.
    if (prepared.tooLarge) {
      ok = false;
    }
  }
  GError* closeError = nullptr;
  // Closed after a failed write too, as gdk-pixbuf warns about a loader released while open. A
  // truncated picture can pass its writes and fail here, so both results count.
  const bool closed = gdk_pixbuf_loader_close(loader, &closeError) != FALSE;
  if (closeError != nullptr) {
    g_error_free(closeError);
  }
  GdkPixbuf* pixbuf = nullptr;
  if (ok && closed && !prepared.tooLarge) {
    pixbuf = gdk_pixbuf_loader_get_pixbuf(loader);
    if (pixbuf != nullptr) {
      // The loader only lends its pixbuf; this reference keeps it alive past the unref below and
      // is the one `adopt` takes over.
      g_object_ref(pixbuf);
    }
  }
  g_object_unref(loader);
  return adopt(pixbuf);
}

std::shared_ptr<GdkPixbuf> decodeCoverPicture(const std::filesystem::path& file,
                                              std::optional<PixelSize> target) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(file, ec);
  // Checked before the buffer is allocated, so an oversized file costs no memory.
  if (ec || size == 0 || size > ProductImageCache::kMaxDownloadBytes) {
    return nullptr;
  }
  std::ifstream in(file, std::ios::binary);
  Bytes bytes(static_cast<std::size_t>(size));
  // A file that shrank since its size was taken gives a short read, which counts as a failure.
  if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
    return nullptr;
  }
  return decodeCoverPicture(bytes, target);
}

CachedProductImage::CachedProductImage(ProviderContainer& container, std::string url,
                                       std::optional<int> width, std::optional<int> height,
                                       PlaceholderBuilder placeholder)
    : container_(container),
      url_(std::move(url)),
      width_(width),
      height_(height),
      placeholder_(std::move(placeholder)) {
  get_style_context()->add_class("pdv-product-image");
  set_size_request(width_.value_or(-1), height_.value_or(-1));
  // A box of a given size keeps it whatever room the parent offers.
  if (width_) {
    set_halign(Gtk::ALIGN_CENTER);
  }
  if (height_) {
    set_valign(Gtk::ALIGN_CENTER);
  }
  canvas_.signal_draw().connect(sigc::mem_fun(*this, &CachedProductImage::drawPicture), false);
  add(canvas_, "picture");
  showPlaceholder();
}

std::optional<PixelSize> CachedProductImage::decodedSize() const {
  if (!picture_) {
    return std::nullopt;
  }
  return PixelSize{gdk_pixbuf_get_width(picture_.get()), gdk_pixbuf_get_height(picture_.get())};
}

// Loading waits for the first mapping, so a picture not yet on screen costs nothing; later
// mappings do not load again.
void CachedProductImage::on_map() {
  Gtk::Stack::on_map();
  if (!started_) {
    started_ = true;
    resolve(this, alive_.guard(), generation_, url_).detach();
  }
}

void CachedProductImage::setUrl(std::string url) {
  if (url == url_) {
    return;
  }
  url_ = std::move(url);
  // The load under way is not cancelled: it still holds the old number, fails `current()` and ends
  // without touching the widget.
  ++generation_;
  showPlaceholder();
  if (started_) {
    resolve(this, alive_.guard(), generation_, url_).detach();
  }
}

// 96 x 64 logical pixels at scale 2 give 192 x 128. With either side open there is no target.
std::optional<PixelSize> CachedProductImage::physicalTarget() const {
  if (!width_ || !height_) {
    return std::nullopt;
  }
  const int scale = std::max(1, get_scale_factor());
  return PixelSize{*width_ * scale, *height_ * scale};
}

Task<void> CachedProductImage::resolve(CachedProductImage* self, AliveToken::Guard guard,
                                       std::uint64_t generation, std::string url) {
  // The guard comes first: once the widget is gone, `self` must not be read.
  auto current = [&] { return guard.alive() && self->generation_ == generation; };
  std::shared_ptr<ProductImageCache> cache = self->container_.read(productImageCacheProvider);
  const std::optional<PixelSize> target = self->physicalTarget();
  std::shared_ptr<GdkPixbuf> picture;
  try {
    if (cache) {
      std::optional<std::filesystem::path> file = co_await cache->load(url);
      if (!current() || !file) {
        co_return;
      }
      // The job owns its path and target, so the worker does not touch the widget.
      auto decode = [path = *file, target] { return decodeCoverPicture(path, target); };
      picture = co_await runInBackground(std::move(decode));
    } else {
      // No data directory yet: straight from the network, under the same cap.
      auto client = self->container_.read(productImageHttpClientProvider);
      std::optional<Bytes> bytes =
          co_await fetchImageBytes(client, url, ProductImageCache::kMaxDownloadBytes);
      if (!current() || !bytes) {
        co_return;
      }
      auto decode = [data = std::move(*bytes), target] { return decodeCoverPicture(data, target); };
      picture = co_await runInBackground(std::move(decode));
    }
  } catch (const std::exception& e) {
    createLogger("image_cache")->debug("Image load failed: {}", e.what());
    co_return;
  }
  // Decoding was another wait, during which the address may have changed or the widget gone.
  if (!current()) {
    co_return;
  }
  if (picture) {
    self->showPicture(std::move(picture));
  } else {
    self->showPlaceholder();
  }
}

void CachedProductImage::showPlaceholder() {
  picture_.reset();
  // The builder runs until it has returned a widget, which is then reused.
  if (placeholderWidget_ == nullptr && placeholder_) {
    placeholderWidget_ = placeholder_();
    if (placeholderWidget_ != nullptr) {
      add(*placeholderWidget_, "placeholder");
      // A stack switches to a child only if that child is visible.
      placeholderWidget_->show_all();
    }
  }
  if (placeholderWidget_ != nullptr) {
    set_visible_child(*placeholderWidget_);
  }
}

void CachedProductImage::showPicture(std::shared_ptr<GdkPixbuf> picture) {
  picture_ = std::move(picture);
  canvas_.show();
  set_visible_child(canvas_);
  canvas_.queue_draw();
}

bool CachedProductImage::drawPicture(const Cairo::RefPtr<Cairo::Context>& cr) {
  if (!picture_) {
    return false;
  }
  const double boxWidth = canvas_.get_allocated_width();
  const double boxHeight = canvas_.get_allocated_height();
  const double pictureWidth = gdk_pixbuf_get_width(picture_.get());
  const double pictureHeight = gdk_pixbuf_get_height(picture_.get());
  if (boxWidth <= 0 || boxHeight <= 0 || pictureWidth <= 0 || pictureHeight <= 0) {
    return false;
  }
  // Cover: fill the box, crop what overflows, centred.
  const double scale = std::max(boxWidth / pictureWidth, boxHeight / pictureHeight);
  cr->save();
  cr->rectangle(0, 0, boxWidth, boxHeight);
  cr->clip();
  // A 200 x 100 picture in a 100 x 100 box has scale 1 and moves by -50, losing 50 pixels on each
  // side. Moving before scaling keeps the offset in box units.
  cr->translate((boxWidth - pictureWidth * scale) / 2, (boxHeight - pictureHeight * scale) / 2);
  cr->scale(scale, scale);
  gdk_cairo_set_source_pixbuf(cr->cobj(), picture_.get(), 0, 0);
  cr->paint();
  cr->restore();
  return true;
}

}  // namespace pdv
