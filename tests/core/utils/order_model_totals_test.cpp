#include "core/utils/order_model_totals.h"

#include <gtest/gtest.h>

#include <string>

#include "core/models/json/json_text.h"
#include "core/utils/order_payment_discount.h"
#include "tests/support/fixtures.h"

namespace pdv {
namespace order_model_totals_test {
namespace {

OrderModel orderWith(std::string_view extra) {
  boost::json::object json =
      test::parseJson(test::readFixture("order/model/minimal.json")).as_object();
  const boost::json::value parsed = parseJsonText(extra);
  for (const auto& [key, value] : parsed.as_object()) {
    json[key] = value;
  }
  return OrderModel::fromJson(json);
}

constexpr const char* kLineTimes =
    R"("created_at":"2024-03-01T15:00:00Z","updated_at":"2024-03-01T15:00:00Z")";

std::string line(const char* fields) {
  return std::string("{") + fields + "," + kLineTimes + "}";
}

TEST(OrderModelTotalsTest, GathersEveryBlockThatAddsOrTakes) {
  // Two lines (the second with a payment-discount share), a campaign of 100
  // per unit on 2 units, freight 700 and one regional coupon of 300.
  OrderModel order =
      orderWith("{\"items\":[" +
                line(R"("id":"1","product":{"product_id":"p","price_cents":1200},"quantity":2,
               "campaign":{"discount_cents":100},"payment_discount_cents":50,
               "sub_total_cents":2400,"total_price_cents":0)") +
                "," + line(R"("id":"2","product":{"product_id":"q","price_cents":1000},"quantity":1,
               "sub_total_cents":1000,"total_price_cents":0)") +
                R"(],"freight":{"freight_id":"f","name":"F","price_cents":700},
          "querana_food":{"coupons":[{"discount_cents":300},{"name":"sem valor"}]},
          "payment_fee_cents":999,"discount_cents":1})");
  EXPECT_EQ(queranaFoodCouponCents(order), 300);
  recalculateOrderTotals(order);
  EXPECT_EQ(order.subTotalCents, 3400);
  EXPECT_EQ(order.discountCents, 550);
  EXPECT_EQ(order.paymentFeeCents, std::nullopt);
  EXPECT_EQ(order.totalPriceCents, 3550);

  // Marketplace fees, payment fees and a permitted service charge add up.
  OrderModel more =
      orderWith("{\"items\":[" +
                line(R"("id":"1","product":{"product_id":"p","price_cents":1000},"quantity":1,
               "sub_total_cents":1000,"total_price_cents":1000)") +
                R"(],"ifood":{"total_additional_fee_cents":99},
          "food99":{"food99_order_id":"9","total_additional_fee_cents":200},
          "service_charge":{"is_permitted":true,"fee_cents":100},
          "payments":[{"type":"credit_card","fee":{"total_cents":25}}]})");
  recalculateOrderTotals(more);
  EXPECT_EQ(more.paymentFeeCents, 25);
  EXPECT_EQ(more.discountCents, std::nullopt);
  EXPECT_EQ(more.totalPriceCents, 1000 + 99 + 200 + 100 + 25);

  more.serviceCharge->isPermitted = false;
  recalculateOrderTotals(more);
  EXPECT_EQ(more.totalPriceCents, 1000 + 99 + 200 + 25);
}

TEST(OrderModelTotalsTest, EmptyOrderEndsWithZeroesAndNoOptionalAmounts) {
  OrderModel order = orderWith(R"({"sub_total_cents":5,"total_price_cents":5,
      "discount_cents":3,"payment_fee_cents":2,"payment_discount_cents":4})");
  recalculateOrderTotals(order);
  const boost::json::object json = order.toJson();
  EXPECT_EQ(json.at("sub_total_cents"), 0);
  EXPECT_EQ(json.at("total_price_cents"), 0);
  EXPECT_FALSE(json.contains("discount_cents"));
  EXPECT_FALSE(json.contains("payment_fee_cents"));
  // Not this rule's field.
  EXPECT_EQ(json.at("payment_discount_cents"), 4);
}

TEST(OrderModelTotalsTest, FullFixtureAgreesWithItsStoredTotals) {
  OrderModel order =
      OrderModel::fromJson(test::parseJson(test::readFixture("order/model/full.json")).as_object());
  const std::string before = toJsonText(order.toJson());
  recalculateOrderTotals(order);
  EXPECT_EQ(toJsonText(order.toJson()), before);
}

// The workflow's repricing order on a real order: the payment-method discount
// first, the totals last.
TEST(OrderModelTotalsTest, PaymentDiscountThenTotalsOnAnOrder) {
  OrderModel order =
      orderWith("{\"items\":[" +
                line(R"("id":"1","product":{"product_id":"p","price_cents":1000},"quantity":1,
               "sub_total_cents":1000,"total_price_cents":1000)") +
                R"(],"payments":[{"payment_id":"pm","type":"pix","amount_request_cents":900,
          "discount":{"percent_bps":1000}}]})");
  applyPaymentDiscount(order, [](const std::string&, const std::optional<std::string>&) {
    return std::optional<bool>();
  });
  recalculateOrderTotals(order);
  EXPECT_EQ(order.paymentDiscountCents, 100);
  EXPECT_EQ(order.items[0].paymentDiscountCents, 100);
  EXPECT_EQ((*order.payments)[0].discount->totalCents, 100);
  EXPECT_EQ(order.discountCents, 100);
  EXPECT_EQ(order.totalPriceCents, 900);
  EXPECT_TRUE(order.isPaid());
}

}  // namespace
}  // namespace order_model_totals_test
}  // namespace pdv
