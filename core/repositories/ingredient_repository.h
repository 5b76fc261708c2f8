/*
 * Binds the generic entity repository to ingredient records, adding no queries or state of its
 * own.
 */
#pragma once

#include "core/models/catalog/ingredient_model.h"
#include "core/repositories/base_repository.h"

namespace pdv {

class IngredientRepository : public BaseRepository<IngredientModel> {
 public:
  explicit IngredientRepository(EntityStore<IngredientModel>& store)
      : BaseRepository(store, "IngredientRepository") {}
};

}  // namespace pdv
