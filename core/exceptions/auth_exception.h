#pragma once

#include <optional>
#include <stdexcept>
#include <string>

namespace pdv {

// A sign-in request got a reply outside 200-299. Deliberately not an
// AppException: its message is the caller's English label of the request,
// and authErrorMessage turns it into the operator's sentence.
class AuthException : public std::runtime_error {
 public:
  AuthException(std::string message, int statusCode,
                std::optional<std::string> serverMessage = std::nullopt);

  const std::string& message() const noexcept { return message_; }
  int statusCode() const noexcept { return statusCode_; }
  const std::optional<std::string>& serverMessage() const noexcept { return serverMessage_; }

  // The server's own message out of a reply body: present only when the
  // body is a JSON object whose readable message is non-empty and not the
  // body itself.
  static std::optional<std::string> serverMessageFromBody(const std::string& body);

 private:
  std::string message_;
  int statusCode_;
  std::optional<std::string> serverMessage_;
};

}  // namespace pdv
