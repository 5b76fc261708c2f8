#pragma once

#include <stdexcept>
#include <string>

namespace pdv {

// A failure inside the crypto library itself (no entropy, an unavailable
// algorithm, out of memory). Never caused by the data being processed, so it
// is thrown rather than returned. The message carries OpenSSL's error queue.
class CryptoError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Throws CryptoError for `what`, appending and clearing OpenSSL's error queue.
[[noreturn]] void throwCryptoError(const std::string& what);

}  // namespace pdv
