/*
 * Checks what the checkout screen tells the user about an order: the summary rows, the submit
 * control, the courier prompt and a few small texts. Orders are built in memory by orderOf and
 * then adjusted field by field, since status, type, channel and payments decide the outcome.
 * Summary rows are flattened to strings so a whole block, including its order, is compared at
 * once. The submit control is driven by a table in which each row pairs an order and its inputs
 * with the expected layout, main button and menu.
 */
#include <gtest/gtest.h>

#include "pdv/editor/checkout_rules.h"
#include "pdv/editor/order_summary_rules.h"
#include "pdv/editor/submit_button_rules.h"
#include "pdv/workflow/order_quick_actions.h"

namespace pdv {
namespace checkout_summary_and_submit_test {
namespace {

OrderPayment cashPayment(std::int64_t requested, std::int64_t tendered) {
  OrderPayment p;
  p.paymentKind = "money";
  p.amountRequestCents = requested;
  p.amountPaidCents = tendered;
  return p;
}

// The defaults describe an existing counter order from the pdv channel. Passing an empty id
// together with "draft" gives an order that has not been created yet.
OrderModel orderOf(std::string status, std::string type = "balcony", std::string id = "o-1",
                   std::string channel = "pdv") {
  OrderModel o;
  o.id = std::move(id);
  o.statusCurrent = std::move(status);
  o.type = std::move(type);
  o.saleschannel = std::move(channel);
  o.control = "12";
  return o;
}

// Joins label and value as "Pago=R$ 49,99", so one comparison covers the text, the sequence and
// the number of rows.
std::vector<std::string> labels(const std::vector<OrderSummaryRow>& rows) {
  std::vector<std::string> out;
  for (const OrderSummaryRow& row : rows) {
    out.push_back(row.label + "=" + row.value);
  }
  return out;
}

TEST(OrderSummaryRows, OneCentOpenShowsRemainingAndOnlyTwoCentsOverAreExcess) {
  OrderModel order = orderOf("pending");
  order.subTotalCents = 5000;
  order.totalPriceCents = 5000;
  // One cent is missing, 5000 - 4999, and the summary still has to show it as remaining.
  order.payments = std::vector<OrderPayment>{cashPayment(4999, 4999)};
  EXPECT_EQ(labels(orderSummary(order, order.hasPaymentMismatch()).payments),
            (std::vector<std::string>{"Pago=R$\u00A049,99", "Restante=R$\u00A00,01"}));

  // The paid row shows the 4250 requested, not the 5000 handed over; the difference of 750 goes to
  // the change row.
  order.payments = std::vector<OrderPayment>{cashPayment(4250, 5000)};
  order.totalPriceCents = 4250;
  EXPECT_EQ(labels(orderSummary(order, false).payments),
            (std::vector<std::string>{"Pago=R$\u00A042,50", "Troco=R$\u00A07,50"}));

  OrderPayment pix;
  pix.paymentKind = "pix";
  // The excess comes from the requested amount: 4252 - 4250 = 2 cents, which is a mismatch. At
  // 4251 the single extra cent is within tolerance.
  pix.amountRequestCents = 4252;
  order.payments = std::vector<OrderPayment>{pix};
  // Confirms that the true passed to orderSummary below is the value the order itself would
  // report.
  ASSERT_TRUE(order.hasPaymentMismatch());
  EXPECT_EQ(labels(orderSummary(order, true).payments).back(), "Excedente=R$\u00A00,02");
  pix.amountRequestCents = 4251;
  order.payments = std::vector<OrderPayment>{pix};
  EXPECT_FALSE(order.hasPaymentMismatch());
}

TEST(OrderSummaryRows, DiscountSourcesFallBackInTurnAndThePaymentDiscountHasItsOwnRow) {
  OrderModel order = orderOf("pending");
  order.subTotalCents = 10000;
  // The 1500 includes the 500 granted by the payment method, so the total is 10000 - 1500 = 8500
  // and 1000 is left for the other discount sources.
  order.discountCents = 1500;
  order.paymentDiscountCents = 500;
  order.totalPriceCents = 8500;
  OrderPayment pix;
  pix.paymentKind = "pix";
  pix.paymentName = " Pix ";
  pix.discount = OrderPaymentDiscount{500, 500};
  pix.amountRequestCents = 8500;
  order.payments = std::vector<OrderPayment>{pix};
  order.queranaFood.emplace();
  OrderQueranaFoodCoupon tiny;
  // A coupon worth nothing must not produce a row or stop the search, so the next source, the
  // sponsorship, supplies the discount line.
  tiny.discountCents = 0;
  order.queranaFood->coupons = std::vector<OrderQueranaFoodCoupon>{tiny};
  order.ifood.emplace();
  OrderBenefit benefit;
  OrderSponsorship sponsor;
  // Spaces and capitals in the sponsor name must not reach the label, which is expected as plain
  // "ifood". The payment name " Pix " is trimmed in the same way.
  sponsor.name = "  IFOOD ";
  sponsor.amountCents = 300;
  benefit.sponsorships = std::vector<OrderSponsorship>{sponsor};
  order.ifood->benefits = std::vector<OrderBenefit>{benefit};

  const OrderSummary summary = orderSummary(order, false);
  EXPECT_EQ(labels(summary.charges),
            (std::vector<std::string>{"Subtotal=R$\u00A0100,00", "Desconto ifood=-R$\u00A03,00",
                                      "Desconto no pagamento (Pix, 5%)=-R$\u00A05,00"}));
  // Only the payment discount is added back: 8500 + 500 = 9000.
  EXPECT_EQ(summary.withoutDiscount, "Sem o desconto: R$\u00A090,00");

  order.ifood.reset();
  // With neither a coupon nor a sponsor amount left, the generic row shows the discount without
  // the payment's share: 1500 - 500 = 1000.
  EXPECT_EQ(labels(orderSummary(order, false).charges).at(1), "Desconto=-R$\u00A010,00");

  OrderQueranaFoodCoupon named;
  named.name = "BEMVINDO";
  named.provider = "store";
  // The label combines the coupon's name with a provider note. Without a name, a known marketplace
  // provider gives its own text and an unrecognised one falls back to the bare word.
  EXPECT_EQ(summaryCouponLabel(named), "Desconto BEMVINDO (loja)");
  OrderQueranaFoodCoupon marketplace;
  marketplace.provider = "marketplace";
  EXPECT_EQ(summaryCouponLabel(marketplace), "Desconto querana food");
  OrderQueranaFoodCoupon unknown;
  unknown.provider = "other";
  EXPECT_EQ(summaryCouponLabel(unknown), "Desconto");
}

TEST(OrderSummaryRows, ServiceChargeIsASwitchUntilTheOrderCloses) {
  OrderModel order = orderOf("canceling", "table");
  // The members are the permitted flag, the amount in cents and the rate in basis points, so 1000
  // reads as 10%. While the order is open the charge is offered as a switch even when it is turned
  // off.
  order.serviceCharge = OrderServiceCharge{false, 450, 1000};
  OrderSummary summary = orderSummary(order, false);
  ASSERT_TRUE(summary.serviceChargeSwitch.has_value()) << "canceling still counts as open";
  EXPECT_EQ(*summary.serviceChargeSwitch,
            (ServiceChargeSwitch{"Taxa de serviço (10%)", "R$\u00A04,50", false}));

  order.statusCurrent = "finished";
  summary = orderSummary(order, false);
  EXPECT_FALSE(summary.serviceChargeSwitch.has_value());
  EXPECT_EQ(labels(summary.charges).size(), 1u) << "not permitted: no row";
  // Once the order is closed the charge can no longer be toggled. It appears as an ordinary row,
  // and only if it was permitted.
  order.serviceCharge->isPermitted = true;
  EXPECT_EQ(labels(orderSummary(order, false).charges).back(),
            "Taxa de serviço (10%)=R$\u00A04,50");
}

TEST(SubmitButton, ControlsFollowStatusTypeChannelAndSettings) {
  struct Case {
    const char* name;
    OrderModel order;
    SubmitInputs inputs;
    SubmitLayout layout;
    std::string main;
    SubmitAction action;
    std::vector<std::string> menu;
  };
  OrderModel newBalcony = orderOf("draft", "balcony", "");
  OrderModel scheduledNew = newBalcony;
  // An empty schedule is enough to turn creation into scheduling; no window has to be filled in.
  scheduledNew.schedule.emplace();
  OrderModel waiting = orderOf("scheduled");
  OrderPayment online;
  online.online = true;
  online.paymentKind = "pix";
  // The pending online payment is what holds this scheduled order back: the control offers no
  // action until it is settled.
  online.status = "pending";
  online.amountRequestCents = 100;
  waiting.payments = std::vector<OrderPayment>{online};
  // Order and inputs both matter. The finishNow input swaps the main button with the menu entry of
  // a new order. A scheduled food99 order and a scheduled ifood order share the label "em preparo"
  // but carry different actions, so label and action are checked separately. A pair layout may
  // have an empty menu, as for a pending table. For a ready ifood delivery with tracker set,
  // dispatching is the only choice and finishing is not offered.
  const std::vector<Case> cases{
      {"new balcony",
       newBalcony,
       {},
       SubmitLayout::split,
       "Criar",
       SubmitAction::save,
       {"Criar e finalizar"}},
      {"finish now",
       newBalcony,
       {.finishNow = true},
       SubmitLayout::split,
       "Finalizar venda",
       SubmitAction::finish,
       {"Criar e mandar para o preparo"}},
      {"new with window",
       scheduledNew,
       {},
       SubmitLayout::single,
       "Agendar pedido",
       SubmitAction::save,
       {}},
      {"processing",
       orderOf("processing"),
       {},
       SubmitLayout::split,
       "Atualizar",
       SubmitAction::save,
       {"Atualizar e finalizar"}},
      {"waiting payment",
       waiting,
       {},
       SubmitLayout::single,
       "Aguardando pagamento",
       SubmitAction::none,
       {}},
      {"scheduled 99",
       orderOf("scheduled", "delivery", "o-1", "food99"),
       {},
       SubmitLayout::single,
       "em preparo",
       SubmitAction::releaseSchedule,
       {}},
      {"scheduled ifood",
       orderOf("scheduled", "delivery", "o-1", "ifood"),
       {},
       SubmitLayout::single,
       "em preparo",
       SubmitAction::startPreparation,
       {}},
      {"open",
       orderOf("open"),
       {},
       SubmitLayout::single,
       "Aceitar Pedido",
       SubmitAction::accept,
       {}},
      {"new items",
       orderOf("new_items"),
       {},
       SubmitLayout::single,
       "Aceitar Itens",
       SubmitAction::acceptItems,
       {}},
      {"regional pending delivery",
       orderOf("pending", "delivery", "o-1", "querana_food"),
       {.tracker = true},
       SubmitLayout::pair,
       "Pronto",
       SubmitAction::ready,
       {"Saiu p/ entrega"}},
      {"ifood pending delivery",
       orderOf("pending", "delivery", "o-1", "ifood"),
       {.tracker = true},
       SubmitLayout::split,
       "Pronto",
       SubmitAction::ready,
       {"Saiu p/ entrega"}},
      {"pending table",
       orderOf("pending", "table"),
       {},
       SubmitLayout::pair,
       "Finalizar",
       SubmitAction::finish,
       {}},
      {"pending counter",
       orderOf("pending"),
       {},
       SubmitLayout::pair,
       "Pronto",
       SubmitAction::ready,
       {"Finalizar"}},
      {"ready delivery",
       orderOf("ready", "delivery"),
       {},
       SubmitLayout::pair,
       "Saiu p/ entrega",
       SubmitAction::dispatch,
       {"Finalizar"}},
      {"ready ifood",
       orderOf("ready", "delivery", "o-1", "ifood"),
       {.tracker = true},
       SubmitLayout::single,
       "Saiu p/ entrega",
       SubmitAction::dispatch,
       {}},
      {"delivery out",
       orderOf("delivery", "delivery"),
       {},
       SubmitLayout::pair,
       "Finalizar",
       SubmitAction::finish,
       {}},
  };
  for (const Case& c : cases) {
    // All rows run through the same expectations, so the row's name has to be attached for a
    // failure to be traced to its case.
    SCOPED_TRACE(c.name);
    const SubmitControl control = submitControlFor(c.order, c.inputs);
    EXPECT_EQ(control.layout, c.layout);
    EXPECT_EQ(control.main.label, c.main);
    EXPECT_EQ(control.main.action, c.action);
    std::vector<std::string> menu;
    for (const SubmitPart& part : control.menu) {
      menu.push_back(part.label);
    }
    EXPECT_EQ(menu, c.menu);
  }
  // The waiting button stays visible but disabled, unlike the statuses below, which show no
  // control at all.
  EXPECT_TRUE(submitControlFor(waiting, {}).alwaysDisabled);
  // "canceling" has no submit control even though the summary still treats it as open for the
  // service charge.
  for (const char* status : {"cancellation_requested", "canceling", "finished", "refunded"}) {
    EXPECT_EQ(submitControlFor(orderOf(status), {}).layout, SubmitLayout::nothing) << status;
  }
}

TEST(SubmitButton, CourierPromptOnlyWhenACourierCouldBeChosen) {
  OrderModel order = orderOf("ready", "delivery");
  // An absent list means not loaded yet, which is different from a list without usable couriers.
  // The prompt is kept because a courier may still turn up.
  EXPECT_TRUE(shouldPromptForCourier(std::nullopt, order)) << "list still loading";
  auto idle = std::make_shared<CourierModel>();
  idle->isActive = false;
  EXPECT_FALSE(shouldPromptForCourier(std::vector{idle}, order));
  auto active = std::make_shared<CourierModel>();
  active->isActive = true;
  // One active courier is enough, whatever else the list holds.
  EXPECT_TRUE(shouldPromptForCourier(std::vector{idle, active}, order));
  // A courier already on the order wins over the state of the list, so the same absent list that
  // prompted above no longer does.
  order.courier.emplace();
  EXPECT_FALSE(shouldPromptForCourier(std::nullopt, order));
}

TEST(CheckoutScreenRules, LayoutCountAndClock) {
  // The threshold is inclusive: 900 is already wide.
  EXPECT_TRUE(checkoutUsesWideLayout(900));
  EXPECT_FALSE(checkoutUsesWideLayout(899));
  EXPECT_EQ(cartSummaryCountText(0), "0 itens");
  EXPECT_EQ(cartSummaryCountText(1), "1 item");
  EXPECT_EQ(cartSummaryCountText(2), "2 itens");
  using std::chrono::hours;
  using std::chrono::minutes;
  using std::chrono::seconds;
  EXPECT_EQ(elapsedClockText(hours(3) + minutes(4) + seconds(5)), "03:04:05");
  // Hours are not wrapped into days and may grow past two digits; two is only the minimum width.
  EXPECT_EQ(elapsedClockText(hours(100)), "100:00:00");
  // A negative span, as when a start time lies ahead of the clock, is shown as zero.
  EXPECT_EQ(elapsedClockText(seconds(-5)), "00:00:00");
}

}  // namespace
}  // namespace checkout_summary_and_submit_test
}  // namespace pdv
