#include "pdv/editor/cart_rules.h"

#include <gtest/gtest.h>

#include "tests/pdv/order/order_test_support.h"

namespace pdv::test {
namespace cart_rules_test {
namespace {

OrderItem comboLine(const std::string& id, const std::string& code, const std::string& slot = "") {
  OrderItem item = line(id, 1000, 1);
  item.id = id;
  OrderCombo combo;
  combo.id = "combo-1";
  combo.code = code;
  combo.name = "Combo Lanche";
  combo.itemId = slot;
  combo.itemName = slot.empty() ? "" : "Slot " + slot;
  item.combo = combo;
  return item;
}

OrderItem dividerLine(const std::string& id, const std::string& code, std::int64_t flavours = 0) {
  OrderItem item = line(id, 2000, 1);
  item.id = id;
  OrderDivider divider;
  divider.id = "div-1";
  divider.code = code;
  divider.quantity = flavours;
  item.divider = divider;
  return item;
}

OrderComplement complement(const std::string& id, std::int64_t price, std::int64_t quantity = 1) {
  OrderComplement c;
  c.id = id;
  c.name = "Extra " + id;
  c.priceCents = price;
  c.quantity = quantity;
  return c;
}

std::vector<std::string> keysOf(const std::vector<CartRowDescriptor>& rows) {
  std::vector<std::string> keys;
  for (const CartRowDescriptor& row : rows) {
    keys.push_back(row.key);
  }
  return keys;
}

TEST(CartRowsTest, NewLinesLeadAndEveryGroupStandsAtItsFirstLine) {
  OrderItem a = line("a", 1000, 1);
  a.statusCurrent = "pending";
  OrderItem x1 = comboLine("x1", "X");
  x1.statusCurrent = "pending";
  OrderItem b = line("b", 1000, 1);
  b.statusCurrent = "new";
  OrderItem x2 = comboLine("x2", "X");
  x2.statusCurrent = "new";
  // A combo line that also carries a divider code belongs to its combo only.
  x2.divider = dividerLine("ignored", "D").divider;
  const std::vector<OrderItem> items{a, x1, b, x2, dividerLine("d1", "D"), dividerLine("d2", "D")};

  const std::vector<CartRowDescriptor> rows = cartRowDescriptors(items);
  EXPECT_EQ(keysOf(rows), (std::vector<std::string>{"line-b", "combo-X", "line-a", "divider-D"}));
  EXPECT_EQ(rows[1].index, 3u);  // the combo's first line in the display order: the new x2
  EXPECT_EQ(rows[3].index, 4u);

  // Inside a group the lines keep the order of the items.
  std::vector<std::string> combo;
  for (const OrderItem& member : cartRowLines(items, rows[1])) {
    combo.push_back(member.id);
  }
  EXPECT_EQ(combo, (std::vector<std::string>{"x1", "x2"}));
  EXPECT_EQ(cartRowLines(items, rows[3]).size(), 2u);

  OrderItem anonymous = line("p", 500, 1);
  anonymous.id.clear();
  EXPECT_EQ(keysOf(cartRowDescriptors({anonymous, anonymous})),
            (std::vector<std::string>{"item-0", "item-1"}));
}

TEST(CartRowsTest, GroupTotalsLineSumsTheGroupAndKeepsTheFirstCampaign) {
  OrderItem first = dividerLine("d1", "D");
  first.quantity = 2;
  OrderItem second = dividerLine("d2", "D");
  second.subTotalCents = 3000;
  second.totalPriceCents = 2700;
  second.campaign = OrderCampaign{1000, 150};
  second.enableServiceCharge = false;

  const OrderItem totals = groupTotalsLine({first, second});
  EXPECT_EQ(totals.id, "");
  EXPECT_EQ(totals.quantity, 2);
  EXPECT_EQ(totals.subTotalCents, first.subTotalCents + 3000);
  EXPECT_EQ(totals.totalPriceCents, first.totalPriceCents + 2700);
  ASSERT_TRUE(totals.campaign);
  EXPECT_EQ(totals.campaign->percentBps, 1000);
  EXPECT_TRUE(totals.enableServiceCharge);
  EXPECT_FALSE(totals.divider);
}

TEST(CartRowsTest, ARowActionWritesOnlyWhileItsLineIsStillAtItsIndex) {
  const std::vector<OrderItem> items{line("a", 100, 1), line("b", 100, 1)};
  EXPECT_TRUE(cartLineStillAt(items, 1, "line-b"));
  EXPECT_FALSE(cartLineStillAt(items, 0, "line-b"));  // a reload moved it
  EXPECT_FALSE(cartLineStillAt(items, 2, "line-b"));  // gone
}

TEST(CartRowsTest, OnlyNewOrOpenOrdersOutsideTheMarketplacesAreEditable) {
  struct Case {
    const char* id;
    const char* status;
    const char* channel;
    bool editable;
  };
  const Case cases[] = {
      {"", "draft", "pdv", true},         {"o1", "pending", "pdv", true},
      {"o1", "ready", "pdv", true},       {"o1", "delivery", "site", true},
      {"o1", "scheduled", "pdv", false},  {"o1", "finished", "pdv", false},
      {"o1", "canceled", "pdv", false},   {"", "draft", "ifood", false},
      {"o1", "pending", "food99", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.id) + " " + c.status + " " + c.channel);
    OrderModel order = DraftOrderNotifier::createEmptyOrder();
    order.id = c.id;
    order.statusCurrent = c.status;
    order.saleschannel = c.channel;
    EXPECT_EQ(cartIsEditable(order), c.editable);
  }
}

TEST(CartCardTextsTest, SplitNoticeNamesTheUnitsOfBothLines) {
  OrderItem four = line("p", 1000, 4);
  four.product.name = "X-Burguer";
  EXPECT_EQ(splitNotice(four),
            "Separando 1 de \"4x X-Burguer\". Ao salvar, a outra linha fica com 3.");
}

TEST(CartCardTextsTest, PriceBreakdownShowsOnlyWhatApplies) {
  EXPECT_EQ(cartPriceBreakdown(line("p", 1000, 1)), CartPriceBreakdown{});

  OrderItem units = line("p", 1000, 3);
  units.serviceChargeCents = 300;
  units.campaign = OrderCampaign{1000, 100};
  units.totalPriceCents = 2700;
  const CartPriceBreakdown shown = cartPriceBreakdown(units);
  EXPECT_EQ(shown.serviceCharge, "R$\u00A03,00 (11,11%)");
  EXPECT_EQ(shown.campaignChip, "-10%");
  EXPECT_EQ(shown.listPrice, "R$\u00A010,00");
  EXPECT_EQ(shown.quantityTimesPrice, "3 un x R$\u00A09,00");

  OrderItem free = line("p", 0, 1);
  free.serviceChargeCents = 10;
  EXPECT_EQ(serviceChargeBps(free), 0);
  EXPECT_EQ(cartPriceBreakdown(free).serviceCharge, "R$\u00A00,10 (0%)");

  const OrderItem weighed = line("q", 4000, 250, "KG");
  EXPECT_EQ(cartPriceBreakdown(weighed).quantityTimesPrice, "0,25 kg x R$\u00A040,00");
}

TEST(CartCardTextsTest, DetailsListEachChoiceOnceWithThePerPortionSuffix) {
  OrderItem item = line("p", 1000, 3);
  item.questions = std::vector<OrderItemQuestion>{OrderItemQuestion{}};
  item.questions->front().name = "Ponto";
  item.questions->front().optionLabel = "Bem passado";
  OrderItemCompositionGrouped group;
  group.name = "Molhos";
  OrderItemCompositionGroupedItem sauce;
  sauce.ingredientId = "barbecue";
  sauce.ingredientName = "Barbecue";
  sauce.quantity = 1;
  sauce.priceCents = 150;
  group.items = {sauce};
  item.compositionsGrouped = std::vector<OrderItemCompositionGrouped>{group};
  // Chosen in the group: listed there, not under "Complementos".
  item.complements =
      std::vector<OrderComplement>{complement("barbecue", 150), complement("bacon", 300, 2)};
  OrderItemComposition onion;
  onion.ingredientName = "Cebola";
  onion.removed = true;
  item.compositions = std::vector<OrderItemComposition>{onion};
  item.observation = "sem sal";

  std::vector<std::string> texts;
  for (const CartDetail& d : cartLineDetails(item, false)) {
    texts.push_back(d.text);
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"Em cada uma das 3:", "Ponto: Bem passado", "Molhos",
                                             "1 - Barbecue  +R$\u00A01,50 cada", "Complementos",
                                             "2 - Extra bacon  +R$\u00A03,00 cada",
                                             "Cebola removido", "Obs: sem sal"}));

