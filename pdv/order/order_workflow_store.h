#pragma once
// What the order workflow reads and asks of the local data store and of the
// rest of the application. The application binds these providers to its
// repositories and services; tests bind in-memory fakes.

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/async/subscription.h"
#include "base/async/task.h"
#include "base/providers/providers.h"
#include "base/time/clock.h"
#include "base/time/system_clock.h"
#include "core/models/catalog/campaign_model.h"
#include "core/models/catalog/category_model.h"
#include "core/models/catalog/freight_model.h"
#include "core/models/catalog/product_model.h"
#include "core/models/order/order_model.h"
#include "core/models/store/store_model.h"
#include "core/sync/sync_client.h"
#include "core/sync/sync_providers.h"
#include "pdv/order/remote_call.h"

namespace pdv {

class OrderWorkflowStore {
 public:
  virtual ~OrderWorkflowStore() = default;

  // Category of the session's tenant by id; nothing when unknown.
  virtual Task<std::optional<CategoryModel>> categoryById(std::string id) = 0;
  // The name of a delivery place of the freight rules; nothing when unknown.
  virtual std::optional<std::string> freightPlaceName(const std::string& placeId) = 0;
  virtual Task<std::optional<FreightModel>> freightById(std::string id) = 0;
  // Gives the customer's legacy address ids their canonical form.
  virtual Task<void> rekeyLegacyAddresses(std::string customerId) = 0;
  // The order as the local order store holds it.
  virtual Task<std::optional<OrderModel>> orderById(std::string id) = 0;
  // Change events of resource "orders"; onError gets a failing stream.
  virtual Subscription watchOrderChanges(std::function<void()> onChange,
                                         std::function<void(std::exception_ptr)> onError) = 0;
};

inline const Provider<std::shared_ptr<OrderWorkflowStore>> orderWorkflowStoreProvider =
    Provider<std::shared_ptr<OrderWorkflowStore>>::mustOverride("orderWorkflowStoreProvider");

// The store's current campaigns and products as the catalog streams give
// them: loading until their first value.
inline const Provider<AsyncValue<std::vector<CampaignModel>>> orderCampaignsProvider{
    "orderCampaignsProvider", [](Ref&) { return AsyncValue<std::vector<CampaignModel>>(); }};
inline const Provider<AsyncValue<std::vector<ProductModel>>> orderProductsProvider{
    "orderProductsProvider", [](Ref&) { return AsyncValue<std::vector<ProductModel>>(); }};

// The active store's record; nothing until it has loaded.
inline const Provider<std::optional<StoreModel>> orderActiveStoreProvider{
    "orderActiveStoreProvider", [](Ref&) { return std::optional<StoreModel>(); }};

// Stops the alert of an order the operator accepted (started, not awaited).
using OrderAlertAcknowledger = std::function<void(const std::string& orderId)>;
inline const Provider<OrderAlertAcknowledger> orderAlertAcknowledgerProvider =
    Provider<OrderAlertAcknowledger>::mustOverride("orderAlertAcknowledgerProvider");

// The terminal's own clock, for windows measured locally rather than on the
// server-corrected time.
inline const Provider<std::shared_ptr<const Clock>> orderLocalClockProvider{
    "orderLocalClockProvider",
    [](Ref&) -> std::shared_ptr<const Clock> { return std::make_shared<SystemClock>(); }};

// Remote calls over the session's sync connection.
inline const Provider<RemoteCall> orderRemoteCallProvider{
    "orderRemoteCallProvider", [](Ref& ref) -> RemoteCall {
      std::shared_ptr<SyncClient> client = ref.watch(syncClientProvider);
      return [client](std::string action, boost::json::object params,
                      std::chrono::milliseconds timeout) {
        return client->sendRpcRequest(std::move(action), std::move(params), timeout);
      };
    }};

}  // namespace pdv
