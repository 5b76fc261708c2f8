/*
 * Checks which discount one product gets from a list of campaigns. A helper builds each campaign
 * from JSON text, and the loop resolves product "p" twice per row: once for the rate alone, once
 * for the rate with its stacking flag. Both calls must agree on whether there is a discount and on
 * its value, so a change to one that misses the other fails here.
 */
#include "core/utils/campaign_utils.h"

#include <gtest/gtest.h>

#include "tests/core/models/catalog/catalog_fixture.h"

namespace pdv {
namespace campaign_utils_test {
namespace {

// The discount is pasted in as raw JSON, so it has to be a complete object. Id, dates and active
// flags are fixed, which leaves discount and stacking as the only differences between campaigns.
CampaignModel campaign(const std::string& discount, bool stacks) {
  return CampaignModel::fromJson(testing::parseObject(
      R"({"id": "c", "tenant_id": "t", "name": "c",
          "start_at": "2024-01-01T00:00:00Z", "end_at": "2024-12-31T00:00:00Z",
          "recurrence": {"days": [], "tz": "UTC", "start": "", "end": ""},
          "discount": )" +
      discount + R"(, "is_active": true, "is_current": true,
          "stacks_with_payment_discount": )" +
      (stacks ? "true" : "false") +
      R"(, "created_at": "2024-01-01T00:00:00Z", "updated_at": "2024-01-01T00:00:00Z"})"));
}

// Carries a full rate of 1000 and an item rate of 500 for the same product; the larger one, 1000,
// has to win.
const std::string kFull1000 = R"({"kind": "full", "full_discount_bps": 1000,
    "items": [{"id": "i", "kind": "product", "product_id": "p", "discount_bps": 500}]})";
const std::string kProduct1500 =
    R"({"kind": "items", "items": [{"id": "i", "kind": "product", "product_id": "p", "discount_bps": 1500}]})";
const std::string kCategory2000 =
    R"({"kind": "items", "items": [{"id": "i", "kind": "category", "category_id": "cat", "discount_bps": 2000}]})";
// Aims at product "q", so it gives "p" nothing although 3000 is the highest rate in these samples.
const std::string kOther = R"({"kind": "items", "items": [
    {"id": "i", "kind": "product", "product_id": "q", "discount_bps": 3000}]})";

TEST(CampaignUtils, ResolvesTheLargestRateAndStacksOnlyWhenAllTiedCampaignsDo) {
  struct Case {
    const char* name;
    std::vector<CampaignModel> campaigns;
    std::optional<std::string_view> categoryId;
    std::optional<std::int64_t> bps;
    // Compared only in rows that expect a rate; without a match there is no flag to read.
    bool stacks;
  };
  const Case cases[] = {
      {"a product item never lowers a larger full rate",
       {campaign(kFull1000, true)},
       std::nullopt,
       1000,
       true},
      {"tied campaigns: one refuses stacking",
       {campaign(kFull1000, true), campaign(kFull1000, false)},
       std::nullopt,
       1000,
       false},
      {"tied campaigns: both stack",
       {campaign(kFull1000, true), campaign(kFull1000, true)},
       std::nullopt,
       1000,
       true},
      {"a later larger rate wins with its own stacking",
       {campaign(kFull1000, false), campaign(kProduct1500, true)},
       std::nullopt,
       1500,
       true},
      {"a later smaller rate changes nothing",
       {campaign(kProduct1500, true), campaign(kFull1000, false)},
       std::nullopt,
       1500,
       true},
      {"category item ignored without a category id",
       {campaign(kCategory2000, true)},
       std::nullopt,
       std::nullopt,
       false},
      {"category item applies with the category id",
       {campaign(kCategory2000, true), campaign(kProduct1500, false)},
       "cat",
       2000,
       true},
      {"other products give nothing", {campaign(kOther, true)}, "cat", std::nullopt, false},
      {"no campaigns", {}, "cat", std::nullopt, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto match = CampaignUtils::resolveProductDiscount(c.campaigns, "p", c.categoryId);
    EXPECT_EQ(CampaignUtils::resolveProductDiscountBps(c.campaigns, "p", c.categoryId), c.bps);
    // A fatal check, because the block below dereferences c.bps and may do so only when both sides
    // have a value.
    ASSERT_EQ(match.has_value(), c.bps.has_value());
    if (match) {
      EXPECT_EQ(match->discountBps, *c.bps);
      EXPECT_EQ(match->stacksWithPaymentDiscount, c.stacks);
    }
  }
}

}  // namespace
}  // namespace campaign_utils_test
}  // namespace pdv
