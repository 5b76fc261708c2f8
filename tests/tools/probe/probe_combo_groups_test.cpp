// The combo configurator's group rules through pdv-probe.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tools/probe/probe_child.h"

namespace pdv {
namespace probe_combo_groups_test {
namespace {

using test::runProbeChild;

// Checks how combo groups count units, price extras, join into alternative blocks and report what
// is still to be chosen. The helpers here write groups, options, products and units as JSON text,
// and the test combines them into the arguments of each probe call. Groups and units meet through
// the product id, so the ids given to optionJson and unitJson must agree for an extra price to
// apply.
std::string comboGroupJson(const std::string& id, const std::string& bounds,
                           const std::string& options, const std::string& alternative = "") {
  // `bounds` and `alternative` are pasted in as raw JSON members, so each one that is not empty
  // must end with a comma; `is_active` follows directly.
  return R"({"id":")" + id + R"(","name":"Grupo )" + id + R"(",)" + bounds + alternative +
         R"("is_active":true,"options":[)" + options + "]}";
}

std::string optionJson(const std::string& product, int extra) {
  return R"({"id":"o-)" + product + R"(","product_id":")" + product + R"(","extra_price_cents":)" +
         std::to_string(extra) + "}";
}

std::string productJson(const std::string& id, const std::string& name) {
  return R"({"id":")" + id + R"(","tenant_id":"t","category_id":"c","name":")" + name +
         R"(","slug":")" + id +
         R"(","created_at":"2024-01-01T00:00:00Z","updated_at":"2024-01-01T00:00:00Z"})";
}

// A note adds an observation, which makes a unit differ from a plain one of the same product. The
// counting and removal rows rely on that difference.
std::string unitJson(const std::string& product, const std::string& note = "") {
  return R"({"id":"u","product":{"product_id":")" + product +
         R"(","price_cents":1000,"un":"UN"},"quantity":1,"sub_total_cents":1000,)"
         R"("total_price_cents":1000,)" +
         (note.empty() ? std::string() : R"("observation":")" + note + R"(",)") +
         R"("created_at":"2024-01-01T00:00:00Z","updated_at":"2024-01-01T00:00:00Z"})";
}

TEST(PdvProbeComboGroups, CapacityUnitsSurchargesBlocksAndPending) {
  const std::string three = comboGroupJson("g", R"("min_value":3,"max_value":5,)", "");
  const std::string lanche = comboGroupJson("lanche", R"("min_value":1,"max_value":1,)", "");
  // `refri` and `suco` share alternative_group 1, so filling either one settles the pair. Their
  // options differ in price, 150 and 0 cents, which shows whose extra was charged.
  const std::string refri = comboGroupJson("refri", R"("min_value":1,"max_value":1,)",
                                           optionJson("r", 150), R"("alternative_group":1,)");
  const std::string suco = comboGroupJson("suco", R"("min_value":1,"max_value":1,)",
                                          optionJson("s", 0), R"("alternative_group":1,)");
  const std::string sets = R"([{"alternative_group":1,"slots":[)" + refri + "," + suco + "]}]";
  struct Case {
    std::vector<std::string> args;
    std::string out;
  };
  // One unit in a group of 3 to 5 leaves 2 to fill, counted to the minimum and not the maximum.
  // The unit with a note is not counted as a plain `p`, so comboUnitsOf gives 1. With nothing
  // chosen, `lanche` and `refri` are pending, as the first alternative stands for its pair; with
  // `lanche` and `suco` filled, none is. The literal for `Açaí` is split after \xA7 because the
  // next letter, `a`, is a hex digit and would be read as part of the escape.
  const Case cases[] = {
      {{"call", "comboFillCount", three, "[" + unitJson("p") + "]"}, "2\n"},
      {{"call", "comboFillHint", three, "[" + unitJson("p") + "]"}, "true\n"},
      {{"call", "comboCanAdd", lanche, "[" + unitJson("p") + "]"}, "false\n"},
      {{"call", "comboCollapses", lanche, "6", "[" + unitJson("p") + "]"}, "true\n"},
      {{"call", "comboUnitsOf", "[" + unitJson("p") + "," + unitJson("p", "sem sal") + "]",
        productJson("p", "P")},
       "1\n"},
      {{"call", "comboRemovalIndex",
        "[" + unitJson("p") + ",null," + unitJson("p", "sem sal") + "]", productJson("p", "P")},
       "0\n"},
      {{"call", "comboFilterOptions",
        "[" +
            productJson("a",
                        "A\xC3\xA7"
                        "a\xC3\xAD") +
            "," + productJson("b", "Suco") + "]",
        "\"acai\""},
       "[" + std::string() + "]\n"},
      {{"call", "comboPathExtraCents", refri, "[" + productJson("r", "Refri") + "]"}, "150\n"},
      {{"call", "comboOptionExtraCents", suco, productJson("r", "Refri")}, "0\n"},
      {{"call", "comboUnitExtraCents", refri, unitJson("r"), "[]"}, "150\n"},
      {{"call", "comboSelectionExtraCents", "[" + refri + "," + suco + "]",
        R"({"refri":[)" + unitJson("r") + R"(],"suco":[null]})", "[]"},
       "150\n"},
      {{"call", "comboPendingItems", "[" + lanche + "," + refri + "," + suco + "]", "{}", sets,
        "null"},
       "[\"lanche\",\"refri\"]\n"},
      {{"call", "comboPendingItems", "[" + lanche + "," + refri + "," + suco + "]",
        R"({"lanche":[)" + unitJson("x") + R"(],"suco":[)" + unitJson("s") + "]}", sets,
        R"(["suco"])"},
       "[]\n"},
      {{"call", "_GroupHeader.rule", lanche}, "\"Escolha 1\"\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[1]);
    const test::ProbeOutcome r = runProbeChild(c.args);
    EXPECT_EQ(r.status, 0) << r.err;
    // The filter prints whole product records, so this row is judged by ids: `a` must be present,
    // since `acai` matches despite the accents, and `b` absent. `continue` skips the exact
    // comparison below.
    if (c.args[1] == "comboFilterOptions") {
      EXPECT_NE(r.out.find("\"id\":\"a\""), std::string::npos) << r.out;
      EXPECT_EQ(r.out.find("\"id\":\"b\""), std::string::npos) << r.out;
      continue;
    }
    EXPECT_EQ(r.out, c.out);
  }

  // Blocks: the two alternatives make one required block led by the first.
  const test::ProbeOutcome blocks = runProbeChild(
      {"call", "comboBlocks", "[" + lanche + "," + refri + "," + suco + "]", sets, "null"});
  EXPECT_EQ(blocks.status, 0) << blocks.err;
  // Only these members are searched for in the printed blocks, so the check does not depend on
  // their order or on the other fields.
  EXPECT_NE(blocks.out.find(R"("alternative_number":1)"), std::string::npos) << blocks.out;
  EXPECT_NE(blocks.out.find(R"("required":true)"), std::string::npos) << blocks.out;

  const test::ProbeOutcome bad =
      runProbeChild({"call", "comboPendingItems", "[]", "[]", "{}", "null"});
  EXPECT_NE(bad.status, 0) << "positions must be an object";
}

}  // namespace
}  // namespace probe_combo_groups_test
}  // namespace pdv
