/*
 * Declares the table repository, which adds one sorted query to the base repository and otherwise
 * only passes it the store and a name.
 */
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/models/table/table_model.h"
#include "core/repositories/base_repository.h"

namespace pdv {

class TableRepository : public BaseRepository<TableModel> {
 public:
  explicit TableRepository(EntityStore<TableModel>& store)
      : BaseRepository(store, "TableRepository") {}

  // Active tables of the store by number.
  std::vector<Ptr> getActiveSorted(std::string_view storeId) const;
};

}  // namespace pdv
