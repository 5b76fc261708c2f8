/*
 * Decodes the pictures attached to a dispute in the background and keeps the results in one cache
 * for the process. Thumbnail and full-size requests share disputeCachedDecode(), which calls
 * decodeDisputeImage() on a miss. Cache keys are the address of the byte buffer plus a width, so
 * callers must pass the same buffer to get a hit, and evict while the entries still hold it.
 */
#include "pdv/widgets/dispute/dispute_evidence_images.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>

#include "base/async/background.h"
#include "pdv/dispute/dispute_image_rules.h"

namespace pdv {

namespace {

struct DisputeDecodePrep {
  std::optional<int> width;
  bool refused = false;
};

// Runs once the loader knows the picture's size. A refused size is cut to 1x1 so that no large
// image is built before the write loop stops.
void onDisputeSizePrepared(GdkPixbufLoader* loader, int width, int height, gpointer data) {
  auto* prep = static_cast<DisputeDecodePrep*>(data);
  if (!disputeImageDimensionsAllowed(width, height)) {
    prep->refused = true;
    gdk_pixbuf_loader_set_size(loader, 1, 1);
    return;
  }
  if (prep->width && *prep->width < width) {
    const int target = *prep->width;
    // Keeps the proportions and never enlarges. For a target of 200, 1000x500 becomes 200x100,
    // while 3000x10 would round to height 0 and is held at 1. The 64-bit product can't overflow.
    const int scaled =
        std::max(1, static_cast<int>(static_cast<std::int64_t>(height) * target / width));
    gdk_pixbuf_loader_set_size(loader, target, scaled);
  }
}

std::shared_ptr<GdkPixbuf> adoptDisputePixbuf(GdkPixbuf* pixbuf) {
  return std::shared_ptr<GdkPixbuf>(pixbuf, [](GdkPixbuf* p) {
    if (p != nullptr) {
      g_object_unref(p);
    }
  });
}

using DisputeCacheKey = std::pair<const void*, int>;  // width 0: full size

std::map<DisputeCacheKey, std::shared_ptr<GdkPixbuf>>& disputeImageCache() {
  static std::map<DisputeCacheKey, std::shared_ptr<GdkPixbuf>> cache;
  return cache;
}

Task<std::shared_ptr<GdkPixbuf>> disputeCachedDecode(const Bytes& bytes, std::optional<int> width) {
  const DisputeCacheKey key{bytes.data(), width.value_or(0)};
  auto& cache = disputeImageCache();
  if (auto it = cache.find(key); it != cache.end()) {
    co_return it->second;
  }
  // The job gets its own copy of the bytes, so the caller's buffer may go away during the wait.
  Task<std::shared_ptr<GdkPixbuf>> decoding =
      runInBackground([](Bytes copy, std::optional<int> w) { return decodeDisputeImage(copy, w); },
                      Bytes(bytes), width);
  std::shared_ptr<GdkPixbuf> pixbuf = co_await std::move(decoding);
  // Failures aren't cached, so a later request tries again.
  if (pixbuf) {
    disputeImageCache()[key] = pixbuf;
  }
  co_return pixbuf;
}

}  // namespace

std::shared_ptr<GdkPixbuf> decodeDisputeImage(const Bytes& bytes, std::optional<int> width) {
  if (!disputeImageAcceptable(bytes)) {
    return nullptr;
  }
  // The loader of the recognised format only: nothing else the image
  // library could read is ever tried on these bytes.
  GError* error = nullptr;
  GdkPixbufLoader* loader =
      gdk_pixbuf_loader_new_with_type(disputeImageFormat(bytes)->c_str(), &error);
  if (loader == nullptr) {
    if (error != nullptr) {
      g_error_free(error);
    }
    return nullptr;
  }
  DisputeDecodePrep prep{width};
  g_signal_connect(loader, "size-prepared", G_CALLBACK(onDisputeSizePrepared), &prep);
  bool ok = true;
  constexpr std::size_t kSlice = 16 * 1024;
  for (std::size_t offset = 0; ok && offset < bytes.size(); offset += kSlice) {
    const std::size_t length = std::min(kSlice, bytes.size() - offset);
    GError* writeError = nullptr;
    ok = gdk_pixbuf_loader_write(loader, bytes.data() + offset, length, &writeError) != FALSE;
    if (writeError != nullptr) {
      g_error_free(writeError);
    }
    // The size callback can't fail the write itself, so its refusal is picked up here after each
    // slice.
    ok = ok && !prep.refused;
  }
  GError* closeError = nullptr;
  // Closing also reports data that ended too early, so its result counts as much as the writes.
  const bool closed = gdk_pixbuf_loader_close(loader, &closeError) != FALSE;
  if (closeError != nullptr) {
    g_error_free(closeError);
  }
  GdkPixbuf* pixbuf = nullptr;
  if (ok && closed && !prep.refused) {
    pixbuf = gdk_pixbuf_loader_get_pixbuf(loader);
    if (pixbuf != nullptr) {
      // The loader owns the pixbuf it returns. This extra reference outlives the loader and is the
      // one the shared_ptr's deleter releases.
      g_object_ref(pixbuf);
    }
  }
  g_object_unref(loader);
  return adoptDisputePixbuf(pixbuf);
}

Task<std::shared_ptr<GdkPixbuf>> disputeThumbnailImage(const Bytes& bytes) {
  return disputeCachedDecode(bytes, kDisputeThumbnailWidth);
}

Task<std::shared_ptr<GdkPixbuf>> disputeFullscreenImage(const Bytes& bytes) {
  return disputeCachedDecode(bytes, std::nullopt);
}

// Lists both cached forms of each entry that has bytes: three entries, one of them without bytes,
// give four keys.
std::vector<DisputeImageKey> disputeEvidenceImages(const std::vector<DisputeImageEntry>& entries) {
  std::vector<DisputeImageKey> keys;
  for (const DisputeImageEntry& entry : entries) {
    if (entry.bytes) {
      keys.push_back({entry.bytes->data(), kDisputeThumbnailWidth});
      keys.push_back({entry.bytes->data(), std::nullopt});
    }
  }
  return keys;
}

void evictDisputeEvidenceImages(const std::vector<DisputeImageEntry>& entries) {
  auto& cache = disputeImageCache();
  for (const DisputeImageKey& key : disputeEvidenceImages(entries)) {
    cache.erase(DisputeCacheKey{key.buffer, key.width.value_or(0)});
  }
}

std::size_t disputeImageCacheSize() { return disputeImageCache().size(); }

}  // namespace pdv
