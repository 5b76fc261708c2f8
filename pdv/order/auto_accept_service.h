#pragma once
// Whether an order that arrived from the server is accepted without an
// operator, into which status, and which copies are printed; the reasons
// that hold an order back, and the label shown while an online payment is
// awaited. Stateless: every rule is a static function.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/models/order/order_model.h"
#include "core/models/settings/settings_model.h"
#include "core/utils/utc_time.h"

namespace pdv {

enum class PrinterTarget : std::uint8_t { order, production };

struct AutoAcceptResult {
  bool accept = false;
  // "pending" or "scheduled"; none when not accepted.
  std::optional<std::string> targetStatus;
  std::vector<PrinterTarget> printTargets;

  static AutoAcceptResult refused() { return {}; }
  friend bool operator==(const AutoAcceptResult&, const AutoAcceptResult&) = default;
};

class AutoAcceptService {
 public:
  static AutoAcceptResult evaluateOrder(const OrderModel& order, const SettingsModel& settings);
  // Distinct texts in the order found; empty for orders the hold rules do
  // not cover.
  static std::vector<std::string> holdReasons(const OrderModel& order,
                                              const SettingsModel& settings);
  // Scheduled (own scheduling block or an iFood schedule) and not released.
  static bool shouldParkAsScheduled(const OrderModel& order);
  // "Aguardando pagamento[ · vence em N min| · vencendo]" while an online
  // payment is awaited; none otherwise.
  static std::optional<std::string> paymentHoldLabel(const OrderModel& order, UtcTime now);
  static std::vector<PrinterTarget> targets(bool printOrder, bool printProduction);
};

}  // namespace pdv
