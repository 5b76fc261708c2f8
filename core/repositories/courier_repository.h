#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/models/courier/courier_model.h"
#include "core/repositories/base_repository.h"

namespace pdv {

class CourierRepository : public BaseRepository<CourierModel> {
 public:
  explicit CourierRepository(EntityStore<CourierModel>& store)
      : BaseRepository(store, "CourierRepository") {}

  std::vector<Ptr> getActiveByStore(std::string_view storeId) const;
  // The local courier loses its courier-app account. Local only: nothing
  // is queued or announced (the caller announces couriers).
  void clearAccount(std::string_view courierId);
};

}  // namespace pdv
