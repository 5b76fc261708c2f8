#include "pdv/dispute/dispute_image_rules.h"

#include <algorithm>
#include <array>

namespace pdv {

namespace {

bool disputeImageStartsWith(ByteView bytes, std::initializer_list<std::uint8_t> prefix,
                            std::size_t offset = 0) {
  if (bytes.size() < offset + prefix.size()) {
    return false;
  }
  return std::equal(prefix.begin(), prefix.end(), bytes.data() + offset);
}

}  // namespace

std::optional<std::string> disputeImageFormat(ByteView bytes) {
  if (disputeImageStartsWith(bytes, {0xFF, 0xD8, 0xFF})) {
    return "jpeg";
  }
  if (disputeImageStartsWith(bytes, {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A})) {
    return "png";
  }
  if (disputeImageStartsWith(bytes, {'R', 'I', 'F', 'F'}) &&
      disputeImageStartsWith(bytes, {'W', 'E', 'B', 'P'}, 8)) {
    return "webp";
  }
  return std::nullopt;
}

bool disputeImageAcceptable(ByteView bytes) {
  return bytes.size() <= kDisputeImageMaxBytes && disputeImageFormat(bytes).has_value();
}

bool disputeImageDimensionsAllowed(int width, int height) {
  return width > 0 && height > 0 && width <= kDisputeImageMaxSide &&
         height <= kDisputeImageMaxSide &&
         static_cast<std::int64_t>(width) * height <= kDisputeImageMaxPixels;
}

}  // namespace pdv
