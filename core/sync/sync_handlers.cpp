/*
 * Builds the list of handlers that tie each synced resource to the reader of its JSON rows and the
 * repository that stores them. One helper template makes every entry, so a new resource needs a
 * line here and a repository in SyncHandlerRepositories. The orchestrator looks handlers up by
 * resource(), not by their position in the list.
 */
#include "core/sync/sync_handlers.h"

#include "core/sync/simple_sync_handler.h"

namespace pdv {

namespace {

// T is deduced from the reader and the repository is cast to BaseRepository<T>, so a reader paired
// with a repository of an unrelated record type does not compile. The `resource` value has no such
// check: a wrong one would send another resource's rows to this reader.
template <typename T, typename Repository>
std::shared_ptr<SyncHandler> handler(ResourceType resource, T (*reader)(const boost::json::object&),
                                     const std::shared_ptr<Repository>& repository) {
  return std::make_shared<SimpleSyncHandler<T>>(
      resource, reader, std::static_pointer_cast<BaseRepository<T>>(repository));
}

}  // namespace

std::vector<std::shared_ptr<SyncHandler>> createSyncHandlers(const SyncHandlerRepositories& r) {
  using R = ResourceType;
  // Orders must keep OrderModel as their record type: the orchestrator casts the saved records of
  // that resource back to it.
  return {
      handler(R::tenants, &TenantModel::fromJson, r.tenants),
      handler(R::stores, &StoreModel::fromJson, r.stores),
      handler(R::users, &UserModel::fromJson, r.users),
      handler(R::groups, &GroupModel::fromJson, r.groups),
      handler(R::permissions, &PermissionModel::fromJson, r.permissions),
      handler(R::taxations, &TaxProfileModel::fromJson, r.taxProfiles),
      handler(R::categories, &CategoryModel::fromJson, r.categories),
      handler(R::grids, &GridModel::fromJson, r.grids),
      handler(R::ingredients, &IngredientModel::fromJson, r.ingredients),
      handler(R::scheduleGroups, &ScheduleGroupModel::fromJson, r.scheduleGroups),
      handler(R::complements, &ComplementModel::fromJson, r.complements),
      handler(R::dividers, &DividerModel::fromJson, r.dividers),
      handler(R::combos, &ComboModel::fromJson, r.combos),
      handler(R::products, &ProductModel::fromJson, r.products),
      handler(R::customers, &CustomerModel::fromJson, r.customers),
      handler(R::freights, &FreightModel::fromJson, r.freights),
      handler(R::payments, &PaymentModel::fromJson, r.payments),
      handler(R::campaigns, &CampaignModel::fromJson, r.campaigns),
      handler(R::tables, &TableModel::fromJson, r.tables),
      handler(R::couriers, &CourierModel::fromJson, r.couriers),
      handler(R::cashierMovements, &CashierMovementModel::fromJson, r.cashierMovements),
      handler(R::cashiers, &CashierModel::fromJson, r.cashiers),
      handler(R::orders, &OrderModel::fromWireJson, r.orders),
      handler(R::kitchenTickets, &KitchenTicketModel::fromJson, r.kitchenTickets),
      handler(R::fiscalDocuments, &FiscalDocumentModel::fromJson, r.fiscalDocuments),
      handler(R::notifications, &NotificationModel::fromJson, r.notifications),
  };
}

}  // namespace pdv
