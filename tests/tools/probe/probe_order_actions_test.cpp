// The order operations' pure rules through pdv-probe.
#include <gtest/gtest.h>

#include <string>

#include "tests/tools/probe/probe_child.h"

namespace pdv {
namespace probe_order_actions_test {
namespace {

using test::runProbeChild;

// Builds small order records and passes them to the order rules of pdv-probe, comparing the
// printed JSON exactly. The type, status and channel are pasted into the JSON unescaped, so they
// must be plain words. Items and totals stay empty because these cases turn on the other fields.
// The table goes through the shared expectProbeCalls, while the reasons catalog is run separately
// and checked by content.
std::string order(const std::string& type, const std::string& status,
                  const std::string& channel = "pdv") {
  return R"({"id":"o","tenant_id":"t","store_id":"s","saleschannel":")" + channel +
         R"(","type":")" + type + R"(","status_current":")" + status +
         R"(","items":[],"sub_total_cents":0,"total_price_cents":0,)"
         R"("created_at":"2024-03-01T15:00:00Z","updated_at":"2024-03-01T15:00:00Z"})";
}

TEST(PdvProbeOrderActions, QuickActionsCancellationAndFeeRules) {
  struct Case {
    std::vector<std::string> args;
    // The full standard output, with the closing newline written out in the case.
    std::string out;
  };
  // In the fee cases the 500 tip gives a row and the service fee of 0 gives none; with no itemized
  // list, the total of 300 becomes a single general row. The cancellation case asks 29 minutes
  // after authorized_at and still gets both order and NFC-e. The phone case keeps the digits and
  // puts 55 in front.
  const Case cases[] = {
      {{"call", "orderQuickActions", order("balcony", "processing"), "false"},
       "[\"ready\",\"finish\"]\n"},
      {{"call", "orderQuickActions", order("delivery", "ready"), "true"}, "[\"dispatch\"]\n"},
      {{"call", "orderDropAction", order("delivery", "pending"), R"(["delivery"])", "true"},
       "\"dispatch\"\n"},
      {{"call", "orderQuickActionLabel", order("command", "ready"), "\"finish\""},
       "\"Fechar conta\"\n"},
      {{"call", "orderTrackerEnabled", order("balcony", "pending", "querana_food"), "null"},
       "true\n"},
      {{"call", "localWhatsAppNumber", "\"(16) 99999-0000\""}, "\"5516999990000\"\n"},
      {{"call", "CancellationScopeResolver.resolve",
        R"({"id":"n","tenant_id":"t","store_id":"s","order_id":"o","n_nf":7,"serie":1,)"
        R"("status_current":"issued","authorized_at":"2024-03-01T15:00:00Z",)"
        R"("created_at":"2024-03-01T15:00:00Z","updated_at":"2024-03-01T15:00:00Z"})",
        "\"2024-03-01T15:29:00Z\""},
       "\"orderAndNfce\"\n"},
      {{"call", "CancellationScopeResolver.nfceUnavailableReason", "null"}, "null\n"},
      {{"call", "food99FeeRows",
        R"({"food99_order_id":"f","additional_fees":[{"kind":"tip","amount_cents":500},)"
        R"({"kind":"service","amount_cents":0}]})"},
       "[{\"cents\":500,\"label\":\"Gorjeta\"}]\n"},
      {{"call", "food99FeeRows", R"({"food99_order_id":"f","total_additional_fee_cents":300})"},
       "[{\"cents\":300,\"label\":\"Taxa adicional 99\"}]\n"},
      {{"call", "_report", "1", R"j(["#12 (Pagamento incompleto)"])j"},
       "{\"kind\":\"warning\",\"message\":\"1 pedido finalizado · 1 precisa de atenção: "
       "#12 (Pagamento incompleto)\"}\n"},
  };
  test::expectProbeCalls(cases);

  // Checked by fragments, so catalog entries can be added without touching this test, as long as
  // code 1060 stays out and the outdated menu reason stays in.
  const test::ProbeOutcome reasons =
      runProbeChild({"call", "CancellationReasonsCatalog.food99", "1"});
  EXPECT_EQ(reasons.status, 0) << reasons.err;
  EXPECT_EQ(reasons.out.find("1060"), std::string::npos) << reasons.out;
  EXPECT_NE(reasons.out.find("Cardápio desatualizado"), std::string::npos) << reasons.out;
}

}  // namespace
}  // namespace probe_order_actions_test
}  // namespace pdv
