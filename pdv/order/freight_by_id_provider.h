#pragma once

#include <optional>
#include <string>

#include "base/providers/providers.h"
#include "core/models/catalog/freight_model.h"

namespace pdv {

// One delivery-fee rule by id: nothing when the local store does not hold
// it; a failing read is logged and leaves the entry failed (not retried).
extern const ProviderFamily<FutureProvider<std::optional<FreightModel>>, std::string>
    freightByIdProvider;

}  // namespace pdv
