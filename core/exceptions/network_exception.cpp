/*
 * Sorts a GLib error into a NetworkException kind, first by its domain and then, for TLS and I/O
 * errors, by its code. The text is copied, so the result does not depend on the GError, which
 * stays with the caller.
 */
#include "core/exceptions/network_exception.h"

#include <gio/gio.h>
#include <libsoup/soup.h>

namespace pdv {

std::optional<NetworkException> NetworkException::fromGError(const GError* error) {
  if (error == nullptr) {
    return std::nullopt;
  }
  // A null message becomes empty text, since a std::string cannot be built from a null pointer.
  const std::string text = error->message != nullptr ? error->message : "";
  using K = Kind;
  // GError codes are only unique within a domain, so the domain has to be matched before the code
  // means anything.
  if (error->domain == G_TLS_ERROR) {
    if (error->code == G_TLS_ERROR_BAD_CERTIFICATE) {
      return NetworkException(K::tlsHandshake, "CERTIFICATE_VERIFY_FAILED: " + text);
    }
    return NetworkException(K::tlsHandshake, text);
  }
  if (error->domain == G_RESOLVER_ERROR) {
    return NetworkException(K::socket, text);
  }
  if (error->domain == SOUP_SESSION_ERROR) {
    return NetworkException(K::httpProtocol, text);
  }
  if (error->domain == G_IO_ERROR) {
    switch (error->code) {
      case G_IO_ERROR_TIMED_OUT:
        return NetworkException(K::timeout, text);
      case G_IO_ERROR_CONNECTION_REFUSED:
      case G_IO_ERROR_HOST_UNREACHABLE:
      case G_IO_ERROR_NETWORK_UNREACHABLE:
      case G_IO_ERROR_HOST_NOT_FOUND:
      case G_IO_ERROR_BROKEN_PIPE:
      case G_IO_ERROR_NOT_CONNECTED:
      case G_IO_ERROR_PROXY_FAILED:
      case G_IO_ERROR_PROXY_AUTH_FAILED:
      case G_IO_ERROR_PROXY_NOT_ALLOWED:
      case G_IO_ERROR_PROXY_NEED_AUTH:
        return NetworkException(K::socket, text);
      // Cancellations and local file errors share this domain, so a new network code must be
      // listed above to be recognised.
      default:
        return std::nullopt;
    }
  }
  return std::nullopt;
}

}  // namespace pdv
