#pragma once
// Accepts orders that arrive from the server in realtime when the store's
// order settings allow it: moves the order and its new lines to the target
// status, records the acceptance, saves and queues the order, announces the
// status change and prints what the settings ask for.
//
// It works on a copy of the order as stored after the sync batch was
// applied: a row that newer-wins kept out (the terminal holds a later copy)
// or that is no longer stored is left alone, and the stored order is only
// replaced by the repository's save, which leaves the store untouched when
// the queue refuses.

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/async/task.h"
#include "core/constants/enums.h"
#include "core/models/order/order_model.h"
#include "core/repositories/order_repository.h"
#include "core/repositories/settings_repository.h"
#include "core/utils/utc_time.h"

namespace spdlog {
class logger;
}

namespace pdv {

struct AutoAcceptProcessorDependencies {
  std::shared_ptr<SettingsRepository> settings;
  std::shared_ptr<OrderRepository> orders;
  // The active store's id, or none (then every order is evaluated).
  std::function<std::optional<std::string>()> activeStoreId;
  // Queues the order's wire form for "orders".
  std::function<Task<void>(const OrderModel& order)> push;
  std::function<void(const OrderModel& order)> onStatusChanged;
  // Not waited for; reports its own problems.
  std::function<void(const OrderModel& order, std::vector<PrintType> types,
                     std::set<std::string> newLineIds)>
      print;
  // The server-corrected time of the status-history entry; ServerClock::now
  // when empty.
  std::function<UtcTime()> now;
};

class AutoAcceptProcessor : public std::enable_shared_from_this<AutoAcceptProcessor> {
 public:
  static constexpr std::string_view kObservation = "Aceito automaticamente";

  static std::shared_ptr<AutoAcceptProcessor> create(AutoAcceptProcessorDependencies deps);

  // Never fails: problems are logged per order.
  Task<void> process(std::vector<OrderModel> orders);

  // The sync wiring's orders-synced callback bound to this processor.
  std::function<Task<void>(const std::vector<OrderModel>&)> ordersSyncedCallback();

 private:
  explicit AutoAcceptProcessor(AutoAcceptProcessorDependencies deps);
  using Self = std::shared_ptr<AutoAcceptProcessor>;
  static Task<void> runProcess(Self self, std::vector<OrderModel> orders);
  static Task<void> accept(Self self, OrderModel incoming, SettingsModel settings);

  AutoAcceptProcessorDependencies deps_;
  std::shared_ptr<spdlog::logger> logger_;
};

}  // namespace pdv
