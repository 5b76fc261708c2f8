/*
 * Checks the discount figures computed over a group of order lines, and the lookup that tells
 * whether a campaign can be combined with a payment discount. Lines are built from JSON, so the
 * figures start from the same reader that stored orders use.
 */
#include "core/utils/campaign_discount.h"

#include <gtest/gtest.h>

#include "core/utils/campaign_utils.h"
#include "tests/core/models/catalog/catalog_fixture.h"

namespace pdv {
namespace campaign_discount_test {
namespace {

// An empty campaign text leaves the key out altogether. For the unit KG the quantity is in grams,
// so 1500 means 1.5 kg.
OrderItem line(const char* un, std::int64_t quantity, const std::string& campaign) {
  return OrderItem::fromJson(testing::parseObject(
      std::string(R"({"id": "l", "product": {"product_id": "p", "price_cents": 1000, "un": ")") +
      un + R"("}, "quantity": )" + std::to_string(quantity) +
      R"(, "status_current": "pending", "sub_total_cents": 0, "total_price_cents": 0,
          "created_at": "2024-03-01T15:00:00Z", "updated_at": "2024-03-01T15:00:00Z")" +
      (campaign.empty() ? "" : R"(, "campaign": )" + campaign) + "}"));
}

TEST(CampaignDiscount, FiguresOfAGroupOfLines) {
  const std::vector<OrderItem> none{line("UN", 1, "")};
  EXPECT_FALSE(CampaignDiscount::hasAny(none));
  EXPECT_EQ(CampaignDiscount::percentBps(none), 0);
  EXPECT_EQ(CampaignDiscount::totalDiscountCents(none), 0);

  // The first line has no campaign, so the percentage must come from a later one: 1500, not the
  // sum of 2400. The total is 150 cents times 2 units = 300; the last line has only a percentage
  // and adds nothing.
  const std::vector<OrderItem> secondOnly{
      line("UN", 1, ""), line("UN", 2, R"({"percent_bps": 1500, "discount_cents": 150})"),
      line("UN", 1, R"({"percent_bps": 900})")};
  EXPECT_TRUE(CampaignDiscount::hasAny(secondOnly));
  EXPECT_EQ(CampaignDiscount::percentBps(secondOnly), 1500);
  EXPECT_EQ(CampaignDiscount::totalDiscountCents(secondOnly), 300);

  // 1.5 kg at 401 cents off per kilogram: round(601.5) = 602.
  const std::vector<OrderItem> weighed{line("KG", 1500, R"({"discount_cents": 401})")};
  EXPECT_EQ(CampaignDiscount::percentBps(weighed), 0);
  EXPECT_EQ(CampaignDiscount::totalDiscountCents(weighed), 602);
}

TEST(CampaignUtils, StackingLookupAnswersForThePaymentDiscount) {
  const auto stored = CampaignModel::fromJson(testing::catalogFixture("campaign_model.json"));
  const auto lookup = CampaignUtils::stackingLookup({stored});
  EXPECT_EQ(lookup("prod-1", std::nullopt), true);
  // The full rate applies to every product.
  EXPECT_EQ(lookup("anything", std::nullopt), true);
  // With no campaigns the lookup gives no answer at all, which callers can tell apart from false.
  EXPECT_EQ(CampaignUtils::stackingLookup({})("prod-1", std::nullopt), std::nullopt);
}

}  // namespace
}  // namespace campaign_discount_test
}  // namespace pdv
