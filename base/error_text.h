#pragma once

#include <exception>
#include <string>
#include <string_view>

namespace pdv {

// The message of a captured exception for a log line; `fallback` names what
// was thrown when it is not a std::exception.
std::string errorText(const std::exception_ptr& error,
                      std::string_view fallback = "unknown error");

}  // namespace pdv
