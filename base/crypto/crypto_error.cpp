#include "base/crypto/crypto_error.h"

#include <openssl/err.h>

namespace pdv {

void throwCryptoError(const std::string& what) {
  std::string message = what;
  unsigned long code = 0;
  while ((code = ERR_get_error()) != 0) {
    char buffer[256];
    ERR_error_string_n(code, buffer, sizeof buffer);
    message += "; ";
    message += buffer;
  }
  throw CryptoError(message);
}

}  // namespace pdv
