/*
 * Lists a store's active tables in number order, selecting from the entity store first and sorting
 * the resulting pointers.
 */
#include "core/repositories/table_repository.h"

#include <algorithm>

namespace pdv {

std::vector<TableRepository::Ptr> TableRepository::getActiveSorted(std::string_view storeId) const {
  auto out = store_.where([&](const TableModel& t) { return t.storeId == storeId && t.isActive; });
  // Tables sharing a number keep store order.
  std::stable_sort(out.begin(), out.end(),
                   [](const Ptr& a, const Ptr& b) { return a->number < b->number; });
  return out;
}

}  // namespace pdv
