#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pdv {

// The outcome of one push: confirmed by the server, or a readable reason.
struct PushResult {
  bool success = false;
  std::optional<std::string> message;

  static const PushResult& ok();
  // The message goes through readableErrorMessage.
  static PushResult error(std::string_view message);

  friend bool operator==(const PushResult&, const PushResult&) = default;
};

}  // namespace pdv
