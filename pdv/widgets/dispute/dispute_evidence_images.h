#pragma once
// The decoded evidence pictures of a dispute: thumbnails at 240 pixels wide
// and full-size pages, decoded off the UI thread, kept in one process-wide
// cache keyed by the entry's byte buffer and the decode width, and evicted
// when the dispute drawer closes.

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <memory>
#include <optional>
#include <vector>

#include "base/async/task.h"
#include "base/bytes.h"
#include "pdv/workflow/marketplace_results.h"

namespace pdv {

// Only JPEG, PNG and WebP within the size and pixel caps; the dimensions
// are checked from the header before any pixel is decoded. Null when the
// bytes are not such a picture. Runs on any thread.
std::shared_ptr<GdkPixbuf> decodeDisputeImage(const Bytes& bytes, std::optional<int> width);

// The cached decode of `bytes` (the same buffer object) at the thumbnail
// width or at full size, decoded in the background on a miss. Null when it
// does not decode.
Task<std::shared_ptr<GdkPixbuf>> disputeThumbnailImage(const Bytes& bytes);
Task<std::shared_ptr<GdkPixbuf>> disputeFullscreenImage(const Bytes& bytes);

// Both cache keys of every entry with bytes, in order.
struct DisputeImageKey {
  const void* buffer = nullptr;
  std::optional<int> width;
  friend bool operator==(const DisputeImageKey&, const DisputeImageKey&) = default;
};
std::vector<DisputeImageKey> disputeEvidenceImages(const std::vector<DisputeImageEntry>& entries);
void evictDisputeEvidenceImages(const std::vector<DisputeImageEntry>& entries);
std::size_t disputeImageCacheSize();

}  // namespace pdv
