// Order fields of the draft order other than its lines.

#include "core/logging/logger.h"
#include "core/models/order/order_extensions.h"
#include "core/sync/legacy_address_ids.h"
#include "pdv/order/draft_order_notifier.h"
#include "pdv/order/order_workflow_store.h"
#include "pdv/order/scheduling_rules.h"

namespace pdv {

// Drops the fields that do not fit the new type and then recalculates, as freight and service
// charge may have changed. Choosing the current type again returns early, so a freight or schedule
// already set survives.
void DraftOrderNotifier::setOrderType(OrderType type) {
  OrderModel& order = draft();
  const std::string wire(type.wire());
  if (order.type == wire) {
    return;
  }
  order.type = wire;
  // An order that already has an id keeps its schedule, in line with setSchedule, which refuses to
  // change one.
  if (order.id.empty()) {
    order.schedule.reset();
    order.scheduling.reset();
  }
  if (type != OrderType::delivery) {
    order.freight.reset();
    order.courier.reset();
  }
  // The typed name belongs to balcony and takeout orders. It becomes an empty string, while an
  // absent name stays absent.
  if (type != OrderType::balcony && type != OrderType::takeout && order.customerName) {
    order.customerName = std::string();
  }
  if (type == OrderType::table || type == OrderType::command) {
    const std::optional<StoreModel>& store = ref().read(orderActiveStoreProvider);
    // Without an active store there is no configuration to go by, and the service charge stays as
    // it was.
    if (store) {
      const StoreConfigTable& table = store->config.table;
      // A command gets no service charge even when tables have one. An unset switch counts as off.
      if (type == OrderType::table && table.serviceChargeEnable.value_or(false)) {
        order.serviceCharge = OrderServiceCharge{true, std::nullopt, table.serviceChargeFeeBps};
      } else {
        order.serviceCharge.reset();
      }
    }
  }
  recalculateTotals();
}

// A registered customer replaces the typed name. Removing the customer takes the shipping address
// along; setting one leaves the address untouched.
void DraftOrderNotifier::setCustomer(const std::optional<CustomerModel>& customer) {
  OrderModel& order = draft();
  if (customer) {
    order.customer = CustomerModelToOrder::toOrderCustomer(*customer);
    order.customerName.reset();
  } else {
    order.customer.reset();
    order.customerName = std::string();
    order.shippingAddress.reset();
  }
  publish();
}

void DraftOrderNotifier::setShippingAddress(const std::optional<CustomerAddress>& address) {
  OrderModel& order = draft();
  if (!address) {
    order.shippingAddress.reset();
    publish();
    return;
  }
  std::optional<std::string> placeName;
  if (address->placeId) {
    placeName = ref().read(orderWorkflowStoreProvider)->freightPlaceName(*address->placeId);
  }
  OrderShippingAddress block = CustomerAddressToOrder::toOrderShippingAddress(*address, placeName);
  // Must run before the comparison below: the address already in the draft may carry the canonical
  // id, and a legacy id would not match it.
  canonicalizeAddressId(block);
  // A reference typed for this order survives choosing the same address again.
  if (!address->reference && order.shippingAddress && block.customerAddressId &&
      order.shippingAddress->customerAddressId == block.customerAddressId) {
    // The id has to be present as well as equal, since two absent ids would compare equal and pass
    // a reference on to a different address.
    block.reference = order.shippingAddress->reference;
  }
  order.shippingAddress = std::move(block);
  publish();
}

// Rewrites a legacy address id in the block at once and asks the store to re-key the customer's
// addresses. The choice of address does not wait for that work, and its failure is just logged.
// Without a customer id there is nothing to derive the new id from, so the block stays as it is.
void DraftOrderNotifier::canonicalizeAddressId(OrderShippingAddress& block) {
  const OrderModel& order = state();
  if (!block.customerAddressId || !order.customer || order.customer->id.empty() ||
      !isLegacyAddressId(*block.customerAddressId)) {
    return;
  }
  const std::string customerId = order.customer->id;
  block.customerAddressId = canonicalAddressId(*block.customerAddressId, customerId);
  Task<void> rekey;
  // Catches a failure thrown while starting the work; one that comes later arrives in onComplete.
  try {
    rekey = ref().read(orderWorkflowStoreProvider)->rekeyLegacyAddresses(customerId);
  } catch (const std::exception& e) {
    createLogger("order.draft")->warn("Legacy address re-key failed: {}", e.what());
    return;
  }
  // Captures nothing, so it does not depend on the notifier still existing.
  std::move(rekey).onComplete([](TaskResult<void> result) {
    if (!result) {
      try {
        std::rethrow_exception(result.error());
      } catch (const std::exception& e) {
        createLogger("order.draft")->warn("Legacy address re-key failed: {}", e.what());
      } catch (...) {
        createLogger("order.draft")->warn("Legacy address re-key failed");
      }
    }
  });
}

void DraftOrderNotifier::setCustomerWithAddress(const std::optional<CustomerModel>& customer,
                                                const std::optional<CustomerAddress>& address) {
  // The customer goes first: clearing it also clears the address, and canonicalizeAddressId needs
  // the id of the new customer.
  setCustomer(customer);
  setShippingAddress(address);
}

void DraftOrderNotifier::setTypedCustomerName(std::string name) {
  draft().customerName = std::move(name);
  publish();
}

void DraftOrderNotifier::setTable(const std::optional<TableModel>& table) {
  OrderModel& order = draft();
  if (table) {
    order.table = TableModelToOrder::toOrderTable(*table);
  } else {
    order.table.reset();
  }
  publish();
}

// The observation lives inside the table block, so without a table the text is dropped. Empty text
// is stored as absent.
void DraftOrderNotifier::setTableObservation(const std::string& text) {
  OrderModel& order = draft();
  if (!order.table) {
    return;
  }
  order.table->observation = text.empty() ? std::nullopt : std::optional(text);
  publish();
}

void DraftOrderNotifier::setCommandCode(const std::string& code) {
  OrderModel& order = draft();
  if (code.empty()) {
    order.command.reset();
  } else {
    order.command = OrderCommand{code};
  }
  publish();
}

void DraftOrderNotifier::setObservation(const std::string& text) {
  draft().observation = text.empty() ? std::nullopt : std::optional(text);
  publish();
}

void DraftOrderNotifier::setCourier(const std::optional<CourierModel>& courier) {
  OrderModel& order = draft();
  if (courier) {
    order.courier = CourierModelToOrder::toOrderCourier(*courier);
  } else {
    order.courier.reset();
  }
  publish();
}

void DraftOrderNotifier::setFreight(const std::optional<FreightModel>& freight,
                                    std::optional<std::string> name,
                                    std::optional<std::int64_t> priceCents,
                                    std::optional<FreightTime> time) {
  // Built first: a rule without a price leaves the draft as it was.
  std::optional<OrderFreight> block;
  if (freight) {
    block = FreightModelToOrder::toOrderFreight(*freight, std::move(name), priceCents, time);
  }
  // Without a freight rule the block is empty, which removes the freight; name, price and time are
  // then ignored.
  draft().freight = std::move(block);
  recalculateTotals();
}

// schedule and scheduling describe the same slot and are set and cleared together. An order that
// already has an id is left alone.
void DraftOrderNotifier::setSchedule(const std::optional<SchedulingSlot>& slot,
                                     std::vector<std::string> productIds) {
  OrderModel& order = draft();
  if (!order.id.empty()) {
    return;
  }
  if (!slot) {
    order.schedule.reset();
    order.scheduling.reset();
  } else {
    order.schedule =
        OrderScheduleWindow{slot->start, slot->end, std::move(productIds), slot->remainingItems};
    // The item load is counted from the lines in the draft at this moment.
    order.scheduling = OrderScheduling{slot->start, slot->end, slot->releaseAt, std::nullopt,
                                       cartItemLoad(order.items)};
  }
  publish();
}

void DraftOrderNotifier::setPayments(std::vector<OrderPayment> payments) {
  OrderModel& order = draft();
  // An empty list is stored as absent.
  if (payments.empty()) {
    order.payments.reset();
  } else {
    order.payments = std::move(payments);
  }
  // The amounts the operator typed stay as typed.
  recalculateTotals(false);
}

// Flips the flag and keeps the block, so switching the charge back on restores the same rate. An
// order without a service charge is not given one.
void DraftOrderNotifier::toggleServiceCharge() {
  OrderModel& order = draft();
  if (!order.serviceCharge) {
    return;
  }
  order.serviceCharge->isPermitted = !order.serviceCharge->isPermitted;
  recalculateTotals();
}

}  // namespace pdv
