#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/models/catalog/payment_model.h"
#include "core/repositories/base_repository.h"

namespace pdv {

class PaymentRepository : public BaseRepository<PaymentModel> {
 public:
  explicit PaymentRepository(EntityStore<PaymentModel>& store)
      : BaseRepository(store, "PaymentRepository") {}

  // The payment methods of the tenant with an active row for the store, in the store view, sorted
  // by lower-cased display name (ties by id). Copies: the stored records keep every store's rows.
  std::vector<PaymentModel> getByStore(std::string_view tenantId, std::string_view storeId) const;
};

}  // namespace pdv
