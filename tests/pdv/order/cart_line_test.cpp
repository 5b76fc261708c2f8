/*
 * Checks how order lines are shown as cart entries and when an edit counts as taking away
 * something already ordered. Lines that share a combo code or a divider code form one group, and a
 * group yields one entry and counts once. The builders here set a status or a group code on the
 * plain lines of the test support. The label tests then look at what a group's members have in
 * common, and the last test compares a loaded order with an edited copy.
 */
#include "pdv/order/cart_line.h"

#include <gtest/gtest.h>

#include "tests/pdv/order/order_test_support.h"

namespace pdv::test {
namespace cart_line_test {
namespace {

OrderItem withStatus(OrderItem item, const char* status) {
  item.statusCurrent = status;
  return item;
}

// The code is what joins lines into one combo. The name is derived from it, so code "k" is shown
// as "Combo k".
OrderItem inCombo(OrderItem item, const std::string& code) {
  OrderCombo combo;
  combo.code = code;
  combo.name = "Combo " + code;
  item.combo = combo;
  return item;
}

// A flavour is a line with a divider code. Category and variation are optional, since an absent
// value and an empty one both have to drop out of the label.
OrderItem flavour(const std::string& id, const std::string& code,
                  std::optional<std::string> category, std::optional<std::string> variation) {
  OrderItem item = line(id, 1000, 1);
  item.id = id;
  OrderDivider divider;
  divider.code = code;
  item.divider = divider;
  item.product.categoryName = std::move(category);
  item.product.gridVariationName = std::move(variation);
  return item;
}

TEST(CartLines, NewLinesFirstAndOneEntryPerGroup) {
  const std::vector<OrderItem> lines = {withStatus(line("a", 1, 1), "pending"),
                                        withStatus(line("b", 1, 1), "new"),
                                        withStatus(line("c", 1, 1), "pending")};
  EXPECT_EQ(newFirstIndexes(lines), (std::vector<std::size_t>{1, 0, 2}));

  // Three lines of combo "k" stand around a plain one, and the last of them is new.
  const std::vector<OrderItem> combo = {inCombo(line("x", 1, 2), "k"), line("plain", 1, 3),
                                        inCombo(line("y", 1, 2), "k"),
                                        withStatus(inCombo(line("z", 1, 2), "k"), "new")};
  const auto entries = cartLines(combo);
  ASSERT_EQ(entries.size(), 2u);
  // The new combo line comes first and stands for the whole combo.
  EXPECT_EQ(entries[0], (CartLine{"Combo k", 2, UnitType::un, true}));
  // The plain line moves to second place although it was stored ahead of the new combo line. The
  // combo above shows quantity 2, the quantity of one member, not the sum of 6.
  EXPECT_EQ(entries[1], (CartLine{"Produto plain", 3, UnitType::un, false}));
  // The count is of entries: four lines with a total quantity of 9 give 2.
  EXPECT_EQ(cartLineCount(combo), 2);
}

TEST(CartLines, DividedItemsAreLabelledByWhatTheirFlavoursShare) {
  struct Case {
    std::vector<OrderItem> lines;
    std::string label;
  };
  // Category and variation are shown when all flavours agree on them. In the third case Grande and
  // Média differ, so the category alone stays in front of "3 sabores". An empty category leaves no
  // gap before "Broto", and a single flavour takes the singular "1 sabor".
  const Case cases[] = {
      {{flavour("f1", "d", "Pizzas", "Grande"), flavour("f2", "d", "Pizzas", "Grande")},
       "Pizzas Grande \u00b7 2 sabores"},
      {{flavour("f1", "d", "Pizzas", std::nullopt), flavour("f2", "d", "Doces", std::nullopt)},
       "2 sabores"},
      {{flavour("f1", "d", "Pizzas", "Grande"), flavour("f2", "d", "Pizzas", "Média"),
        flavour("f3", "d", "Pizzas", "Grande")},
       "Pizzas \u00b7 3 sabores"},
      {{flavour("f1", "d", "", "Broto"), flavour("f2", "d", "", "Broto")},
       "Broto \u00b7 2 sabores"},
      {{flavour("f1", "d", "Pizzas", "Grande")}, "Pizzas Grande \u00b7 1 sabor"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const auto entries = cartLines(c.lines);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].label, c.label);
    EXPECT_EQ(cartLineCount(c.lines), 1);
  }
  OrderItem variation = line("v", 1, 1);
  variation.product.parentName = "Refrigerante";
  variation.product.gridVariationName = "Lata";
  // A line outside any group keeps the product's own display name, even with a parent and a
  // variation set.
  EXPECT_EQ(cartLines({variation})[0].label, variation.product.displayName());
}

TEST(CartLines, EditRemovalsCountOnlyWhatWasAlreadyOrdered) {
  OrderModel loaded;
  // The edits below address lines by position: 0 is the plain line with quantity 3, 1 and 2 are
  // the two flavours of group "d", and 3 is the canceled line.
  loaded.items = {line("a", 100, 3), flavour("f1", "d", "P", std::nullopt),
                  flavour("f2", "d", "P", std::nullopt),
                  withStatus(line("gone", 100, 1), "canceled")};
  loaded.items[3].id = "canceled-line";
  struct Case {
    const char* name;
    std::function<void(OrderModel&)> edit;
    bool removes;
  };
  // A divided item is judged as a whole: dropping one flavour is no removal while the group
  // remains, but losing both lines or setting the quantity to 0 is. A canceled line, a line the
  // loaded order did not have, and changes to price or observation do not count.
  const Case cases[] = {
      {"unchanged", [](OrderModel&) {}, false},
      {"plain line lowered", [](OrderModel& d) { d.items[0].quantity = 2; }, true},
      {"plain line raised", [](OrderModel& d) { d.items[0].quantity = 4; }, false},
      {"plain line deleted", [](OrderModel& d) { d.items.erase(d.items.begin()); }, true},
      {"line added and deleted again",
       [](OrderModel& d) {
         d.items.push_back(line("new", 1, 1));
         d.items.pop_back();
       },
       false},
      {"one flavour of the group left", [](OrderModel& d) { d.items.erase(d.items.begin() + 2); },
       false},
      {"group vanished",
       [](OrderModel& d) { d.items.erase(d.items.begin() + 1, d.items.begin() + 3); }, true},
      {"group quantity dropped",
       [](OrderModel& d) {
         for (auto& l : d.items) {
           if (l.divider) {
             l.quantity = 0;
           }
         }
       },
       true},
      {"canceled line deleted", [](OrderModel& d) { d.items.pop_back(); }, false},
      {"price and observation changed",
       [](OrderModel& d) {
         d.items[0].totalPriceCents = 1;
         d.items[0].observation = "x";
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh copy per case keeps the edits from piling up and leaves the loaded order as the
    // fixed point of comparison.
    OrderModel draft = loaded.copy();
    c.edit(draft);
    EXPECT_EQ(orderEditRemovesItems(loaded, draft), c.removes);
  }
}

}  // namespace
}  // namespace cart_line_test
}  // namespace pdv::test
