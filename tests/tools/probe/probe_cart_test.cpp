// The cart columns' rules and the line dialogs' figures through pdv-probe.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tools/probe/probe_child.h"

namespace pdv {
namespace probe_cart_test {
namespace {

using test::runProbeChild;

// The unit price is a whole division, so 1000 over 3 gives 333 and the units add up to 999, not
// the line's 1000. The quantity must not be zero, and extra must end with a comma.
std::string cartLineJson(const std::string& id, int quantity, int value,
                         const std::string& extra = "") {
  return R"({"id":")" + id + R"(","product":{"product_id":"p","name":"X-Burguer","price_cents":)" +
         std::to_string(value / quantity) + R"(,"un":"UN"},"quantity":)" +
         std::to_string(quantity) + R"(,"sub_total_cents":)" + std::to_string(value) +
         R"(,"total_price_cents":)" + std::to_string(value) + "," + extra +
         R"("created_at":"2024-01-01T00:00:00Z","updated_at":"2024-01-01T00:00:00Z"})";
}

TEST(PdvProbeCart, RowsTextsAndDialogFigures) {
  const std::string combo =
      R"("combo":{"combo_id":"c","code":"X","name":"Combo","item_id":"s","item_name":"Lanche"},)";
  const std::string newLine = R"("status_current":"new",)";
  struct Case {
    std::vector<std::string> args;
    std::string out;
  };
  // The new line comes first although it was added last, and index keeps its place in the cart, 2;
  // the combo line gets a row keyed by the combo's code. Dashes start 8 apart, so a length of 20
  // has starts at 0, 8 and 16. For KG the typed digits are read with three decimals, so 0,7500
  // becomes 7,500 and the quantity 7500. A UN quantity above 99999 keeps the typed text but yields
  // no quantity.
  const Case cases[] = {
      {{"call", "CartPanel._rows",
        "[" + cartLineJson("a", 1, 100) + "," + cartLineJson("x1", 1, 100, combo) + "," +
            cartLineJson("b", 1, 100, newLine) + "]"},
       R"([{"code":null,"comboCode":null,"index":2,"key":"b"},)"
       R"({"code":null,"comboCode":null,"index":0,"key":"a"},)"
       R"({"code":null,"comboCode":"X","index":1,"key":"combo-X"}])"
       "\n"},
      {{"call", "splitCartLine.notice", cartLineJson("a", 4, 4000)},
       R"("Separando 1 de \"4x X-Burguer\". Ao salvar, a outra linha fica com 3.")"
       "\n"},
      {{"call", "_DashedLinePainter.dashes", "20"}, "[0.0,8.0,16.0]\n"},
      {{"call", "QuantityEditDialog.read", "\"KG\"", "250", "\"0,7500\""},
       R"({"text":"7,500","quantity":7500,"valid":true,"message":null})"
       "\n"},
      {{"call", "QuantityEditDialog.read", "\"UN\"", "1", "\"100000\""},
       R"({"text":"100000","quantity":null,"valid":false,)"
       R"("message":"A quantidade máxima é 99999 un"})"
       "\n"},
  };
  test::expectProbeCalls(cases);

  // The figures show the rounding: 100 of 1000 cents is 10,00 percent, but shared over 3 units it
  // is 33 each, so 99 is applied and 901 remains.
  const test::ProbeOutcome preview = runProbeChild(
      {"call", "ItemDiscountDialog.preview", cartLineJson("a", 3, 1000), "null", "\"100\""});
  EXPECT_EQ(preview.status, 0) << preview.err;
  // Parts are searched for instead of comparing the whole text, so other fields in the answer do
  // not matter here.
  for (const char* part :
       {R"("percentText":"10,00")", R"("discountCents":33)", R"("appliedDiscountCents":99)",
        R"("finalPriceCents":901)", R"("valid":true)"}) {
    EXPECT_NE(preview.out.find(part), std::string::npos) << part << " in " << preview.out;
  }
}

}  // namespace
}  // namespace probe_cart_test
}  // namespace pdv
