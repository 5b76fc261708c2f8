/*
 * Checks how an OrderModel is read from JSON, written back in a stored and a wire form, copied,
 * and asked for derived values. Most cases merge a few keys over the minimal fixture with
 * makeOrder and look at the resulting order; cases that need many blocks at once load the full
 * fixture. Much of the expected JSON is compared as text, so the order of keys counts as much as
 * their values. The wire form is the stricter one: it trims and names payments, leaves out some
 * local data and can refuse an order that the stored form still writes.
 */
#include "core/models/order/order_model.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "core/exceptions/order_wire_validation_exception.h"
#include "core/models/json/json_format_error.h"
#include "core/models/json/json_text.h"
#include "core/models/json/utc_date_time_converter.h"
#include "core/sync/server_clock.h"
#include "tests/support/fixtures.h"

namespace pdv {
namespace order_model_test {
namespace {

// A root that is not an object makes as_object throw, so a mistyped literal ends the case before
// any model code runs.
boost::json::object jsonObject(std::string_view text) {
  return parseJsonText(text).as_object();
}

// The name comes without folder or extension: "minimal" reads order/model/minimal.json. The object
// is returned by value, so a case can overwrite keys without changing what another case gets.
boost::json::object fixture(const std::string& name) {
  return test::parseJson(test::readFixture("order/model/" + name + ".json")).as_object();
}

// A minimal order with `extra` keys merged over it.
OrderModel makeOrder(std::string_view extra = "{}") {
  boost::json::object json = fixture("minimal");
  // The merge is shallow. An extra key replaces the whole top-level value, so a case that passes
  // "food99" must spell out the complete block, and a key the fixture lacks is added at the end.
  // The temporary object lives for the whole loop because the range binds to it directly.
  for (const auto& [key, value] : jsonObject(extra)) {
    json[key] = value;
  }
  return OrderModel::fromJson(json);
}

// Relies on boost::json::object iterating in insertion order; that is what lets a test check the
// order in which a writer emits its keys.
std::vector<std::string> keysOf(const boost::json::object& json) {
  std::vector<std::string> keys;
  for (const auto& [key, unused] : json) {
    // Each key is copied into a string of its own because callers pass a temporary object that is
    // gone once the call's statement ends.
    keys.emplace_back(key);
  }
  return keys;
}

TEST(OrderModelTest, StoredFormWritesKeysInDeclarationOrder) {
  const std::vector<std::string> expected{"id",
                                          "tenant_id",
                                          "store_id",
                                          "saleschannel",
                                          "type",
                                          "control",
                                          "status_current",
                                          "status_history",
                                          "items",
                                          "table",
                                          "command",
                                          "customer",
                                          "customer_name",
                                          "shipping_address",
                                          "freight",
                                          "courier",
                                          "balcony",
                                          "payments",
                                          "service_charge",
                                          "observation",
                                          "invoice_document",
                                          "ifood",
                                          "scheduling",
                                          "schedule",
                                          "querana_food",
                                          "food99",
                                          "payment_fee_cents",
                                          "discount_cents",
                                          "payment_discount_cents",
                                          "sub_total_cents",
                                          "total_price_cents",
                                          "created_at",
                                          "updated_at",
                                          "delivered_at"};
  // Uses the full fixture because an optional key with no value can be left out of the output, as
  // "payments" is, and its place in the order would then go unchecked.
  EXPECT_EQ(keysOf(OrderModel::fromJson(fixture("full")).toJson()), expected);

  // The wire list is derived from the stored one, so a new key needs adding only once. This works
  // while "delivered_at" stays last: with another key after it, pop_back would remove the wrong
  // name.
  std::vector<std::string> wireExpected = expected;
  wireExpected.pop_back();  // no "delivered_at" on the wire
  EXPECT_EQ(keysOf(OrderModel::fromJson(fixture("full")).toWireJson()), wireExpected);
}

// at() throws for an absent key, so each comparison also proves that the key was written. The
// minimal fixture must not give either key a text, or the defaults would no longer be what is
// tested.
TEST(OrderModelTest, ControlAndStatusDefaultToEmptyTextsAndAreWritten) {
  const boost::json::object json = makeOrder().toJson();
  EXPECT_EQ(json.at("control"), "");
  EXPECT_EQ(json.at("status_current"), "");
}

TEST(OrderModelTest, RequiredKeysFailTheReaderNamingTheKey) {
  for (const char* key : {"id", "tenant_id", "store_id", "saleschannel", "type", "items",
                          "sub_total_cents", "total_price_cents", "created_at", "updated_at"}) {
    boost::json::object json = fixture("minimal");
    // The key is set to null, not removed, so this loop covers the null case alone. The object is
    // built anew for each key, which keeps one null from hiding the next.
    json[key] = nullptr;
    try {
      OrderModel::fromJson(json);
      // ADD_FAILURE records the failure without leaving the test, so one accepted null does not
      // stop the remaining keys from being tried.
      ADD_FAILURE() << key << " null was accepted";
    } catch (const JsonFormatError& e) {
      // The key is searched with its quotes. Without them a message about "tenant_id" would also
      // satisfy the search for "id".
      EXPECT_NE(std::string(e.what()).find(std::string("\"") + key + "\""), std::string::npos)
          << e.what();
    }
    // The wire reader has to refuse the same nulls; here the exception type is enough and the
    // message is not examined.
    EXPECT_THROW(OrderModel::fromWireJson(json), JsonFormatError) << key;
  }
  // A fault deep inside a block fails the whole order, with the path.
  boost::json::object json = fixture("full");
  // The first minute, 10, is a valid number and only the second is a text, so the reader must
  // check each element of the list and not just the first.
  json["ifood"] = jsonObject(R"({"handshake":{"alternatives":[{"allowed_minutes":[10,"20"]}]}})");
  try {
    OrderModel::fromJson(json);
    ADD_FAILURE() << "a text among the allowed minutes was accepted";
  } catch (const JsonFormatError& e) {
    // The message has to show both ends of the path: the order's own key here and the innermost
    // list below. An error passed up without the outer key would fail this line, one replaced by a
    // general message the next.
    EXPECT_NE(std::string(e.what()).find("OrderModel: key \"ifood\""), std::string::npos)
        << e.what();
    EXPECT_NE(std::string(e.what()).find("allowed_minutes"), std::string::npos) << e.what();
  }
}

// An absent list and an empty one are two different values. The first leaves the key out of both
// forms, the second writes [], so code that turns one into the other changes the output. The case
// needs a minimal fixture without a "payments" list.
TEST(OrderModelTest, AbsentAndEmptyPaymentsWriteDifferently) {
  const OrderModel absent = makeOrder();
  const OrderModel empty = makeOrder(R"({"payments":[]})");
  EXPECT_FALSE(absent.toJson().contains("payments"));
  EXPECT_FALSE(absent.toWireJson().contains("payments"));
  EXPECT_EQ(toJsonText(empty.toJson().at("payments")), "[]");
  EXPECT_EQ(toJsonText(empty.toWireJson().at("payments")), "[]");
  // Neither counts as paid.
  EXPECT_FALSE(absent.isPaid());
  EXPECT_FALSE(empty.isPaid());
}

// The first payment shows what the wire form removes: "status", "paid_at" and "expires_at" go,
// while "online" stays. The outer spaces of the id and the name are cut, and "issue_invoice"
// appears as false although the input never gave it.
TEST(OrderModelTest, WirePaymentsAreTrimmedNamedAndStrippedOfOnlineState) {
  const OrderModel order = makeOrder(R"({"payments":[
      {"payment_id":"  pm-1 ","type":"pix","payment_name":"  Pix loja ","status":"pending",
       "paid_at":"2024-03-01T15:00:00Z","expires_at":"2024-03-01T15:30:00Z","online":true},
      {"payment_id":"pm-2","type":"debit_card","payment_name":"   "},
      {"payment_id":"pm-3","type":"voucher"}]})");
  // The array is copied out because toWireJson returns a temporary order object; a reference into
  // it would dangle after this statement.
  const boost::json::array payments = order.toWireJson().at("payments").as_array();
  // ASSERT stops the test here, since the checks below index three elements and would read past a
  // shorter array.
  ASSERT_EQ(payments.size(), 3u);
  EXPECT_EQ(toJsonText(payments[0]),
            R"({"payment_id":"pm-1","type":"pix","issue_invoice":false,"online":true,)"
            R"("payment_name":"Pix loja"})");
  // A blank name is replaced where it stood; a missing one is added last.
  EXPECT_EQ(toJsonText(payments[1]),
            R"({"payment_id":"pm-2","type":"debit_card","issue_invoice":false,"online":false,)"
            R"("payment_name":"Débito"})");
  // "voucher" has no label of its own, so the name falls back to "Outro", whereas "debit_card"
  // above has one and becomes "Débito".
  EXPECT_EQ(toJsonText(payments[2]),
            R"({"payment_id":"pm-3","type":"voucher","issue_invoice":false,"online":false,)"
            R"("payment_name":"Outro"})");
  // The stored form keeps everything as it was.
  EXPECT_EQ(order.toJson().at("payments").as_array()[0].as_object().at("payment_id"), "  pm-1 ");
}

// What is missing here is a usable payment_id. In the first case pm-1 passes, the second payment
// has no id and is reported by its trimmed name "Caixa", and the third, whose id is a single
// space, is never reached, so "Segundo" does not appear. In the second case an id of three spaces
// counts as missing, and with no name given the message uses the label of the type, "Crédito".
TEST(OrderModelTest, WireValidationStopsAtTheFirstPaymentWithoutMethod) {
  struct Case {
    const char* payments;
    const char* message;
  };
  const Case cases[] = {
      {R"([{"payment_id":"pm-1","type":"pix"},{"type":"money","payment_name":" Caixa "},
           {"payment_id":" ","type":"pix","payment_name":"Segundo"}])",
       "O pagamento \"Caixa\" está sem forma de pagamento cadastrada. Remova e lance o pagamento "
       "novamente antes de enviar o pedido."},
      {R"([{"payment_id":"   ","type":"credit_card"}])",
       "O pagamento \"Crédito\" está sem forma de pagamento cadastrada. Remova e lance o "
       "pagamento novamente antes de enviar o pedido."},
  };
  for (const Case& c : cases) {
    boost::json::object json = fixture("minimal");
    json["payments"] = parseJsonText(c.payments);
    // Reading must succeed even without an id: the check belongs to toWireJson, so such an order
    // can still be loaded, shown and stored.
    const OrderModel order = OrderModel::fromJson(json);
    try {
      (void)order.toWireJson();
      ADD_FAILURE() << "no failure for " << c.payments;
    } catch (const OrderWireValidationException& e) {
      // The code is the same for both cases while the message changes with the payment, so the
      // code is the part to branch on.
      EXPECT_EQ(e.code(), "ORDER_WIRE_INVALID");
      EXPECT_EQ(e.message(), c.message);
    }
    // The stored form is unaffected.
    EXPECT_NO_THROW((void)order.toJson());
  }
}

