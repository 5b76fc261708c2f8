#pragma once
// The order alert and highlight service, as told by the workflow that an
// order's status changed here.

#include <memory>
#include <string>

#include "base/providers/providers.h"

namespace pdv {

class OrderStatusPort {
 public:
  virtual ~OrderStatusPort() = default;

  // Records a status change made by this terminal and highlights the order.
  virtual void notifyStatusChange(const std::string& orderId, const std::string& status) = 0;
  // Alerting statuses start the alert; others stop it (started, not awaited).
  virtual void onOrderStatusChanged(const std::string& orderId, const std::string& status) = 0;
  // Plays the alert sound once (started, not awaited).
  virtual void playOnce() = 0;
};

inline const Provider<std::shared_ptr<OrderStatusPort>> orderStatusPortProvider =
    Provider<std::shared_ptr<OrderStatusPort>>::mustOverride("orderStatusPortProvider");

}  // namespace pdv
