/*
 * Checks a payment from its JSON up to the figures of a whole order. The first cases cover reading
 * and writing, the next the amount, change, name and fee that a payment derives from its own
 * fields, and the last the results OrderPaymentValues draws from a list of payments. The list
 * results build on the single ones: what each payment settles feeds the total, and the total feeds
 * the paid and mismatch checks. Amounts are whole cents and rates are basis points, so 250 means
 * 2.5%.
 */
#include "core/models/order/order_payment.h"

#include <gtest/gtest.h>

#include "core/models/json/json_format_error.h"
#include "core/models/json/json_text.h"
#include "core/models/json/utc_date_time_converter.h"
#include "core/utils/order_payment_values.h"
#include "tests/core/models/order/order_line_test_support.h"

namespace pdv {
namespace order_payment_test {
namespace {

using testing::jsonObject;
using testing::makePayment;

TEST(OrderPaymentJson, RoundTripKeepsEveryKeyInOrder) {
  constexpr std::string_view kFull =
      R"({"id":"pay-1","payment_id":"pm-1","type":"credit_card","amount_request_cents":5000,)"
      R"("amount_paid_cents":5200,"brand":"Visa","transaction":"tx-9","emvqr":"000201",)"
      R"("fee":{"percent_bps":250,"amount_cents":75,"total_cents":200},)"
      R"("discount":{"percent_bps":500,"total_cents":250},"issue_invoice":true,"online":true,)"
      R"("provider":"acme","seller_id":"s-1","payment_name":"Crédito Visa","status":"pending",)"
      R"("paid_at":"2024-03-01T15:00:00.000Z","expires_at":"2024-03-01T15:30:00.000Z"})";
  // Input and output are compared as text, so the literal must list its keys in the order the
  // writer uses and give times in UTC with milliseconds; any other spelling of the same values
  // would fail.
  EXPECT_EQ(toJsonText(makePayment(kFull).toJson()), kFull);

  // Only the kind is required; the two flags always come back.
  EXPECT_EQ(toJsonText(makePayment(R"({"type":"pix","fee":null,"paid_at":null})").toJson()),
            R"({"type":"pix","issue_invoice":false,"online":false})");
  // An empty fee block is a block: written back empty.
  EXPECT_EQ(toJsonText(makePayment(R"({"type":"pix","fee":{}})").toJson()),
            R"({"type":"pix","fee":{},"issue_invoice":false,"online":false})");
}

// Values are not converted between types: "5000" is not a number and "true" is not a flag. The
// required "type" is refused both when absent and when null, and a fee must be an object, so an
// empty array does not pass for an empty block.
TEST(OrderPaymentJson, ReaderFailures) {
  const char* bad[] = {
      R"({})",
      R"({"type":null})",
      R"({"type":"pix","amount_request_cents":"5000"})",
      R"({"type":"pix","fee":[]})",
      R"({"type":"pix","expires_at":"amanhã"})",
      R"({"type":"pix","online":"true"})",
  };
  for (const char* json : bad) {
    EXPECT_THROW((void)makePayment(json), JsonFormatError) << json;
  }
  // 1e300 is a valid JSON number but far beyond 64-bit cents, so the reader must refuse it before
  // converting. The message has to name the key inside the block, not just "discount".
  try {
    (void)makePayment(R"({"type":"pix","discount":{"total_cents":1e300}})");
    ADD_FAILURE();
  } catch (const JsonFormatError& e) {
    EXPECT_NE(std::string(e.what()).find("key \"total_cents\""), std::string::npos) << e.what();
  }
}

// Cash settles what was requested, and the change is paid minus requested: 10000 - 5000 = 5000. It
// is not held at zero, so 4000 against 5000 gives -1000. With either amount missing the change is
// 0. Other kinds settle the paid amount, 5200 over a request of 5000, fall back to the request and
// then to 0, and give no change.
TEST(OrderPaymentValue, SettledAmountAndChange) {
  struct Case {
    const char* json;
    std::int64_t settled, change;
  };
  const Case cases[] = {
      {R"({"type":"money","amount_request_cents":5000,"amount_paid_cents":10000})", 5000, 5000},
      {R"({"type":"money","amount_request_cents":5000})", 5000, 0},
      {R"({"type":"money","amount_request_cents":5000,"amount_paid_cents":4000})", 5000, -1000},
      {R"({"type":"money","amount_paid_cents":4000})", 0, 0},
      {R"({"type":"credit_card","amount_request_cents":5000,"amount_paid_cents":5200})", 5200, 0},
      {R"({"type":"pix","amount_request_cents":5000})", 5000, 0},
      {R"({"type":"pix"})", 0, 0},
      // Upper case is not the wire text of cash: tendered amount, no change.
      {R"({"type":"MONEY","amount_request_cents":5000,"amount_paid_cents":10000})", 10000, 0},
  };
  for (const Case& c : cases) {
    const OrderPayment p = makePayment(c.json);
    EXPECT_EQ(p.effectivePaidAmountCents(), c.settled) << c.json;
    EXPECT_EQ(p.changeCents(), c.change) << c.json;
  }
}

// A payment_name that is not blank wins after trimming; otherwise the label comes from the type.
// Types are compared exactly, so "Pix" is as unknown as "boleto" and both become "Outro".
TEST(OrderPaymentValue, DisplayName) {
  struct Case {
    const char* json;
    const char* expected;
  };
  const Case cases[] = {
      {R"({"type":"credit_card"})", "Crédito"},
      {R"({"type":"debit_card"})", "Débito"},
      {R"({"type":"money"})", "Dinheiro"},
      {R"({"type":"pix","payment_name":"   "})", "Pix"},
      {R"({"type":"qrcode","payment_name":""})", "QR Code"},
      {R"({"type":"food_voucher"})", "Vale Alimentação"},
      {R"({"type":"meal_voucher"})", "Vale Refeição"},
      {R"({"type":"other"})", "Outro"},
      {R"({"type":"boleto"})", "Outro"},
      {R"({"type":"Pix"})", "Outro"},
      {R"({"type":"pix","payment_name":"  PIX da loja \n"})", "PIX da loja"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(makePayment(c.json).displayName(), c.expected) << c.json;
  }
}

TEST(OrderPaymentFeeRule, FixedPartAndRoundedPercentage) {
  struct Case {
    const char* fee;
    std::int64_t base, expected;
  };
  const Case cases[] = {
      {R"({"amount_cents":150,"percent_bps":0})", 123456, 150},
      {R"({"amount_cents":150})", 0, 150},
      {R"({"percent_bps":250})", 1000, 25},
      {R"({"percent_bps":250})", 20, 1},  // 0.5 rounds up
      {R"({"percent_bps":299})", 3000, 90},
      {R"({"percent_bps":250,"amount_cents":100,"total_cents":999999})", 1000, 125},
      {R"({"percent_bps":-5,"amount_cents":10})", 1000, 10},
      {R"({})", 1000, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(OrderPaymentFee::fromJson(jsonObject(c.fee)).calculateTotalCents(c.base), c.expected)
        << c.fee << " on " << c.base;
  }
}

// Builds one pix payment per amount with only the requested amount set. With no paid amount, each
// settles exactly its request, so a case can state its total directly; an empty list gives no
// payments.
std::vector<OrderPayment> settling(std::initializer_list<std::int64_t> amounts) {
  std::vector<OrderPayment> out;
  for (const std::int64_t a : amounts) {
    OrderPayment p;
    p.paymentKind = "pix";
    p.amountRequestCents = a;
    out.push_back(p);
  }
  return out;
}

// The remaining amount is total minus settled and may go below zero: 6000 + 4002 against 10000
// leaves -2. Paid means at most one cent short, so 9999 passes and 9998 does not. A mismatch is an
// excess of more than one cent: 10001 is tolerated and 10002 is not, while the short 9998 is
// merely unpaid. An empty list is not paid, even for a total of 0.
TEST(OrderPaymentValues, OneCentEitherWayIsTolerated) {
  struct Case {
    std::vector<OrderPayment> payments;
    std::int64_t total;
    bool paid, mismatch;
    std::int64_t remaining;
  };
  const Case cases[] = {
      {settling({9999}), 10000, true, false, 1},   {settling({9998}), 10000, false, false, 2},
      {settling({10001}), 10000, true, false, -1}, {settling({6000, 4002}), 10000, true, true, -2},
      {settling({}), 0, false, false, 0},          {settling({}), 10000, false, false, 10000},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(OrderPaymentValues::isPaid(c.total, c.payments), c.paid);
    EXPECT_EQ(OrderPaymentValues::hasPaymentMismatch(c.total, c.payments), c.mismatch);
    EXPECT_EQ(OrderPaymentValues::remainingAmountCents(c.total, c.payments), c.remaining);
  }
}

TEST(OrderPaymentValues, ChangeAndFeesOfTheOrder) {
  const std::vector<OrderPayment> payments = {
      makePayment(R"({"type":"money","amount_request_cents":3000,"amount_paid_cents":5000})"),
      makePayment(R"({"type":"credit_card","amount_request_cents":2000,"amount_paid_cents":2060,)"
                  R"("fee":{"percent_bps":300,"total_cents":60}})"),
      makePayment(R"({"type":"pix","amount_request_cents":100,"fee":{"amount_cents":5}})"),
  };
  // Each payment adds what it settles: the cash its 3000 requested, the card its 2060 paid, and
  // the pix its 100 requested.
  EXPECT_EQ(OrderPaymentValues::totalPaidCents(payments), 3000 + 2060 + 100);
  // Only the cash gives change, 5000 - 3000. The 60 the card paid above its request is not change.
  EXPECT_EQ(OrderPaymentValues::totalChangeCents(payments), 2000);
  // The sum uses the stored total_cents of each fee and does not work out the rule again, so the
  // pix fee, which has only a fixed part of 5, adds nothing.
  EXPECT_EQ(OrderPaymentValues::totalPaymentFeesCents(payments), 60);
  EXPECT_EQ(OrderPaymentValues::totalPaymentFeesCents({}), 0);
}

TEST(OrderPaymentValues, OnlinePaymentsHoldTheOrderUntilPaid) {
  const OrderPayment paid = makePayment(R"({"type":"pix","online":true,"status":"paid"})");
  const OrderPayment noStatus = makePayment(R"({"type":"pix","online":true})");
  const OrderPayment offline = makePayment(R"({"type":"pix","status":"pending"})");
  // 12:30 at -03:00 is 15:30 UTC, the same instant as pendingB below, so the expiry check compares
  // times and not their texts.
  const OrderPayment pendingA = makePayment(
      R"({"id":"a","type":"pix","online":true,"status":"pending","expires_at":"2024-03-01T12:30:00-03:00"})");
  const OrderPayment pendingB = makePayment(
      R"({"id":"b","type":"pix","online":true,"status":"PAID","expires_at":"2024-03-01T15:30:00Z"})");
  const OrderPayment pendingEarlier = makePayment(
      R"({"type":"pix","online":true,"status":"waiting","expires_at":"2024-03-01T15:10:00Z"})");
  const OrderPayment paidEarliest = makePayment(
      R"({"type":"pix","online":true,"status":"paid","expires_at":"2024-03-01T14:00:00Z"})");

  // None of these three holds the order: the first is paid, the second is online but has no
  // status, and the third is pending but not online. A payment holds only when it is online and
  // has a status other than "paid".
  EXPECT_FALSE(
      OrderPaymentValues::awaitingOnlinePayment("open", std::vector{paid, noStatus, offline}));
  EXPECT_TRUE(OrderPaymentValues::awaitingOnlinePayment("open", std::vector{paid, pendingA}));
  EXPECT_TRUE(OrderPaymentValues::awaitingOnlinePayment("draft", std::vector{pendingA}));
  // A completed order waits for nothing, even with a pending payment. The order status is matched
  // in either case, as "CANCELED" shows, unlike the payment status.
  for (const char* complete : {"finished", "CANCELED", "refused", "refunded"}) {
    EXPECT_FALSE(OrderPaymentValues::awaitingOnlinePayment(complete, std::vector{pendingA}))
        << complete;
  }

  // Same instant twice: that instant. A status compared exactly: "PAID" holds.
  const auto at = [](const char* text) { return UtcDateTimeConverter::fromJson(text); };
  EXPECT_EQ(OrderPaymentValues::onlinePaymentExpiresAt(std::vector{pendingA, pendingB}),
            at("2024-03-01T15:30:00Z"));
  // The earliest expiry among the holding payments wins. The 14:00 one is paid and does not count,
  // which leaves 15:30 and 15:10, so the result is 15:10.
  EXPECT_EQ(OrderPaymentValues::onlinePaymentExpiresAt(
                std::vector{paidEarliest, pendingA, pendingEarlier, noStatus}),
            at("2024-03-01T15:10:00Z"));
  // With no holding payment there is no expiry at all, even though paidEarliest still carries a
  // time.
  EXPECT_EQ(OrderPaymentValues::onlinePaymentExpiresAt(std::vector{paidEarliest, noStatus}),
            std::nullopt);
}

}  // namespace
}  // namespace order_payment_test
}  // namespace pdv
