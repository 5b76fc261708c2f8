/*
 * Serves the order workflow from the session's repositories: lookups return finished tasks with
 * copies, and order changes are forwarded from the change bus.
 */
#include "pdv/bindings/repository_order_workflow_store.h"

namespace pdv {

namespace {

// Null becomes nullopt; otherwise the record is copy-constructed, which is enough for records the
// workflow does not edit in place.
template <class T>
std::optional<T> optionalCopy(const std::shared_ptr<T>& record) {
  return record ? std::optional<T>(*record) : std::nullopt;
}

}  // namespace

Task<std::optional<CategoryModel>> RepositoryOrderWorkflowStore::categoryById(std::string id) {
  return ready(optionalCopy(sources_.categories->getById(id)));
}

std::optional<std::string> RepositoryOrderWorkflowStore::freightPlaceName(
    const std::string& placeId) {
  return sources_.freights->placeName(placeId);
}

Task<std::optional<FreightModel>> RepositoryOrderWorkflowStore::freightById(std::string id) {
  return ready(optionalCopy(sources_.freights->getById(id)));
}

Task<void> RepositoryOrderWorkflowStore::rekeyLegacyAddresses(std::string customerId) {
  return sources_.customers->rekeyLegacyAddresses(std::move(customerId));
}

Task<std::optional<OrderModel>> RepositoryOrderWorkflowStore::orderById(std::string id) {
  std::shared_ptr<OrderModel> stored = sources_.orders->getById(id);
  // Uses copy() instead of optionalCopy, because the copy constructor alone is not relied on to
  // separate a draft from the stored order.
  return ready(stored ? std::optional<OrderModel>(stored->copy()) : std::nullopt);
}

Subscription RepositoryOrderWorkflowStore::watchOrderChanges(
    std::function<void()> onChange, std::function<void(std::exception_ptr)> onError) {
  // watch() returns a stream function, which is called at once with both handlers. The caller
  // holds the resulting Subscription.
  return sources_.changes->watch(ResourceType::orders)(std::move(onChange), std::move(onError));
}

}  // namespace pdv
