// The order line, payment and pricing entries of pdv-probe, run as a child
// process against the golden fixtures under tests/golden/order_item/.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/build_paths.h"
#include "tests/tools/probe/probe_child.h"

namespace probe_order_lines_test {

namespace {

using Outcome = pdv::test::ProbeOutcome;

// Checks order lines and payments in two JSON shapes, the stored form and the wire form, by
// sending fixture files through pdv-probe and comparing the text. One group of tests converts
// between the forms, another breaks a valid line to see the error, and the last calls the pricing
// rules directly. The two-unit fixture is the base for both the broken inputs and the pricing
// cases, so its amounts can't change without updating their expected values.
Outcome runProbe(const std::vector<std::string>& args, const std::string& input = "") {
  return pdv::test::runProbeChild(args, input);
}

// A fixture file: one line of JSON ending in a newline, as the probe prints it.
std::string fixture(const std::string& name) {
  std::ifstream in(pdv::test::sourceDir().string() + "/tests/golden/order_item/" + name);
  // A missing file is reported here but doesn't stop the test: the function goes on and returns an
  // empty text. ASSERT_TRUE can't be used because it needs a function returning void.
  EXPECT_TRUE(in) << "missing fixture " << name;
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(PdvProbeOrderItem, StoredAndWireFormsMatchTheGoldenFiles) {
  // name.json is the stored form, name.wire.json the wire form of the same line.
  struct Case {
    const char* name;
    // A rate without an amount comes back from the wire with an amount of 0.
    bool wireRoundTrips;
  };
  const Case cases[] = {{"two_units_addon_campaign", true},
                        {"weighed_addon_campaign", true},
                        {"full_line", true},
                        {"rate_only_campaign", false}};
  for (const auto& [name, wireRoundTrips] : cases) {
    // Names the fixture in a failure, since all of them share the checks below.
    SCOPED_TRACE(name);
    const std::string stored = fixture(std::string(name) + ".json");
    const std::string wire = fixture(std::string(name) + ".wire.json");

    const Outcome read = runProbe({"read", "OrderItem"}, stored);
    EXPECT_EQ(read.status, 0) << read.err;
    // Compared byte for byte with no normalizing, so the fixture must already have the probe's key
    // order, number format and final newline.
    EXPECT_EQ(read.out, stored);

    const Outcome toWire = runProbe({"read", "OrderItem", "--to-wire"}, stored);
    EXPECT_EQ(toWire.status, 0) << toWire.err;
    EXPECT_EQ(toWire.out, wire);

    // Skipped for the rate-only campaign: its missing amount would return as 0, so the second wire
    // text couldn't equal the first.
    if (wireRoundTrips) {
      const Outcome wireToWire = runProbe({"read", "OrderItem", "--from-wire", "--to-wire"}, wire);
      EXPECT_EQ(wireToWire.out, wire) << "the wire form survives a wire round trip";
    }
  }
}

TEST(PdvProbeOrderItem, WireLinesComeBackInMemoryPricing) {
  struct Case {
    const char* wire;
    const char* stored;
  };
  const Case cases[] = {
      {"two_units_addon_campaign.wire.json", "two_units_addon_campaign.json"},
      {"full_line.wire.json", "full_line.json"},
      // As the server sends it: keys out of order, nulls, unknown keys, offsets.
      {"from_server.wire.json", "from_server.json"},
  };
  for (const Case& c : cases) {
    // Without `--to-wire` the output is the stored form, so this checks the conversion from wire
    // alone.
    const Outcome r = runProbe({"read", "OrderItem", "--from-wire"}, fixture(c.wire));
    EXPECT_EQ(r.status, 0) << c.wire << ": " << r.err;
    EXPECT_EQ(r.out, fixture(c.stored)) << c.wire;
  }
  // The canceled weighed line loses its status on the wire, so only the money
  // comes back; a rate without amount comes back with a discount of 0.
  const Outcome weighed =
      runProbe({"read", "OrderItem", "--from-wire"}, fixture("weighed_addon_campaign.wire.json"));
  EXPECT_NE(weighed.out.find(R"("campaign":{"percent_bps":1000,"discount_cents":400})"),
            std::string::npos)
      << weighed.out;
  EXPECT_NE(weighed.out.find(R"("sub_total_cents":6300,"total_price_cents":5700)"),
            std::string::npos);
  const Outcome rateOnly =
      runProbe({"read", "OrderItem", "--from-wire"}, fixture("rate_only_campaign.wire.json"));
  EXPECT_NE(rateOnly.out.find(R"("campaign":{"percent_bps":500,"discount_cents":0})"),
            std::string::npos)
      << rateOnly.out;
}

TEST(PdvProbeOrderItem, ReaderFailuresExitTwoNamingTheKey) {
  const std::string line = fixture("two_units_addon_campaign.json");
  // Works on a fresh copy, so one case's damage doesn't reach the next. The text to replace must
  // occur in the fixture: if it doesn't, find returns npos and replace throws std::out_of_range.
  const auto replaced = [&](const std::string& from, const std::string& to) {
    std::string text = line;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  struct Case {
    std::vector<std::string> args;
    std::string input;
    // A fragment that standard error must contain, not the whole message.
    std::string message;
  };
  // The failures differ in kind. 1e300 is a valid JSON number but far beyond an integer quantity;
  // -9223372036854775800 lies 8 above the lowest 64-bit integer; the quoted "30" isn't converted
  // to a number. A fault in a nested record is reported with its path, here the first complement.
  const Case cases[] = {
      {{"read", "OrderItem"},
       replaced(R"("quantity":2,)", ""),
       R"(OrderItem: key "quantity": required value is missing)"},
      {{"read", "OrderItem", "--to-wire"},
       replaced(R"("quantity":2,)", R"("quantity":1e300,)"),
       R"(key "quantity")"},
      {{"read", "OrderItem"},
       replaced(R"("name":"Bacon",)", ""),
       R"(key "complements"[0]: OrderComplement: key "name")"},
      {{"read", "OrderItem", "--from-wire"},
       replaced(R"("total_price_cents":2200)", R"("total_price_cents":-9223372036854775800)"),
       R"(key "total_price_cents")"},
      {{"read", "OrderPayment"}, R"({"amount_request_cents":100})", R"(key "type")"},
      {{"read", "OrderPayment"},
       R"({"type":"pix","fee":{"total_cents":"30"}})",
       R"(OrderPaymentFee: key "total_cents")"},
  };
  for (const Case& c : cases) {
    const Outcome r = runProbe(c.args, c.input);
    EXPECT_EQ(r.status, 2) << c.message;
    // Even when the fault is met deep inside the line, no part of it has been printed.
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
}

TEST(PdvProbeOrderItem, EveryLineAndPaymentTypeIsRegistered) {
  const Outcome list = runProbe({"list"});
  // Stops the test here if listing fails, as the searches below would then report every type as
  // absent.
  ASSERT_EQ(list.status, 0);
  for (const char* type :
       {"OrderItem", "OrderProduct", "OrderComplement", "OrderTaxation", "OrderTaxationIbs",
        "OrderTaxationIbsUf", "OrderTaxationIbsMun", "OrderTaxationCbs", "OrderItemComposition",
        "OrderItemCompositionGrouped", "OrderItemCompositionGroupedItem", "OrderItemQuestion",
        "OrderDivider", "OrderCombo", "OrderCampaign", "OrderItemUpsell", "OrderPayment",
        "OrderPaymentFee", "OrderPaymentDiscount"}) {
    // The surrounding quotes matter: without them `OrderItem` would also be found inside
    // `OrderItemUpsell`.
    EXPECT_NE(list.out.find("\"" + std::string(type) + "\""), std::string::npos) << type;
  }
  // The unknown key is dropped without an error, and the whole number 1 is printed as 1.0 because
  // the rate is a decimal.
  const Outcome tax = runProbe({"read", "OrderTaxationCbs"}, R"({"aliquot":1,"other":2})");
  EXPECT_EQ(tax.out, "{\"aliquot\":1.0}\n");
}

TEST(PdvProbeOrderItem, PricingRulesFromTheShell) {
  const std::string line = fixture("two_units_addon_campaign.json");
  // With the 1000 payment this makes a 3 to 1 split. Of 217 cents the exact shares are 162.75 and
  // 54.25, which come out as 163 and 54 and still add up to 217.
  const std::string pay3000 =
      R"({"type":"pix","amount_request_cents":3000,"discount":{"percent_bps":500}})";
  const std::string pay1000 =
      R"({"type":"pix","amount_request_cents":1000,"discount":{"percent_bps":500}})";
  struct Case {
    std::vector<std::string> args;
    std::string out;
  };
  // Cents are rounded to the nearest: 299 bps of 3000 is 89.7, giving 90, and 250 bps of 20 is
  // 0.5, giving 1. The order total is 2400 less 500 plus 700 freight, where 500 is the 300 coupon
  // and the line's own 200. The upsell's 1500 bps give 300, which is 15% of the 2400 without its
  // 400 of addons. The required group takes its cheapest option twice, 2 times 200. The upsell
  // case cuts the fixture's last two characters, the brace and the newline, to append a key.
  const Case cases[] = {
      {{"call", "OrderItem.addonsLineCents", line}, "400"},
      {{"call", "OrderItem.eachLabel", line}, "\"Em cada uma das 2:\""},
      {{"call", "OrderItem.unitDisplayCents", line}, "1100"},
      {{"call", "splitPaymentDiscount", "217", "[" + pay3000 + "," + pay1000 + "]"}, "[163,54]"},
      {{"call", "commonPaymentDiscountBps", "[" + pay3000 + "," + pay1000 + "]"}, "500"},
      {{"call", "PaymentUtils.calculatePaymentAmount", "5000", R"({"percent_bps":299})", "false",
        "3000"},
       R"({"tendered_cents":5000,"applied_cents":3000,"fee_cents":90})"},
      {{"call", "OrderPaymentFee.calculateTotalCents", R"({"percent_bps":250})", "20"}, "1"},
      {{"call", "OrderPaymentValues.isPaid",
        R"([{"type":"money","amount_request_cents":9999,"amount_paid_cents":20000}])", "10000"},
       "true"},
      {{"call", "computeOrderTotals",
        R"({"items":[)" + line + R"(],"coupon_discount_cents":300,"freight_price_cents":700})"},
       R"({"sub_total_cents":2400,"discount_cents":500,"payment_fee_cents":null,)"
       R"("total_price_cents":2600})"},
      {{"call", "upsellLineDiscountCents",
        line.substr(0, line.size() - 2) +
            R"(,"upsell":{"upsell_id":"u","name":"n","offer_id":"o","offer_title":"t","discount_bps":1500}})"},
       "300"},
      {{"call", "ComplementQuantity.canIncrementOption", "1", "3", "1", "1"}, "false"},
      {{"call", "ComplementQuantity.requiredGroupsMin",
        R"([{"min_value":2,"max_value":3,"required":true,"items":[{"price_cents":300,)"
        R"("max_quantity":1},{"price_cents":500},{"price_cents":200}]}])"},
       R"({"cents":400,"varies":true})"},
      {{"call", "ComplementQuantity.requiredGroupsMin", "null"}, R"({"cents":0,"varies":false})"},
  };
  for (const Case& c : cases) {
    const Outcome r = runProbe(c.args);
    EXPECT_EQ(r.status, 0) << c.args[1] << ": " << r.err;
    // The rule is named by the second argument because the first is always `call` in this table.
    EXPECT_EQ(r.out, c.out + "\n") << c.args[1];
  }
}

}  // namespace

}  // namespace probe_order_lines_test
