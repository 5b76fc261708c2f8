#pragma once

#include <optional>
#include <stdexcept>
#include <string>

namespace pdv {

// The server refused or could not carry out a change of a leg's status.
// what() is "StoreStatusException: <message> (code: <code or null>)".
class StoreStatusException : public std::runtime_error {
 public:
  StoreStatusException(std::optional<std::string> code, std::string message)
      : std::runtime_error("StoreStatusException: " + message + " (code: " + code.value_or("null") +
                           ")"),
        code_(std::move(code)),
        message_(std::move(message)) {}

  const std::optional<std::string>& code() const { return code_; }
  const std::string& message() const { return message_; }

 private:
  std::optional<std::string> code_;
  std::string message_;
};

}  // namespace pdv