TEST(OrderModelTest, WireFormDropsDeliveredAtAndPricesLinesForTheWire) {
  const OrderModel order = OrderModel::fromJson(fixture("full"));
  EXPECT_TRUE(order.toJson().contains("delivered_at"));
  const boost::json::object wire = order.toWireJson();
  EXPECT_FALSE(wire.contains("delivered_at"));
  const boost::json::array& lines = wire.at("items").as_array();
  // Both loops below index the two lists with one counter, so a difference in length has to end
  // the test first.
  ASSERT_EQ(lines.size(), order.items.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // The order must pass on exactly what each line writes for itself. Pricing rules therefore
    // belong in the line's toWireJson, and an adjustment made by the order would show up as a
    // difference here.
    EXPECT_EQ(toJsonText(lines[i]), toJsonText(order.items[i].toWireJson())) << i;
  }
  // Reading the wire form back restores the memory pricing of every line.
  const OrderModel back = OrderModel::fromWireJson(wire);
  // Lines are compared in their stored form, so fromWireJson has to undo what the wire form did to
  // the prices. Reading the wire JSON with fromJson would skip that step.
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(toJsonText(back.items[i].toJson()), toJsonText(order.items[i].toJson())) << i;
  }
}

// copy() must be exactly a round trip through the stored form plus the
// local-only values the order carries by position.
TEST(OrderModelTest, CopyEqualsAStoredRoundTripOverEveryFixture) {
  for (const char* name : {"full", "minimal", "empty_payments", "wire_in"}) {
    const OrderModel order = OrderModel::fromJson(fixture(name));
    // The copy is measured against a second reading and not against the original's JSON, so
    // whatever the stored form does not carry is missing on both sides.
    const OrderModel viaJson = OrderModel::fromJson(order.toJson());
    const OrderModel copy = order.copy();
    EXPECT_EQ(toJsonText(copy.toJson()), toJsonText(viaJson.toJson())) << name;
    EXPECT_EQ(toJsonText(copy.toWireJson()), toJsonText(viaJson.toWireJson())) << name;
  }
}

