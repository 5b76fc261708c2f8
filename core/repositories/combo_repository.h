#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/models/catalog/combo_model.h"
#include "core/repositories/base_repository.h"

namespace pdv {

class ComboRepository : public BaseRepository<ComboModel> {
 public:
  explicit ComboRepository(EntityStore<ComboModel>& store)
      : BaseRepository(store, "ComboRepository") {}

  // The combos of the tenant with an active row for the store, in the store view, in store order.
  // Copies: the stored records keep every store's rows.
  std::vector<ComboModel> getByStore(std::string_view tenantId, std::string_view storeId) const;
};

}  // namespace pdv
