#pragma once
// The automatic acceptance as the application runs it: one processor per
// container over the stored settings, the order repository and the outgoing
// queue. What it announces and prints goes through `autoAcceptOutletsProvider`:
// the copies go to the print dispatcher, and the order alerts bind the
// announcement (which otherwise only logs).

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/providers/providers.h"
#include "pdv/sync/auto_accept_processor.h"

namespace pdv {

struct AutoAcceptOutlets {
  std::function<void(const OrderModel& order)> onStatusChanged;
  std::function<void(const OrderModel& order, std::vector<PrintType> types,
                     std::set<std::string> newLineIds)>
      print;
};

// Both outlets only log.
AutoAcceptOutlets loggingAutoAcceptOutlets();
// The announcement only logs; the copies go to the container's print
// dispatcher. The default of `autoAcceptOutletsProvider`.
AutoAcceptOutlets defaultAutoAcceptOutlets(ProviderContainer& container);

extern const Provider<AutoAcceptOutlets> autoAcceptOutletsProvider;
extern const Provider<std::shared_ptr<AutoAcceptProcessor>> autoAcceptProcessorProvider;

// The orders-synced callback of the sync wiring: hands each batch to the
// container's processor, created on the first batch. Never fails.
std::function<Task<void>(const std::vector<OrderModel>&)> autoAcceptOrdersSynced(
    ProviderContainer& container);

}  // namespace pdv
