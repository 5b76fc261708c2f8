#pragma once

#include <stdexcept>
#include <string>

namespace pdv {

// An update address that is neither https nor a loopback test server. The
// text never quotes the address, which came from outside.
class UnsafeUpdateAddress : public std::runtime_error {
 public:
  explicit UnsafeUpdateAddress(const std::string& what)
      : std::runtime_error("Refused update address (" + what + "): only https is allowed") {}
};

}  // namespace pdv
