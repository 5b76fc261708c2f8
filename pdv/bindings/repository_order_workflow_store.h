#pragma once
// The order workflow's reads and writes of the local data store, served by
// the repositories and the change bus of the session.

#include <memory>

#include "core/data/data_change_notifier.h"
#include "core/repositories/category_repository.h"
#include "core/repositories/customer_repository.h"
#include "core/repositories/freight_repository.h"
#include "core/repositories/order_repository.h"
#include "pdv/order/order_workflow_store.h"

namespace pdv {

class RepositoryOrderWorkflowStore : public OrderWorkflowStore {
 public:
  struct Sources {
    std::shared_ptr<CategoryRepository> categories;
    std::shared_ptr<FreightRepository> freights;
    std::shared_ptr<CustomerRepository> customers;
    std::shared_ptr<OrderRepository> orders;
    std::shared_ptr<DataChangeNotifier> changes;
  };

  explicit RepositoryOrderWorkflowStore(Sources sources) : sources_(std::move(sources)) {}

  Task<std::optional<CategoryModel>> categoryById(std::string id) override;
  std::optional<std::string> freightPlaceName(const std::string& placeId) override;
  Task<std::optional<FreightModel>> freightById(std::string id) override;
  Task<void> rekeyLegacyAddresses(std::string customerId) override;
  // A deep copy: drafts are edited in place and must never touch the store.
  Task<std::optional<OrderModel>> orderById(std::string id) override;
  Subscription watchOrderChanges(std::function<void()> onChange,
                                 std::function<void(std::exception_ptr)> onError) override;

 private:
  Sources sources_;
};

}  // namespace pdv
