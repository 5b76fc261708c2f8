#include "core/net/soup_message_setup.h"

#include <libsoup/soup.h>

namespace pdv {

void prepareSoupMessage(SoupMessage* message, const HttpRequest& request) {
  SoupMessageHeaders* headers = soup_message_get_request_headers(message);
  for (const auto& [name, value] : request.headers) {
    soup_message_headers_replace(headers, name.c_str(), value.c_str());
  }
  if (request.body) {
    GBytes* body = g_bytes_new(request.body->data(), request.body->size());
    soup_message_set_request_body_from_bytes(message, request.contentType.c_str(), body);
    g_bytes_unref(body);
  }
  if (!request.followRedirects) {
    soup_message_add_flags(message, SOUP_MESSAGE_NO_REDIRECT);
  }
  // A change goes out on a connection of its own. libsoup sends idempotent
  // methods (PUT, DELETE) on idle kept-alive connections and, when such a
  // line turns out closed, sends them again by itself; a change the server
  // applied before the line went down would then come back as the server's
  // refusal of a second attempt, and the caller would never learn that its
  // own answer was lost. POST already works this way.
  const std::string& method = request.method;
  if (method != "GET" && method != "HEAD" && method != "OPTIONS") {
    soup_message_add_flags(message, SOUP_MESSAGE_NEW_CONNECTION);
  }
}

}  // namespace pdv