  // A slot: no per-portion label, never " cada", and the group's shares left out.
  texts.clear();
  for (const CartDetail& d : cartLineDetails(item, true, {"bacon"})) {
    texts.push_back(d.text);
  }
  EXPECT_EQ(texts,
            (std::vector<std::string>{"Ponto: Bem passado", "Molhos", "1 - Barbecue  +R$\u00A01,50",
                                      "Cebola removido", "Obs: sem sal"}));

  item.quantity = 1;
  const std::vector<CartDetail> single = cartLineDetails(item, false);
  EXPECT_NE(single.front().kind, CartDetailKind::each);
  EXPECT_EQ(single[2].text, "1 - Barbecue  +R$\u00A01,50");
  EXPECT_TRUE(cartLineDetails(line("p", 1000, 3), false).empty());
}

TEST(CartGroupCardsTest, DividedItemsShareWhatEveryFlavourHolds) {
  OrderItem first = dividerLine("d1", "D");
  first.complements = std::vector<OrderComplement>{complement("borda", 500), complement("x", 100)};
  OrderItem second = dividerLine("d2", "D");
  second.complements = std::vector<OrderComplement>{complement("x", 200), complement("borda", 500)};
  OrderItem third = dividerLine("d3", "D");
  third.complements = std::vector<OrderComplement>{complement("borda", 500)};

  const std::vector<OrderItem> group{first, second, third};
  EXPECT_EQ(dividerFlavorCount(group), 3);  // no divider quantity: the lines count
  EXPECT_EQ(sharedComplementIds(group), (std::set<std::string>{"borda"}));
  const std::vector<OrderComplement> shared = sharedComplements(group);
  ASSERT_EQ(shared.size(), 1u);
  EXPECT_EQ(sharedComplementText(shared[0]), "1 - Extra borda  +R$\u00A015,00");

  // A single flavour shares all its complements, priced for the divider's N.
  OrderItem alone = dividerLine("d1", "D", 2);
  alone.complements = std::vector<OrderComplement>{complement("borda", 500), complement("free", 0)};
  EXPECT_EQ(dividerFlavorCount({alone}), 2);
  const std::vector<OrderComplement> all = sharedComplements({alone});
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].priceCents, 1000);
  EXPECT_EQ(sharedComplementText(all[1]), "1 - Extra free");
}

