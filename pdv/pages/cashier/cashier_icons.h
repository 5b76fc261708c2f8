/*
 * Names the symbolic icons shared by the cash register screens and maps a movement's operation to
 * one of them, so that a kind of movement looks the same wherever it is drawn.
 */
#pragma once
// The icons of the cash register screens, from the desktop's symbolic set.

#include <string>

#include "core/constants/enums.h"

namespace pdv {

inline constexpr const char* kCashierSangriaIcon = "action-unavailable-symbolic";
inline constexpr const char* kCashierOpenIcon = "changes-allow-symbolic";
inline constexpr const char* kCashierClosedIcon = "changes-prevent-symbolic";
inline constexpr const char* kCashierPrintIcon = "document-print-symbolic";
inline constexpr const char* kCashierHistoryIcon = "document-open-recent-symbolic";
inline constexpr const char* kCashierReceiptIcon = "x-office-document-symbolic";
inline constexpr const char* kCashierPaymentIcon = "auth-smartcard-symbolic";

// The switch has no default, so a compiler that checks enum switches can point out an operation
// added later without an icon.
inline std::string cashierOperationIcon(CashierMovementOperation operation) {
  switch (operation) {
    case CashierMovementOperation::cashierOpening:
      return kCashierOpenIcon;
    case CashierMovementOperation::sangria:
    case CashierMovementOperation::closingSangria:
      return kCashierSangriaIcon;
    case CashierMovementOperation::sale:
      return "input-dialpad-symbolic";
    case CashierMovementOperation::change:
      return "view-refresh-symbolic";
    case CashierMovementOperation::reversal:
      return "edit-undo-symbolic";
    case CashierMovementOperation::others:
      return "object-flip-horizontal-symbolic";
    // Closing leaves the switch and takes the closed padlock below, which is also the result for a
    // value outside the enumerators.
    case CashierMovementOperation::cashierClosing:
      break;
  }
  return kCashierClosedIcon;
}

}  // namespace pdv
