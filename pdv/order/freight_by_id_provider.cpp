/*
 * Looks a freight up in the local store through a provider entry that is dropped when unused; an
 * absent freight is an empty result, not an error.
 */
#include "pdv/order/freight_by_id_provider.h"

#include "core/logging/logger.h"
#include "pdv/order/order_workflow_store.h"

namespace pdv {

namespace {

Task<std::optional<FreightModel>> lookUpFreight(Ref ref, std::string id) {
  std::shared_ptr<OrderWorkflowStore> store = ref.read(orderWorkflowStoreProvider);
  std::exception_ptr failure;
  try {
    Task<std::optional<FreightModel>> read = store->freightById(id);
    co_return co_await read;
  } catch (const std::exception& e) {
    createLogger("order.freight")->error("Freight {} lookup failed: {}", id, e.what());
    // Kept past the handler so that the caller gets the original exception, not an empty result.
    failure = std::current_exception();
  }
  std::rethrow_exception(failure);
}

}  // namespace

const ProviderFamily<FutureProvider<std::optional<FreightModel>>, std::string> freightByIdProvider{
    "freightByIdProvider", &lookUpFreight, {.autoDispose = true}};

}  // namespace pdv
