#include "core/data/store_registry.h"

namespace pdv {

StoreRegistry::StoreRegistry()
    : byResource_{{ResourceType::tenants, &tenants},
                  {ResourceType::stores, &stores},
                  {ResourceType::users, &users},
                  {ResourceType::groups, &groups},
                  {ResourceType::permissions, &permissions},
                  {ResourceType::categories, &categories},
                  {ResourceType::grids, &grids},
                  {ResourceType::ingredients, &ingredients},
                  {ResourceType::scheduleGroups, &scheduleGroups},
                  {ResourceType::taxations, &taxations},
                  {ResourceType::complements, &complements},
                  {ResourceType::dividers, &dividers},
                  {ResourceType::combos, &combos},
                  {ResourceType::products, &products},
                  {ResourceType::customers, &customers},
                  {ResourceType::freights, &freights},
                  {ResourceType::payments, &payments},
                  {ResourceType::campaigns, &campaigns},
                  {ResourceType::tables, &tables},
                  {ResourceType::couriers, &couriers},
                  {ResourceType::cashiers, &cashiers},
                  {ResourceType::orders, &orders},
                  {ResourceType::cashierMovements, &cashierMovements},
                  {ResourceType::kitchenTickets, &kitchenTickets},
                  {ResourceType::fiscalDocuments, &fiscalDocuments},
                  {ResourceType::notifications, &notifications}} {}

AnyEntityStore* StoreRegistry::find(ResourceType resource) const {
  for (const auto& [type, store] : byResource_) {
    if (type == resource) {
      return store;
    }
  }
  return nullptr;
}

void StoreRegistry::clear() {
  for (const auto& [type, store] : byResource_) {
    store->clear();
  }
}

}  // namespace pdv
