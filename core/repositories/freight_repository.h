#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/models/catalog/freight_model.h"
#include "core/repositories/base_repository.h"

namespace pdv {

class FreightRepository : public BaseRepository<FreightModel> {
 public:
  explicit FreightRepository(EntityStore<FreightModel>& store)
      : BaseRepository(store, "FreightRepository") {}

  // The delivery fees of the tenant with an active row for the store, in the store view, in store
  // order. Copies: the stored records keep every store's rows.
  std::vector<FreightModel> getByStore(std::string_view tenantId, std::string_view storeId) const;
  // The name of the delivery place with that id, over every fee of every
  // tenant, active or not.
  std::optional<std::string> placeName(std::string_view placeId) const;
};

}  // namespace pdv
