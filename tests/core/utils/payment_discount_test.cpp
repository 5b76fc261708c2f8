#include "core/utils/payment_discount.h"

#include <gtest/gtest.h>

#include "core/exceptions/app_exception.h"
#include "tests/core/models/order/order_line_test_support.h"

namespace pdv {
namespace payment_discount_test {
namespace {

using testing::makeLine;
using testing::makePayment;

OrderPayment requesting(std::optional<std::int64_t> amount, std::optional<std::int64_t> bps = 500) {
  OrderPayment p;
  p.paymentKind = "pix";
  p.amountRequestCents = amount;
  if (bps) {
    p.discount = OrderPaymentDiscount{bps, 0};
  }
  return p;
}

const CampaignStackingLookup kNoCampaigns =
    [](const std::string&, const std::optional<std::string>&) { return std::optional<bool>(); };

TEST(SplitPaymentDiscount, TruncatedSharesWithTheRemainderOnTheFirst) {
  struct Case {
    const char* label;
    std::int64_t total;
    std::vector<OrderPayment> payments;
    std::vector<std::int64_t> shares;
  };
  const Case cases[] = {
      {"by weight", 217, {requesting(3000), requesting(1000)}, {163, 54}},
      {"a weight absent: equal",
       217,
       {requesting(1000), requesting(std::nullopt), requesting(5000)},
       {73, 72, 72}},
      {"weights 0 and 0: equal", 5, {requesting(0), requesting(0)}, {3, 2}},
      {"weights adding to less than 1: equal", 10, {requesting(-5), requesting(3)}, {5, 5}},
      {"zero total", 0, {requesting(3000), requesting(1000)}, {0, 0}},
      {"first weight 0 still takes the remainder",
       10,
       {requesting(0), requesting(1), requesting(2)},
       {1, 3, 6}},
      {"no payments", 217, {}, {}},
      {"negative total truncates toward zero",
       -217,
       {requesting(3000), requesting(1000)},
       {-163, -54}},
      // Products beyond 64 bits are taken on 128 bits.
      {"huge weights",
       9000000000000000000,
       {requesting(4000000000000000000), requesting(4000000000000000000)},
       {4500000000000000000, 4500000000000000000}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const std::vector<std::int64_t> shares = splitPaymentDiscount(c.total, c.payments);
    EXPECT_EQ(shares, c.shares);
  }
}

TEST(SplitPaymentDiscount, SharesThatCannotFitFailInsteadOfWrapping) {
  // Weights of opposite signs adding up to 1 would multiply the total.
  const std::vector<OrderPayment> payments = {requesting(INT64_MAX), requesting(-INT64_MAX + 1)};
  EXPECT_THROW((void)splitPaymentDiscount(1000, payments), AppException);
}

TEST(CommonPaymentDiscountBps, OnePercentageSharedByEveryPayment) {
  struct Case {
    const char* label;
    std::vector<OrderPayment> payments;
    std::optional<std::int64_t> expected;
  };
  const Case cases[] = {
      {"none", {}, std::nullopt},
      {"one", {requesting(100, 500)}, 500},
      {"two alike", {requesting(100, 500), requesting(1, 500)}, 500},
      {"different", {requesting(100, 500), requesting(1, 1000)}, std::nullopt},
      {"second without block", {requesting(100, 500), requesting(1, std::nullopt)}, std::nullopt},
      {"first without block", {requesting(100, std::nullopt), requesting(1, 500)}, std::nullopt},
      {"zero rate", {requesting(100, 0)}, std::nullopt},
      {"absent rate",
       {makePayment(R"({"type":"pix","discount":{"total_cents":5}})")},
       std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(commonPaymentDiscountBps(c.payments), c.expected) << c.label;
  }
}

TEST(PaymentDiscountEligible, UpsellThenCampaignThenStacking) {
  const char* upsell1 = R"({"upsell":{"upsell_id":"u","name":"n","offer_id":"o","offer_title":"t",)"
                        R"("discount_amount_cents":1},"campaign":{"percent_bps":1000}})";
  const auto stacks = [](bool value) {
    return CampaignStackingLookup(
        [value](const std::string& productId, const std::optional<std::string>& categoryId) {
          EXPECT_EQ(productId, "prod-1");
          EXPECT_EQ(categoryId, std::nullopt);
          return std::optional<bool>(value);
        });
  };

  OrderItem upsellManual = makeLine("UN", 100, 1, 100, 99, upsell1);
  upsellManual.isManualDiscount = true;
  EXPECT_FALSE(paymentDiscountEligible(upsellManual, stacks(true)));

  const OrderItem upsellZero = makeLine(
      "UN", 100, 1, 100, 100,
      R"({"upsell":{"upsell_id":"u","name":"n","offer_id":"o","offer_title":"t","discount_amount_cents":0}})");
  EXPECT_TRUE(paymentDiscountEligible(upsellZero, kNoCampaigns));

  EXPECT_TRUE(paymentDiscountEligible(makeLine("UN", 100, 1, 100, 100), kNoCampaigns));

  OrderItem manual = makeLine("UN", 100, 1, 100, 90, R"({"campaign":{"percent_bps":1000}})");
  manual.isManualDiscount = true;
  EXPECT_TRUE(paymentDiscountEligible(manual, kNoCampaigns));

  const OrderItem automatic =
      makeLine("UN", 100, 1, 100, 90, R"({"campaign":{"percent_bps":1000}})");
  EXPECT_TRUE(paymentDiscountEligible(automatic, stacks(true)));
  EXPECT_FALSE(paymentDiscountEligible(automatic, stacks(false)));
  EXPECT_FALSE(paymentDiscountEligible(automatic, kNoCampaigns));
}

TEST(ApplyPaymentDiscount, LineSharesAndPaymentShares) {
  std::vector<OrderItem> lines = {makeLine("UN", 3333, 1, 3333, 3333),
                                  makeLine("UN", 1000, 1, 1000, 1000),
                                  makeLine("UN", 0, 1, 0, 0),  // total 0: no share
                                  makeLine("UN", 500, 1, 500, 500,
                                           R"({"campaign":{"percent_bps":1000},)"
                                           R"("payment_discount_cents":99})")};
  std::vector<OrderPayment> payments = {requesting(3000), requesting(1000)};

  const std::optional<std::int64_t> orderShare =
      applyPaymentDiscount(lines, payments, kNoCampaigns);

  EXPECT_EQ(orderShare, 217);
  EXPECT_EQ(lines[0].paymentDiscountCents, 167);  // 166.65
  EXPECT_EQ(lines[1].paymentDiscountCents, 50);
  EXPECT_EQ(lines[2].paymentDiscountCents, std::nullopt);
  EXPECT_EQ(lines[3].paymentDiscountCents, std::nullopt);  // campaign without stacking
  EXPECT_EQ(payments[0].discount->totalCents, 163);
  EXPECT_EQ(payments[1].discount->totalCents, 54);
  EXPECT_EQ(payments[0].discount->percentBps, 500);
}

TEST(ApplyPaymentDiscount, WithoutACommonPercentageEverythingIsCleared) {
  std::vector<OrderItem> lines = {
      makeLine("UN", 1000, 1, 1000, 1000, R"({"payment_discount_cents":50})")};
  std::vector<OrderPayment> payments = {requesting(500, 500), requesting(500, 1000),
                                        requesting(1, std::nullopt)};
  payments[0].discount->totalCents = 25;
  payments[1].discount->totalCents = 25;

  EXPECT_EQ(applyPaymentDiscount(lines, payments, kNoCampaigns), std::nullopt);
  EXPECT_EQ(lines[0].paymentDiscountCents, std::nullopt);
  EXPECT_EQ(payments[0].discount->totalCents, 0);
  EXPECT_EQ(payments[0].discount->percentBps, 500);
  EXPECT_EQ(payments[1].discount->totalCents, 0);
  EXPECT_EQ(payments[1].discount->percentBps, 1000);
  EXPECT_FALSE(payments[2].discount.has_value());
}

TEST(ApplyPaymentDiscount, NoEligibleLineLeavesEveryShareAtZero) {
  std::vector<OrderItem> lines = {
      makeLine("UN", 1000, 1, 1000, 900, R"({"campaign":{"percent_bps":1000}})")};
  std::vector<OrderPayment> payments = {requesting(900), requesting(std::nullopt)};
  payments[0].discount->totalCents = 7;
  EXPECT_EQ(applyPaymentDiscount(lines, payments, kNoCampaigns), std::nullopt);
  EXPECT_EQ(payments[0].discount->totalCents, 0);
  EXPECT_EQ(payments[1].discount->totalCents, 0);
}

}  // namespace
}  // namespace payment_discount_test
}  // namespace pdv