// Flags are set on one item and one complement only, so the checks can tell a value carried to the
// same index from one applied to the whole list: items[0] is flagged and items[1] is not,
// complements[1] is and complements[0] is not.
TEST(OrderModelTest, CopyCarriesLocalFlagsByPositionAndIsIndependent) {
  OrderModel order = OrderModel::fromJson(fixture("full"));
  order.companyId = "company-7";
  order.items[0].isManualDiscount = true;
  (*order.items[0].complements)[1].isDividerShare = true;
  order.schedule->productIds = {"prod-acai", "prod-burger"};

  OrderModel copy = order.copy();
  EXPECT_EQ(copy.companyId, "company-7");
  EXPECT_TRUE(copy.items[0].isManualDiscount);
  EXPECT_FALSE(copy.items[1].isManualDiscount);
  EXPECT_FALSE((*copy.items[0].complements)[0].isDividerShare);
  EXPECT_TRUE((*copy.items[0].complements)[1].isDividerShare);
  ASSERT_TRUE(copy.schedule.has_value());
  // The schedule block is copied but its productIds are not: the original holds two entries and
  // the copy starts with none. Code that needs the list has to fill it again after copy().
  EXPECT_TRUE(copy.schedule->productIds.empty());

  // Changing the copy leaves the original alone, and the other way round.
  copy.items[0].quantity = 99;
  (*copy.payments)[0].amountPaidCents = 1;
  copy.customer->name = "Outra";
  // This change goes the other way, from the original. The last check below reads the copy's
  // coordinates, which must keep the fixture's values, so the two orders may not share one
  // location object.
  order.shippingAddress->setCoordinates(1.0, 2.0);
  EXPECT_EQ(order.items[0].quantity, 2);
  EXPECT_EQ((*order.payments)[0].amountPaidCents, 3000);
  EXPECT_EQ(order.customer->name, "  Maria  ");
  EXPECT_EQ(toJsonText(copy.shippingAddress->location->at("coordinates")), "[-47.81,-21.12]");
}

