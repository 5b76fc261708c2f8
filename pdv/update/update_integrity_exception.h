#pragma once

#include <stdexcept>
#include <string>

namespace pdv {

// The downloaded image's SHA-256 differs from the manifest's.
class UpdateIntegrityException : public std::runtime_error {
 public:
  static constexpr const char* kMessage =
      "SHA-256 mismatch — downloaded file is corrupt or tampered";

  UpdateIntegrityException() : std::runtime_error(kMessage) {}

  std::string toString() const { return std::string("UpdateIntegrityException: ") + kMessage; }
};

}  // namespace pdv
