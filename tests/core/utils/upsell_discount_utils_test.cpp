/*
 * Checks how an upsell's discount is worked out for one order line and how applying it rewrites
 * that line. The first test only computes the amount from the line; the second stores it, clears
 * competing discounts and sets a new total. Amounts are whole cents and rates are basis points, so
 * 1500 means 15 %.
 */
#include "core/utils/upsell_discount_utils.h"

#include <gtest/gtest.h>

#include "tests/core/models/order/order_line_test_support.h"

namespace pdv {
namespace upsell_discount_utils_test {
namespace {

using testing::makeLine;

// The opening of a line's extra keys with an upsell block; the caller closes
// the block (with its rate and amount) and the object.
std::string upsell(const char* rateAndAmount) {
  // rateAndAmount starts with its own comma and ends with the brace that closes the upsell block,
  // as in ,"discount_bps":1500}. With neither rate nor amount it is just the closing brace.
  return std::string(R"({"upsell":{"upsell_id":"u","name":"n","offer_id":"o","offer_title":"t")") +
         rateAndAmount;
}

// The product is cut down, not rounded: 1990 × 1500 / 10000 = 298.5 gives 298, and 999 at 10 % is
// 99.9 and gives 99.
TEST(UpsellLineDiscount, RateDropsTheFractionOfTheProductPart) {
  // Inserted at position 1 of the extra keys, just after the opening brace, so it sits beside the
  // upsell block. On two pieces it adds 200 to the 2000 of the product; discounting the whole 2200
  // would give 220 instead of 200.
  const char* addon =
      R"("complements":[{"complement_id":"c","name":"x","price_cents":100,"quantity":1}])";
  struct Case {
    const char* label;
    OrderItem line;
    std::int64_t expected;
  };
  const Case cases[] = {
      {"1990 at 15 %",
       makeLine("UN", 1990, 1, 1990, 1990, upsell(R"(,"discount_bps":1500})") + "}"), 298},
      {"999 at 10 %", makeLine("UN", 999, 1, 999, 999, upsell(R"(,"discount_bps":1000})") + "}"),
       99},
      // The add-ons (100 × 2 pieces) are not discounted.
      {"add-ons excluded",
       makeLine("UN", 1000, 2, 2200, 2200,
                upsell(R"(,"discount_bps":1000})").insert(1, std::string(addon) + ",") + "}"),
       200},
      {"rate on a base of 0 ignores the fixed amount",
       makeLine("UN", 0, 1, 0, 0,
                upsell(R"(,"discount_bps":1000,"discount_amount_cents":50})") + "}"),
       0},
      {"no rate: the fixed amount",
       makeLine("UN", 1000, 1, 1000, 1000, upsell(R"(,"discount_amount_cents":50})") + "}"), 50},
      {"no rate, no amount", makeLine("UN", 1000, 1, 1000, 1000, upsell("}") + "}"), 0},
      {"no upsell", makeLine("UN", 1000, 1, 1000, 1000), 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(upsellLineDiscountCents(c.line), c.expected) << c.label;
  }
}

TEST(ApplyUpsellPricing, ReplacesTheCampaignAndReprices) {
  // The line starts with a 10 % campaign already taken off: 1990 - 199 = 1791. The upsell's 15 %
  // is taken from 1990 again, since 15 % of 1791 would be 268.
  OrderItem line = makeLine("UN", 1990, 1, 1990, 1791,
                            upsell(R"(,"discount_bps":1500})") +
                                R"(,"campaign":{"percent_bps":1000,"discount_cents":199}})");
  line.isManualDiscount = true;
  EXPECT_TRUE(applyUpsellPricing(line));
  // The computed amount is written back into the upsell block, which came with a rate only.
  EXPECT_EQ(line.upsell->discountAmountCents, 298);
  EXPECT_FALSE(line.campaign.has_value());
  EXPECT_FALSE(line.isManualDiscount);
  EXPECT_EQ(line.totalPriceCents, 1990 - 298);

  // Without an upsell the call returns false and must leave the campaign, the manual flag and the
  // total as they were.
  OrderItem plain = makeLine("UN", 1000, 1, 1000, 900, R"({"campaign":{"discount_cents":100}})");
  plain.isManualDiscount = true;
  EXPECT_FALSE(applyUpsellPricing(plain));
  EXPECT_TRUE(plain.campaign.has_value());
  EXPECT_TRUE(plain.isManualDiscount);
  EXPECT_EQ(plain.totalPriceCents, 900);
}

}  // namespace
}  // namespace upsell_discount_utils_test
}  // namespace pdv
