/*
 * Binds the base repository to tenant records and adds no queries of its own.
 */
#pragma once

#include "core/models/people/tenant_model.h"
#include "core/repositories/base_repository.h"

namespace pdv {

class TenantRepository : public BaseRepository<TenantModel> {
 public:
  explicit TenantRepository(EntityStore<TenantModel>& store)
      : BaseRepository(store, "TenantRepository") {}
};

}  // namespace pdv
