/*
 * Binds the base repository to store records and adds no queries of its own.
 */
#pragma once

#include "core/models/store/store_model.h"
#include "core/repositories/base_repository.h"

namespace pdv {

class StoreRepository : public BaseRepository<StoreModel> {
 public:
  explicit StoreRepository(EntityStore<StoreModel>& store)
      : BaseRepository(store, "StoreRepository") {}
};

}  // namespace pdv
