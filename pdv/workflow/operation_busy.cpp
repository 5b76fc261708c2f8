#include "pdv/workflow/operation_busy.h"

#include "pdv/order/draft_order_notifier.h"
#include "pdv/order/open_orders_notifier.h"

namespace pdv {

const Provider<bool> operationBusyProvider{"operationBusyProvider", [](Ref&) { return false; }};

Override pdvOperationBusyOverride() {
  return overrideWith(operationBusyProvider, [](Ref& ref) {
    const OpenOrdersState& open = ref.watch(openOrdersProvider);
    bool busy = false;
    // Every draft is watched, not only up to the first busy one, so that a
    // change of any tab re-evaluates the rule.
    for (const OrderTab& tab : open.tabs) {
      if (!ref.watch(orderTabProvider(tab.id)).items.empty()) {
        busy = true;
      }
    }
    return busy;
  });
}

}  // namespace pdv
