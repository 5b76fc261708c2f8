#include "core/theme/domain_colors.h"

namespace pdv {

Argb DomainColors::getStatusColor(OrderStatusValue status) {
  switch (status) {
    case OrderStatusValue::open:
    case OrderStatusValue::scheduled:
      return 0xFF60A5FA;
    case OrderStatusValue::pending:
    case OrderStatusValue::processing:
      return 0xFFFB923C;
    case OrderStatusValue::ready:
      return 0xFF34D399;
    case OrderStatusValue::delivery:
      return 0xFFA78BFA;
    case OrderStatusValue::paid:
    case OrderStatusValue::finished:
      return 0xFF9CA3AF;
    case OrderStatusValue::canceled:
    case OrderStatusValue::canceling:
    case OrderStatusValue::cancellationRequested:
    case OrderStatusValue::refused:
    case OrderStatusValue::refunded:
      return 0xFFF87171;
    case OrderStatusValue::newItems:
      return 0xFFFCD34D;
  }
  return AppPalette::mutedGrey;
}

Argb DomainColors::getOperationColor(CashierMovementOperation operation, bool isEntry) {
  switch (operation) {
    case CashierMovementOperation::cashierOpening:
      return 0xFF60A5FA;
    case CashierMovementOperation::cashierClosing:
      return 0xFFFBBF24;
    case CashierMovementOperation::sale:
      return 0xFF34D399;
    case CashierMovementOperation::change:
      return 0xFFF59E0B;
    case CashierMovementOperation::reversal:
    case CashierMovementOperation::sangria:
    case CashierMovementOperation::closingSangria:
      return 0xFFF87171;
    case CashierMovementOperation::others:
      return isEntry ? 0xFF60A5FA : 0xFFF87171;
  }
  return AppPalette::mutedGrey;
}

}  // namespace pdv
