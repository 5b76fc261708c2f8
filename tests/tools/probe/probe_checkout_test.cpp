// The checkout's payment, summary and button rules through pdv-probe.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tools/probe/probe_child.h"

namespace pdv {
namespace probe_checkout_test {
namespace {

// Runs checkout rules over a cash payment, a card method and an unsaved counter order, then
// compares the printed JSON exactly. The three records are built once and shared by the rows, so
// editing a field can change more than one expected answer. expectProbeCalls reports each row
// under its rule's name.
TEST(PdvProbeCheckout, PaymentsSummaryAndButton) {
  // Received minus requested is 5000 - 4250 = 750 cents, the `R$ 7,50` of change expected below.
  const std::string cash =
      R"({"payment_id":"cash","type":"money","amount_request_cents":4250,"amount_paid_cents":5000})";
  // The fee has a fixed part, 150 cents, and a percentage, 250 basis points. The fee text shows
  // both, as 1,50 and 2,5%, while the badge shows the percentage alone.
  const std::string cardMethod =
      R"({"id":"credit","tenant_id":"t","name":"Crédito","kind":"credit_card","is_active":true,)"
      R"("store_ids":["s1"],"availability_ids":["a"],)"
      R"("availabilities":[{"id":"a","store_id":"s1","sales_channels":["pdv"],"methods":[],)"
      R"("is_active":true,)"
      R"("online":false,"fee":{"amount_cents":150,"percent_bps":250}}],)"
      R"("created_at":"2024-01-01T00:00:00Z","updated_at":"2024-01-01T00:00:00Z"})";
  const std::string newCounter =
      R"({"id":"","tenant_id":"t","store_id":"s1","type":"balcony","saleschannel":"pdv","status_current":"draft","items":[],)"
      R"("sub_total_cents":0,"total_price_cents":0,)"
      R"("created_at":"2024-01-01T00:00:00Z","updated_at":"2024-01-01T00:00:00Z"})";
  struct Case {
    std::vector<std::string> args;
    std::string out;
  };
  const Case cases[] = {
      {{"call", "PaymentStatusBadge", "[" + cash + "]", "4251"},
       R"({"text":"Pago com troco","tone":"success"})"
       "\n"},
      {{"call", "PaymentMethodChips.layout", "8", "500", "false"},
       R"({"chipSize":88,"iconSize":24,"shown":4,"others":true})"
       "\n"},
      {{"call", "typedPaymentCents", R"("999.999.999.999,99")"}, "9999999999\n"},
      {{"call", "_formatFeeInfo", cardMethod}, "\"Taxa: R$\u00A01,50 + 2,5%\"\n"},
      {{"call", "_surchargeBadge", cardMethod}, "\"+2,5%\"\n"},
      {{"call", "_ReadOnlyPaymentItem.change", cash},
       "\"Recebido: R$\u00A050,00 \u00B7 Troco: R$\u00A07,50\"\n"},
      {{"call", "_couponLabel", R"({"name":" Dia ","provider":"store"})"},
       "\"Desconto Dia (loja)\"\n"},
      {{"call", "MobileSubmitButton.control", newCounter, R"({"finishNow":true})"},
       R"({"layout":"split","main":{"label":"Finalizar venda","action":"finish"},)"
       R"("menu":[{"label":"Criar e mandar para o preparo","action":"save"}],)"
       R"("rightIsSplit":false,"disabled":false})"
       "\n"},
      {{"call", "shouldPromptForCourier", "null", newCounter}, "true\n"},
      {{"call", "OrderInfoBar.elapsed", "11045"}, "\"03:04:05\"\n"},
      {{"call", "CartSummaryCard.text", "1"}, "\"1 item\"\n"},
  };
  test::expectProbeCalls(cases);
}

}  // namespace
}  // namespace probe_checkout_test
}  // namespace pdv
