/*
 * Declares the bundle of repositories and the factory that turns it into sync handlers. The caller
 * fills the struct and passes it to createSyncHandlers(), which only reads it and hands the shared
 * pointers on. The resulting list has the form SyncOrchestrator::create() takes.
 */
#pragma once
// The handler table: one SimpleSyncHandler per resource with rows, in sync
// order, over the resource repositories.

#include <memory>
#include <vector>

#include "core/repositories/campaign_repository.h"
#include "core/repositories/cashier_movement_repository.h"
#include "core/repositories/cashier_repository.h"
#include "core/repositories/category_repository.h"
#include "core/repositories/combo_repository.h"
#include "core/repositories/complement_repository.h"
#include "core/repositories/courier_repository.h"
#include "core/repositories/customer_repository.h"
#include "core/repositories/divider_repository.h"
#include "core/repositories/fiscal_document_repository.h"
#include "core/repositories/freight_repository.h"
#include "core/repositories/grid_repository.h"
#include "core/repositories/group_repository.h"
#include "core/repositories/ingredient_repository.h"
#include "core/repositories/kitchen_ticket_repository.h"
#include "core/repositories/notification_repository.h"
#include "core/repositories/order_repository.h"
#include "core/repositories/payment_repository.h"
#include "core/repositories/permission_repository.h"
#include "core/repositories/product_repository.h"
#include "core/repositories/schedule_group_repository.h"
#include "core/repositories/store_repository.h"
#include "core/repositories/table_repository.h"
#include "core/repositories/tax_profile_repository.h"
#include "core/repositories/tenant_repository.h"
#include "core/repositories/user_repository.h"
#include "core/sync/sync_handler.h"

namespace pdv {

// One repository per entry of the table. Nothing checks the members for null here, and casting an
// empty shared pointer gives an empty one again, so a member left unset produces a handler around
// a null repository. Fill every member before calling createSyncHandlers().
struct SyncHandlerRepositories {
  std::shared_ptr<TenantRepository> tenants;
  std::shared_ptr<StoreRepository> stores;
  std::shared_ptr<UserRepository> users;
  std::shared_ptr<GroupRepository> groups;
  std::shared_ptr<PermissionRepository> permissions;
  // Serves the `taxations` resource; it is the one member whose name differs from its resource.
  std::shared_ptr<TaxProfileRepository> taxProfiles;
  std::shared_ptr<CategoryRepository> categories;
  std::shared_ptr<GridRepository> grids;
  std::shared_ptr<IngredientRepository> ingredients;
  std::shared_ptr<ScheduleGroupRepository> scheduleGroups;
  std::shared_ptr<ComplementRepository> complements;
  std::shared_ptr<DividerRepository> dividers;
  std::shared_ptr<ComboRepository> combos;
  std::shared_ptr<ProductRepository> products;
  std::shared_ptr<CustomerRepository> customers;
  std::shared_ptr<FreightRepository> freights;
  std::shared_ptr<PaymentRepository> payments;
  std::shared_ptr<CampaignRepository> campaigns;
  std::shared_ptr<TableRepository> tables;
  std::shared_ptr<CourierRepository> couriers;
  std::shared_ptr<CashierMovementRepository> cashierMovements;
  std::shared_ptr<CashierRepository> cashiers;
  // Orders saved through this repository are also handed, as copies, to the onOrdersSynced hook
  // when they arrive in realtime mode.
  std::shared_ptr<OrderRepository> orders;
  std::shared_ptr<KitchenTicketRepository> kitchenTickets;
  std::shared_ptr<FiscalDocumentRepository> fiscalDocuments;
  // A new member needs its own line in createSyncHandlers() too; without a handler the
  // orchestrator drops the frames of that resource.
  std::shared_ptr<NotificationRepository> notifications;
};

// Orders are read in their wire form (server line prices taken over); every
// other record with its ordinary reader.
std::vector<std::shared_ptr<SyncHandler>> createSyncHandlers(const SyncHandlerRepositories& repos);

}  // namespace pdv
