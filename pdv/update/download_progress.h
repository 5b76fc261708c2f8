#pragma once

#include <cstdint>
#include <optional>

namespace pdv {

// Bytes of the image on disk so far (a resumed partial file included) and
// the expected size of the whole file, when known.
struct DownloadProgress {
  std::int64_t received = 0;
  std::optional<std::int64_t> total{};

  bool operator==(const DownloadProgress&) const = default;
};

}  // namespace pdv
