/*
 * Checks ResourceType and EventType through their public calls: wire keys, pull order, display
 * names and log text. A kind goes out through jsonKey() and must come back the same through
 * fromJsonKey(), so the two mappings cannot drift apart. Lookups are exact and case-sensitive, and
 * text that is no key gives an empty optional, not a default kind.
 */
#include "core/sync/resource_type.h"

#include <gtest/gtest.h>

#include <set>

namespace pdv {
namespace resource_type_test {
namespace {

TEST(ResourceTypeTest, WireKeysRoundTripAndAreExact) {
  std::set<std::string_view> keys;
  for (ResourceType type : ResourceType::values()) {
    keys.insert(type.jsonKey());
    auto back = ResourceType::fromJsonKey(type.jsonKey());
    ASSERT_TRUE(back.has_value()) << type.toString();
    EXPECT_EQ(*back, type);
  }
  // The set drops duplicates, so a size of kCount also proves that no two kinds share a key.
  EXPECT_EQ(keys.size(), ResourceType::kCount);

  // This kind's wire key differs from its name: "print" is accepted and "prints" is not.
  EXPECT_EQ(ResourceType::fromJsonKey("print"), ResourceType(ResourceType::prints));
  EXPECT_FALSE(ResourceType::fromJsonKey("prints").has_value());
  EXPECT_FALSE(ResourceType::fromJsonKey("Orders").has_value());
  EXPECT_EQ(ResourceType::fromJsonKey("schedule-groups"),
            ResourceType(ResourceType::scheduleGroups));
}

TEST(ResourceTypeTest, PullableInOrderHoldsTheTwentyFivePullKinds) {
  const auto& pull = ResourceType::pullableInOrder();
  ASSERT_EQ(pull.size(), 25u);
  EXPECT_EQ(pull.front(), ResourceType::tenants);
  EXPECT_EQ(pull.back(), ResourceType::kitchenTickets);
  for (std::size_t i = 0; i < pull.size(); ++i) {
    EXPECT_TRUE(pull[i].pullable());
    // Sorted by sync order, they come out in declaration order.
    EXPECT_EQ(pull[i].position(), static_cast<int>(i));
    if (i > 0) {
      // Strictly less, so two pulled kinds may not share a sync order.
      EXPECT_LT(pull[i - 1].syncOrder(), pull[i].syncOrder());
    }
  }
  EXPECT_FALSE(ResourceType(ResourceType::notifications).pullable());
  // The sync order is a number of its own, not an index: 106 lies far beyond the 25 list
  // positions.
  EXPECT_EQ(ResourceType(ResourceType::courierSettlements).syncOrder(), 106);
}

TEST(ResourceTypeTest, DisplayNamesAndLogForms) {
  EXPECT_EQ(ResourceType::displayNameFromKey("orders"), "Pedidos");
  // Text that is no wire key comes back unchanged, even when it resembles a display name.
  EXPECT_EQ(ResourceType::displayNameFromKey("pedidos"), "pedidos");
  EXPECT_EQ(ResourceType::displayNameFromKey("cashier-movements"), "Movimentações");
  EXPECT_EQ(ResourceType(ResourceType::cashierMovements).toString(),
            "ResourceType.cashierMovements");
  EXPECT_EQ(EventType(EventType::rpc).toString(), "EventType.rpc");
}

TEST(EventTypeTest, FromStringIsExact) {
  EXPECT_EQ(EventType::fromString("sync"), EventType(EventType::sync));
  EXPECT_EQ(EventType::fromString("ping"), EventType(EventType::ping));
  EXPECT_EQ(EventType::fromString("rpc"), EventType(EventType::rpc));
  EXPECT_FALSE(EventType::fromString("RPC").has_value());
  EXPECT_FALSE(EventType::fromString("").has_value());
}

}  // namespace
}  // namespace resource_type_test
}  // namespace pdv
