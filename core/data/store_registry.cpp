/*
 * Compiles the store templates and fills the table that pairs each resource with the address of
 * its store member. Lookup and clearing both walk this table, so a store left out of it would be
 * neither found nor emptied here.
 */
#include "core/data/store_registry.h"

namespace pdv {

// These definitions answer the extern declarations in the header; without its line here, a store
// type declared there can fail to link. Each line compiles all non-template members of the store,
// so a model must offer id, updatedAt, toJson and fromJson even if nobody calls the methods that
// use them.
template class EntityStore<TenantModel>;
template class EntityStore<StoreModel>;
template class EntityStore<UserModel>;
template class EntityStore<GroupModel>;
template class EntityStore<PermissionModel>;
template class EntityStore<CategoryModel>;
template class EntityStore<GridModel>;
template class EntityStore<IngredientModel>;
template class EntityStore<ScheduleGroupModel>;
template class EntityStore<TaxProfileModel>;
template class EntityStore<ComplementModel>;
template class EntityStore<DividerModel>;
template class EntityStore<ComboModel>;
template class EntityStore<ProductModel>;
template class EntityStore<CustomerModel>;
template class EntityStore<FreightModel>;
template class EntityStore<PaymentModel>;
template class EntityStore<CampaignModel>;
template class EntityStore<TableModel>;
template class EntityStore<CourierModel>;
template class EntityStore<CashierModel>;
template class EntityStore<OrderModel>;
template class EntityStore<CashierMovementModel>;
template class EntityStore<KitchenTicketModel>;
template class EntityStore<FiscalDocumentModel>;
template class EntityStore<NotificationModel>;

// Nothing compares a key with the resource its store was built with, so the two must be kept equal
// by hand.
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
  // Compares in table order: categories, for example, is the sixth pair looked at.
  for (const auto& [type, store] : byResource_) {
    if (type == resource) {
      return store;
    }
  }
  return nullptr;
}

// Each store's revision moves on, even if it was already empty, while its kept-newer count stays.
// Records that others still hold by shared pointer live on.
void StoreRegistry::clear() {
  for (const auto& [type, store] : byResource_) {
    store->clear();
  }
}

}  // namespace pdv
