/*
 * Holds the fixed table of snapshot groups and two linear lookups over it, by name and by
 * resource. The 26 resources listed are the ones the store registry holds, each in exactly one
 * group.
 */
#include "core/data/snapshot_groups.h"

namespace pdv {

const std::array<SnapshotGroup, kSnapshotGroupCount>& snapshotGroups() {
  using R = ResourceType;
  // Built on the first call, then shared. An entry too few would still compile and leave an empty,
  // nameless group at the end.
  static const std::array<SnapshotGroup, kSnapshotGroupCount> groups{{
      {"catalog",
       {R::categories, R::grids, R::ingredients, R::scheduleGroups, R::taxations, R::complements,
        R::dividers, R::combos, R::products}},
      {"config",
       {R::tenants, R::stores, R::users, R::groups, R::permissions, R::payments, R::freights,
        R::tables, R::couriers}},
      {"campaigns", {R::campaigns}},
      {"customers", {R::customers}},
      {"notifications", {R::notifications}},
      {"transactions",
       {R::cashiers, R::orders, R::cashierMovements, R::kitchenTickets, R::fiscalDocuments}},
  }};
  return groups;
}

std::optional<std::size_t> snapshotGroupIndex(std::string_view name) {
  const auto& groups = snapshotGroups();
  for (std::size_t i = 0; i < groups.size(); ++i) {
    if (groups[i].name == name) {
      return i;
    }
  }
  return std::nullopt;
}

std::optional<std::string_view> snapshotGroupOf(ResourceType resource) {
  // For orders, the scan passes five groups and returns "transactions" from the sixth.
  for (const SnapshotGroup& group : snapshotGroups()) {
    for (ResourceType member : group.resources) {
      if (member == resource) {
        return group.name;
      }
    }
  }
  return std::nullopt;
}

}  // namespace pdv
