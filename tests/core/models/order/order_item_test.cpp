/*
 * Checks an order line through its three tasks: reading and writing JSON, converting prices
 * between the memory form and the wire form, and deriving what the screen shows. In memory the
 * sub-total includes the add-ons, the total is after discounts, and the campaign discount is per
 * unit of amount. On the wire the sub-total leaves the add-ons out, the total is before discounts,
 * and the campaign discount covers the whole line. toWireJson converts one way, and fromWireJson
 * converts back through the same rules as adoptWirePricing, so the two directions must change
 * together.
 */
#include "core/models/order/order_item.h"

#include <gtest/gtest.h>

#include "core/exceptions/app_exception.h"
#include "core/models/json/json_format_error.h"
#include "core/models/json/json_text.h"
#include "tests/core/models/order/order_line_test_support.h"

namespace pdv {
namespace order_item_test {
namespace {

using testing::jsonObject;
using testing::makeLine;

// Every key of the line and its nested records, in declaration order, so a
// read → write must give the same text back.
constexpr std::string_view kFullLine =
    R"({"id":"line-1","product":{"product_id":"prod-pizza","name":"Grande","category_id":"cat-1",)"
    R"("category_name":"Pizzas","price_cents":5000,"can_divide":true,"un":"UN","external_code":"P1",)"
    R"("complement_enable":false,"complement_limit":3,"parent_id":"prod-base","parent_name":"Pizza",)"
    R"("grid_id":"grid-1","grid_name":"Tamanho","grid_variation_id":"var-1",)"
    R"("grid_variation_name":"Grande"},"quantity":2,)"
    R"("complements":[{"complement_id":"c-1","name":"Borda","price_cents":500,"quantity":1,)"
    R"("is_unique":true,"taxation":{"ncm":"19059090","ibpt_federal":13.45,"ibpt_state":18.0,)"
    R"("cest":"1700100","cfop":"5102","origin":"0","icms_cst":"102","icms_aliquot":18.0,)"
    R"("reduction":0.5,"pis_cofins_cst":"49","pis_aliquot":0.65,"cofins_aliquot":3.0,"cst":"000",)"
    R"("c_class_trib":"000001","ibs":{"uf":{"aliquot":0.1,"reduction":0.0},"mun":{"aliquot":0.05}},)"
    R"("cbs":{"aliquot":0.9,"reduction":0.2}},"external_code":"B1"}],)"
    R"("compositions":[{"id":"comp-row","product_composition_id":"pc-1","removed":true,)"
    R"("ingredient_id":"ing-1","ingredient_name":"Cebola","ingredient_quantity":1,)"
    R"("ingredient_external_code":"CB"}],)"
    R"("compositions_grouped":[{"id":"grp-1","name":"Molhos","min_value":1,"max_value":2,)"
    R"("required":true,"items":[{"id":"gi-row","product_composition_group_item_id":"gi-1",)"
    R"("quantity":1,"price_cents":150,"ingredient_id":"ing-2","ingredient_name":"Barbecue",)"
    R"("ingredient_quantity":30,"ingredient_external_code":"BBQ"}]}],)"
    R"("questions":[{"id":"q-row","product_question_id":"q-1","name":"Ponto","required":true,)"
    R"("product_question_option_id":"opt-1","option_label":"Ao ponto","position":1}],)"
    R"("divider":{"divider_id":"div-1","code":"d5a1c7f0-3e2b-4f9a-8c6d-1b2a3c4d5e6f","quantity":2,)"
    R"("maintain_greater_price":true,"can_complement_unit_item":false},)"
    R"("combo":{"combo_id":"combo-1","code":"0f1e2d3c-4b5a-4968-8776-a5b4c3d2e1f0","name":"Combo",)"
    R"("price_cents":7000,"item_id":"slot-1","item_name":"Pizza","item_min_value":1,)"
    R"("item_max_value":1,"observation":"sem pressa"},"printers":["cozinha","bar"],)"
    R"("observation":"bem assada","enable_service_charge":false,"service_charge_cents":130,)"
    R"("campaign":{"percent_bps":1000,"discount_cents":500},"payment_discount_cents":45,)"
    R"("upsell":{"upsell_id":"up-1","name":"Leve mais","offer_id":"of-1","offer_title":"Refri",)"
    R"("discount_bps":1500,"discount_amount_cents":150,"max_quantity":1},)"
    R"("status_current":"pending","sub_total_cents":11300,"total_price_cents":10150,)"
    R"("created_at":"2024-03-01T15:00:00.000Z","updated_at":"2024-03-01T15:05:00.123456Z"})";

TEST(OrderItemJson, ReadThenWriteGivesTheSameTextForEveryKey) {
  const OrderItem line = OrderItem::fromJson(jsonObject(kFullLine));
  // The comparison is on text, so it also fixes the key order, the form of reals such as 18.0, and
  // the fraction of a second: microseconds are kept when present, otherwise three digits are
  // written.
  EXPECT_EQ(toJsonText(line.toJson()), kFullLine);
  // And once more, from the written form.
  EXPECT_EQ(toJsonText(OrderItem::fromJson(line.toJson()).toJson()), kFullLine);
}

// A key with null is treated as missing, both for "name" and for "complements", and is not written
// back. The unknown key is ignored and lost. The creation time 12:00 at offset -03:00 is the same
// instant as 15:00 UTC and is written in UTC.
TEST(OrderItemJson, MinimalLineWritesOnlyRequiredKeysAndDefaults) {
  const OrderItem line = OrderItem::fromJson(jsonObject(
      R"({"id":"l","product":{"product_id":"p","price_cents":100,"name":null},"quantity":2.9,)"
      R"("complements":null,"sub_total_cents":200,"total_price_cents":-12.7,)"
      R"("created_at":"2024-03-01T12:00:00-03:00","updated_at":"2024-03-01T15:00:00Z",)"
      R"("unknown_key":1})"));
  EXPECT_EQ(line.quantity, 2);  // a real is truncated toward zero
  EXPECT_EQ(line.totalPriceCents, -12);
  EXPECT_EQ(toJsonText(line.toJson()),
            R"({"id":"l","product":{"product_id":"p","price_cents":100,"can_divide":false,)"
            R"("complement_enable":true},"quantity":2,"enable_service_charge":true,)"
            R"("sub_total_cents":200,"total_price_cents":-12,)"
            R"("created_at":"2024-03-01T15:00:00.000Z","updated_at":"2024-03-01T15:00:00.000Z"})");
}

// Both flags exist in memory alone. They are planted in the input under snake case and camel case,
// so a reader that began to accept either spelling would be noticed.
TEST(OrderItemJson, LocalOnlyFlagsAreNeitherReadNorWritten) {
  boost::json::object json = jsonObject(kFullLine);
  json["is_manual_discount"] = true;
  json["isManualDiscount"] = true;
  json["complements"].as_array()[0].as_object()["is_divider_share"] = true;
  json["complements"].as_array()[0].as_object()["isDividerShare"] = true;
  OrderItem line = OrderItem::fromJson(json);
  EXPECT_FALSE(line.isManualDiscount);
  EXPECT_FALSE(line.complements->at(0).isDividerShare);

  // The flags are now set on the record itself, because after the read they are false and a writer
  // that skips false values would go unnoticed.
  line.isManualDiscount = true;
  line.complements->at(0).isDividerShare = true;
  // The fragments leave out the first letter so that one search finds both "manual" and "Manual".
  // They cannot match a legitimate key: the line has a "divider", but no key that continues as a
  // divider share.
  for (const std::string& text : {toJsonText(line.toJson()), toJsonText(line.toWireJson())}) {
    EXPECT_EQ(text.find("anual"), std::string::npos) << text;
    EXPECT_EQ(text.find("ivider_share"), std::string::npos) << text;
    EXPECT_EQ(text.find("ividerShare"), std::string::npos) << text;
  }
}

// Each row breaks one thing in an otherwise complete line, so the key named in the message can
// come only from that change. For nested records the innermost key is looked for, such as "code"
// inside the divider.
TEST(OrderItemJson, ReaderFailuresNameTheKeyAndBuildNothing) {
  struct Case {
    const char* label;
    const char* patch;  // merged over a valid line
    const char* keyInMessage;
  };
  // A null quantity fails as a missing one does, since the key is required. 1e300 is a valid real
  // but has no 64-bit integer value, and 9223372036854775808 is one more than INT64_MAX, so both
  // must be refused instead of wrapping.
  const Case cases[] = {
      {"missing quantity", R"({"quantity":null})", "key \"quantity\""},
      {"quantity as digits", R"({"quantity":"2"})", "key \"quantity\""},
      {"quantity beyond 64 bits", R"({"quantity":1e300})", "key \"quantity\""},
      {"total above INT64_MAX", R"({"total_price_cents":9223372036854775808})",
       "key \"total_price_cents\""},
      {"group without items", R"({"compositions_grouped":[{"name":"Molhos"}]})", "key \"items\""},
      {"complement not an object", R"({"complements":[1]})", "key \"complements\""},
      {"observation as a number", R"({"observation":12})", "key \"observation\""},
      {"product price missing", R"({"product":{"product_id":"p"}})", "key \"price_cents\""},
      {"bad date", R"({"created_at":"ontem"})", "key \"created_at\""},
      {"divider without code", R"({"divider":{"divider_id":"d","quantity":2}})", "key \"code\""},
      {"printers with a number", R"({"printers":["a",2]})", "key \"printers\""},
  };
  for (const Case& c : cases) {
    boost::json::object json = jsonObject(kFullLine);
    // The patch replaces whole top-level values and does not merge deeper. A patched "product"
    // therefore loses its price along with its other keys, which is what the missing-price row
    // relies on.
    for (const auto& [key, value] : jsonObject(c.patch)) {
      json[key] = value;
    }
    try {
      (void)OrderItem::fromJson(json);
      // Runs only if the reader returned. The failure is recorded without an exception, so the
      // following rows are still checked.
      ADD_FAILURE() << c.label << ": the reader accepted it";
    } catch (const JsonFormatError& e) {
      EXPECT_NE(std::string(e.what()).find(c.keyInMessage), std::string::npos)
          << c.label << ": " << e.what();
    }
  }
}

// The two worked examples, in both pricing forms.
TEST(OrderItemPricing, WorkedExamplesInMemoryAndOnTheWire) {
  // Each row holds the memory line, the add-ons per unit and per line, and then the three values
  // the wire must show.
  struct Case {
    const char* label;
    OrderItem line;
    std::int64_t addonsCents, addonsLineCents;
    std::int64_t wireSubTotal, wireTotal, wireDiscount;
    std::int64_t memoryDiscount;  // per unit of amount, back from the wire
  };
  // Pieces: 1000 × 2 plus add-ons 200 × 2 gives sub-total 2400, and less 100 × 2 gives total 2200;
  // the wire shows 2000, 2400 and 200. Weight: 4000 × 1.5 plus 300 gives 6300, and less 400 × 1.5
  // gives 5700; the wire shows 6000, 6300 and 600. Add-ons are multiplied by the count of pieces
  // but charged once on a weighed line.
  const Case cases[] = {
      {"2 UN, add-on 200, 10 %",
       makeLine("UN", 1000, 2, 2400, 2200,
                R"({"complements":[{"complement_id":"c","name":"Bacon","price_cents":200,)"
                R"("quantity":1}],"campaign":{"percent_bps":1000,"discount_cents":100}})"),
       200, 400, 2000, 2400, 200, 100},
      {"1.5 kg at 4000, add-on 300, 10 %",
       makeLine("KG", 4000, 1500, 6300, 5700,
                R"({"complements":[{"complement_id":"c","name":"Granola","price_cents":300,)"
                R"("quantity":1}],"campaign":{"percent_bps":1000,"discount_cents":400}})"),
       300, 300, 6000, 6300, 600, 400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(c.line.addonsCents(), c.addonsCents);
    EXPECT_EQ(c.line.addonsLineCents(), c.addonsLineCents);
    // The product part as UnitType computes it plus the add-ons of the line.
    EXPECT_EQ(c.line.unit().lineTotalCents(c.line.product.priceCents, c.line.quantity) +
                  c.line.addonsLineCents(),
              c.line.subTotalCents);

    // The wire keys have the same names as the stored ones but other meanings: its total equals
    // the memory sub-total. Mixing the two forms would therefore read without an error and give
    // wrong prices.
    const boost::json::object wire = c.line.toWireJson();
    EXPECT_EQ(wire.at("sub_total_cents").as_int64(), c.wireSubTotal);
    EXPECT_EQ(wire.at("total_price_cents").as_int64(), c.wireTotal);
    EXPECT_EQ(wire.at("campaign").at("discount_cents").as_int64(), c.wireDiscount);
    EXPECT_EQ(wire.at("campaign").at("percent_bps").as_int64(), 1000);

    // Reading back starts from the wire total: 2400 becomes the sub-total again, 2400 - 200 the
    // total, and 200 / 2 the discount per unit.
    const OrderItem back = OrderItem::fromWireJson(wire);
    EXPECT_EQ(back.subTotalCents, c.line.subTotalCents);
    EXPECT_EQ(back.totalPriceCents, c.line.totalPriceCents);
    EXPECT_EQ(back.campaign->discountCents, c.memoryDiscount);
    // Comparing the whole text catches a change outside the pricing fields as well.
    EXPECT_EQ(toJsonText(back.toJson()), toJsonText(c.line.toJson()));
  }
}

// The stored and wire objects must match key by key in order, because the pricing values are
// replaced where they stand. The line has no "canceled" status, which would remove a key and make
// the sizes differ.
TEST(OrderItemPricing, WireFormChangesOnlyThePricingKeysInPlace) {
  const OrderItem line = OrderItem::fromJson(jsonObject(kFullLine));
  const boost::json::object stored = line.toJson();
  const boost::json::object wire = line.toWireJson();
  // The loop below moves both iterators but tests just one for the end, so unequal sizes must stop
  // the test here.
  ASSERT_EQ(stored.size(), wire.size());
  auto s = stored.begin();
  auto w = wire.begin();
  for (; s != stored.end(); ++s, ++w) {
    EXPECT_EQ(s->key(), w->key());
  }
  // Add-ons: (500 + 150) per piece × 2.
  EXPECT_EQ(wire.at("sub_total_cents").as_int64(), 11300 - 1300);
  // The wire total is the stored sub-total, before discounts. The stored total 10150 is 11300 less
  // 500 × 2 for the campaign and 150 for the upsell.
  EXPECT_EQ(wire.at("total_price_cents").as_int64(), 11300);
  // The discount of 500 per piece becomes 1000 for two pieces, while the rate stays as it is.
  EXPECT_EQ(toJsonText(wire.at("campaign")), R"({"percent_bps":1000,"discount_cents":1000})");
  // Upsell, payment discount and service charge travel as they are.
  EXPECT_EQ(wire.at("upsell"), stored.at("upsell"));
  EXPECT_EQ(wire.at("payment_discount_cents"), stored.at("payment_discount_cents"));
  EXPECT_EQ(wire.at("service_charge_cents"), stored.at("service_charge_cents"));
}

TEST(OrderItemPricing, WireFormEdgeCases) {
  // Sub-total below the add-ons (after a manual edit): never a negative value.
  const OrderItem belowAddons = makeLine(
      "UN", 1000, 2, 300, 300,
      R"({"complements":[{"complement_id":"c","name":"x","price_cents":200,"quantity":1}]})");
  // Subtracting the add-ons would give 300 - 200 × 2 = -100, which is raised to 0.
  EXPECT_EQ(belowAddons.toWireJson().at("sub_total_cents").as_int64(), 0);

  // A rate without an amount goes out unchanged and comes back with 0.
  const OrderItem rateOnly =
      makeLine("UN", 1000, 2, 2000, 2000, R"({"campaign":{"percent_bps":500}})");
  // No amount is computed from the rate: 500 basis points on this line would be 100 cents, but the
  // key stays absent.
  EXPECT_EQ(toJsonText(rateOnly.toWireJson().at("campaign")), R"({"percent_bps":500})");
  const OrderItem rateOnlyBack = OrderItem::fromWireJson(rateOnly.toWireJson());
  EXPECT_EQ(rateOnlyBack.campaign->discountCents, 0);
  // With a discount of 0 nothing is taken off, so the rate alone must not change the total.
  EXPECT_EQ(rateOnlyBack.totalPriceCents, 2000);

  // "canceled" is never sent; other statuses are.
  const OrderItem pending = makeLine("UN", 1, 1, 1, 1, R"({"status_current":"pending"})");
  const OrderItem canceled = makeLine("UN", 1, 1, 1, 1, R"({"status_current":"canceled"})");
  EXPECT_EQ(pending.toWireJson().at("status_current").as_string(), "pending");
  // The object is kept in a variable because the iterators below point into it.
  const boost::json::object canceledWire = canceled.toWireJson();
  EXPECT_FALSE(canceledWire.contains("status_current"));
  // Removing it keeps the keys after it in their places.
  auto it = canceledWire.begin();
  std::vector<std::string> keys;
  for (; it != canceledWire.end(); ++it) {
    keys.emplace_back(it->key());
  }
  // Erasing a key from a Boost.JSON object with erase() moves the last element into the gap, which
  // would put "updated_at" where the status was. The exact list guards against that.
  EXPECT_EQ(keys, (std::vector<std::string>{"id", "product", "quantity", "enable_service_charge",
                                            "sub_total_cents", "total_price_cents", "created_at",
                                            "updated_at"}));

  // A half cent of a weighed discount rounds away from zero: 401 × 1.5.
  const OrderItem half =
      makeLine("KG", 1000, 1500, 1500, 900, R"({"campaign":{"discount_cents":401}})");
  EXPECT_EQ(half.toWireJson().at("campaign").at("discount_cents").as_int64(), 602);
}

// Adoption rewrites a line that still holds wire values into the memory form. It must be applied
// once: a second pass would take the discounted total for the sub-total and subtract the discounts
// again.
TEST(OrderItemPricing, AdoptWirePricing) {
  struct Case {
    const char* label;
    OrderItem wireLine;  // as read from the server, before adoption
    std::int64_t subTotal, total;
    std::optional<std::int64_t> campaignDiscount;
    bool hasCampaign;
  };
  // Campaign and upsell: the sub-total becomes the wire total 2400, the total 2400 - 200 - 50 =
  // 2150, and the campaign 200 / 2 = 100 per piece. The upsell amount already covers the line, so
  // it is not divided. In the row without a campaign the wire sub-total 1 is discarded. With
  // amount zero a division is impossible, so 70 stays, while the total still drops from 500 to
  // 430.
  const Case cases[] = {
      {"campaign and upsell",
       makeLine("UN", 1000, 2, 2000, 2400,
                R"({"campaign":{"discount_cents":200},)"
                R"("upsell":{"upsell_id":"u","name":"n","offer_id":"o",)"
                R"("offer_title":"t","discount_amount_cents":50}})"),
       2400, 2150, 100, true},
      {"no campaign", makeLine("UN", 1000, 2, 1, 2400), 2400, 2400, std::nullopt, false},
      // A line of amount 0 keeps the wire discount as it is.
      {"amount zero", makeLine("KG", 1000, 0, 0, 500, R"({"campaign":{"discount_cents":70}})"), 500,
       430, 70, true},
      // 100 over 0.3 kg is 333.33… per kilogram.
      {"weighed", makeLine("KG", 1000, 300, 300, 300, R"({"campaign":{"discount_cents":100}})"),
       300, 200, 333, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Adoption changes the line in place, so it works on a copy of the constant row.
    OrderItem line = c.wireLine;
    line.adoptWirePricing();
    EXPECT_EQ(line.subTotalCents, c.subTotal);
    EXPECT_EQ(line.totalPriceCents, c.total);
    // Stops here on a mismatch, since the check below reads through the optional. Adoption must
    // also not create a campaign where there was none.
    ASSERT_EQ(line.campaign.has_value(), c.hasCampaign);
    if (c.hasCampaign) {
      EXPECT_EQ(line.campaign->discountCents, c.campaignDiscount);
    }
  }
}

// Pricing arithmetic is checked, because a wrapped amount would look like an ordinary price. The
// add-on here costs INT64_MAX and is taken twice, which already overflows in the sum for one unit.
TEST(OrderItemPricing, AmountsBeyondSixtyFourBitsFailInsteadOfWrapping) {
  const OrderItem huge = makeLine("UN", 1, 2, INT64_MAX, 0,
                                  R"({"complements":[{"complement_id":"c","name":"x",)"
                                  R"("price_cents":9223372036854775807,"quantity":2}]})");
  EXPECT_THROW((void)huge.addonsCents(), AppException);
  // The wire sub-total needs the add-ons of the line, so writing fails for the same reason and no
  // partial object is returned.
  EXPECT_THROW((void)huge.toWireJson(), AppException);

  // From the wire, the same overflow is a format error of the reader.
  boost::json::object wire =
      makeLine("UN", 1, 1, 0, INT64_MIN + 1, R"({"campaign":{"discount_cents":100}})").toJson();
  // The total is one above INT64_MIN, and taking the discount of 100 off it leaves the 64-bit
  // range. The reader must report this with the key name, as it does for other bad input, so
  // callers handle a single kind of failure.
  try {
    (void)OrderItem::fromWireJson(wire);
    ADD_FAILURE() << "accepted";
  } catch (const JsonFormatError& e) {
    EXPECT_NE(std::string(e.what()).find("total_price_cents"), std::string::npos) << e.what();
  }
}

// The amount is the quantity in sale units: 1500 stored for KG is 1.5, while 250 stored for grams
// is 250. The display price is what one unit costs after discounts, and the list price is taken
// before them.
TEST(OrderItemDerived, UnitPricesAndSplitRules) {
  struct Case {
    const char* label;
    OrderItem line;
    double amount;
    std::int64_t unitDisplay, unitList;
    bool canSplit, showsEach;
  };
  // One add-on of 300, shared by the rows so that pieces and weight can be compared with the same
  // extra.
  const char* addon =
      R"({"complements":[{"complement_id":"c","name":"x","price_cents":300,"quantity":1}]})";
  // Pieces: 3900 / 3 = 1300, and the list price is 1000 + 300. Weight: the add-on comes off first,
  // so (5700 - 300) / 1.5 = 3600, against a list price of 4000. With amount zero the total 777 is
  // shown undivided. Splitting needs more than one piece and no combo, so one piece, weighed lines
  // and the combo row refuse it. The "each" hint also needs something chosen, which the CX row
  // lacks.
  const Case cases[] = {
      {"3 UN with add-on", makeLine("UN", 1000, 3, 3900, 3900, addon), 3.0, 1300, 1300, true, true},
      {"1 UN with add-on", makeLine("UN", 1000, 1, 1300, 1300, addon), 1.0, 1300, 1300, false,
       false},
      // Weighed: add-ons once, removed before dividing, left out of the list price.
      {"1.5 kg with add-on", makeLine("KG", 4000, 1500, 6300, 5700, addon), 1.5, 3600, 4000, false,
       false},
      {"grams", makeLine("g", 5, 250, 1250, 1250), 250.0, 5, 5, false, false},
      {"amount zero", makeLine("KG", 4000, 0, 0, 777), 0.0, 777, 4000, false, false},
      {"unknown unit reads as UN", makeLine("CX", 200, 2, 400, 400), 2.0, 200, 200, true, false},
      {"2 UN in a combo",
       makeLine(
           "UN", 100, 2, 200, 200,
           R"({"combo":{"combo_id":"c","code":"k","name":"n","item_id":"i","item_name":"s"}})"),
       2.0, 100, 100, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_DOUBLE_EQ(c.line.amount(), c.amount);
    EXPECT_EQ(c.line.unitDisplayCents(), c.unitDisplay);
    EXPECT_EQ(c.line.unitListPriceCents(), c.unitList);
    EXPECT_EQ(c.line.canSplit(), c.canSplit);
    EXPECT_EQ(c.line.showsEach(), c.showsEach);
  }
}

// The label appears when at least one choice applies to each portion, and it carries the quantity,
// 3 in these rows. Empty lists do not count, and neither does a group without items.
TEST(OrderItemDerived, EachLabelNeedsSomethingChosenPerPortion) {
  struct Case {
    const char* extra;
    std::optional<std::string> label;
  };
  // An ingredient that stays in the product is its normal state and gives no label; a removed one
  // does. A group item counts even at price 0, so the test is whether something was chosen, not
  // whether it costs anything. An answered question counts too.
  const Case cases[] = {
      {"{}", std::nullopt},
      {R"({"complements":[]})", std::nullopt},
      {R"({"compositions":[{"product_composition_id":"p","ingredient_id":"i",)"
       R"("ingredient_name":"n","removed":false}]})",
       std::nullopt},
      {R"({"compositions":[{"product_composition_id":"p","ingredient_id":"i",)"
       R"("ingredient_name":"n","removed":true}]})",
       "Em cada uma das 3:"},
      {R"({"compositions_grouped":[{"name":"g","items":[]}]})", std::nullopt},
      {R"({"compositions_grouped":[{"name":"g","items":[{"product_composition_group_item_id":"x",)"
       R"("price_cents":0,"ingredient_id":"i","ingredient_name":"n"}]}]})",
       "Em cada uma das 3:"},
      {R"({"questions":[{"product_question_id":"q","name":"n","product_question_option_id":"o",)"
       R"("option_label":"l"}]})",
       "Em cada uma das 3:"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(makeLine("UN", 100, 3, 300, 300, c.extra).eachLabel(), c.label) << c.extra;
  }
}

// A variation name takes precedence over the product name, and the parent name is put in front of
// the result. "Broto" with the variation "Grande" under "Pizza" therefore reads "Pizza - Grande".
TEST(OrderProductDisplay, NameOfPlainProductsAndGridVariations) {
  struct Case {
    const char* json;
    const char* expected;
  };
  // A product named like its parent is shown once, not as "Pizza - Pizza". Without a parent the
  // variation stands alone with no dash, and with no name at all the result is an empty string.
  const Case cases[] = {
      {R"({"name":"Coca-Cola"})", "Coca-Cola"},
      {R"({"parent_name":"Pizza","grid_variation_name":"Grande"})", "Pizza - Grande"},
      {R"({"name":"Grande","parent_name":"Pizza"})", "Pizza - Grande"},
      {R"({"name":"Pizza","parent_name":"Pizza"})", "Pizza"},
      {R"({"name":"Broto","parent_name":"Pizza","grid_variation_name":"Grande"})",
       "Pizza - Grande"},
      {R"({"grid_variation_name":"Grande"})", "Grande"},
      {R"({})", ""},
  };
  for (const Case& c : cases) {
    boost::json::object json = jsonObject(c.json);
    // The reader requires an id and a price, so both are added here and the rows can list just the
    // names that matter.
    json["product_id"] = "p";
    json["price_cents"] = 1;
    EXPECT_EQ(OrderProduct::fromJson(json).displayName(), c.expected) << c.json;
  }
}

}  // namespace
}  // namespace order_item_test
}  // namespace pdv