// An empty channel and "pdv" are internal, and the other texts tried here count as external. Names
// are compared exactly: "IFOOD" is external but is not taken for "ifood", so it is not locked
// either. The locked flag is true for just the two marketplace channels.
TEST(OrderModelTest, ChannelFlags) {
  struct Case {
    const char* channel;
    bool external, ifood, food99, locked;
  };
  const Case cases[] = {
      {"", false, false, false, false},     {"pdv", false, false, false, false},
      {"site", true, false, false, false},  {"querana_food", true, false, false, false},
      {"ifood", true, true, false, true},   {"food99", true, false, true, true},
      {"IFOOD", true, false, false, false},
  };
  for (const Case& c : cases) {
    OrderModel order = makeOrder();
    order.saleschannel = c.channel;
    EXPECT_EQ(order.isExternalChannel(), c.external) << c.channel;
    EXPECT_EQ(order.isIfoodChannel(), c.ifood) << c.channel;
    EXPECT_EQ(order.isFood99Channel(), c.food99) << c.channel;
    EXPECT_EQ(order.isLockedMarketplaceChannel(), c.locked) << c.channel;
  }
}

// Unlike the channel, the status is matched without regard to case, as "CANCELED" shows. An empty
// or unknown text leaves the order open, and "canceling" guards against matching by the start of
// the word.
TEST(OrderModelTest, CompletenessFollowsTheStatusEnumeration) {
  const std::pair<const char*, bool> cases[] = {
      {"finished", true}, {"CANCELED", true},  {"refused", true},
      {"refunded", true}, {"pending", false},  {"draft", false},
      {"", false},        {"whatever", false}, {"canceling", false}};
  for (const auto& [status, complete] : cases) {
    OrderModel order = makeOrder();
    order.statusCurrent = status;
    EXPECT_EQ(order.isComplete(), complete) << status;
  }
}

