#include "core/utils/order_totals.h"

#include <gtest/gtest.h>

#include "tests/core/models/order/order_line_test_support.h"

namespace pdv {
namespace order_totals_test {
namespace {

using testing::makeLine;
using testing::makePayment;

TEST(ComputeOrderTotals, WorkedExample) {
  const std::vector<OrderItem> lines = {
      // 2 units at 100 per unit of campaign discount and a payment-discount
      // share; the line's own total (deliberately off by 7) is not read.
      makeLine("UN", 1000, 2, 2400, 2193,
               R"({"campaign":{"percent_bps":1000,"discount_cents":100},)"
               R"("payment_discount_cents":50,"service_charge_cents":999})"),
      makeLine("UN", 1000, 1, 1000, 1000)};
  OrderTotalsInput input;
  input.lines = lines;
  input.couponDiscountCents = 300;
  input.freightPriceCents = 700;
  const OrderTotals t = computeOrderTotals(input);
  EXPECT_EQ(t.subTotalCents, 3400);
  EXPECT_EQ(t.discountCents, 550);
  EXPECT_EQ(t.paymentFeeCents, std::nullopt);
  EXPECT_EQ(t.totalPriceCents, 3550);
}

TEST(ComputeOrderTotals, EveryAdditionAndItsAbsence) {
  struct Case {
    const char* label;
    std::vector<OrderItem> lines;
    std::vector<OrderPayment> payments;
    OrderTotalsInput extra;
    std::int64_t subTotal;
    std::optional<std::int64_t> discount, fee;
    std::int64_t total;
  };
  OrderTotalsInput servicePermitted;
  servicePermitted.serviceChargePermitted = true;
  servicePermitted.serviceChargeFeeCents = 330;
  OrderTotalsInput serviceRefused;
  serviceRefused.serviceChargeFeeCents = 330;
  OrderTotalsInput fees;
  fees.ifoodAdditionalFeeCents = 99;
  fees.food99AdditionalFeeCents = 1;
  fees.freightPriceCents = 500;
  OrderTotalsInput negativeCoupon;
  negativeCoupon.couponDiscountCents = -40;

  const Case cases[] = {
      {"empty order", {}, {}, {}, 0, std::nullopt, std::nullopt, 0},
      {"permitted service charge",
       {makeLine("UN", 1000, 1, 1000, 1000)},
       {},
       servicePermitted,
       1000,
       std::nullopt,
       std::nullopt,
       1330},
      {"service charge not permitted",
       {makeLine("UN", 1000, 1, 1000, 1000)},
       {},
       serviceRefused,
       1000,
       std::nullopt,
       std::nullopt,
       1000},
      {"marketplace fees and freight",
       {makeLine("UN", 1000, 1, 1000, 1000)},
       {},
       fees,
       1000,
       std::nullopt,
       std::nullopt,
       1600},
      {"payment fees",
       {makeLine("UN", 1000, 1, 1000, 1000)},
       {makePayment(R"({"type":"credit_card","fee":{"total_cents":30}})"),
        makePayment(R"({"type":"debit_card","fee":{"percent_bps":100}})"),
        makePayment(R"({"type":"pix","fee":{"total_cents":0}})")},
       {},
       1000,
       std::nullopt,
       30,
       1030},
      {"weighed campaign 401 per kg on 1.5 kg",
       {makeLine("KG", 1000, 1500, 1500, 898, R"({"campaign":{"discount_cents":401}})")},
       {},
       {},
       1500,
       602,
       std::nullopt,
       898},
      {"campaign block without amount",
       {makeLine("UN", 1000, 2, 2000, 2000, R"({"campaign":{}})")},
       {},
       {},
       2000,
       std::nullopt,
       std::nullopt,
       2000},
      {"upsell amount",
       {makeLine("UN", 1000, 1, 1000, 850,
                 R"({"upsell":{"upsell_id":"u","name":"n","offer_id":"o","offer_title":"t",)"
                 R"("discount_amount_cents":150}})")},
       {},
       {},
       1000,
       150,
       std::nullopt,
       850},
      {"negative discount is stored as nothing but still counts",
       {makeLine("UN", 1000, 1, 1000, 1000)},
       {},
       negativeCoupon,
       1000,
       std::nullopt,
       std::nullopt,
       1040},
      {"discount larger than the rest: negative total",
       {makeLine("UN", 100, 1, 100, -400, R"({"campaign":{"discount_cents":500}})")},
       {},
       {},
       100,
       500,
       std::nullopt,
       -400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    OrderTotalsInput input = c.extra;
    input.lines = c.lines;
    input.payments = c.payments;
    const OrderTotals t = computeOrderTotals(input);
    EXPECT_EQ(t.subTotalCents, c.subTotal);
    EXPECT_EQ(t.discountCents, c.discount);
    EXPECT_EQ(t.paymentFeeCents, c.fee);
    EXPECT_EQ(t.totalPriceCents, c.total);
  }
}

}  // namespace
}  // namespace order_totals_test
}  // namespace pdv
