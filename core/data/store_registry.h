/*
 * Owns one typed in-memory store per stored resource and offers the same stores through a table of
 * type-independent pointers. Code that knows the record type uses the public member, while generic
 * code goes through byResource() or find(). Both ways reach the same object, so a change made
 * through one is seen through the other. A new stored resource needs matching entries in four
 * places: the member, the extern declaration, its definition and the constructor's table.
 */
#pragma once
// The app-wide set of record stores, one per stored resource. Created once
// by the provider container and never replaced; sessions only empty it.

#include <utility>
#include <vector>

#include "core/data/entity_store.h"
#include "core/models/cashier/cashier_model.h"
#include "core/models/cashier/cashier_movement_model.h"
#include "core/models/catalog/campaign_model.h"
#include "core/models/catalog/category_model.h"
#include "core/models/catalog/combo_model.h"
#include "core/models/catalog/complement_model.h"
#include "core/models/catalog/divider_model.h"
#include "core/models/catalog/freight_model.h"
#include "core/models/catalog/grid_model.h"
#include "core/models/catalog/ingredient_model.h"
#include "core/models/catalog/payment_model.h"
#include "core/models/catalog/product_model.h"
#include "core/models/catalog/schedule_group_model.h"
#include "core/models/catalog/tax_profile_model.h"
#include "core/models/courier/courier_model.h"
#include "core/models/customer/customer_model.h"
#include "core/models/fiscal/fiscal_document_model.h"
#include "core/models/kitchen/kitchen_ticket_model.h"
#include "core/models/notification/notification_model.h"
#include "core/models/order/order_model.h"
#include "core/models/people/group_model.h"
#include "core/models/people/permission_model.h"
#include "core/models/people/tenant_model.h"
#include "core/models/people/user_model.h"
#include "core/models/store/store_model.h"
#include "core/models/table/table_model.h"
#include "core/sync/resource_type.h"

namespace pdv {

// Every store type is compiled once, in store_registry.cpp: the registry's
// header reaches a few hundred sources, and each of them instantiating the
// 26 stores' virtual functions again cost seconds of compile time apiece.
extern template class EntityStore<TenantModel>;
// Member templates such as where() and writeJsonListWhere() are not covered by these declarations;
// a source that calls one still compiles it for itself.
extern template class EntityStore<StoreModel>;
extern template class EntityStore<UserModel>;
extern template class EntityStore<GroupModel>;
extern template class EntityStore<PermissionModel>;
extern template class EntityStore<CategoryModel>;
extern template class EntityStore<GridModel>;
extern template class EntityStore<IngredientModel>;
extern template class EntityStore<ScheduleGroupModel>;
extern template class EntityStore<TaxProfileModel>;
extern template class EntityStore<ComplementModel>;
extern template class EntityStore<DividerModel>;
extern template class EntityStore<ComboModel>;
extern template class EntityStore<ProductModel>;
extern template class EntityStore<CustomerModel>;
extern template class EntityStore<FreightModel>;
extern template class EntityStore<PaymentModel>;
extern template class EntityStore<CampaignModel>;
extern template class EntityStore<TableModel>;
extern template class EntityStore<CourierModel>;
extern template class EntityStore<CashierModel>;
extern template class EntityStore<OrderModel>;
extern template class EntityStore<CashierMovementModel>;
extern template class EntityStore<KitchenTicketModel>;
extern template class EntityStore<FiscalDocumentModel>;
extern template class EntityStore<NotificationModel>;

// The stores are held by value, so a reference to one stays valid as long as the registry lives,
// and clear() empties it in place. A store has no link to the change bus: after a write such as
// orders.upsert(), the writer has to notify listeners itself.
class StoreRegistry {
 public:
  StoreRegistry();
  // A copy would carry a table that points into the stores of the registry it was copied from.
  // Deleting the copy operations also leaves the class without implicit moves.
  StoreRegistry(const StoreRegistry&) = delete;
  StoreRegistry& operator=(const StoreRegistry&) = delete;

  // The argument is what the store returns from resource() and names in its snapshot row errors. A
  // wrong one still compiles, because the record type does not depend on it.
  EntityStore<TenantModel> tenants{ResourceType::tenants};
  EntityStore<StoreModel> stores{ResourceType::stores};
  EntityStore<UserModel> users{ResourceType::users};
  EntityStore<GroupModel> groups{ResourceType::groups};
  EntityStore<PermissionModel> permissions{ResourceType::permissions};
  EntityStore<CategoryModel> categories{ResourceType::categories};
  EntityStore<GridModel> grids{ResourceType::grids};
  EntityStore<IngredientModel> ingredients{ResourceType::ingredients};
  EntityStore<ScheduleGroupModel> scheduleGroups{ResourceType::scheduleGroups};
  // Resource and model names differ here: taxations holds TaxProfileModel records.
  EntityStore<TaxProfileModel> taxations{ResourceType::taxations};
  EntityStore<ComplementModel> complements{ResourceType::complements};
  EntityStore<DividerModel> dividers{ResourceType::dividers};
  EntityStore<ComboModel> combos{ResourceType::combos};
  EntityStore<ProductModel> products{ResourceType::products};
  EntityStore<CustomerModel> customers{ResourceType::customers};
  EntityStore<FreightModel> freights{ResourceType::freights};
  EntityStore<PaymentModel> payments{ResourceType::payments};
  EntityStore<CampaignModel> campaigns{ResourceType::campaigns};
  EntityStore<TableModel> tables{ResourceType::tables};
  EntityStore<CourierModel> couriers{ResourceType::couriers};
  EntityStore<CashierModel> cashiers{ResourceType::cashiers};
  EntityStore<OrderModel> orders{ResourceType::orders};
  EntityStore<CashierMovementModel> cashierMovements{ResourceType::cashierMovements};
  EntityStore<KitchenTicketModel> kitchenTickets{ResourceType::kitchenTickets};
  EntityStore<FiscalDocumentModel> fiscalDocuments{ResourceType::fiscalDocuments};
  EntityStore<NotificationModel> notifications{ResourceType::notifications};

  // The 26 stores in the registry's order (the order of clear() and of the
  // database viewer).
  const std::vector<std::pair<ResourceType, AnyEntityStore*>>& byResource() const {
    // The list is read-only but the pointers in it are not const, so callers can load or clear
    // stores through it.
    return byResource_;
  }
  // The store of a resource; null for the push-only resources.
  AnyEntityStore* find(ResourceType resource) const;

  // Empties every store in registry order. Announces nothing.
  void clear();

 private:
  // Points at the members above and owns nothing. A plain vector keeps the pairs in the order the
  // constructor lists them, which is the order clear() follows.
  std::vector<std::pair<ResourceType, AnyEntityStore*>> byResource_;
};

}  // namespace pdv
