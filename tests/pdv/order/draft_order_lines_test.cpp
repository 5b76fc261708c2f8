/*
 * Tests how the draft adds, merges, reprices, replaces, splits and removes order lines, and how
 * the total follows. Lines are addressed by index, so a removal shifts what a later call refers
 * to, while combos and divided items are addressed by their group code. Amounts are whole cents
 * and percentages are in hundredths of a percent, so 1000 stands for 10 %. Catalog discounts and
 * operator discounts are repriced by different rules, which several tests check with numbers. The
 * last tests cover starting over and which operations notify listeners.
 */
#include <gtest/gtest.h>

#include "core/exceptions/state_error.h"
#include "tests/pdv/order/order_test_support.h"

namespace pdv::test {
namespace draft_order_lines_test {
namespace {

using DraftOrderLines = DraftOrderTest;

TEST_F(DraftOrderLines, AddingAProductTwiceMergesIntoOneLineOfItsUnit) {
  struct Case {
    const char* un;
    std::int64_t price;
    std::int64_t quantity;
    std::int64_t subTotal;
  };
  // Adding a piece counts 1, while adding a KG product counts 1000, so two additions make 2000.
  // The price is per 1000 in that case: 4990 * 2000 / 1000 = 9980.
  for (const Case& c : {Case{"UN", 1000, 2, 2000}, Case{"KG", 4990, 2000, 9980}}) {
    SCOPED_TRACE(c.un);
    // Both cases use product id "p", so without a fresh draft the second would meet the line of
    // the first.
    draft().clearOrder();
    addItem(product("p", c.price, c.un));
    addItem(product("p", c.price, c.un));
    ASSERT_EQ(order().items.size(), 1u);
    EXPECT_EQ(order().items[0].quantity, c.quantity);
    EXPECT_EQ(order().items[0].subTotalCents, c.subTotal);
    EXPECT_EQ(order().totalPriceCents, c.subTotal);
  }
}

TEST_F(DraftOrderLines, MergedLinesKeepTheirCatalogDiscountPerUnit) {
  // 1500 is 15 %, which is 150 on a unit price of 1000. The campaign keeps this amount per unit,
  // and the line total takes it off three times.
  setCampaigns({productCampaign("p", 1500)});
  addItem(product("p", 1000));
  addItem(product("p", 1000));
  addItem(product("p", 1000));
  const OrderItem& item = order().items.at(0);
  EXPECT_EQ(item.quantity, 3);
  EXPECT_EQ(item.campaign->discountCents, 150);
  EXPECT_EQ(item.totalPriceCents, 3000 - 450);
  EXPECT_EQ(order().totalPriceCents, 2550);
}

// All lines have the same product "p", so what keeps them apart is where they came from and how
// they were set up.
TEST_F(DraftOrderLines, ConfiguredGridAndLoadedLinesAreNeverMergedInto) {
  OrderModel stored = DraftOrderNotifier::createEmptyOrder();
  stored.id = "order-1";
  stored.items.push_back(line("p", 1000, 1));
  OrderItem withComplements = line("p", 1000, 1);
  withComplements.id = "configured";
  // One default complement is enough to mark the line as configured.
  withComplements.complements = std::vector<OrderComplement>{OrderComplement{}};
  stored.items.push_back(withComplements);
  OrderItem gridLine = line("p", 1000, 1);
  gridLine.id = "grid";
  gridLine.product.gridId = "g";
  draft().loadOrderForEditing(stored);
  draft().addCustomizedItem(gridLine);

  // The draft holds two loaded lines and one grid line, none of which may absorb the addition, so
  // it becomes a fourth line. The next addition merges into that one and keeps its id.
  addItem(product("p", 1000));
  ASSERT_EQ(order().items.size(), 4u);
  const std::string added = order().items[3].id;
  addItem(product("p", 1000));
  ASSERT_EQ(order().items.size(), 4u);
  EXPECT_EQ(order().items[3].id, added);
  EXPECT_EQ(order().items[3].quantity, 2);
  // Loaded lines are left out of the list, and the line that was merged into appears once.
  EXPECT_EQ(draft().addedItemIds(), (std::vector<std::string>{order().items[2].id, added}));
}

TEST_F(DraftOrderLines, AddItemFailsWithoutCategoryOrPriceAndLeavesTheDraft) {
  ProductModel orphan = product("p", 1000);
  orphan.categoryId = "unknown";
  // The message is compared as well as the type, so the exception is caught by hand. The text
  // includes the product's name and can reach whoever reads the error.
  try {
    addItem(orphan);
    FAIL() << "no error";
  } catch (const StateError& e) {
    EXPECT_STREQ(e.what(), "Product Produto p has no category assigned");
  }
  ProductModel unpriced = product("q", 1000);
  // With its first availability switched off the product has no usable price.
  unpriced.availabilities[0].isActive = false;
  EXPECT_THROW(addItem(unpriced), StateError);
  EXPECT_TRUE(order().items.empty());
}

TEST_F(DraftOrderLines, QuantityChangesRepriceManualAndCatalogDiscountsDifferently) {
  // A stored order whose line carries a catalog discount of 30 per unit
  // (10 %), loaded while no campaigns have arrived: not an operator discount.
  OrderModel stored = DraftOrderNotifier::createEmptyOrder();
  stored.id = "order-1";
  OrderItem catalog = line("cat-p", 999, 1);
  catalog.campaign = OrderCampaign{1000, 30};
  catalog.totalPriceCents = 969;
  stored.items.push_back(catalog);
  draft().loadOrderForEditing(stored);
  // The operator's 10 % with the dialog's per-unit value of 50.
  draft().addCustomizedItem(line("man-p", 999, 1));
  // The arguments are the index, the discount per unit in cents and the percentage. At this point
  // the given 50 is used as it stands, so the total is 999 - 50 = 949.
  draft().setItemDiscount(1, 50, 1000);
  ASSERT_EQ(order().items[1].totalPriceCents, 949);

  struct Step {
    const char* name;
    std::function<void()> run;
    std::int64_t catalogTotal;
    std::int64_t manualTotal;
  };
  // The steps build on each other: 3 units, then 4, then 3 again. The catalog line keeps its
  // stored 30 per unit, although 10 % of 999 would be about 100. The operator's line is
  // recalculated from its percentage on a quantity change, so 3 units lose 300 and not 3 * 50.
  const Step steps[] = {
      {"update to 3",
       [&] {
         draft().updateQuantity(0, 3);
         draft().updateQuantity(1, 3);
       },
       2997 - 90, 2997 - 300},
      {"increment",
       [&] {
         draft().incrementQuantity(0);
         draft().incrementQuantity(1);
       },
       3996 - 120, 3996 - 400},
      {"decrement",
       [&] {
         draft().decrementQuantity(0);
         draft().decrementQuantity(1);
       },
       2997 - 90, 2997 - 300},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    step.run();
    EXPECT_EQ(order().items[0].totalPriceCents, step.catalogTotal);
    EXPECT_EQ(order().items[0].campaign->discountCents, 30);
    EXPECT_EQ(order().items[1].totalPriceCents, step.manualTotal);
    // The percentage has to survive repricing, because the next change starts from it.
    EXPECT_EQ(order().items[1].campaign->percentBps, 1000);
    EXPECT_EQ(order().totalPriceCents, step.catalogTotal + step.manualTotal);
  }
}

TEST_F(DraftOrderLines, QuantityZeroOrALastDecrementRemovesTheLine) {
  draft().addCustomizedItem(line("a", 500, 1));
  draft().addCustomizedItem(line("b", 700, 2));
  // A decrement at quantity 1 removes the line. Line "b" then moves to index 0, which is why the
  // next call uses that index again.
  draft().decrementQuantity(0);
  ASSERT_EQ(order().items.size(), 1u);
  EXPECT_EQ(order().items[0].product.id, "b");
  draft().updateQuantity(0, 0);
  EXPECT_TRUE(order().items.empty());
  EXPECT_EQ(order().totalPriceCents, 0);
}

TEST_F(DraftOrderLines, ReplaceKeepsIdentityAndRecomputesAPercentDiscount) {
  draft().addCustomizedItem(line("a", 1000, 1));
  draft().setItemDiscount(0, 100, 1000);
  // The cast sets a flag directly in the draft, so the test can show that a value set on the old
  // line is carried over.
  OrderItem& before = const_cast<OrderItem&>(order().items[0]);
  before.enableServiceCharge = false;
  // A copy is needed because the reference points into the draft, where replaceItem changes the
  // line.
  const OrderItem old = before;
  // Moves the clock so that a refreshed updatedAt can be told from the createdAt that is kept.
  advance(std::chrono::seconds(5));

  OrderItem bigger = line("a", 1000, 2);
  bigger.subTotalCents = 2400;  // with add-ons of 200 each
  bigger.id = "from-configurator";
  draft().replaceItem(0, bigger);
  const OrderItem& now = order().items[0];
  // The id of the replacement, "from-configurator", is discarded in favour of the old one.
  EXPECT_EQ(now.id, old.id);
  EXPECT_EQ(now.createdAt, old.createdAt);
  EXPECT_FALSE(now.enableServiceCharge);
  EXPECT_TRUE(now.isManualDiscount);
  EXPECT_EQ(now.updatedAt, now_);
  EXPECT_EQ(now.campaign->discountCents, 120);  // 10 % of 1200 per unit
  EXPECT_EQ(now.totalPriceCents, 2400 - 240);
}

TEST_F(DraftOrderLines, SplittingTakesPartOfALineIntoANewLineRightAfterIt) {
  draft().addCustomizedItem(line("a", 1000, 3));
  draft().addCustomizedItem(line("b", 500, 1));
  const std::string oldId = order().items[0].id;
  // The second argument is the part to take out. Three units become 2 and 1, and line "b" moves
  // from index 1 to 2.
  draft().splitItem(0, line("a", 1000, 1));
  ASSERT_EQ(order().items.size(), 3u);
  EXPECT_EQ(order().items[0].id, oldId);
  EXPECT_EQ(order().items[0].quantity, 2);
  EXPECT_EQ(order().items[0].subTotalCents, 2000);
  EXPECT_EQ(order().items[1].quantity, 1);
  // The part taken out needs its own id, while the remainder keeps the original one.
  EXPECT_NE(order().items[1].id, oldId);
  EXPECT_EQ(order().items[2].product.id, "b");
  // Splitting does not change the sum: 2000 + 1000 + 500.
  EXPECT_EQ(order().totalPriceCents, 3500);
}

TEST_F(DraftOrderLines, ItemDiscountOfZeroRemovesTheDiscountAndTheMark) {
  draft().addCustomizedItem(line("a", 1000, 2));
  draft().setItemDiscount(0, 150, 1500);
  // 150 per unit on two units: 2000 - 300.
  EXPECT_EQ(order().items[0].totalPriceCents, 1700);
  EXPECT_TRUE(order().items[0].isManualDiscount);
  draft().setItemDiscount(0, 0, 0);
  EXPECT_FALSE(order().items[0].campaign.has_value());
  EXPECT_FALSE(order().items[0].isManualDiscount);
  EXPECT_EQ(order().totalPriceCents, 2000);
}

// All combos built here share the same combo id, so the code alone tells one group from another.
OrderItem comboLine(const std::string& code, const std::string& productId, std::int64_t price) {
  OrderItem item = line(productId, price, 1);
  OrderCombo combo;
  combo.id = "combo";
  combo.code = code;
  combo.name = "Combo";
  item.combo = combo;
  return item;
}

// The same for a divided item: lines with an equal divider code are its flavours.
OrderItem dividerLine(const std::string& code, const std::string& productId, std::int64_t price) {
  OrderItem item = line(productId, price, 1);
  OrderDivider divider;
  divider.id = "div";
  divider.code = code;
  item.divider = divider;
  return item;
}

TEST_F(DraftOrderLines, GroupOperationsActOnEveryLineOfTheCodeOnly) {
  // A 50 % campaign on f1 would take 750 off that line, so a campaign applied by mistake would
  // show up in the total below.
  setCampaigns({productCampaign("f1", 5000)});
  draft().addCustomizedItem(line("plain", 300, 1));
  draft().replaceComboGroup("c1", {comboLine("c1", "x", 1000), comboLine("c1", "y", 500)});
  draft().replaceDividerGroup("d1", {dividerLine("d1", "f1", 1500), dividerLine("d1", "f2", 1500)});
  draft().addCustomizedItem(line("tail", 100, 1));
  // The indexes used from here on follow from this layout: plain, x, y, f1, f2, tail.
  ASSERT_EQ(order().items.size(), 6u);
  // Divided lines never take the catalog campaign.
  EXPECT_FALSE(order().items[3].campaign.has_value());
  EXPECT_EQ(order().totalPriceCents, 300 + 1500 + 3000 + 100);

  // A replacement goes where the group's first line stood.
  draft().replaceComboGroup("c1", {comboLine("c1", "z", 2000)});
  // Two combo lines were replaced by one, so the divided lines now stand at 2 and 3.
  ASSERT_EQ(order().items.size(), 5u);
  EXPECT_EQ(order().items[1].product.id, "z");
  // An unknown code appends at the end.
  draft().replaceDividerGroup("d2", {dividerLine("d2", "f3", 800)});
  EXPECT_EQ(order().items.back().product.id, "f3");

  // The quantity applies to both flavours: 2 * 1500 gives each a subtotal of 3000.
  draft().setDividerGroupQuantity("d1", 2);
  EXPECT_EQ(order().items[2].quantity, 2);
  EXPECT_EQ(order().items[2].subTotalCents, 3000);
  EXPECT_EQ(order().items[3].subTotalCents, 3000);

  // 10 % of 1500 is 150 per unit, so each flavour falls from 3000 to 2700 and the pair to 5400.
  // Both lines are marked as an operator's discount.
  draft().setDividerGroupDiscount("d1", 1000);
  EXPECT_EQ(order().items[2].campaign->discountCents, 150);
  EXPECT_EQ(order().items[2].totalPriceCents, 2700);
  EXPECT_TRUE(order().items[3].isManualDiscount);
  EXPECT_EQ(order().totalPriceCents, 300 + 2000 + 5400 + 100 + 800);

  // A group quantity of 0 removes the group, just as it does for a single line.
  draft().setComboGroupQuantity("c1", 0);
  draft().removeDividerGroup("d2");
  ASSERT_EQ(order().items.size(), 4u);
  EXPECT_EQ(order().totalPriceCents, 300 + 5400 + 100);
}

TEST_F(DraftOrderLines, ClearingTheCartOfASavedOrderKeepsTheOrderAndANewOneStartsOver) {
  OrderModel stored = DraftOrderNotifier::createEmptyOrder();
  stored.id = "order-1";
  stored.control = "12";
  stored.statusCurrent = "pending";
  stored.type = "table";
  stored.observation = "mesa do fundo";
  stored.items = {line("a", 1000, 2), line("b", 500, 1)};
  draft().loadOrderForEditing(stored);

  // On a loaded order the cart is emptied, but the id, control number, status and type remain, so
  // a later save still concerns the same order.
  draft().clearCart();
  EXPECT_TRUE(order().items.empty());
  EXPECT_EQ(order().totalPriceCents, 0);
  EXPECT_EQ(order().id, "order-1");
  EXPECT_EQ(order().control, "12");
  EXPECT_EQ(order().statusCurrent, "pending");
  EXPECT_EQ(order().type, "table");
  // Saving it now removes what was ordered, which the save's PIN gate covers.
  EXPECT_TRUE(draft().removesLoadedItems());

  draft().clearOrder();
  draft().addCustomizedItem(line("c", 700, 1));
  draft().setObservation("sem cebola");
  // This draft has no id, so clearing its cart resets the other fields too, the observation
  // included.
  draft().clearCart();
  EXPECT_TRUE(order().items.empty());
  EXPECT_EQ(order().id, "");
  // Both an absent and an empty observation are accepted.
  EXPECT_FALSE(order().observation && !order().observation->empty());
}

TEST_F(DraftOrderLines, OperationsPublishTheSameObjectAndIgnoredOnesNothing) {
  draft().addCustomizedItem(line("a", 1000, 1));
  // The address is remembered because the draft is changed in place. A listener therefore cannot
  // detect a change by comparing pointers and has to rely on being notified.
  const OrderModel* first = &order();
  std::vector<const OrderModel*> published;
  auto subscription = container_.listen(orderTabProvider("tab-1"),
                                        [&](const OrderModel& o) { published.push_back(&o); });
  // The order matters: removeItem(1) takes away the line added just before it, so one line is left
  // for the second list.
  const std::function<void()> applied[] = {
      [&] { draft().incrementQuantity(0); },
      [&] { draft().updateQuantity(0, 5); },
      [&] { draft().setItemDiscount(0, 100, 1000); },
      [&] { draft().addCustomizedItem(line("b", 10, 1)); },
      [&] { draft().removeItem(1); },
      [&] { draft().setObservation("sem cebola"); },
  };
  for (const auto& op : applied) {
    op();
  }
  // One notification per operation, so a change that recalculates several values still publishes
  // once.
  ASSERT_EQ(published.size(), std::size(applied));
  for (const OrderModel* p : published) {
    EXPECT_EQ(p, first);
  }
  // With a single line at index 0, the indexes 7, -1, 1 and 3 are all out of range and are ignored
  // without an error. The table observation has no table to attach to.
  const std::function<void()> ignored[] = {
      [&] { draft().removeItem(7); },
      [&] { draft().updateQuantity(-1, 3); },
      [&] { draft().replaceItem(1, line("x", 1, 1)); },
      [&] { draft().splitItem(3, line("x", 1, 1)); },
      [&] { draft().setTableObservation("sem mesa"); },
      [&] { draft().toggleServiceCharge(); },
      [&] { draft().setOrderType(OrderType::balcony); },
  };
  for (const auto& op : ignored) {
    op();
  }
  EXPECT_EQ(published.size(), std::size(applied));

  // Starting over is the exception to changing in place: a new object is published, so a pointer
  // taken from the draft earlier no longer refers to the current order.
  draft().clearOrder();
  ASSERT_EQ(published.size(), std::size(applied) + 1);
  EXPECT_NE(published.back(), first);
  EXPECT_TRUE(order().items.empty());
  EXPECT_EQ(order().statusCurrent, "draft");
  EXPECT_EQ(order().saleschannel, "pdv");
}

}  // namespace
}  // namespace draft_order_lines_test
}  // namespace pdv::test