// An empty "delivery" object is enough, because its presence counts and not its content; an
// "ifood" block without one is not. A courier suffices even with no "ifood" block, and on another
// channel a delivery part changes nothing.
TEST(OrderModelTest, IfoodDeliveryNeedsTheChannelAndADeliveryPartOrACourier) {
  EXPECT_FALSE(makeOrder(R"({"saleschannel":"ifood","ifood":{}})").isIfoodDelivery());
  EXPECT_TRUE(makeOrder(R"({"saleschannel":"ifood","ifood":{"delivery":{}}})").isIfoodDelivery());
  EXPECT_TRUE(makeOrder(R"({"saleschannel":"ifood","courier":{"courier_id":"k","name":"K"}})")
                  .isIfoodDelivery());
  EXPECT_FALSE(makeOrder(R"({"saleschannel":"site","ifood":{"delivery":{}}})").isIfoodDelivery());
}

TEST(OrderModelTest, Food99CancelRequestIsOpenUntilItsDeadlineOnTheServerClock) {
  const UtcTime now = UtcDateTimeConverter::fromJson("2024-03-01T15:00:00Z");
  // The source returns a fixed instant, so the one-second differences below do not depend on when
  // or how fast the test runs.
  ScopedServerClockSource clock([now] { return now; });
  const auto withExpiry = [](const char* expiresAt) {
    return makeOrder(std::string(R"({"food99":{"food99_order_id":"1","cancel_apply":)") +
                     R"({"apply_id":"a","expires_at":")" + expiresAt + R"("}}})");
  };
  // The deadline itself is already closed: with the clock at 15:00:00, an expiry of 15:00:01 is
  // open and one of 15:00:00 is not. A missing request or a missing food99 block also reads as
  // closed.
  EXPECT_TRUE(withExpiry("2024-03-01T15:00:01Z").food99CancelApplyOpen());
  EXPECT_FALSE(withExpiry("2024-03-01T15:00:00Z").food99CancelApplyOpen());
  EXPECT_FALSE(withExpiry("2024-03-01T14:59:59Z").food99CancelApplyOpen());
  EXPECT_FALSE(makeOrder(R"({"food99":{"food99_order_id":"1"}})").food99CancelApplyOpen());
  EXPECT_FALSE(makeOrder().food99CancelApplyOpen());
}

TEST(OrderModelTest, ScheduledStartPrefersTheOrdersOwnScheduling) {
  const OrderModel both = makeOrder(
      R"({"scheduling":{"delivery_start_at":"2024-03-02T14:00:00Z",
          "delivery_end_at":"2024-03-02T14:30:00Z","release_at":"2024-03-02T13:00:00Z"},
          "ifood":{"schedule":{"delivery_start_at":"2024-03-02T18:00:00Z"}}})");
  // Both blocks give a start, 14:00 and 18:00, and the order's own 14:00 wins. The iFood time is
  // used only when the order has no scheduling, and an empty iFood schedule gives no value, not an
  // error.
  EXPECT_EQ(both.scheduledDeliveryStart(), UtcDateTimeConverter::fromJson("2024-03-02T14:00:00Z"));
  const OrderModel ifoodOnly =
      makeOrder(R"({"ifood":{"schedule":{"delivery_start_at":"2024-03-02T18:00:00Z"}}})");
  EXPECT_EQ(ifoodOnly.scheduledDeliveryStart(),
            UtcDateTimeConverter::fromJson("2024-03-02T18:00:00Z"));
  EXPECT_FALSE(makeOrder(R"({"ifood":{"schedule":{}}})").scheduledDeliveryStart());
  EXPECT_FALSE(makeOrder().scheduledDeliveryStart());
}

