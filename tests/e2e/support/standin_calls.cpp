#include "tests/e2e/support/standin_calls.h"

#include <libsoup/soup.h>

#include <boost/json.hpp>

namespace pdv::test {

StandinAnswer callStandin(const std::string& baseUrl, const std::string& token,
                          const std::string& method, const std::string& path,
                          const std::optional<boost::json::value>& body) {
  StandinAnswer answer;
  SoupSession* session = soup_session_new();
  SoupMessage* message = soup_message_new(method.c_str(), (baseUrl + path).c_str());
  if (message == nullptr) {
    g_object_unref(session);
    return answer;
  }
  soup_message_headers_replace(soup_message_get_request_headers(message), "Authorization",
                               ("Bearer " + token).c_str());
  if (body) {
    const std::string text = boost::json::serialize(*body);
    GBytes* bytes = g_bytes_new(text.data(), text.size());
    soup_message_set_request_body_from_bytes(message, "application/json", bytes);
    g_bytes_unref(bytes);
  }
  GError* error = nullptr;
  GBytes* reply = soup_session_send_and_read(session, message, nullptr, &error);
  if (reply != nullptr) {
    answer.status = soup_message_get_status(message);
    gsize size = 0;
    const auto* data = static_cast<const char*>(g_bytes_get_data(reply, &size));
    // With an error_code the parser does not throw on a reply that is not JSON, an empty one
    // included: the body is then null and the status still stands.
    boost::system::error_code parseError;
    answer.body = boost::json::parse(std::string_view(data != nullptr ? data : "", size), parseError);
    g_bytes_unref(reply);
  }
  if (error != nullptr) {
    g_error_free(error);
  }
  g_object_unref(message);
  g_object_unref(session);
  return answer;
}

}  // namespace pdv::test
