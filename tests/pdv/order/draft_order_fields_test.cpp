/*
 * Exercises the draft's setters for everything but the lines: order type, customer, address,
 * freight, courier, schedule, table, command and payments. The draft is changed through draft()
 * and then inspected through order(), and many setters also alter other fields, which is what
 * these tests watch. Some work runs later, such as the re-key of old addresses, and needs
 * pumpPending before it can be seen. Absent and empty values are told apart on purpose, since the
 * draft uses both.
 */
#include <gtest/gtest.h>

#include "base/crypto/uuid.h"
#include "core/exceptions/state_error.h"
#include "tests/pdv/order/order_test_support.h"
#include "tests/support/log_capture.h"

namespace pdv::test {
namespace draft_order_fields_test {
namespace {

using DraftOrderFields = DraftOrderTest;

CustomerModel customer(const std::string& id) {
  CustomerModel c;
  c.id = id;
  c.name = "Maria";
  return c;
}

// The id decides how the address is treated: a UUID is taken as it is, while a short one such as
// "1" is an old id that gets converted.
CustomerAddress address(const std::string& id, std::optional<std::string> reference = {}) {
  CustomerAddress a;
  a.id = id;
  a.street = "Rua A";
  a.city = "Recife";
  a.state = "PE";
  a.reference = std::move(reference);
  return a;
}

// The slot runs from 22:00 to 22:30 UTC on 5 March 2024 and is released 40 minutes before its
// start, at 21:20.
SchedulingSlot slot() {
  SchedulingSlot s;
  s.start =
      UtcTime(std::chrono::sys_days{std::chrono::year{2024} / 3 / 5} + std::chrono::hours{22});
  s.end = s.start + std::chrono::minutes{30};
  s.releaseAt = s.start - std::chrono::minutes{40};
  return s;
}

TEST_F(DraftOrderFields, LeavingDeliveryDropsWhatOnlyADeliveryCarries) {
  draft().setOrderType(OrderType::delivery);
  draft().setCustomerWithAddress(customer("c1"), address("8c6c5f0e-8a4b-4f57-9a47-0b5b3c7c1d11"));
  FreightModel rule;
  rule.id = "f";
  draft().setFreight(rule, "Centro", 700, FreightTime{30, 40});
  CourierModel courier;
  courier.id = "k";
  courier.name = "João";
  draft().setCourier(courier);
  draft().addCustomizedItem(line("a", 1000, 2));
  draft().setSchedule(slot(), {"a"});
  // The count is of units: there is one line, with quantity 2.
  EXPECT_EQ(order().scheduling->itemCount, 2);
  // Two units at 1000 plus the freight of 700.
  EXPECT_EQ(order().totalPriceCents, 2700);

  draft().setOrderType(OrderType::balcony);
  // Freight, courier and both schedule blocks go away with the delivery type, and the total falls
  // back to the 2000 of the items. Customer and address stay.
  EXPECT_FALSE(order().freight || order().courier || order().schedule || order().scheduling);
  EXPECT_TRUE(order().customer && order().shippingAddress);
  EXPECT_EQ(order().totalPriceCents, 2000);

  // A stored order keeps its schedule, and setSchedule does not touch it.
  OrderModel stored = order().copy();
  stored.id = "o1";
  stored.type = "delivery";
  // The draft is turned into a delivery again just to obtain filled schedule blocks, which are
  // then copied into the stored order before it is loaded.
  draft().setOrderType(OrderType::delivery);
  draft().setSchedule(slot(), {"a"});
  stored.schedule = order().schedule;
  stored.scheduling = order().scheduling;
  draft().loadOrderForEditing(stored);
  draft().setOrderType(OrderType::takeout);
  EXPECT_TRUE(order().schedule && order().scheduling);
  // On the loaded order, even an explicit request to clear the schedule is ignored.
  draft().setSchedule(std::nullopt, {});
  EXPECT_TRUE(order().schedule.has_value());
}

TEST_F(DraftOrderFields, TypedNameCustomerAndAddressRules) {
  draft().setTypedCustomerName("Zé");
  draft().setOrderType(OrderType::takeout);
  // The typed name outlives the change to takeout, but a change to table resets it to an empty
  // text.
  EXPECT_EQ(order().customerName, "Zé");
  draft().setOrderType(OrderType::table);
  EXPECT_EQ(order().customerName, "");

  draft().setTypedCustomerName("Zé");
  draft().setCustomer(customer("c1"));
  // Choosing a customer removes the typed name entirely, so the field is absent and not just
  // empty.
  EXPECT_FALSE(order().customerName.has_value());
  draft().setShippingAddress(address("8c6c5f0e-8a4b-4f57-9a47-0b5b3c7c1d11"));
  // Removing the customer takes the address along and leaves the name as an empty text.
  draft().setCustomer(std::nullopt);
  EXPECT_EQ(order().customerName, "");
  EXPECT_FALSE(order().shippingAddress.has_value());
}

TEST_F(DraftOrderFields, ALegacyAddressIdIsStoredCanonicalAndTheCustomerReKeyed) {
  store_->placeNames["pl"] = "Boa Viagem";
  CustomerAddress legacy = address("1");
  legacy.placeId = "pl";
  draft().setCustomerWithAddress(customer("c-9"), legacy);
  // The new id is a version 5 UUID of a fixed namespace and the text "customer:address", here
  // "c-9:1". The same pair gives the same id every time, so changing the namespace or the text
  // form would detach addresses already stored.
  const std::string expected = uuidV5(*parseUuid("421ab62f-e4a4-4181-8ab7-e42cd9b1995c"), "c-9:1");
  EXPECT_EQ(order().shippingAddress->customerAddressId, expected);
  EXPECT_EQ(order().shippingAddress->placeName, "Boa Viagem");
  // The re-key is started by the setter but finishes later, while the converted id is already in
  // the order.
  pumpPending();
  EXPECT_EQ(store_->rekeyed, std::vector<std::string>{"c-9"});

  // A failing re-key is only logged.
  LogCapture logs;
  store_->failRekey = true;
  draft().setShippingAddress(address("2"));
  pumpPending();
  EXPECT_TRUE(logs.contains("Legacy address re-key failed"));
  EXPECT_EQ(order().shippingAddress->customerAddressId,
            uuidV5(*parseUuid("421ab62f-e4a4-4181-8ab7-e42cd9b1995c"), "c-9:2"));

  // A canonical id stays as it is.
  draft().setShippingAddress(address("8C6C5F0E-8A4B-4F57-9A47-0B5B3C7C1D11"));
  // The upper case letters are kept: an id that parses as a UUID is not rewritten in lower case.
  EXPECT_EQ(order().shippingAddress->customerAddressId, "8C6C5F0E-8A4B-4F57-9A47-0B5B3C7C1D11");
  // The failed attempt for address "2" is recorded too, which makes two entries, and the canonical
  // id adds none.
  EXPECT_EQ(store_->rekeyed.size(), 2u);
}

TEST_F(DraftOrderFields, ATypedReferenceSurvivesChoosingTheSameAddressAgain) {
  draft().setCustomer(customer("c1"));
  draft().setShippingAddress(address("1"));
  // order() gives read access, so the cast stands in for the operator typing a reference into the
  // address of the draft.
  const_cast<OrderModel&>(order()).shippingAddress->reference = "portão azul";
  // The old id "1" converts to the same UUID as before, so this counts as the same address and the
  // typed text stays. A reference that comes with the address replaces it, and a different address
  // clears it.
  draft().setShippingAddress(address("1"));
  EXPECT_EQ(order().shippingAddress->reference, "portão azul");
  draft().setShippingAddress(address("1", "ao lado da farmácia"));
  EXPECT_EQ(order().shippingAddress->reference, "ao lado da farmácia");
  draft().setShippingAddress(address("3"));
  EXPECT_FALSE(order().shippingAddress->reference.has_value());
}

TEST_F(DraftOrderFields, SmallFieldsAndTheirEmptyValues) {
  TableModel table;
  table.id = "t7";
  table.number = 7;
  // An observation needs a table to belong to, so without one the call creates nothing.
  draft().setTableObservation("ignored");
  EXPECT_FALSE(order().table.has_value());
  draft().setTable(table);
  draft().setTableObservation("canto");
  EXPECT_EQ(order().table->observation, "canto");
  // Setting the table again replaces the whole block, so the observation entered before is lost.
  draft().setTable(table);
  EXPECT_FALSE(order().table->observation.has_value());
  draft().setCommandCode("A12");
  EXPECT_EQ(order().command->code, "A12");
  // An empty text means removal: the command block and the observation become absent, and so does
  // an empty payment list.
  draft().setCommandCode("");
  EXPECT_FALSE(order().command.has_value());
  draft().setObservation("x");
  draft().setObservation("");
  EXPECT_FALSE(order().observation.has_value());
  draft().setPayments({});
  EXPECT_FALSE(order().payments.has_value());
}

TEST_F(DraftOrderFields, AFreightRuleWithoutPriceFailsBeforeChangingAnything) {
  draft().setOrderType(OrderType::delivery);
  FreightModel rule;
  rule.id = "f";
  draft().setFreight(rule, "Centro", 500, FreightTime{10, 20});
  // The first call passed its price explicitly. This one leaves it to the rule, which has none,
  // and the error has to come before the old freight of 500 is touched.
  EXPECT_THROW(draft().setFreight(rule), StateError);
  EXPECT_EQ(order().freight->priceCents, 500);
  draft().setFreight(std::nullopt);
  EXPECT_FALSE(order().freight.has_value());
}

}  // namespace
}  // namespace draft_order_fields_test
}  // namespace pdv::test
