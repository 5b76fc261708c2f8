#pragma once

#include <optional>
#include <string>

#include "core/models/order/status_history.h"
#include "core/utils/utc_time.h"

namespace pdv {

// Builds the entry every status change appends; callers that need an
// observation or a code set them afterwards.
struct StatusHistoryFactory {
  static StatusHistory create(std::string status, UtcTime createdAt,
                              std::optional<std::string> userId = {},
                              std::optional<std::string> userName = {});
};

}  // namespace pdv
