/*
 * Checks how an order's amounts are derived: campaign discounts per line, then the service charge
 * and freight, and finally the amount of a single payment. Some tests call the calculator
 * directly, while others go through a draft, where each edit reprices and a changed campaign list
 * does so too. Manual discounts, combo lines, divided lines, finished orders and orders from
 * another sales channel are exceptions to campaign repricing. Money is in whole cents and
 * percentages are in basis points, so 1000 means 10 %.
 */
#include <gtest/gtest.h>

#include "pdv/order/order_price_calculator.h"
#include "tests/pdv/order/order_test_support.h"

namespace pdv::test {
namespace order_pricing_test {
namespace {

using OrderPricing = DraftOrderTest;

StoreModel storeWithServiceCharge(std::int64_t bps) {
  StoreModel store;
  store.id = "s1";
  store.config.table.serviceChargeEnable = true;
  store.config.table.serviceChargeFeeBps = bps;
  return store;
}

// The requested 1 and the paid 5000 match no computed total, so a test can see at once whether
// repricing replaced them or left them as typed.
OrderPayment payment(const std::string& kind, std::optional<std::int64_t> feeBps = {}) {
  OrderPayment p;
  p.paymentId = "pm-" + kind;
  p.paymentKind = kind;
  p.amountRequestCents = 1;
  p.amountPaidCents = 5000;
  if (feeBps) {
    p.fee = OrderPaymentFee{feeBps, std::nullopt, std::nullopt};
  }
  return p;
}

TEST_F(OrderPricing, ServiceChargeIsAPercentOfTheLineTotalsNotOfTheRoundedCharges) {
  container_.read(testStore.notifier()).set(storeWithServiceCharge(1000));
  draft().addCustomizedItem(line("a", 1000, 1));
  draft().addCustomizedItem(line("b", 505, 1));
  draft().setOrderType(OrderType::table);
  // At 10 %, the line of 1000 is charged 100, and the line of 505 gives 50.5, rounded up to 51.
  EXPECT_EQ(order().items[0].serviceChargeCents, 100);
  EXPECT_EQ(order().items[1].serviceChargeCents, 51);
  ASSERT_TRUE(order().serviceCharge.has_value());
  // The order's fee is taken from the line totals together: 10 % of 1505 is 150.5, rounded to 151.
  EXPECT_EQ(order().serviceCharge->feeCents, 151);
  EXPECT_EQ(order().totalPriceCents, 1505 + 151);

  // Switching the charge off sets the fee to 0 and clears the line amounts but keeps the rate,
  // which is what lets the second toggle restore 151.
  draft().toggleServiceCharge();
  EXPECT_FALSE(order().serviceCharge->isPermitted);
  EXPECT_EQ(order().serviceCharge->feeCents, 0);
  EXPECT_EQ(order().serviceCharge->percentBps, 1000);
  EXPECT_FALSE(order().items[0].serviceChargeCents.has_value());
  EXPECT_EQ(order().totalPriceCents, 1505);
  draft().toggleServiceCharge();
  EXPECT_EQ(order().serviceCharge->feeCents, 151);

  // Leaving the table type drops the whole charge, including the amounts on the lines, and the
  // total falls back to the plain 1505.
  draft().setOrderType(OrderType::command);
  EXPECT_FALSE(order().serviceCharge.has_value());
  draft().setOrderType(OrderType::table);
  draft().setOrderType(OrderType::balcony);
  EXPECT_FALSE(order().serviceCharge.has_value());
  EXPECT_FALSE(order().items[1].serviceChargeCents.has_value());
  EXPECT_EQ(order().totalPriceCents, 1505);
}

TEST_F(OrderPricing, ATableChosenBeforeTheStoreLoadedKeepsItsServiceCharge) {
  draft().setOrderType(OrderType::command);
  // Writes the charge straight into the draft's order, bypassing the notifier, to create a state
  // in which the order has a rate but this test has set no store.
  OrderModel& raw = const_cast<OrderModel&>(order());
  raw.serviceCharge = OrderServiceCharge{true, std::nullopt, 1000};
  draft().addCustomizedItem(line("a", 2000, 1));
  draft().setOrderType(OrderType::table);
  ASSERT_TRUE(order().serviceCharge.has_value());
  // The rate can only come from the order's own charge: 10 % of 2000 is 200.
  EXPECT_EQ(order().serviceCharge->feeCents, 200);
}

TEST_F(OrderPricing, CampaignDiscountsTheBasePriceOnlyAndNeverADividedLine) {
  const OrderPriceCalculator calculator({productCampaign("p", 1500)});
  OrderItem withAddons = line("p", 1000, 3);
  withAddons.subTotalCents = 3300;  // 300 of add-ons
  // The discount is 15 % of the base price 1000, so 150 per unit and 450 for three. The 300 of
  // add-ons in the sub-total stays at full price, leaving 2850.
  calculator.applyCampaignDiscount(withAddons);
  EXPECT_EQ(withAddons.campaign->percentBps, 1500);
  EXPECT_EQ(withAddons.campaign->discountCents, 150);
  EXPECT_EQ(withAddons.totalPriceCents, 3300 - 450);

  // For KG the quantity is in thousandths, so the line costs 3333 × 1.5 = 4999.5, rounded to 5000.
  OrderItem weighed = line("p", 3333, 1500, "KG");
  calculator.applyCampaignDiscount(weighed);
  // 15 % of 5000 (1.5 kg at 33,33) is 750; 500 per kilo.
  EXPECT_EQ(weighed.campaign->discountCents, 500);
  EXPECT_EQ(weighed.totalPriceCents, 5000 - 750);

  OrderItem divided = line("p", 1000, 1);
  divided.divider = OrderDivider{"d", "code", 2, false, false};
  divided.campaign = OrderCampaign{1000, 100};
  divided.totalPriceCents = 777;
  // An existing campaign is taken off a divided line, but its total is left alone. The odd 777
  // would not survive any recalculation.
  calculator.applyCampaignDiscount(divided);
  EXPECT_FALSE(divided.campaign.has_value());
  EXPECT_EQ(divided.totalPriceCents, 777);

  OrderItem manual = line("p", 1000, 1);
  manual.isManualDiscount = true;
  manual.campaign = OrderCampaign{500, 50};
  manual.totalPriceCents = 950;
  OrderModel order;
  order.items = {manual, line("q", 100, 1)};
  // The manual 5 % holds against the 15 % campaign on the same product, and "q" has no campaign to
  // receive.
  calculator.recalculateCampaignDiscounts(order);
  EXPECT_EQ(order.items[0].campaign->percentBps, 500);
  EXPECT_FALSE(order.items[1].campaign.has_value());
}

// A combo line carries a share of the combo price, often below its product's
// own price: a product campaign on it would charge less than the combo card
// showed, and below zero once the share is small enough.
TEST_F(OrderPricing, ProductCampaignsLeaveComboLinesAtTheirShareAndNoTotalGoesBelowZero) {
  setCampaigns({productCampaign("burger", 1000), productCampaign("refri", 5000)});
  auto comboLine = [](const std::string& product, std::int64_t price, std::int64_t share) {
    OrderItem item = line(product, price, 2);
    // The sub-total comes from the combo share and not from the product's price, which remains on
    // the line as its base price.
    item.subTotalCents = item.totalPriceCents = 2 * share;
    OrderCombo block;
    block.id = "combo-1";
    block.code = "code-1";
    block.name = "Combo Lanche";
    block.priceCents = 3990;
    item.combo = block;
    return item;
  };
  // For "refri", the 50 % campaign would take 325 off each unit whose share is just 1, so applying
  // it would drive the line far below zero.
  draft().replaceComboGroup("code-1",
                            {comboLine("burger", 2490, 1330), comboLine("batata", 2290, 1330),
                             comboLine("refri", 650, 1)});
  for (const OrderItem& item : order().items) {
    EXPECT_FALSE(item.campaign.has_value()) << item.product.id;
    EXPECT_EQ(item.totalPriceCents, item.subTotalCents) << item.product.id;
  }
  EXPECT_EQ(order().totalPriceCents, 2 * (1330 + 1330 + 1));

  // Repricing after a campaign change leaves them alone too; the operator's
  // group discount stays.
  draft().setComboGroupDiscount("code-1", 1000);
  setCampaigns({productCampaign("burger", 2000)});
  // The group discount is 10 % of the share, 133 per unit, so the line comes to 2660 - 266 = 2394.
  // The new 20 % campaign does not replace it.
  EXPECT_EQ(order().items[0].campaign->percentBps, 1000);
  EXPECT_EQ(order().items[0].totalPriceCents, 2 * 1330 - 2 * 133);

  // A line whose sub-total lies below its base price is floored at zero.
  const OrderPriceCalculator calculator({productCampaign("p", 5000)});
  OrderItem cheap = line("p", 1000, 1);
  cheap.subTotalCents = 200;
  // Half of the base price is 500, more than the sub-total of 200; the total stops at 0 instead of
  // reaching -300.
  calculator.applyCampaignDiscount(cheap);
  EXPECT_EQ(cheap.totalPriceCents, 0);
}

TEST_F(OrderPricing, ASinglePaymentFollowsTheOrderTotal) {
  // request and paid are the amounts expected on the first payment after the repricing that ends
  // each case.
  struct Case {
    const char* name;
    std::string type;
    std::vector<OrderPayment> payments;
    std::optional<std::int64_t> request;
    std::optional<std::int64_t> paid;
  };
  // The card case adds up as 4000 for the goods and 700 freight, requested as 4700. The 2 % fee of
  // 94 goes on top of the paid amount only, giving 4794.
  const Case cases[] = {
      {"card with a 2 % fee", "delivery", {payment("credit", 200)}, 4000 + 700, 4700 + 94},
      {"cash keeps the tendered amount", "takeout", {payment("money")}, 4000, 5000},
      {"two payments stay as typed", "delivery", {payment("credit"), payment("pix")}, 1, 5000},
      {"table orders are not adjusted", "table", {payment("credit")}, 1, 5000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one draft, so each has to start from an empty order or lines and freight
    // would carry over.
    draft().clearOrder();
    draft().setOrderType(OrderType::fromString(c.type));
    if (c.type == "delivery") {
      FreightModel rule;
      rule.id = "f";
      draft().setFreight(rule, "Centro", 700, FreightTime{30, 45});
    }
    draft().addCustomizedItem(line("a", 2000, 2));
    draft().setPayments(c.payments);
    // Typed amounts stay until the next repricing.
    EXPECT_EQ(order().payments->front().amountRequestCents, 1);
    // A line priced at 0 triggers repricing without moving the total, so any change in the payment
    // comes from the adjustment itself.
    draft().addCustomizedItem(line("b", 0, 1));
    const OrderPayment& p = order().payments->front();
    EXPECT_EQ(p.amountRequestCents, c.request);
    EXPECT_EQ(p.amountPaidCents, c.paid);
  }
}

TEST_F(OrderPricing, CatalogChangesRepriceOnlyLiveTerminalDrafts) {
  setCampaigns({productCampaign("p", 1000)});
  draft().addCustomizedItem(line("p", 1000, 1));
  draft().addCustomizedItem(line("p", 1000, 1));
  // The second line gets an operator's discount of 200, or 20 %, in place of the campaign's 10 %.
  // Lines of the same product stay separate, so the first keeps 900.
  draft().setItemDiscount(1, 200, 2000);
  ASSERT_EQ(order().totalPriceCents, 900 + 800);

  // This order would cost less under the campaign, but it is finished, so its price must stand.
  // The order in "tab-3" is still live yet comes from another sales channel, and is left alone for
  // that reason.
  OrderModel finished = DraftOrderNotifier::createEmptyOrder();
  finished.id = "done";
  finished.statusCurrent = "finished";
  finished.items = {line("p", 1000, 1)};
  finished.totalPriceCents = 1000;
  draft("tab-2").loadOrderForEditing(finished);
  OrderModel external = DraftOrderNotifier::createEmptyOrder();
  external.saleschannel = "ifood";
  external.items = {line("p", 1000, 1)};
  draft("tab-3").loadOrderForEditing(external);

  setCampaigns({productCampaign("p", 3000)});
  // Repricing starts from the base price each time: 30 % off 1000 is 700, not a further cut from
  // 900.
  EXPECT_EQ(order().items[0].totalPriceCents, 700);
  EXPECT_EQ(order().items[1].totalPriceCents, 800);
  setCampaigns({});
  // With no campaign left, the first line returns to its full price and loses its campaign, while
  // the operator's 20 % remains: 1000 + 800 = 1800.
  EXPECT_EQ(order().items[0].totalPriceCents, 1000);
  EXPECT_FALSE(order().items[0].campaign.has_value());
  EXPECT_EQ(order().items[1].campaign->percentBps, 2000);
  EXPECT_EQ(order().totalPriceCents, 1800);

  EXPECT_EQ(order("tab-2").items[0].totalPriceCents, 1000);
  EXPECT_FALSE(order("tab-2").items[0].campaign.has_value());
  EXPECT_FALSE(order("tab-3").items[0].campaign.has_value());

  // Products arriving reprice too.
  setCampaigns({productCampaign("p", 1000)});
  container_.read(testCampaigns.notifier()).set(CampaignList::data({productCampaign("p", 5000)}));
  container_.read(testProducts.notifier()).set(ProductList::data({}));
  // After both deliveries the line reflects the 50 % campaign: 500.
  EXPECT_EQ(order().items[0].totalPriceCents, 500);
}

// The lists come again unchanged on every minute of the store clock and on
// every sync that writes their records: only a list that changed reprices,
// so the part of a split sale typed in cash is not stretched to the whole
// total (and the next method turned away) by a delivery that changed nothing.
TEST_F(OrderPricing, TheSameCatalogueDeliveredAgainLeavesATypedCashPaymentAlone) {
  setCampaigns({productCampaign("p", 1000)});
  // Products are delivered once up front, so the same empty list below counts as a repeat and not
  // as a first arrival.
  container_.read(testProducts.notifier()).set(ProductList::data({}));
  draft().setOrderType(OrderType::fromString("takeout"));
  draft().addCustomizedItem(line("p", 1000, 2));
  ASSERT_EQ(order().totalPriceCents, 1800);
  OrderPayment cash = payment("money");
  // The cash covers only 500 of the 1800. If the repeated lists repriced the order, the
  // single-payment rule would raise this request to the full total.
  cash.amountRequestCents = 500;
  cash.amountPaidCents = 500;
  draft().setPayments({cash});

  setCampaigns({productCampaign("p", 1000)});
  container_.read(testProducts.notifier()).set(ProductList::data({}));
  EXPECT_EQ(order().payments->front().amountRequestCents, 500);
  EXPECT_EQ(order().payments->front().amountPaidCents, 500);

  // A campaign that really changed reprices, and the single payment follows
  // the new total as it always does.
  setCampaigns({productCampaign("p", 2000)});
  // 20 % off 2000 gives 1600, and the request follows it. The paid 500 stays because cash keeps
  // the amount handed over.
  EXPECT_EQ(order().totalPriceCents, 1600);
  EXPECT_EQ(order().payments->front().amountRequestCents, 1600);
  EXPECT_EQ(order().payments->front().amountPaidCents, 500);
}

TEST_F(OrderPricing, PreviewLeavesTheDraftAlone) {
  draft().setOrderType(OrderType::delivery);
  draft().addCustomizedItem(line("a", 1000, 3));
  draft().setPayments({payment("credit", 200)});
  const std::string before = boost::json::serialize(order().toJson());
  int published = 0;
  auto subscription =
      container_.listen(orderTabProvider("tab-1"), [&](const OrderModel&) { ++published; });
  // The clock moves so that a time stamped by the preview would show in the JSON comparison.
  advance(std::chrono::seconds(1));
  // The base total is the three units at 1000. Neither the card fee nor the proposed second
  // payment enters into it.
  EXPECT_EQ(draft().previewBaseTotalCents({payment("credit", 200), payment("pix")}), 3000);
  EXPECT_EQ(boost::json::serialize(order().toJson()), before);
  EXPECT_EQ(published, 0);
}

}  // namespace
}  // namespace order_pricing_test
}  // namespace pdv::test
