#pragma once
// What an evidence picture of a dispute may be before it is decoded: one of
// the three photo formats the marketplace sends, recognised by its first
// bytes, within a size and a pixel count the terminal can hold.

#include <cstdint>
#include <optional>
#include <string>

#include "base/bytes.h"

namespace pdv {

inline constexpr std::size_t kDisputeImageMaxBytes = 10 * 1024 * 1024;
inline constexpr int kDisputeImageMaxSide = 8192;
inline constexpr std::int64_t kDisputeImageMaxPixels = 40'000'000;
inline constexpr int kDisputeThumbnailWidth = 240;

// "jpeg", "png" or "webp" by the signature; nothing for anything else.
std::optional<std::string> disputeImageFormat(ByteView bytes);
// Bytes worth handing to a decoder: a known format within the size cap.
bool disputeImageAcceptable(ByteView bytes);
// Dimensions a decoder announced, before any pixel is decoded.
bool disputeImageDimensionsAllowed(int width, int height);

}  // namespace pdv
