#pragma once
// Decoded inbox pictures: photos at the bubble's 480-pixel width and at
// full size for the viewer, kept for a while so a rebuilt bubble does not
// decode again, and dropped when the downloader rewrites a file.

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <filesystem>
#include <memory>
#include <optional>

#include "base/async/task.h"
#include "base/bytes.h"

namespace pdv {

inline constexpr int kInboxPhotoDecodeWidth = 480;

// The picture of a media file, decoded at `width` pixels wide (never wider
// than the picture) or at full size. Its dimensions are read before any
// pixel is decoded, and pictures beyond the decoder's pixel cap or files
// over the download limit give null. Never fails.
Task<std::shared_ptr<GdkPixbuf>> loadInboxMediaImage(std::filesystem::path file,
                                                     std::optional<int> width);
// Drops both decodes of the file.
void evictInboxMediaImage(const std::filesystem::path& file);
// A preview's bytes fitted into max×max pixels; null when not a picture.
std::shared_ptr<GdkPixbuf> decodeInboxThumbnail(const Bytes& bytes, int max);

}  // namespace pdv
