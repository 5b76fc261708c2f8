#include "pdv/display/media_size_text.h"

namespace pdv {

std::string formatMediaBytes(std::int64_t bytes) {
  constexpr std::int64_t kKiB = 1024;
  constexpr std::int64_t kMiB = kKiB * 1024;
  constexpr std::int64_t kGiB = kMiB * 1024;
  const auto oneDecimal = [bytes](std::int64_t unit, const char* suffix) {
    // Tenths rounded half up, in integers so large counts keep their digits.
    const std::int64_t tenths = (bytes / unit) * 10 + ((bytes % unit) * 10 + unit / 2) / unit;
    return std::to_string(tenths / 10) + "," + std::to_string(tenths % 10) + suffix;
  };
  if (bytes >= kGiB) {
    return oneDecimal(kGiB, " GB");
  }
  if (bytes >= kMiB) {
    return oneDecimal(kMiB, " MB");
  }
  const std::int64_t kilobytes = bytes <= 0 ? 0 : (bytes + kKiB - 1) / kKiB;
  return std::to_string(kilobytes) + " KB";
}

}  // namespace pdv
