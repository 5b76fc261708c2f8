/*
 * Checks the functions that spread a group's chosen items over a row of places, writing each
 * arrangement as a short string. The places helper turns such a string into a SlotArrangement, so
 * the text "ab-c" can serve as input or as expected result. The tests go from counting and
 * clearing places, through the order of the items and the carrying over of an old arrangement to
 * new quantities, to filling empty places and the Portuguese labels. They call plain functions and
 * share no state, so they can run in any order.
 */
#include "pdv/compose/slot_layout.h"

#include <gtest/gtest.h>

#include "tests/pdv/compose/compose_test_support.h"

namespace pdv {
namespace slot_layout_test {
namespace {

using test::groupItem;
using test::makeGroup;

// "a", "-" (empty), "b" ... one place per character.
SlotArrangement places(std::string_view text) {
  SlotArrangement out;
  for (char c : text) {
    if (c == '-') {
      out.emplace_back();
    } else {
      out.emplace_back(std::string(1, c));
    }
  }
  return out;
}

TEST(SlotLayoutTest, CountEmptyIndexClearAndQuantities) {
  struct CountCase {
    std::int64_t minValue, maxValue, expected;
  };
  // A maximum above zero decides the count, even below the minimum: 2/1 gives 1. With a maximum of
  // 0 the minimum takes over, so 3/0 gives 3, and -1/-1 gives 0 instead of a negative length.
  for (const CountCase& c : {CountCase{0, 4, 4}, CountCase{3, 0, 3}, CountCase{0, 0, 0},
                             CountCase{2, 1, 1}, CountCase{-1, -1, 0}}) {
    EXPECT_EQ(slotCount(makeGroup("g", c.minValue, c.maxValue, false, {})), c.expected)
        << c.minValue << "/" << c.maxValue;
  }
  // Indexes start at 0, so the first gap of "ab-c-" is 2. A full row and a row without places both
  // answer -1.
  EXPECT_EQ(nextEmptyIndex(places("ab-c-")), 2);
  EXPECT_EQ(nextEmptyIndex(places("abc")), -1);
  EXPECT_EQ(nextEmptyIndex({}), -1);

  EXPECT_EQ(clearSlot(places("abab"), 1), places("a-ab"));
  EXPECT_EQ(clearSlot(places("ab"), 5), places("ab")) << "out of range changes nothing";
  EXPECT_EQ(clearSlot(places("ab"), -1), places("ab"));

  EXPECT_EQ(quantitiesFromSlots(places("b-aab")), (SlotQuantities{{"b", 2}, {"a", 2}}))
      << "keys in order of first appearance";
  // The order of the keys does not matter here, and a quantity of 0 counts the same as a missing
  // key.
  EXPECT_TRUE(sameSlotQuantities({{"a", 1}, {"b", 2}}, {{"b", 2}, {"a", 1}, {"c", 0}}));
  EXPECT_FALSE(sameSlotQuantities({{"a", 1}}, {{"a", 2}}));
}

TEST(SlotLayoutTest, SortKeepsActiveItemsFreeFirstThenByPriceAndPosition) {
  auto item = [](std::string id, std::int64_t price, std::int64_t position, bool active = true) {
    CompositionGroupItem i = groupItem(std::move(id), price);
    i.position = position;
    i.isActive = active;
    return i;
  };
  // "off" has price 0 and position 0, so it would come first if inactive items were kept. The two
  // free items tie on price and fall back to position, 1 before 5, as do the two at 100, 2 before
  // 9.
  const auto sorted =
      sortSlotItems({item("dear", 300, 0), item("free2", 0, 5), item("cheap", 100, 9),
                     item("off", 0, 0, false), item("free1", 0, 1), item("cheap-first", 100, 2)});
  std::vector<std::string> ids;
  for (const CompositionGroupItem& i : sorted) {
    ids.push_back(i.ingredientId);
  }
  EXPECT_EQ(ids, (std::vector<std::string>{"free1", "free2", "cheap-first", "cheap", "dear"}));
}

TEST(SlotLayoutTest, ReconcileKeepsPlacesThatStillFit) {
  const std::vector<std::string> order{"a", "b", "c"};
  struct Case {
    const char* name;
    std::string_view previous;
    SlotQuantities quantities;
    std::int64_t n;
    std::string_view expected;
  };
  const Case cases[] = {
      {"fresh layout in item order", "", {{"c", 1}, {"a", 2}}, 4, "aac-"},
      {"more units than places: earlier places first, then item order",
       "-b--",
       {{"a", 3}, {"b", 2}},
       4,
       "abaa"},
      {"a unit taken away frees its latest place", "abab", {{"a", 2}, {"b", 1}}, 4, "aba-"},
      {"units already placed stay put", "c-a-", {{"a", 1}, {"c", 1}, {"b", 1}}, 4, "cba-"},
      {"another length lays out afresh (all empty)", "abc", {{"a", 1}}, 4, "----"},
      {"an ingredient outside the item order comes last", "", {{"z", 1}, {"b", 1}}, 3, "bz-"},
      {"no places", "", {{"a", 1}}, 0, ""},
  };
  // In the case with too many units, "b" keeps index 1 of "-b--". Three "a" and one more "b" then
  // compete for three gaps; "a" comes first in the item order and takes them, which gives "abaa"
  // and leaves the second "b" out.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(reconcileSlots(places(c.previous), c.quantities, c.n, order), places(c.expected));
  }
}

TEST(SlotLayoutTest, FillPlaceAndOfferTheFillButton) {
  struct FillCase {
    std::string_view slots;
    std::optional<std::int64_t> maximum;
    std::string_view expected;
  };
  // The maximum counts units already placed: "b-a--" holds one "a", so a maximum of 2 leaves room
  // for one more, which goes to index 1.
  for (const FillCase& c : {FillCase{"a---", std::nullopt, "aaaa"}, FillCase{"b-a--", 2, "baa--"},
                            FillCase{"a-a-", 2, "a-a-"}, FillCase{"----", 0, "----"}}) {
    EXPECT_EQ(fillEmptyWith(places(c.slots), "a", c.maximum), places(c.expected)) << c.slots;
  }

  // The third argument is the item's maximum quantity, here 2.
  const CompositionGroupItem twice = groupItem("a", 100, 2);
  EXPECT_TRUE(canPlace(places("a---"), 1, twice));
  EXPECT_FALSE(canPlace(places("aa--"), 2, twice)) << "already in two other places";
  // The unit standing at index 1 is not counted against the maximum, which leaves one other "a",
  // below 2.
  EXPECT_TRUE(canPlace(places("aa--"), 1, twice)) << "one of its own places";
  EXPECT_TRUE(canPlace(places("aaaa"), 0, groupItem("a", 0))) << "no max_quantity";

  EXPECT_FALSE(slotFillOffered(places("ab-"), groupItem("a", 0))) << "one empty place";
  EXPECT_TRUE(slotFillOffered(places("a---"), groupItem("a", 0)));
  EXPECT_TRUE(slotFillOffered(places("a---"), twice)) << "puts it in the first empty place only";
  EXPECT_FALSE(slotFillOffered(places("aa--"), twice)) << "nothing would change";
}

TEST(SlotLayoutTest, HeaderRowsAndPriceTexts) {
  EXPECT_EQ(slotHeaderText(places("a---")), "Faltam 3 espa\u00E7os");
  EXPECT_EQ(slotHeaderText(places("ab-")), "Falta 1 espa\u00E7o");
  EXPECT_EQ(slotHeaderText(places("ab")), "2 espa\u00E7os");
  EXPECT_EQ(slotHeaderText({}), "0 espa\u00E7os");

  struct RowsCase {
    std::int64_t n;
    int rows, columns;
  };
  // Up to four places share one row. From five on there are two rows, with half the places rounded
  // up as columns: 9 gives 5.
  for (const RowsCase& c : {RowsCase{0, 0, 0}, RowsCase{3, 1, 3}, RowsCase{4, 1, 4},
                            RowsCase{5, 2, 3}, RowsCase{6, 2, 3}, RowsCase{9, 2, 5}}) {
    const SlotRowsLayout layout = slotRowsLayout(c.n);
    EXPECT_EQ(layout.rows, c.rows) << c.n;
    EXPECT_EQ(layout.columns, c.columns) << c.n;
  }
  EXPECT_EQ(slotPriceLabel(0), "gr\u00E1tis");
  // The amount is in cents and printed with a decimal comma. The escape is a no-break space, so an
  // ordinary space in its place would fail the comparison.
  EXPECT_EQ(slotPriceLabel(250), "+R$\u00A02,50");
}

}  // namespace
}  // namespace slot_layout_test
}  // namespace pdv
