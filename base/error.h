#pragma once

#include <string>

namespace pdv {

// The plain error value carried by Result when no richer type is needed:
// an UPPER_SNAKE code for programs and a message for people.
struct Error {
  std::string code;
  std::string message;

  friend bool operator==(const Error&, const Error&) = default;
};

}  // namespace pdv
