#include "core/utils/order_payment_discount.h"

#include <gtest/gtest.h>

#include "core/models/json/json_text.h"
#include "core/utils/payment_fee_rule.h"
#include "tests/core/models/order/order_line_test_support.h"

namespace pdv {
namespace order_payment_discount_test {
namespace {

using testing::makeLine;
using testing::makePayment;

// The order fields the operations read and write, named after the order's keys.
struct FakeOrder {
  std::string saleschannel = "pdv";
  std::optional<std::string> storeId = "store-1";
  std::vector<OrderItem> items;
  std::optional<std::vector<OrderPayment>> payments;
  std::optional<std::int64_t> paymentDiscountCents;
  std::optional<std::int64_t> discountCents;
  std::optional<std::int64_t> paymentFeeCents;
  std::int64_t totalPriceCents = 0;
  FakeOrder copy() const { return *this; }
};

struct FakeFee {
  std::optional<std::int64_t> amountCents;
  std::optional<std::int64_t> percentBps;
  std::int64_t calculateTotalCents(std::int64_t base) const {
    return paymentFeeCents(amountCents, percentBps, base);
  }
};
struct FakeDiscount {
  std::optional<std::int64_t> percentBps;
};
struct FakeAvailability {
  std::string storeId;
  std::vector<std::string> salesChannels;
  bool isActive = true;
  bool online = false;
  std::optional<FakeFee> fee;
  std::optional<FakeDiscount> discount;
};
struct FakeMethod {
  std::string id;
  std::string kind;
  std::string name;
  bool issueInvoice = false;
  std::vector<FakeAvailability> availabilities;
  std::string displayName() const { return name; }
  PaymentType paymentType() const { return PaymentType::fromString(kind); }
};

const CampaignStackingLookup kNoCampaigns =
    [](const std::string&, const std::optional<std::string>&) { return std::optional<bool>(); };

// One line of 10000 paid by PIX with 500 bps off: payment discount 500,
// discount 500, no fee, total 9500.
FakeOrder pixOrder() {
  FakeOrder order;
  order.items = {makeLine("UN", 10000, 1, 10000, 10000, R"({"payment_discount_cents":500})")};
  order.payments = std::vector<OrderPayment>{makePayment(
      R"({"payment_id":"pix-1","type":"pix","amount_request_cents":9500,"amount_paid_cents":9500,)"
      R"("discount":{"percent_bps":500,"total_cents":500}})")};
  order.paymentDiscountCents = 500;
  order.discountCents = 500;
  order.totalPriceCents = 9500;
  return order;
}

const FakeMethod kCard{"card-1",
                       "credit_card",
                       "Crédito",
                       true,
                       {{"store-1", {"pdv"}, true, false, FakeFee{std::nullopt, 299}, {}}}};
const FakeMethod kPix{"pix-1",
                      "pix",
                      "Pix",
                      false,
                      {{"store-1", {"pdv"}, true, false, std::nullopt, FakeDiscount{500}}}};

TEST(SwitchPayment, ToACardWithAFeeAndNoDiscount) {
  const FakeOrder order = pixOrder();
  const FakeOrder switched = switchPayment(order, kCard, kNoCampaigns);

  EXPECT_EQ(switched.items[0].paymentDiscountCents, std::nullopt);
  EXPECT_EQ(switched.paymentDiscountCents, std::nullopt);
  ASSERT_EQ(switched.payments->size(), 1u);
  EXPECT_EQ(toJsonText(switched.payments->at(0).toJson()),
            R"({"payment_id":"card-1","type":"credit_card","amount_request_cents":10000,)"
            R"("amount_paid_cents":10299,"fee":{"percent_bps":299,"total_cents":299},)"
            R"("issue_invoice":true,"online":false,"payment_name":"Crédito"})");
  EXPECT_EQ(switched.paymentFeeCents, 299);
  EXPECT_EQ(switched.discountCents, std::nullopt);
  EXPECT_EQ(switched.totalPriceCents, 10299);

  // The order given is left as it was.
  EXPECT_EQ(order.totalPriceCents, 9500);
  EXPECT_EQ(order.payments->at(0).paymentKind, "pix");
  EXPECT_EQ(order.items[0].paymentDiscountCents, 500);
}

TEST(SwitchPayment, ToTheSameMethodKeepsTheDiscount) {
  const FakeOrder switched = switchPayment(pixOrder(), kPix, kNoCampaigns);
  EXPECT_EQ(switched.paymentDiscountCents, 500);
  EXPECT_EQ(switched.discountCents, 500);
  EXPECT_EQ(switched.paymentFeeCents, std::nullopt);
  EXPECT_EQ(switched.totalPriceCents, 9500);
  EXPECT_EQ(switched.payments->at(0).amountRequestCents, 9500);
  EXPECT_EQ(switched.payments->at(0).discount->totalCents, 500);
}

TEST(SwitchPayment, FromACardToCashDropsTheFee) {
  FakeOrder order;
  order.items = {makeLine("UN", 10000, 1, 10000, 10000)};
  order.payments = std::vector<OrderPayment>{
      makePayment(R"({"type":"credit_card","amount_request_cents":10000,"amount_paid_cents":10299,)"
                  R"("fee":{"percent_bps":299,"total_cents":299}})")};
  order.paymentFeeCents = 299;
  order.totalPriceCents = 10299;
  const FakeMethod cash{"cash-1",
                        "money",
                        "Dinheiro",
                        false,
                        {{"store-1", {"pdv"}, true, false, FakeFee{50, 100}, {}}}};
  const FakeOrder switched = switchPayment(order, cash, kNoCampaigns);
  EXPECT_EQ(switched.totalPriceCents, 10000);
  EXPECT_EQ(switched.paymentFeeCents, std::nullopt);
  EXPECT_EQ(switched.payments->at(0).amountPaidCents, 10000);
  EXPECT_FALSE(switched.payments->at(0).fee.has_value());
}

TEST(ApplyPaymentDiscountOnOrder, AbsentPaymentsClearTheShares) {
  FakeOrder order = pixOrder();
  order.payments.reset();
  applyPaymentDiscount(order, kNoCampaigns);
  EXPECT_EQ(order.paymentDiscountCents, std::nullopt);
  EXPECT_EQ(order.items[0].paymentDiscountCents, std::nullopt);
}

}  // namespace
}  // namespace order_payment_discount_test
}  // namespace pdv
