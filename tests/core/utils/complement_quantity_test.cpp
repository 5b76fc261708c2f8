/*
 * Checks the rules for adding and removing complements of an order line and for the lowest price
 * that required groups add to it. The list operations work on order complements and are compared
 * as JSON text, so position and omitted fields count as much as quantities. Small local structs
 * stand for the catalog records: the rules read their fields by name and do not depend on one
 * fixed catalog type.
 */
#include "core/utils/complement_quantity.h"

#include <gtest/gtest.h>

#include "core/models/json/json_text.h"
#include "tests/core/models/order/order_line_test_support.h"

namespace pdv {
namespace complement_quantity_test {
namespace {

using testing::jsonObject;
using testing::makeLine;

// Shapes of the catalog records the rules read.
struct FakeComplement {
  std::string id;
  std::string name;
  std::int64_t priceCents = 0;
  bool isUnique = false;
};

struct FakeGroupItem {
  std::int64_t priceCents = 0;
  // Empty means the item sets no maximum of its own. That differs from a negative value, which
  // lets no unit be taken.
  std::optional<std::int64_t> maxQuantity;
  bool isActive = true;
};

struct FakeGroup {
  std::int64_t minValue = 0;
  // For requiredGroupsMin a 0 here means that the group has no maximum, whereas canIncrementOption
  // takes a group maximum of 0 as already full.
  std::int64_t maxValue = 0;
  bool required = true;
  std::vector<FakeGroupItem> items;
  bool isActive = true;
};

std::string texts(const std::vector<OrderComplement>& list) {
  boost::json::array out;
  for (const auto& c : list) {
    out.emplace_back(c.toJson());
  }
  return toJsonText(out);
}

// A unit fits when the group total is below the group maximum and the option's own count is below
// the smaller of the item and group maximums. With current 1, group maximum 2, total 1 and item
// maximum 5 the option's limit is 2, so one more fits; with current 2 it does not.
TEST(ComplementQuantityRules, CanIncrementOption) {
  struct Case {
    std::int64_t current, groupMax, groupTotal;
    std::optional<std::int64_t> itemMax;
    bool expected;
  };
  const Case cases[] = {
      {1, 3, 3, std::nullopt, false},  // group full
      {1, 3, 1, 1, false},             // option full
      {1, 2, 1, 5, true},              // limit is the group's 2
      {2, 2, 1, 5, false},
      {0, 0, 0, std::nullopt, false},  // a group of maximum 0 never takes a unit
      {0, 3, 2, 1, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(
        ComplementQuantity::canIncrementOption(c.current, c.groupMax, c.groupTotal, c.itemMax),
        c.expected)
        << c.current << "/" << c.groupMax << "/" << c.groupTotal;
  }
}

TEST(ComplementQuantityRules, IncrementAndDecrementReturnNewLists) {
  OrderComplement bacon = OrderComplement::fromJson(jsonObject(
      R"({"complement_id":"bacon","name":"Bacon","price_cents":300,"quantity":2,"is_unique":false,)"
      R"("taxation":{"ncm":"1"},"external_code":"B"})"));
  // Together with the taxation and the external code above, this flag shows whether a changed
  // element is rebuilt without its extra data.
  bacon.isDividerShare = true;
  const OrderComplement egg = OrderComplement::fromJson(
      jsonObject(R"({"complement_id":"egg","name":"Ovo","price_cents":200,"quantity":1})"));
  const std::vector<OrderComplement> list = {bacon, egg};
  // Taken before any operation, to compare with the same list at the end.
  const std::string before = texts(list);

  // The id is already held, so only the quantity moves, from 2 to 3; the name, price and
  // uniqueness of the record passed in are ignored.
  const auto more = ComplementQuantity::increment(list, FakeComplement{"bacon", "X", 1, true});
  // Same position, same name and price as held; a clean element.
  EXPECT_EQ(texts(more),
            R"([{"complement_id":"bacon","name":"Bacon","price_cents":300,"quantity":3,)"
            R"("is_unique":false},{"complement_id":"egg","name":"Ovo","price_cents":200,)"
            R"("quantity":1,"is_unique":false}])");
  EXPECT_FALSE(more[0].isDividerShare);

  // An id not yet held is appended at the end with quantity 1 and takes its name, price and
  // uniqueness from the record.
  const auto added =
      ComplementQuantity::increment(list, FakeComplement{"cheese", "Queijo", 250, true});
  EXPECT_EQ(added.size(), 3u);
  EXPECT_EQ(
      toJsonText(added[2].toJson()),
      R"({"complement_id":"cheese","name":"Queijo","price_cents":250,"quantity":1,"is_unique":true})");

  const auto less = ComplementQuantity::decrement(list, "bacon");
  EXPECT_EQ(less[0].quantity, 1);
  EXPECT_FALSE(less[0].taxation.has_value());
  // Egg has quantity 1, so one step down removes the element instead of leaving it with 0.
  const auto removed = ComplementQuantity::decrement(list, "egg");
  ASSERT_EQ(removed.size(), 1u);
  EXPECT_EQ(removed[0].id, "bacon");
  // An unknown id gives back an equal list, extra fields of bacon included, since nothing is
  // rebuilt.
  EXPECT_EQ(texts(ComplementQuantity::decrement(list, "ghost")), before);

  EXPECT_EQ(texts(list), before) << "the input is never changed";
  EXPECT_EQ(ComplementQuantity::quantityOf(list, "bacon"), 2);
  EXPECT_EQ(ComplementQuantity::quantityOf(list, "ghost"), 0);
}

TEST(ComplementQuantityRules, ItemExtrasEqualsTheLineAddons) {
  const OrderItem line = makeLine(
      "KG", 1000, 500, 0, 0,
      R"({"complements":[{"complement_id":"c","name":"x","price_cents":300,"quantity":2}],)"
      R"("compositions_grouped":[{"name":"g","items":[{"product_composition_group_item_id":"i",)"
      R"("quantity":3,"price_cents":50,"ingredient_id":"i","ingredient_name":"n"}]}]})");
  // Complements and composition items both count: 2 * 300 + 3 * 50 = 750. The next check ties this
  // sum to the one the order line computes itself.
  EXPECT_EQ(ComplementQuantity::itemExtrasCents(line), 750);
  EXPECT_EQ(ComplementQuantity::itemExtrasCents(line), line.addonsCents());
}

TEST(ComplementQuantityRules, RequiredGroupsMin) {
  struct Case {
    const char* label;
    std::vector<FakeGroup> groups;
    std::int64_t cents;
    bool varies;
  };
  // Two units are required and the 200 item has no maximum, so both come from it, giving 400. The
  // dearer items make the price vary.
  const FakeGroup example{2, 3, true, {{300, 1, true}, {500, {}, true}, {200, {}, true}}};
  FakeGroup fixed{2, 2, true, {{200, {}, true}, {200, {}, true}}};
  FakeGroup inactive = example;
  inactive.isActive = false;
  FakeGroup optional = example;
  optional.required = false;
  FakeGroup minZero = example;
  minZero.minValue = 0;
  // Five units are asked for, but the active items allow only two at 100 and one at 300; the item
  // at 50 is inactive and is passed over.
  const FakeGroup capped{5, 0, true, {{100, 2, true}, {300, 1, true}, {50, 1, false}}};
  const FakeGroup unbounded{150, 0, true, {{1, {}, true}, {2, {}, true}}};
  // The required unit can be the free one, so the minimum is 0, and varies stays false although
  // another item costs 10.
  const FakeGroup free{1, 3, true, {{0, {}, true}, {10, {}, true}}};
  // With -3 the item at 100 yields no unit, and both units come from the one at 10.
  const FakeGroup negativeMax{2, 2, true, {{100, -3, true}, {10, {}, true}}};

  const Case cases[] = {
      {"example", {example}, 400, true},
      {"fixed price", {fixed}, 400, false},
      {"empty", {}, 0, false},
      {"inactive, optional and min 0 add nothing", {inactive, optional, minZero}, 0, false},
      // Items run out before the minimum is reached: what was taken counts.
      {"item maximums", {capped}, 2 * 100 + 300, true},
      {"no group maximum: 99 per item", {unbounded}, 99 * 1 + 51 * 2, true},
      {"free items never vary", {free}, 0, false},
      {"sums over groups", {example, fixed}, 800, true},
      {"negative item maximum takes nothing", {negativeMax}, 20, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const RequiredGroupsMin min = ComplementQuantity::requiredGroupsMin(c.groups);
    EXPECT_EQ(min.cents, c.cents);
    EXPECT_EQ(min.varies, c.varies);
  }
  // The groups may also come as an optional; an empty one counts like an empty list.
  const RequiredGroupsMin absent =
      ComplementQuantity::requiredGroupsMin(std::optional<std::vector<FakeGroup>>());
  EXPECT_EQ(absent.cents, 0);
  EXPECT_FALSE(absent.varies);
}

}  // namespace
}  // namespace complement_quantity_test
}  // namespace pdv
