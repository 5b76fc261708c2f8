#pragma once

#include <string>

#include "core/models/json/json_format_error.h"

namespace pdv {

// A value outside the closed set a reader accepts (an unknown status of a
// queue item). It is a JsonFormatError too, so code that skips unreadable
// rows treats it like any other reader failure.
class ArgumentError : public JsonFormatError {
 public:
  explicit ArgumentError(const std::string& message) : JsonFormatError(message) {}
};

}  // namespace pdv
