/*
 * Exercises the payment side of checkout in integer cents: proposing a payment for a method,
 * editing its amount from typed text, and producing the badges, footers and chip layout shown for
 * it. The cart tests build a draft order, take a proposal from appendedPaymentFor and pass it to
 * paymentAmountEdit together with the bound from paymentLimitCents. A payment separates the amount
 * requested from the amount paid, and change and fees both show up as the gap between the two. The
 * remaining tests call the rules directly on hand-built payments and methods and need no draft.
 */
#include "pdv/editor/checkout_payment_rules.h"

#include <gtest/gtest.h>

#include "tests/pdv/order/order_test_support.h"

namespace pdv {
namespace checkout_payment_rules_test {
namespace {

// The single availability is active and bound to store s1, so a test has to ask for "s1" to find
// its fee or discount. The name repeats the id, which lets label lookups be checked against the
// id.
PaymentModel method(const std::string& id, const std::string& kind,
                    std::optional<PaymentFee> fee = std::nullopt,
                    std::optional<std::int64_t> discountBps = std::nullopt,
                    std::vector<std::string> channels = {"pdv"}) {
  PaymentModel m;
  m.id = id;
  m.kind = kind;
  m.name = id;
  m.isActive = true;
  PaymentAvailability a;
  a.id = "av-" + id;
  a.storeId = "s1";
  a.isActive = true;
  a.salesChannels = std::move(channels);
  a.fee = fee;
  if (discountBps) {
    a.discount = PaymentDiscount{discountBps};
  }
  m.availabilities.push_back(a);
  return m;
}

// Without a tendered amount the paid value equals the requested one, so the payment carries no
// change. A larger tendered amount creates change, as in 4250 requested and 5000 tendered.
OrderPayment paid(const std::string& kind, std::int64_t requested,
                  std::optional<std::int64_t> tendered = std::nullopt) {
  OrderPayment p;
  p.paymentId = "pm-" + kind;
  p.paymentKind = kind;
  p.amountRequestCents = requested;
  p.amountPaidCents = tendered.value_or(requested);
  return p;
}

using CheckoutPayments = test::DraftOrderTest;

TEST_F(CheckoutPayments, ACashChipPaysWhatIsOpenAndTypingMoreGivesChange) {
  draft().addCustomizedItem(test::line("a", 5000, 1));
  const PaymentModel cash = method("dinheiro", "money");
  const OrderPayment appended = appendedPaymentFor(draft(), order(), cash, "s1");
  EXPECT_EQ(appended.amountRequestCents, 5000);
  EXPECT_EQ(appended.amountPaidCents, 5000);
  EXPECT_EQ(appended.paymentId, "dinheiro");
  EXPECT_FALSE(appended.fee.has_value());
  // The draft has to hold the payment before order().payments can be dereferenced for the badge
  // further down.
  draft().setPayments({appended});

  const PaymentAmountEdit typed =
      paymentAmountEdit("100,00", &cash, appended, paymentLimitCents({appended}, 0, 5000));
  EXPECT_FALSE(typed.replacedText.has_value()) << "cash may exceed the limit";
  // The requested part stays at the 5000 that was open while the paid part takes all 10000 typed.
  // The footer's change is the difference, 10000 - 5000 = 5000 cents.
  EXPECT_EQ(typed.payment.amountRequestCents, 5000);
  EXPECT_EQ(typed.payment.amountPaidCents, 10000);
  EXPECT_EQ(typed.rememberedText, "100,00");
  EXPECT_EQ(inlinePaymentFooter(typed.payment).side, "Troco: R$\u00A050,00");
  draft().setPayments({typed.payment});
  EXPECT_EQ(paymentStatusBadge(*order().payments, order().totalPriceCents).text, "Pago com troco");
}

TEST_F(CheckoutPayments, ACardWithAFeeAddsItOnTopAndTheSecondCardIsHeldToWhatIsLeft) {
  draft().addCustomizedItem(test::line("a", 10000, 1));
  // The first fee member is a fixed amount in cents and the second a rate in basis points. Here
  // 250 bps of 10000 is 250, so the customer pays 10250 while only 10000 counts towards the order.
  const PaymentModel card = method("credito", "credit_card", PaymentFee{std::nullopt, 250});
  const OrderPayment whole = appendedPaymentFor(draft(), order(), card, "s1");
  EXPECT_EQ(whole.amountRequestCents, 10000);
  ASSERT_TRUE(whole.fee.has_value());
  EXPECT_EQ(whole.fee->totalCents, 250);
  EXPECT_EQ(whole.amountPaidCents, 10250);
  EXPECT_EQ(inlinePaymentFooter(whole).side, "Taxa: +R$\u00A02,50");

  const PaymentModel debit = method("debito", "debit_card");
  const std::vector<OrderPayment> two{paid("debit_card", 6000), paid("debit_card", 4000)};
  // The limit for index 1 leaves out that payment's own amount: 10000 - 6000 = 4000. Subtracting
  // both payments would give 0 and block every edit.
  const std::int64_t limit = paymentLimitCents(two, 1, 10000);
  EXPECT_EQ(limit, 4000);
  const PaymentAmountEdit cut = paymentAmountEdit("50,00", &debit, two[1], limit);
  // The replacement text is set only when the input had to be cut, so the field can show the 40,00
  // that was really accepted instead of the typed 50,00.
  EXPECT_EQ(cut.replacedText, "40,00");
  EXPECT_EQ(cut.payment.amountRequestCents, 4000);
}

TEST_F(CheckoutPayments, AMethodDiscountIsTakenBeforeTheAmountIsProposed) {
  draft().addCustomizedItem(test::line("a", 10000, 1));
  const PaymentModel pix = method("pix", "pix", std::nullopt, 500);
  const OrderPayment appended = appendedPaymentFor(draft(), order(), pix, "s1");
  // 500 bps of 10000 is 500, so the proposal covers the order once the discount has lowered its
  // total: 10000 - 500 = 9500.
  EXPECT_EQ(appended.amountRequestCents, 9500);
  ASSERT_TRUE(appended.discount.has_value());
  EXPECT_EQ(appended.discount->percentBps, 500);
  // The discount belongs to the pdv channel of store s1 only.
  EXPECT_EQ(paymentDiscountBadge(pix, "pdv", "s1"), "-5%");
  EXPECT_EQ(paymentDiscountBadge(pix, "ifood", "s1"), std::nullopt);
  EXPECT_EQ(paymentDiscountBadge(pix, "pdv", std::string("s2")), std::nullopt);
}

TEST(CheckoutPaymentRules, TypedAmountsAreWholeCentsHeldAtTheirBound) {
  EXPECT_EQ(typedPaymentCents(""), 0);
  EXPECT_EQ(typedPaymentCents("0,01"), 1);
  // The dot only groups digits and the comma marks the cents, so this reads as the digit run
  // 123456.
  EXPECT_EQ(typedPaymentCents("1.234,56"), 123456);
  // Past 2^53 a double loses cents; the digits never pass through one.
  EXPECT_EQ(typedPaymentCents("90.071.992,54"), 9007199254);
  EXPECT_EQ(typedPaymentCents("99.999.999,99"), kMaxTypedPaymentCents);
  // These 27 digits do not fit in 64 bits. The result must stop at the bound instead of wrapping
  // round to a small or negative amount.
  EXPECT_EQ(typedPaymentCents("999999999999999999999999999"), kMaxTypedPaymentCents);

  const PaymentModel cash = method("dinheiro", "money");
  const PaymentAmountEdit held =
      paymentAmountEdit("99999999999999999999", &cash, paid("money", 100), 100);
  EXPECT_EQ(held.payment.amountPaidCents, kMaxTypedPaymentCents);
  // Only the tendered side grows to the bound. The requested side stays at the limit of 100, so an
  // absurd cash entry cannot inflate what the order counts as covered.
  EXPECT_EQ(held.payment.amountRequestCents, 100);
}

TEST(CheckoutPaymentRules, AnAmountTypedIntoAPaymentWhoseMethodIsGoneKeepsItsOwnBlocks) {
  OrderPayment old = paid("credit_card", 3000);
  old.id = "p-1";
  old.paymentName = "Cartão antigo";
  old.fee = OrderPaymentFee{100, std::nullopt, 30};
  old.discount = OrderPaymentDiscount{300, 90};
  // With a null method there is no fee or rate to recompute from, so the stored blocks are carried
  // over. The fee total stays 30 and is not added to the 2000 paid; the discount keeps its 300 bps
  // but its total drops to 0.
  const OrderPayment edited = editedPayment(2000, nullptr, old, 5000);
  EXPECT_EQ(edited.id, "p-1");
  EXPECT_EQ(edited.paymentName, "Cartão antigo");
  EXPECT_EQ(edited.amountRequestCents, 2000);
  EXPECT_EQ(edited.amountPaidCents, 2000);
  ASSERT_TRUE(edited.fee.has_value());
  EXPECT_EQ(edited.fee->totalCents, 30);
  ASSERT_TRUE(edited.discount.has_value());
  EXPECT_EQ(edited.discount->percentBps, 300);
  EXPECT_EQ(edited.discount->totalCents, 0);
}

TEST(CheckoutPaymentRules, BadgeAndChipRowFollowTheirTables) {
  struct Case {
    std::vector<OrderPayment> payments;
    std::int64_t total;
    PaymentBadgeText badge;
  };
  // One cent short is tolerated: 999 of 1000 counts as complete, while 998 leaves 2 cents and is
  // reported. Cash tendered above the requested amount switches the text to the change variant.
  const std::vector<Case> cases{
      {{}, 1000, {"Sem pagamento", PaymentTone::outline}},
      {{paid("pix", 999)}, 1000, {"Pagamento completo", PaymentTone::success}},
      {{paid("money", 999, 1500)}, 1000, {"Pago com troco", PaymentTone::success}},
      {{paid("pix", 998)}, 1000, {"Restante: R$\u00A00,02", PaymentTone::warning}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(paymentStatusBadge(c.payments, c.total), c.badge) << c.badge.text;
  }

  // Each chip takes its width plus a gap of 8, except that the last needs no gap. In 500 there is
  // room for five chips of 88, but eight are wanted, so one place is given up and four are shown.
  EXPECT_EQ(paymentChipLayout(8, 500, false), (PaymentChipLayout{88, 24, 4, true}));
  // 4 * 72 - 8 is exactly four chips of 64 with their gaps. Six methods do not fit, so three are
  // shown and the flag is set; at six places all fit and the flag clears.
  EXPECT_EQ(paymentChipLayout(6, 4 * 72 - 8, true), (PaymentChipLayout{64, 18, 3, true}));
  EXPECT_EQ(paymentChipLayout(6, 6 * 72 - 8, true), (PaymentChipLayout{64, 18, 6, false}));
  EXPECT_EQ(paymentChipLayout(0, 800, true), (PaymentChipLayout{64, 18, 0, true}));
  // With no width the count stays at 0 and does not go negative when a place is given up.
  EXPECT_EQ(paymentChipLayout(3, 0, true), (PaymentChipLayout{64, 18, 0, true}));
}

TEST(CheckoutPaymentRules, MethodsOfferedAndTheirTexts) {
  PaymentModel onlineOnly = method("online", "pix");
  // The method itself stays active, so the refusal comes from its only availability. The same
  // holds for the inactive case below.
  onlineOnly.availabilities[0].online = true;
  PaymentModel inactive = method("off", "pix");
  inactive.availabilities[0].isActive = false;
  EXPECT_FALSE(isUsablePaymentMethod(onlineOnly));
  EXPECT_FALSE(isUsablePaymentMethod(inactive));
  EXPECT_TRUE(isUsablePaymentMethod(method("ok", "pix")));

  const PaymentModel both = method("c", "credit_card", PaymentFee{150, 250});
  EXPECT_EQ(paymentFeeInfo(both), "Taxa: R$\u00A01,50 + 2,5%");
  // When a fee has both parts the badge shows just the percentage; the fixed amount appears only
  // if there is no rate.
  EXPECT_EQ(paymentSurchargeBadge(both), "+2,5%");
  EXPECT_EQ(paymentSurchargeBadge(method("f", "credit_card", PaymentFee{150, std::nullopt})),
            "+R$\u00A01,50");
  EXPECT_EQ(paymentFeeInfo(method("z", "credit_card", PaymentFee{0, 0})), std::nullopt);

  OrderPayment cash = paid("money", 4250, 5000);
  EXPECT_EQ(receivedAndChangeText(cash), "Recebido: R$\u00A050,00 \u00B7 Troco: R$\u00A07,50");
  // A name made of spaces counts as missing, so the label is looked up by paymentId among the
  // methods given.
  cash.paymentName = "  ";
  cash.paymentId = "dinheiro";
  EXPECT_EQ(readOnlyPaymentLabel(cash, {method("dinheiro", "money")}), "dinheiro");
  EXPECT_EQ(onlinePaymentTag("ifood"), "Pago via iFood");
  EXPECT_EQ(onlinePaymentTag("food99"), "Pago via 99Food");
  EXPECT_EQ(onlinePaymentTag("site"), "Pago online");
}

}  // namespace
}  // namespace checkout_payment_rules_test
}  // namespace pdv
