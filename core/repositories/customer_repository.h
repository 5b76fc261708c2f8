#pragma once
// Customers of the tenant: the save of an edited customer (queued, then
// stored and announced), the paging and searches of the customer screens,
// conversation matching and the Brazilian phone forms.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/async/task.h"
#include "core/data/data_change_notifier.h"
#include "core/models/customer/customer_model.h"
#include "core/repositories/base_repository.h"
#include "core/sync/sync_queue_service.h"

namespace pdv {

class CustomerRepository : public BaseRepository<CustomerModel>,
                           public std::enable_shared_from_this<CustomerRepository> {
 public:
  static constexpr std::size_t kPageSize = 30;
  static constexpr std::size_t kSearchLimit = 50;
  static constexpr std::size_t kPhoneSearchLimit = 8;

  CustomerRepository(EntityStore<CustomerModel>& store, std::shared_ptr<SyncQueueService> queue,
                     DataChangeNotifier& notifier);

  // Stamps updatedAt, queues the customer and only then stores and
  // announces it; a refusal (the queue's exception) leaves the store as it
  // was.
  Task<std::shared_ptr<CustomerModel>> saveCustomer(CustomerModel customer);

  std::vector<Ptr> getByTenantPaginated(std::string_view tenantId, std::size_t offset) const;
  std::size_t countByTenant(std::string_view tenantId) const;
  std::vector<Ptr> search(std::string_view tenantId, std::string_view query) const;
  std::vector<Ptr> searchWithPhone(std::string_view tenantId, std::string_view query) const;
  Ptr findForConversation(std::string_view tenantId, const std::optional<std::string>& whatsappId,
                          const std::optional<std::string>& phone) const;
  // Gives legacy address ids their canonical ids and saves the customer
  // when any changed.
  Task<void> rekeyLegacyAddresses(std::string customerId);

  static std::string formPhone(std::string_view phone);
  static std::optional<std::string> phoneKey(std::string_view phone);

 private:
  using Self = std::shared_ptr<CustomerRepository>;
  static Task<std::shared_ptr<CustomerModel>> runSave(Self self, CustomerModel customer);
  static Task<void> runRekey(Self self, std::string customerId);
  std::vector<Ptr> active(std::string_view tenantId) const;

  // The tenant's active customers with their lower-cased names, in store
  // order and by name, so paging and searching do not fold and sort every
  // name on each call. Rebuilt when the store's revision moves (customers
  // are only ever replaced in the store, never changed in place).
  struct NameIndex {
    std::string tenantId;
    std::uint64_t revision = 0;
    bool built = false;
    std::vector<Ptr> byStore;
    std::vector<std::string> lowerNames;  // parallel to byStore
    std::vector<std::size_t> byName;      // positions in byStore, stable by name
  };
  const NameIndex& nameIndex(std::string_view tenantId) const;
  mutable NameIndex nameIndex_;

  std::shared_ptr<SyncQueueService> queue_;
  DataChangeNotifier& notifier_;
};

}  // namespace pdv