TEST(CartGroupCardsTest, ComboSlotsGroupBySlotInOrderOfFirstAppearance) {
  const std::vector<OrderItem> lines{comboLine("a", "X", "lanche"), comboLine("b", "X", "bebida"),
                                     comboLine("c", "X", "lanche")};
  const std::vector<ComboSlotGroup> groups = comboSlotGroups(lines);
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups[0].heading, "Slot lanche");
  EXPECT_EQ(groups[0].lines.size(), 2u);
  EXPECT_EQ(groups[1].heading, "Slot bebida");
  EXPECT_EQ(comboCardName(lines), "Combo Lanche");

  const std::vector<ComboSlotGroup> loose =
      comboSlotGroups({comboLine("a", "Y"), comboLine("b", "Y")});
  ASSERT_EQ(loose.size(), 1u);
  EXPECT_FALSE(loose[0].heading);
  OrderItem unnamed = comboLine("a", "Y");
  unnamed.combo->name.clear();
  EXPECT_EQ(comboCardName({unnamed}), "Combo");
}

TEST(CartGroupCardsTest, DashesStartEveryEightPixels) {
  EXPECT_EQ(dashStarts(20), (std::vector<double>{0, 8, 16}));
  EXPECT_TRUE(dashStarts(0).empty());
}

}  // namespace
}  // namespace cart_rules_test
}  // namespace pdv::test
