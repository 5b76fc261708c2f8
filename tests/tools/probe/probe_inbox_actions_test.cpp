// The rules of the conversation's actions, customer card, new conversation
// and order shortcuts through the built pdv-probe.
#include <gtest/gtest.h>

#include "tests/tools/probe/probe_child.h"

namespace probe_inbox_actions_test {

namespace {

using pdv::test::runProbeChild;

// Covers rules that depend on a given moment by passing the current time, and often the time zone,
// as arguments, so results do not change with the day or machine the test runs on.
TEST(ProbeInboxActionsTest, CallsTheActionRules) {
  struct Case {
    std::vector<std::string> args;
    int status;
    // Written without the final newline, which the loop adds before comparing.
    const char* out;
  };
  // Combines a finished status with an iFood dispute. Both column rows expect the cancellation
  // request, so the dispute has to win over the status.
  const std::string order =
      R"({"id":"o1","tenant_id":"t","store_id":"s","saleschannel":"ifood","type":"delivery",)"
      R"("control":"12","status_current":"finished","items":[],"sub_total_cents":0,"total_price_cents":0,)"
      R"("ifood":{"handshake":{"dispute_id":"d1"}},)"
      R"("created_at":"2026-03-07T12:00:00Z","updated_at":"2026-03-07T12:00:00Z"})";
  // Times are given in UTC and shown in São Paulo, three hours behind: 18:30 becomes 15:30, and
  // 02:30 on 2 January falls on 1 January. The form phone drops the 55 and gains a ninth digit,
  // from 16 9999-8888 to 16999998888. The last row has no conversation id and must end with status
  // 2.
  const Case cases[] = {
      {{"call", "botStatusLabel", R"({"id":"c","bot_muted_until":"2026-03-07T18:30:00Z"})",
        R"("2026-03-07T18:00:00Z")", R"("America/Sao_Paulo")"},
       0,
       R"("Robô pausado até 15:30")"},
      {{"call", "botStatusLabel", R"({"id":"c","bot_stopped":true})", R"("2026-03-07T18:00:00Z")"},
       0,
       R"("Robô não atende este número")"},
      {{"call", "botAnswering", R"({"id":"c","bot_muted_until":"2026-03-07T17:00:00Z"})",
        R"("2026-03-07T18:00:00Z")"},
       0,
       "true"},
      {{"call", "customerCardDate", R"("2026-01-02T02:30:00Z")", R"("America/Sao_Paulo")"},
       0,
       R"("01/01/2026")"},
      {{"call", "customerCardStatus", R"("cancellation_requested")"}, 0,
       R"("Cancelamento solicitado")"},
      {{"call", "customerCardChannel", R"("querana_food")"}, 0, R"("Querana Food")"},
      {{"call", "OngoingOrderButton._columnOf", order}, 0, "5"},
      {{"call", "ongoingOrderColumnTitle", order}, 0, R"("Cancelamento Solicitado")"},
      {{"call", "inboxCustomerFormPhone", R"("+55 (16) 9999-8888")"}, 0, R"("16999998888")"},
      {{"call", "inboxCustomerFormPhone", "null"}, 0, "null"},
      {{"call", "newOrderButtonLabel", R"({"id":"c","display_name":"Ana"})", R"(" Bia  Lima ")"},
       0,
       R"("Novo pedido para Bia")"},
      {{"call", "newConversationCanStart", R"("loja-1")", R"("(11) 98765-4321")", R"("Oi")",
        "false"},
       0,
       "true"},
      {{"call", "ignoredNumberTitle", R"({"id":"n"})"}, 0, R"("Contato sem telefone")"},
      {{"call", "botStatusLabel", "{}"}, 2, ""},
  };
  for (const auto& c : cases) {
    const auto outcome = runProbeChild(c.args);
    EXPECT_EQ(outcome.status, c.status) << c.args[1] << ": " << outcome.err;
    // Printed text is checked only for rows that should succeed, so the empty text in the failing
    // row is a placeholder and is not compared.
    if (c.status == 0) {
      EXPECT_EQ(outcome.out, std::string(c.out) + "\n") << c.args[1];
    }
  }
}

}  // namespace

}  // namespace probe_inbox_actions_test
