/*
 * Builds a history entry from values the caller supplies, including the time, since no clock is
 * read here. The entry is returned, not appended to an order; observation and code start empty.
 */
#include "core/models/order/status_history_factory.h"

namespace pdv {

StatusHistory StatusHistoryFactory::create(std::string status, UtcTime createdAt,
                                           std::optional<std::string> userId,
                                           std::optional<std::string> userName) {
  StatusHistory out;
  out.status = std::move(status);
  out.createdAt = createdAt;
  out.userId = std::move(userId);
  out.userName = std::move(userName);
  return out;
}

}  // namespace pdv
