#pragma once

#include <glib.h>

#include <optional>
#include <stdexcept>
#include <string>

namespace pdv {

// A failure of the network itself, sorted into the kinds the operator's
// texts tell apart. Network code turns GIO and libsoup errors into this with
// fromGError so the text functions need not know either library.
class NetworkException : public std::runtime_error {
 public:
  enum class Kind {
    tlsHandshake,  // includes an untrusted certificate ("CERTIFICATE_VERIFY_FAILED")
    socket,        // refused, unreachable, name lookup failed, connection lost
    timeout,
    httpProtocol,  // malformed reply, redirect loop
  };

  NetworkException(Kind kind, const std::string& text) : std::runtime_error(text), kind_(kind) {}

  Kind kind() const noexcept { return kind_; }

  // The kind of a GIO / GnuTLS / resolver / libsoup error, or nothing when it
  // is not a network failure (a cancellation, a local I/O error). A rejected
  // certificate carries "CERTIFICATE_VERIFY_FAILED" in its text.
  static std::optional<NetworkException> fromGError(const GError* error);

 private:
  Kind kind_;
};

}  // namespace pdv
