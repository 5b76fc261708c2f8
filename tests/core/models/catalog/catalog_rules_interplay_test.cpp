// The order-side rules are templates over the catalog records; these cases
// run them on the real records so a renamed field breaks here, not later.

#include <gtest/gtest.h>

#include "core/models/catalog/payment_model.h"
#include "core/models/catalog/product_model.h"
#include "core/utils/complement_quantity.h"
#include "core/utils/payment_utils.h"
#include "tests/core/models/catalog/catalog_fixture.h"

namespace pdv {
namespace catalog_rules_interplay_test {
namespace {

TEST(CatalogRulesInterplay, RequiredGroupsMinOverCompositionGroups) {
  // One required group, minimum 2, maximum 3, items 300 (at most 1), 500, 200.
  const auto product = ProductModel::fromJson(testing::parseObject(R"({
      "id": "p", "tenant_id": "t", "category_id": "c", "name": "n", "slug": "s",
      "created_at": "2024-01-01T00:00:00Z", "updated_at": "2024-01-01T00:00:00Z",
      "composition_groups": [{"id": "g", "name": "n", "min_value": 2, "max_value": 3,
        "required": true, "items": [
          {"id": "a", "ingredient_id": "i", "price_cents": 300, "max_quantity": 1},
          {"id": "b", "ingredient_id": "i", "price_cents": 500},
          {"id": "c", "ingredient_id": "i", "price_cents": 200}]}]})"));
  const auto min = ComplementQuantity::requiredGroupsMin(product.compositionGroups);
  EXPECT_EQ(min.cents, 400);
  EXPECT_TRUE(min.varies);
  // A product without groups adds nothing.
  EXPECT_EQ(
      ComplementQuantity::requiredGroupsMin(std::optional<std::vector<CompositionGrouped>>{}).cents,
      0);
}

TEST(CatalogRulesInterplay, PdvFeeAndChannelDiscountOfAPaymentMethod) {
  const auto method = PaymentModel::fromJson(testing::catalogFixture("payment_model.json"));
  const auto fee = PaymentUtils::getPdvFee(method);
  ASSERT_TRUE(fee.has_value());
  EXPECT_EQ(fee->calculateTotalCents(999), 75);
  const auto discount = PaymentUtils::getDiscountFor(method, "ifood", "s-1");
  ASSERT_TRUE(discount.has_value());
  EXPECT_EQ(discount->percentBps, 500);
  EXPECT_FALSE(PaymentUtils::getDiscountFor(method, "site", "s-1").has_value());
}

}  // namespace
}  // namespace catalog_rules_interplay_test
}  // namespace pdv
