/*
 * Builds the error for a failed sign-in and extracts the server's own wording from a reply body.
 */
#include "core/exceptions/auth_exception.h"

#include <boost/json/parse.hpp>
#include <utility>

#include "core/utils/readable_error_message.h"

namespace pdv {

// The base class is initialised first, so it copies message before message_ takes it over.
AuthException::AuthException(std::string message, int statusCode,
                             std::optional<std::string> serverMessage)
    : std::runtime_error("AuthException: " + message + " (status: " + std::to_string(statusCode) +
                         ")"),
      message_(std::move(message)),
      statusCode_(statusCode),
      serverMessage_(std::move(serverMessage)) {}

std::optional<std::string> AuthException::serverMessageFromBody(const std::string& body) {
  // With an error code, a body that is not JSON, such as an HTML page, gives nullopt instead of
  // throwing.
  boost::system::error_code ec;
  const auto parsed = boost::json::parse(body, ec);
  if (ec || !parsed.is_object()) {
    return std::nullopt;
  }
  std::string extracted = readableErrorMessage(body, "");
  if (extracted.empty() || extracted == body) {
    return std::nullopt;
  }
  return extracted;
}

}  // namespace pdv