TEST(OrderModelTest, BlockShortcuts) {
  const OrderModel full = OrderModel::fromJson(fixture("full"));
  EXPECT_EQ(full.freightPriceCents(), 700);
  EXPECT_EQ(full.freightId(), "f-1");
  EXPECT_EQ(full.courierId(), "k-1");
  EXPECT_EQ(full.tableId(), "t-9");
  const OrderModel bare = makeOrder();
  // A missing freight gives a price of 0 that can be added to a sum directly, while the missing
  // ids give an empty optional, so callers must test those before use.
  EXPECT_EQ(bare.freightPriceCents(), 0);
  EXPECT_FALSE(bare.freightId());
  EXPECT_FALSE(bare.courierId());
  EXPECT_FALSE(bare.tableId());
}

// The customer block comes first, then "customer_name", each trimmed. A blank text counts as
// absent: "   " in the block lets " Ana " through as "Ana", and two blanks give no value instead
// of an empty name.
TEST(OrderModelTest, DisplayCustomerName) {
  struct Case {
    const char* extra;
    std::optional<std::string> name;
  };
  const Case cases[] = {
      {R"({"customer":{"customer_id":"c","name":"  Maria "},"customer_name":"Ana"})", "Maria"},
      {R"({"customer":{"customer_id":"c","name":"   "},"customer_name":" Ana "})", "Ana"},
      {R"({"customer":{"customer_id":"c","name":" "},"customer_name":" "})", std::nullopt},
      {R"({"customer_name":"Ana"})", "Ana"},
      {"{}", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(makeOrder(c.extra).displayCustomerName(), c.name) << c.extra;
  }
}

TEST(OrderModelTest, PaymentValuesComeFromThePayments) {
  const OrderModel order = makeOrder(R"({"total_price_cents":10000,"status_current":"pending",
      "payments":[{"type":"money","amount_request_cents":5000,"amount_paid_cents":6000},
                  {"type":"credit_card","amount_request_cents":4999,
                   "fee":{"total_cents":120},"online":true,"status":"pending",
                   "expires_at":"2024-03-01T15:30:00Z"}]})");
  // Cash counts with the 5000 requested, not the 6000 handed over, and the card adds 4999, which
  // makes 9999. One cent is left of 10000, and that is within the tolerance, so the order is paid
  // without a mismatch. The change is 6000 - 5000 = 1000.
  EXPECT_EQ(order.totalPaidCents(), 9999);
  EXPECT_EQ(order.remainingAmountCents(), 1);
  EXPECT_TRUE(order.isPaid());
  EXPECT_FALSE(order.hasPaymentMismatch());
  EXPECT_EQ(order.totalChangeCents(), 1000);
  EXPECT_EQ(order.totalPaymentFeesCents(), 120);
  // Covering the amount does not end the wait: the card payment is online and still pending, so
  // the order is paid and awaiting at the same time.
  EXPECT_TRUE(order.awaitingOnlinePayment());
  EXPECT_EQ(order.onlinePaymentExpiresAt(), UtcDateTimeConverter::fromJson("2024-03-01T15:30:00Z"));

  // A total of 0 with no payments leaves nothing to pay, yet isPaid is false because it needs at
  // least one payment.
  const OrderModel none = makeOrder(R"({"total_price_cents":0})");
  EXPECT_EQ(none.totalPaidCents(), 0);
  EXPECT_FALSE(none.isPaid());
  EXPECT_FALSE(none.awaitingOnlinePayment());
  EXPECT_FALSE(none.onlinePaymentExpiresAt());
}

}  // namespace
}  // namespace order_model_test
}  // namespace pdv
