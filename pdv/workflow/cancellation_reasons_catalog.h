#pragma once
// The fixed 99Food cancellation reasons.

#include <cstdint>
#include <optional>
#include <vector>

#include "core/models/ifood/ifood_cancellation_reason.h"

namespace pdv {

struct CancellationReasonsCatalog {
  // All twelve reasons when the store delivers itself (delivery type 2);
  // otherwise the nine that do not concern the store's own delivery.
  static std::vector<IfoodCancellationReason> food99(std::optional<std::int64_t> deliveryType);
};

}  // namespace pdv
