// The configurator's slot, search, card and price rules through pdv-probe.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tools/probe/probe_child.h"

namespace pdv {
namespace probe_configurator_test {
namespace {

using test::runProbeChild;

// Checks the configurator's rules for slots, limits, add-on search, card texts and prices through
// one table of pdv-probe calls. A row holds the command arguments, themselves JSON texts, and the
// exact output expected, with its final newline. The shared item and divider documents are built
// first because several rows need them as arguments, and the table then goes to a common checker.
TEST(PdvProbeConfigurator, SlotRulesSearchCardsAndDividerPrice) {
  const std::string item =
      R"({"id":"gi","ingredient_id":"a","price_cents":200,"max_quantity":2,"position":1})";
  const std::string divider =
      R"({"id":"d","tenant_id":"t","name":"Pizza","context":"Pizza","maintain_greater_price":false,)"
      R"("can_complement_unit_item":true,"items":[],"created_at":"2024-01-01T00:00:00Z",)"
      R"("updated_at":"2024-01-01T00:00:00Z"})";
  // Builds a flavour line of quantity 1 whose three amounts agree, so a price rule gets the same
  // figure whichever of them it reads.
  auto flavour = [](const char* id, int cents) {
    return std::string(R"({"id":"","product":{"product_id":")") + id + R"(","price_cents":)" +
           std::to_string(cents) + R"(,"un":"UN"},"quantity":1,"sub_total_cents":)" +
           std::to_string(cents) + R"(,"total_price_cents":)" + std::to_string(cents) +
           R"(,"created_at":"2024-01-01T00:00:00Z","updated_at":"2024-01-01T00:00:00Z"})";
  };
  struct Case {
    std::vector<std::string> args;
    std::string out;
  };
  // Filling slots follows the order list, not the key order of the quantities: a is topped up to 2
  // before b is placed. A list of one slot reconciled to 3 comes back empty. In fillEmptyWith the
  // 2 is the total wanted, so one slot is filled, not two. The discount row takes a tenth off
  // 3980, leaving 3582, and one null flavour makes the unit price 0. Some literals are split after
  // a hex escape because a following letter such as a or e would be read as part of it.
  const Case cases[] = {
      {{"call", "nextEmptyIndex", R"(["a",null,"b"])"}, "1\n"},
      {{"call", "reconcileSlots", R"(["a",null,null,null])", R"({"b":1,"a":2})", "4",
        R"(["a","b"])"},
       "[\"a\",\"a\",\"b\",null]\n"},
      {{"call", "reconcileSlots", R"(["a"])", R"({"a":1})", "3", R"(["a"])"}, "[null,null,null]\n"},
      {{"call", "quantitiesFromSlots", R"(["b",null,"a","b"])"}, "{\"b\":2,\"a\":1}\n"},
      {{"call", "fillEmptyWith", R"(["a",null,null,null])", "\"a\"", "2"},
       "[\"a\",\"a\",null,null]\n"},
      {{"call", "canPlace", R"(["a","a",null])", "2", item}, "false\n"},
      {{"call", "clearSlot", R"(["a","b"])", "0"}, "[null,\"b\"]\n"},
      {{"call", "SlotGroupSelector._Header.subtitle", R"(["a",null])"},
       "\"Falta 1 espa\xC3\xA7o\"\n"},
      {{"call", "_priceLabel", "0"}, "\"gr\xC3\xA1tis\"\n"},
      {{"call", "addonMatches", "\"Cheddar com Bacon\"", "\"bacon cheddar\""}, "true\n"},
      {{"call", "addonMatches",
        "\"A\xC3\xA7"
        "a\xC3\xAD\"",
        "\"acai\""},
       "true\n"},
      {{"call", "_CompositionGroupedCard.ruleText", "2", "4"},
       "\"de 2 at\xC3\xA9 4 op\xC3\xA7\xC3\xB5"
       "es\"\n"},
      {{"call", "ComplementSelector._buildSubtitle", "0"}, "\"opcional\"\n"},
      {{"call", "ComplementSelector.atLimit", "0", "5"}, "false\n"},
      {{"call", "FlavorCountSelector.chipLabel", "2"}, "\"2 sabores\"\n"},
      {{"call", "ProductDetailBottomBar.discountedPrice", "3980", "1990", "2", "1000"}, "3582\n"},
      {{"call", "_DividerScreenState._unitPriceCents", divider,
        "[" + flavour("a", 1000) + "," + flavour("b", 1001) + "]", "[]"},
       "1001\n"},
      {{"call", "_DividerScreenState._unitPriceCents", divider, "[" + flavour("a", 1000) + ",null]",
        "[]"},
       "0\n"},
  };
  test::expectProbeCalls(cases);
}

}  // namespace
}  // namespace probe_configurator_test
}  // namespace pdv
