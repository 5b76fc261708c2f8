// The catalog area of pdv-probe, run as a real child process: every record
// type is registered, golden records come back byte for byte, and the rules
// answer from the shell.
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/models/json/json_text.h"
#include "tests/support/build_paths.h"
#include "tests/tools/probe/probe_child.h"

namespace probe_catalog_test {

namespace {

using Outcome = pdv::test::ProbeOutcome;

// Drives pdv-probe's `list`, `read` and `call` commands and checks the answers against type names,
// golden files and worked results. The two helpers here run the probe and load a golden record;
// the tests pass those records on either as stdin, for `read`, or as an argument, for `call`.
// Calls share one fork server, but each is answered by its own forked child, so no test relies on
// what an earlier one did.
Outcome probe(const std::vector<std::string>& args, const std::string& input = "") {
  return pdv::test::runProbeChild(args, input);
}

// The path starts at the source folder, so the working directory does not matter. A file that
// cannot be opened yields empty text here, and the trouble shows up later, where that text is
// used.
std::string golden(const std::string& name) {
  std::ifstream in(pdv::test::sourceDir().string() + "/tests/golden/catalog/" + name);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(PdvProbeCatalog, EveryCatalogTypeIsReadable) {
  const Outcome list = probe({"list"});
  // A failed listing ends the test here with the probe's own error text, before its output is
  // parsed as JSON.
  ASSERT_EQ(list.status, 0) << list.err;
  // `auto` keeps an array of its own. A reference would point into the parsed temporary, which is
  // gone at the end of this statement.
  const auto records = boost::json::parse(list.out).at("records").as_array();
  // The check runs one way: a listed name that disappears from the probe fails, while a type added
  // to the probe passes until it is named here.
  for (const char* type : {"PaymentModel",
                           "PaymentAvailability",
                           "PaymentPix",
                           "PaymentFee",
                           "PaymentDiscount",
                           "ProductModel",
                           "ProductVariation",
                           "Availability",
                           "ProductImage",
                           "FeaturedProduct",
                           "ProductQuestion",
                           "ProductQuestionOption",
                           "Composition",
                           "CompositionGrouped",
                           "CompositionGroupItem",
                           "GridModel",
                           "GridVariation",
                           "IngredientModel",
                           "IngredientAvailability",
                           "CategoryModel",
                           "ComplementModel",
                           "ComboModel",
                           "ComboItem",
                           "ComboItemOption",
                           "ComboAvailability",
                           "ComboImage",
                           "DividerModel",
                           "DividerItem",
                           "DividerGridCombination",
                           "TaxProfileModel",
                           "TaxProfileBinding",
                           "CampaignModel",
                           "CampaignRecurrence",
                           "CampaignDiscountConfig",
                           "CampaignItem",
                           "CampaignAvailability",
                           "FreightModel",
                           "FreightStandard",
                           "FreightTime",
                           "FreightPlace",
                           "FreightLocation",
                           "FreightPoint",
                           "FreightPolygon",
                           "FreightAvailability",
                           "ScheduleGroupModel",
                           "ScheduleGroupDay",
                           "ScheduleGroupShift"}) {
    // Whole JSON strings are compared, so `PaymentFee` is not satisfied by a longer name. EXPECT
    // lets the loop go on and report all the missing types in one run.
    EXPECT_NE(std::find(records.begin(), records.end(), boost::json::value(type)), records.end())
        << type;
  }
}

TEST(PdvProbeCatalog, GoldenRecordsComeBackUnchanged) {
  const struct {
    const char* type;
    const char* file;
  } cases[] = {{"ProductModel", "product_model.json"},
               {"CampaignModel", "campaign_model.json"},
               {"FreightModel", "freight_model.json"},
               {"PaymentModel", "payment_model.json"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    const std::string text = golden(c.file);
    const Outcome r = probe({"read", c.type}, text);
    ASSERT_EQ(r.status, 0) << r.err;
    // The golden text is parsed and printed again before comparing, so the file's own spacing and
    // line breaks do not count, but the keys and values do. The probe ends its answer with a
    // newline.
    EXPECT_EQ(r.out, pdv::toJsonText(pdv::parseJsonText(text)) + "\n");
  }
  // The record has an id but no tenant_id. The message must name both the type and the key, so
  // that a caller can find the field.
  const Outcome bad = probe({"read", "FreightModel"}, R"({"id":"f"})");
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.err.find("FreightModel: key \"tenant_id\""), std::string::npos) << bad.err;
}

TEST(PdvProbeCatalog, RulesAnswerFromTheShell) {
  const std::string campaign = golden("campaign_model.json");
  const std::string schedule = golden("schedule_group_model.json");
  // The fee row is 50 + 999 * 250 / 10000 = 50 + 24.975, which rounds to 75; cutting the fraction
  // would give 74. The ring row asks about a corner of the square, which counts as outside. For
  // the schedule, 05:01 UTC is 02:01 in São Paulo, one minute after the local 02:00 that still
  // counts as open.
  const struct {
    std::vector<std::string> args;
    const char* out;
  } cases[] = {
      // Friday 2024-03-01 23:00 and Saturday 02:01 in São Paulo.
      {{"CampaignModel.isCurrentlyActive", campaign, R"("2024-03-02T02:00:00Z")"}, "true"},
      {{"CampaignModel.isCurrentlyActive", campaign, R"("2024-03-02T05:01:00Z")"}, "false"},
      {{"ScheduleGroupModel.isOpenAt", schedule, R"("2024-03-05T02:00")"}, "true"},
      {{"ScheduleGroupModel.isOpenAtInstant", schedule, R"("2024-03-05T05:01:00Z")",
        R"("America/Sao_Paulo")"},
       "false"},
      {{"CampaignUtils.resolveProductDiscountBps", "[" + campaign + "]", R"("prod-1")",
        R"("cat-1")"},
       "1500"},
      {{"_ringContains", "[[0,0],[0,1],[1,1],[1,0],[0,0]]", R"({"lat":0,"lng":1})"}, "false"},
      {{"PaymentFee.calculateTotalCents", R"({"amount_cents":50,"percent_bps":250})", "999"}, "75"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0]);
    // The rows leave out the command word, so it is put in front here. That is also why the trace
    // above uses args[0] for the rule's name, where expectProbeCalls uses args[1].
    std::vector<std::string> args{"call"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Outcome r = probe(args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, std::string(c.out) + "\n");
  }
}

}  // namespace

}  // namespace probe_catalog_test
