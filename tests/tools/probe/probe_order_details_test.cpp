// The saved order's details bar, history and marketplace rules through
// pdv-probe.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/scoped_env.h"
#include "tests/tools/probe/probe_child.h"

namespace pdv {
namespace probe_order_details_test {
namespace {

// Runs the display rules of a saved order through pdv-probe, with the clock passed in as an
// argument wherever a rule depends on the current time. That keeps elapsed times, day names and
// expiry waits the same on any date. The expected texts are in local time, so the zone is set
// before the first child starts and stays set until the test ends.
TEST(PdvProbeOrderDetails, BarHistoryAndMarketplaceRules) {
  // The expected clock texts are three hours behind UTC: 12:05Z prints as 09:05, and 22:00Z as
  // 19:00.
  test::ScopedEnv zone("TZ", "America/Sao_Paulo");
  // The cancel request expires at 12:10:00 and the banner is asked at 12:05:01, which leaves
  // 299000 ms; the expected wait of 299050 is 50 ms longer.
  const std::string food99 =
      R"({"id":"o-9","tenant_id":"t","store_id":"s1","type":"delivery","saleschannel":"food99",)"
      R"("status_current":"canceling","items":[],"sub_total_cents":0,"total_price_cents":0,)"
      R"("status_history":[{"status":"canceling","created_at":"2026-03-10T12:00:00Z"}],)"
      R"("food99":{"food99_order_id":"99-9","delivery_type":1,"cancel_status":940,)"
      R"("cancel_apply":{"apply_id":"a-1","expires_at":"2026-03-10T12:10:00Z"}},)"
      R"("created_at":"2026-03-10T11:00:00Z","updated_at":"2026-03-10T12:00:00Z"})";
  struct Case {
    std::vector<std::string> args;
    std::string out;
  };
  const Case cases[] = {
      {{"call", "OrderDetailsBar.elapsed", R"("2026-03-10T12:00:00Z")",
        R"("2026-03-10T13:01:00Z")"},
       "\"1h 1min\"\n"},
      {{"call", "OrderDetailsBar.createdAt", R"("2026-03-10T12:05:00Z")",
        R"("2026-03-11T12:00:00Z")"},
       "\"Ontem 09:05\"\n"},
      {{"call", "OrderDetailsBar.cancel", R"("open")"},
       R"({"kind":"refuse","label":"Recusar","tooltip":"Recusar Pedido"})"
       "\n"},
      {{"call", "StatusHistoryPanel.label", R"("cancellation_requested")"},
       "\"Cancelamento solicitado\"\n"},
      {{"call", "IFoodSchedulingSection.window", R"("2025-12-05T22:00:00Z")",
        R"("2025-12-05T22:30:00Z")"},
       "\"sex, 05 de dez (19:00 - 19:30)\"\n"},
      {{"call", "Food99Banner.messages", food99, R"("2026-03-10T12:05:01Z")"},
       R"({"requestOpen":true,"messages":["Cancelado pela 99","A 99 ainda não confirmou o )"
       R"(cancelamento. Se não mudar, cancele no app da 99."],"expiryWaitMs":299050,)"
       R"("refreshes":true})"
       "\n"},
      {{"call", "Food99OrderSection._codeError", R"("food99_errno_12040")"},
       "\"Código incorreto. Confira com o cliente.\"\n"},
  };
  test::expectProbeCalls(cases);
}

}  // namespace
}  // namespace probe_order_details_test
}  // namespace pdv
