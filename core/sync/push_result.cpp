/*
 * Builds push outcomes: successes share one static object, while each failure carries its own text
 * made by readableErrorMessage.
 */
#include "core/sync/push_result.h"

#include "core/utils/readable_error_message.h"

namespace pdv {

const PushResult& PushResult::ok() {
  static const PushResult success{.success = true, .message = std::nullopt};
  return success;
}

PushResult PushResult::error(std::string_view message) {
  return PushResult{.success = false, .message = readableErrorMessage(message)};
}

}  // namespace pdv
