#pragma once

#include <boost/json/object.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "core/models/json/json_format_error.h"

namespace pdv {

// A frame's optional text field: absent or null reads as nothing, any other
// non-text fails naming the frame kind (`record`) and the key.
inline std::optional<std::string> optionalWireText(const boost::json::object& json,
                                                   std::string_view key, std::string_view record) {
  const auto* value = json.if_contains(key);
  if (value == nullptr || value->is_null()) {
    return std::nullopt;
  }
  if (!value->is_string()) {
    throw JsonFormatError(std::string(record) + ": \"" + std::string(key) + "\" must be a text");
  }
  return std::string(value->get_string());
}

}  // namespace pdv
