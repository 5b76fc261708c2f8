/*
 * Checks the labelled money rows built from the order data of three marketplaces. The row tests
 * read a block from JSON, hand it to its row builder and compare the result flattened into one
 * string, so labels, amounts and order are checked together. A zero or missing amount gives no row
 * in these builders.
 */
#include "core/utils/marketplace_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/models/json/json_text.h"

namespace pdv {
namespace marketplace_rows_test {
namespace {

// The text has to be a JSON object; as_object throws for any other kind of value.
boost::json::object jsonObject(std::string_view text) {
  return parseJsonText(text).as_object();
}

// Writes each row as label=amount; and keeps the order, so an empty list gives an empty string.
std::string describe(const std::vector<MarketplaceRow>& rows) {
  std::string out;
  for (const MarketplaceRow& row : rows) {
    out += row.label + "=" + std::to_string(row.amountCents) + ";";
  }
  return out;
}

TEST(MarketplaceRowsTest, Food99FeeRows) {
  struct Case {
    const char* block;
    const char* rows;
  };
  // The total gives a general row when no itemised fee does, as with a lone service fee of 0 and a
  // total of 300. In the last case 200 + 150 + 1 + 7 already makes 358 and no further row appears.
  // Kinds are matched with their case, so "Service" gets the general label.
  const Case cases[] = {
      {R"({"additional_fees":[{"kind":"tip","amount_cents":500},{"kind":"service","amount_cents":0}]})",
       "Gorjeta=500;"},
      {R"({"additional_fees":[],"total_additional_fee_cents":300})", "Taxa adicional 99=300;"},
      {R"({"additional_fees":[{"kind":"service","amount_cents":0}],"total_additional_fee_cents":300})",
       "Taxa adicional 99=300;"},
      {R"({"total_additional_fee_cents":0})", ""},
      {R"({"additional_fees":[{"kind":"service","amount_cents":200},)"
       R"({"kind":"small_order","amount_cents":150},{"kind":"meal_top_up","amount_cents":1},)"
       R"({"kind":"Service","amount_cents":7}],"total_additional_fee_cents":358})",
       "Taxa de serviço 99=200;Taxa de pedido mínimo 99=150;Complemento de valor mínimo 99=1;"
       "Taxa adicional 99=7;"},
  };
  for (const Case& c : cases) {
    boost::json::object json = jsonObject(c.block);
    // Added to each block here, so the table entries can leave the order id out.
    json["food99_order_id"] = "1";
    EXPECT_EQ(describe(MarketplaceRows::food99FeeRows(OrderFood99::fromJson(json))), c.rows)
        << c.block;
  }
}

TEST(MarketplaceRowsTest, Food99DeliveryTypeLabels) {
  EXPECT_EQ(MarketplaceRows::food99DeliveryTypeLabel(0), "Retirada");
  EXPECT_EQ(MarketplaceRows::food99DeliveryTypeLabel(1), "Entrega pela 99");
  EXPECT_EQ(MarketplaceRows::food99DeliveryTypeLabel(2), "Entrega própria");
  // An unknown code gives no label at all, the same as an absent one, instead of falling back to a
  // known type.
  EXPECT_FALSE(MarketplaceRows::food99DeliveryTypeLabel(3));
  EXPECT_FALSE(MarketplaceRows::food99DeliveryTypeLabel(std::nullopt));
}

TEST(MarketplaceRowsTest, IfoodSponsorshipRows) {
  // Sponsor names are trimmed and lowercased, accented letters included, and a blank name leaves
  // the bare label. Rows follow the order of the benefits, and a benefit without sponsorships is
  // passed over.
  const OrderIfood block = OrderIfood::fromJson(jsonObject(R"({"benefits":[
      {"sponsorships":[{"name":" IFOOD ","amount_cents":300},{"name":"Loja SÃO JOÃO","amount_cents":200}]},
      {"sponsorships":[{"name":"  ","amount_cents":50},{"name":"X","amount_cents":0},{"name":"Y"}]},
      {"id":"no-sponsors"}]})"));
  EXPECT_EQ(describe(MarketplaceRows::ifoodDiscountRows(block)),
            "Desconto ifood=300;Desconto loja são joão=200;Desconto=50;");
  EXPECT_EQ(MarketplaceRows::ifoodSponsorshipLabel(std::nullopt), "Desconto");
  EXPECT_TRUE(MarketplaceRows::ifoodDiscountRows(OrderIfood{}).empty());
}

TEST(MarketplaceRowsTest, QueranaFoodCouponLabelsAndRows) {
  struct Case {
    const char* coupon;
    const char* label;
  };
  // The provider adds its part only when it is exactly "store" or "marketplace"; "Store" adds
  // nothing. Brackets appear only after a name: with a blank one the marketplace follows the label
  // directly.
  const Case cases[] = {
      {R"({"name":"  Semana  ","provider":"store"})", "Desconto Semana (loja)"},
      {R"({"name":"Frete","provider":"marketplace"})", "Desconto Frete (querana food)"},
      {R"({"name":"Frete","provider":"Store"})", "Desconto Frete"},
      {R"({"name":" ","provider":"marketplace"})", "Desconto querana food"},
      {R"({"provider":"other"})", "Desconto"},
      {"{}", "Desconto"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MarketplaceRows::queranaFoodCouponLabel(
                  OrderQueranaFoodCoupon::fromJson(jsonObject(c.coupon))),
              c.label)
        << c.coupon;
  }
  // B has no discount and C has 0, so only the first and last coupons give rows; a single cent is
  // enough for one.
  const OrderQueranaFood block = OrderQueranaFood::fromJson(jsonObject(R"({"coupons":[
      {"name":"A","provider":"store","discount_cents":300},{"name":"B"},
      {"name":"C","discount_cents":0},{"provider":"marketplace","discount_cents":1}]})"));
  EXPECT_EQ(describe(MarketplaceRows::queranaFoodDiscountRows(block)),
            "Desconto A (loja)=300;Desconto querana food=1;");
}

}  // namespace
}  // namespace marketplace_rows_test
}  // namespace pdv
