// The order editor's rules through pdv-probe: route reconciliation, chip
// texts, card prices, the grid and the conversation lookup.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tools/probe/probe_child.h"

namespace pdv {
namespace probe_order_editor_test {
namespace {

using test::runProbeChild;

// Feeds a saved order and a product with two variations to the editor's rules and compares the
// printed JSON exactly. The same records are shared by several cases, so changing a name, phone,
// price or order type moves more than one expected result. Rules that need the time or a width get
// it as an argument and don't depend on the machine.
TEST(PdvProbeOrderEditor, RoutesChipsPricesGridAndConversation) {
  // The spaces around the name and the second word are there to be removed: the chip shows only
  // `Bia`. The formatted phone gives 11987654321 for the lookup and the same digits after 55 for
  // WhatsApp.
  const std::string order =
      R"({"id":"0b6f8c1e-4a2d-4c3b-9e5f-123456789abc","tenant_id":"t","store_id":"s",)"
      R"("saleschannel":"pdv","type":"delivery","control":"31","status_current":"pending",)"
      R"("items":[],"sub_total_cents":0,"total_price_cents":2590,)"
      R"("customer":{"customer_id":"c","name":" Bia Souza ","phone":"(11) 98765-4321"},)"
      R"("created_at":"2024-03-01T15:00:00Z","updated_at":"2024-03-01T15:00:00Z"})";
  // The 4500 variation is limited to tables, yet the card still shows the range 30,00 - 45,00.
  const std::string pizza =
      R"({"id":"p","tenant_id":"t","category_id":"c","name":"Pizza","slug":"p","un":"UN",)"
      R"("availabilities":[],"variations":[)"
      R"({"id":"v1","grid_id":"g","grid_variation_id":"gv1","availabilities":[{"id":"a1",)"
      R"("store_id":"s","price_cents":3000}]},{"id":"v2","grid_id":"g","grid_variation_id":"gv2",)"
      R"("availabilities":[{"id":"a2","store_id":"s","price_cents":4500,"order_types":["table"]}]}],)"
      R"("created_at":"2024-01-01T00:00:00Z","updated_at":"2024-01-01T00:00:00Z"})";
  // Must stay equal to `v2` inside the product, since the tag rule receives both. Asked for
  // delivery, its table-only availability gives the local-only tag.
  const std::string variation =
      R"({"id":"v2","grid_id":"g","grid_variation_id":"gv2","availabilities":[{"id":"a2",)"
      R"("store_id":"s","price_cents":4500,"order_types":["table"]}]})";
  struct Case {
    std::vector<std::string> args;
    std::string out;
  };
  // A clock one hour before created_at gives 0, not a negative time. 94000 seconds are 26 hours
  // and 6 minutes, so hours run past 24. Some literals are split after a hex escape because the
  // escape would otherwise take in the following `30` or `A` as more hex digits.
  const Case cases[] = {
      {{"call", "OrderEditorHost._reconcileWithRequestedRoute",
        R"({"tabs":[{"id":"a"},{"id":"b"}],"active_id":"a"})", "\"b\"", "null", "null"},
       "\"activate\"\n"},
      {{"call", "OrderEditorHost._reconcileWithRequestedRoute", R"({"tabs":[]})", "\"o1\"",
        "\"o1\"", "null"},
       "\"openForOrder\"\n"},
      {{"call", "OrderEditorHost._closeTabDestination",
        R"({"tabs":[{"id":"a","origin":"/tables"}],"active_id":"a"})", "\"a\""},
       "\"/tables\"\n"},
      {{"call", "_TabChip.title", order, "\"Pedido #31\""}, "\"#31 \xC2\xB7 Bia\"\n"},
      {{"call", "_elapsedFor", order, "\"2024-03-01T14:00:00Z\""}, "0\n"},
      {{"call", "_formatHoursMinutes", "94000"}, "\"26:06\"\n"},
      {{"call", "ProductCardUtils.formattedPrice", pizza, "\"s\""},
       "\"R$\xC2\xA0"
       "30,00 - 45,00\"\n"},
      {{"call", "ProductCardUtils.needsCustomization", pizza}, "true\n"},
      {{"call", "variationTagFor", pizza, variation, "\"delivery\"", "\"s\""},
       "{\"type\":\"ModalityTag\",\"member\":\"localOnly\",\"position\":0,"
       "\"label\":\"Apenas local\"}\n"},
      {{"call", "FixedTileGridDelegate.columns", "416"}, "2\n"},
      {{"call", "_DesktopLayout.cartColumnWidth", "1279"}, "380\n"},
      {{"call", "catalogSearchKey",
        "\"P\xC3\xA3o de A\xC3\x87"
        "A\xC3\x8D\""},
       "\"pao de acai\"\n"},
      {{"call", "inboxOrderLookupPhone", order}, "\"11987654321\"\n"},
      {{"call", "orderLocalWhatsAppNumber", order}, "\"5511987654321\"\n"},
      {{"call", "canOpenOrderConversation", "false", order}, "true\n"},
  };
  test::expectProbeCalls(cases);
}

}  // namespace
}  // namespace probe_order_editor_test
}  // namespace pdv
