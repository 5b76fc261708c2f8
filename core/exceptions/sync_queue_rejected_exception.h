#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/exceptions/app_exception.h"

namespace pdv {

// The outgoing queue refused an item: it is full, or the item is too big.
class SyncQueueRejectedException : public AppException {
 public:
  static constexpr const char* kQueueFull = "QUEUE_FULL";
  static constexpr const char* kPayloadTooLarge = "QUEUE_PAYLOAD_TOO_LARGE";

  static SyncQueueRejectedException queueFull(std::string_view resource, std::int64_t pending);
  // The size is shown in whole KB, rounded half away from zero.
  static SyncQueueRejectedException payloadTooLarge(std::string_view resource,
                                                    std::int64_t sizeBytes);

 private:
  SyncQueueRejectedException(std::string message, std::string code);
};

}  // namespace pdv
