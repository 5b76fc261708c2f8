#pragma once

#include "core/constants/enums.h"
#include "core/theme/app_palette.h"

namespace pdv {

// The colours of order statuses and cash-register operations.
struct DomainColors {
  static Argb getStatusColor(OrderStatusValue status);
  // `isEntry` matters only for the operation others.
  static Argb getOperationColor(CashierMovementOperation operation, bool isEntry);
};

}  // namespace pdv
