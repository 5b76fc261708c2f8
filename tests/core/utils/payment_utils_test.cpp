#include "core/utils/payment_utils.h"

#include <gtest/gtest.h>

#include "core/models/json/json_text.h"
#include "core/utils/payment_fee_rule.h"
#include "tests/core/models/order/order_line_test_support.h"

namespace pdv {
namespace payment_utils_test {
namespace {

using testing::makePayment;

// Shapes of the catalog's payment method records, as the templates read them.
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
  std::string id = "pm-1";
  std::string kind = "credit_card";
  std::string name = "Cartão";
  bool issueInvoice = true;
  std::vector<FakeAvailability> availabilities;
  std::string displayName() const { return name; }
  PaymentType paymentType() const { return PaymentType::fromString(kind); }
};

TEST(PaymentUtilsPdvFee, FirstActiveOfflineEntryDecides) {
  FakeMethod method;
  EXPECT_FALSE(PaymentUtils::getPdvFee(method).has_value());

  method.availabilities = {{"s", {"pdv"}, true, true, FakeFee{10, 0}, {}},
                           {"s", {"pdv"}, false, false, FakeFee{20, 0}, {}}};
  EXPECT_FALSE(PaymentUtils::getPdvFee(method).has_value()) << "only online or inactive";

  method.availabilities.push_back({"s", {"pdv"}, true, false, std::nullopt, {}});
  method.availabilities.push_back({"s", {"pdv"}, true, false, FakeFee{30, 0}, {}});
  EXPECT_FALSE(PaymentUtils::getPdvFee(method).has_value()) << "the first without fee decides";

  method.availabilities.erase(method.availabilities.begin() + 2);
  ASSERT_TRUE(PaymentUtils::getPdvFee(method).has_value());
  EXPECT_EQ(PaymentUtils::getPdvFee(method)->amountCents, 30);
}

TEST(PaymentUtilsDiscountFor, FirstMatchingActiveEntryDecides) {
  FakeMethod method;
  method.availabilities = {
      {"store-1", {"pdv"}, false, false, {}, FakeDiscount{900}},         // inactive
      {"store-2", {"pdv"}, true, false, {}, FakeDiscount{800}},          // other store
      {"store-1", {"ifood"}, true, false, {}, FakeDiscount{700}},        // other channel
      {"store-1", {"site", "pdv"}, true, false, {}, FakeDiscount{500}},  // decides
      {"store-1", {"pdv"}, true, false, {}, FakeDiscount{300}},
  };
  EXPECT_EQ(PaymentUtils::getDiscountFor(method, "pdv", "store-1")->percentBps, 500);
  EXPECT_EQ(PaymentUtils::getDiscountFor(method, "pdv", std::nullopt)->percentBps, 800);
  EXPECT_EQ(PaymentUtils::getDiscountFor(method, "ifood", "store-1")->percentBps, 700);
  EXPECT_FALSE(PaymentUtils::getDiscountFor(method, "PDV", "store-1").has_value());
  EXPECT_FALSE(PaymentUtils::getDiscountFor(method, "food99", std::nullopt).has_value());

  // An active matching entry without (or with a 0 bps) discount gives none,
  // even with a discounted entry after it.
  method.availabilities = {{"store-1", {"pdv"}, true, false, {}, FakeDiscount{0}},
                           {"store-1", {"pdv"}, true, false, {}, FakeDiscount{500}}};
  EXPECT_FALSE(PaymentUtils::getDiscountFor(method, "pdv", "store-1").has_value());
  method.availabilities.front().discount.reset();
  EXPECT_FALSE(PaymentUtils::getDiscountFor(method, "pdv", "store-1").has_value());
}

TEST(PaymentUtilsAmount, AppliedAmountAndFee) {
  const std::optional<FakeFee> card = FakeFee{std::nullopt, 299};
  struct Case {
    std::int64_t tendered;
    bool isCash;
    std::int64_t remaining, applied, fee;
  };
  const Case cases[] = {
      {5000, false, 3000, 3000, 90},  // 89.7 rounded
      {5000, true, 3000, 3000, 0},
      {2000, false, 3000, 2000, 60},
      {0, false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    const PaymentAmountResult r =
        PaymentUtils::calculatePaymentAmount(c.tendered, card, c.isCash, c.remaining);
    EXPECT_EQ(r.tenderedCents, c.tendered);
    EXPECT_EQ(r.appliedCents, c.applied);
    EXPECT_EQ(r.feeCents, c.fee);
  }
  EXPECT_EQ(PaymentUtils::calculatePaymentAmount(5000, std::nullopt, false, 3000).feeCents, 0);
  // A fixed part alone is charged on any non-cash payment, never on cash.
  const std::optional<FakeFee> fixed = FakeFee{100, std::nullopt};
  EXPECT_EQ(PaymentUtils::calculatePaymentAmount(1, fixed, false, 1).feeCents, 100);
  EXPECT_EQ(PaymentUtils::calculatePaymentAmount(1, fixed, true, 1).feeCents, 0);
}

TEST(PaymentUtilsCreate, CardAndCashPayments) {
  FakeMethod card;
  const std::optional<FakeFee> fee = FakeFee{std::nullopt, 299};
  const std::optional<FakeDiscount> discount = FakeDiscount{500};
  const PaymentAmountResult cardAmounts =
      PaymentUtils::calculatePaymentAmount(5000, fee, false, 3000);
  EXPECT_EQ(toJsonText(PaymentUtils::createOrderPayment(discount, fee, card, cardAmounts).toJson()),
            R"({"payment_id":"pm-1","type":"credit_card","amount_request_cents":3000,)"
            R"("amount_paid_cents":3090,"fee":{"percent_bps":299,"total_cents":90},)"
            R"("discount":{"percent_bps":500,"total_cents":0},"issue_invoice":true,)"
            R"("online":false,"payment_name":"Cartão"})");

  FakeMethod cash;
  cash.kind = "money";
  cash.name = "Dinheiro";
  cash.issueInvoice = false;
  const PaymentAmountResult cashAmounts =
      PaymentUtils::calculatePaymentAmount(5000, fee, true, 3000);
  const OrderPayment cashPayment = PaymentUtils::createOrderPayment(
      std::optional<FakeDiscount>(FakeDiscount{0}), fee, cash, cashAmounts);
  EXPECT_EQ(toJsonText(cashPayment.toJson()),
            R"({"payment_id":"pm-1","type":"money","amount_request_cents":3000,)"
            R"("amount_paid_cents":5000,"issue_invoice":false,"online":false,)"
            R"("payment_name":"Dinheiro"})");
  EXPECT_EQ(cashPayment.changeCents(), 2000);
}

TEST(PaymentUtilsTotals, FeesAndPaid) {
  const std::vector<OrderPayment> payments = {
      makePayment(R"({"type":"credit_card","amount_request_cents":1000,"amount_paid_cents":1030,)"
                  R"("fee":{"total_cents":30}})"),
      makePayment(R"({"type":"money","amount_request_cents":500,"amount_paid_cents":1000})"),
      makePayment(R"({"type":"pix","fee":{"percent_bps":100}})")};
  EXPECT_EQ(PaymentUtils::calculateTotalFeesCents(payments), 30);
  EXPECT_EQ(PaymentUtils::calculateTotalFeesCents(std::optional<std::vector<OrderPayment>>()), 0);
  EXPECT_EQ(PaymentUtils::calculateTotalPaidCents(payments), 1530);
}

}  // namespace
}  // namespace payment_utils_test
}  // namespace pdv
