/*
 * Binds the generic entity repository to grid records; its whole behaviour comes from the base
 * class.
 */
#pragma once

#include "core/models/catalog/grid_model.h"
#include "core/repositories/base_repository.h"

namespace pdv {

class GridRepository : public BaseRepository<GridModel> {
 public:
  explicit GridRepository(EntityStore<GridModel>& store)
      : BaseRepository(store, "GridRepository") {}
};

}  // namespace pdv
