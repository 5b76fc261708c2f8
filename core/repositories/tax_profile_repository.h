/*
 * Adds a lookup by id to the base repository for tax profiles.
 */
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/models/catalog/tax_profile_model.h"
#include "core/repositories/base_repository.h"

namespace pdv {

class TaxProfileRepository : public BaseRepository<TaxProfileModel> {
 public:
  explicit TaxProfileRepository(EntityStore<TaxProfileModel>& store)
      : BaseRepository(store, "TaxProfileRepository") {}

  // Hands back the store's own answer, with no check on the profile's state.
  Ptr byId(std::string_view id) const { return store_.getById(id); }
};

}  // namespace pdv
