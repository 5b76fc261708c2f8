/*
 * Provides sample orders and a test fixture that runs the order repository in a provider
 * container. The container is built from overrides that put in the recording ports, a fake
 * outgoing queue and in-memory preferences, while a scoped clock source keeps server time at one
 * instant. Tests usually put orders in with store(), run a workflow task to completion with run(),
 * then read back the stored order, the queued ids and what the ports recorded.
 */
#pragma once
// The order workflow over the real order repository: the record stores and
// change bus of a provider container, an outgoing queue the test controls,
// the recording ports and a fixed server clock.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/providers/providers.h"
#include "core/models/json/utc_date_time_converter.h"
#include "core/models/order/order_model.h"
#include "core/models/order/status_history_factory.h"
#include "core/providers/core_providers.h"
#include "core/providers/repository_providers.h"
#include "core/repositories/order_repository.h"
#include "core/store/preferences_service.h"
#include "core/store/preferences_store.h"
#include "core/sync/server_clock.h"
#include "tests/core/fake_sync_queue_service.h"
#include "tests/pdv/workflow/support/recording_ports.h"
#include "tests/support/log_capture.h"
#include "tests/support/main_loop_pump.h"

namespace pdv::test {

// The one instant that the sample orders and the fixture's clock share, so ages come out exact:
// deliveredOrder() is created at 17:30 and last updated at 18:10 UTC.
inline const UtcTime kWorkflowNow = UtcDateTimeConverter::fromJson("2024-03-05T18:30:00Z");

// A line of `cents` (one unit).
inline OrderItem orderLine(const std::string& id, std::int64_t cents) {
  OrderProduct product;
  product.id = "prod-" + id;
  product.name = "Produto " + id;
  product.categoryId = "cat";
  product.priceCents = cents;
  product.un = "UN";
  OrderItem item;
  item.id = id;
  item.product = product;
  item.quantity = 1;
  // With a quantity of 1, the subtotal and total both equal the unit price; a test that changes
  // the quantity has to set them again.
  item.subTotalCents = cents;
  item.totalPriceCents = cents;
  item.statusCurrent = "processing";
  return item;
}

inline OrderPayment cashPayment(std::int64_t cents) {
  OrderPayment payment;
  // The id comes from the amount, so 5000 gives pay-5000. Two payments of equal amount on one
  // order would share an id.
  payment.id = "pay-" + std::to_string(cents);
  payment.paymentId = "pm-cash";
  payment.paymentKind = "money";
  // Requested and paid are equal, so the payment leaves no change to give back.
  payment.amountRequestCents = cents;
  payment.amountPaidCents = cents;
  return payment;
}

// A complete delivery order out for delivery: one line of `totalCents`,
// customer, address and freight, paid with `paidCents` in cash (no payment
// when zero).
inline OrderModel deliveredOrder(const std::string& id, const std::string& control,
                                 std::int64_t totalCents = 5000,
                                 std::optional<std::int64_t> paidCents = std::nullopt) {
  OrderModel order;
  order.id = id;
  order.tenantId = "tenant-1";
  order.storeId = "store-1";
  order.saleschannel = "pdv";
  order.type = "delivery";
  order.control = control;
  order.statusCurrent = "delivery";
  // The single entry has the same time as updatedAt below, so the order has been out for 20
  // minutes by the fixed clock.
  order.statusHistory = std::vector<StatusHistory>{
      StatusHistoryFactory::create("delivery", kWorkflowNow - std::chrono::minutes(20))};
  order.items.push_back(orderLine("line-" + id, totalCents));
  order.customer = OrderCustomer{"cust-" + id, "Cliente " + control, "16999990000", std::nullopt};
  OrderShippingAddress address;
  address.street = "Rua A";
  address.number = "10";
  address.city = "Campinas";
  order.shippingAddress = address;
  order.freight = OrderFreight{"fr-1", "Zona 1", 0, 30, 50};
  // No value means paid in full. For a total of 5000, passing 2000 leaves 3000 open, and passing 0
  // leaves the payments unset rather than an empty list.
  const std::int64_t paid = paidCents.value_or(totalCents);
  if (paid > 0) {
    order.payments = std::vector<OrderPayment>{cashPayment(paid)};
  }
  order.subTotalCents = totalCents;
  order.totalPriceCents = totalCents;
  order.createdAt = kWorkflowNow - std::chrono::hours(1);
  order.updatedAt = kWorkflowNow - std::chrono::minutes(20);
  return order;
}

// Holds everything a workflow test needs around one container; each test gets a fresh fixture, so
// orders and queue items do not carry over.
class OrderStoreFixture : public ::testing::Test {
 protected:
  OrderStoreFixture() : container_(overrides()) {}

  // Reads ports_ and queue_, so both must exist before it is called from the constructor.
  virtual std::vector<Override> overrides() {
    std::vector<Override> list = ports_.overrides();
    list.push_back(
        overrideWithValue(syncQueueServiceProvider, std::shared_ptr<SyncQueueService>(queue_)));
    list.push_back(
        overrideWithValue(preferencesServiceProvider,
                          std::make_shared<PreferencesService>(PreferencesStore::inMemory())));
    return list;
  }

  std::shared_ptr<OrderRepository> orders() { return container_.read(orderRepositoryProvider); }

  // Puts orders into the store as a pull would.
  void store(const std::vector<OrderModel>& list) {
    std::vector<std::shared_ptr<OrderModel>> rows;
    for (const OrderModel& order : list) {
      // Each row is a copy of its own, so later changes to the stored order do not reach the
      // caller's list.
      rows.push_back(std::make_shared<OrderModel>(order.copy()));
    }
    orders()->saveAllFromSyncWithUpsert(rows);
  }

  std::shared_ptr<OrderModel> stored(const std::string& id) { return orders()->getById(id); }

  template <class T>
  T run(Task<T> task) {
    return runToCompletion(std::move(task));
  }
  void run(Task<void> task) { runToCompletion(std::move(task)); }

  // Gives the ids in the order the queue lists them, repeats included, so a double save shows up.
  // at() throws on a record without an id.
  std::vector<std::string> queuedOrderIds() const {
    std::vector<std::string> ids;
    for (const auto& item : queue_->itemsOf(ResourceType::orders)) {
      ids.emplace_back(item.record.at("id").as_string());
    }
    return ids;
  }

  // Members are built in this order and destroyed in reverse: the clock is fixed before anything
  // else exists, and the container goes before the queue, ports and clock it works with. Keep
  // container_ below ports_ and queue_.
  ScopedServerClockSource clock_{[] { return kWorkflowNow; }};
  LogCapture logs_;
  pdv::testing::RecordingPorts ports_;
  std::shared_ptr<FakeSyncQueueService> queue_ = std::make_shared<FakeSyncQueueService>();
  ProviderContainer container_;
  std::shared_ptr<pdv::testing::FakeUiContext> screen_ =
      std::make_shared<pdv::testing::FakeUiContext>();
};

}  // namespace pdv::test
