#pragma once

#include <stdexcept>
#include <string>

namespace pdv {

// A rule was asked for something the record cannot give in its present state
// (a product without an active sale row has no catalog price). It is a caller
// error, not bad input, so it is not an AppException.
class StateError : public std::logic_error {
 public:
  explicit StateError(const std::string& message) : std::logic_error(message) {}
};

}  // namespace pdv
