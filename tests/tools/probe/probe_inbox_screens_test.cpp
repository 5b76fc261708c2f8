// The inbox screens' rules through the built pdv-probe.
#include <gtest/gtest.h>

#include "tests/tools/probe/probe_child.h"

namespace probe_inbox_screens_test {

namespace {

using pdv::test::runProbeChild;

// Checks labels and derived view data against fixed clock values. Rows where the calendar day
// matters name a zone, since the same instant can belong to different days.
TEST(ProbeInboxScreensTest, CallsTheScreenRules) {
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* out;
  };
  // 02:59 UTC on 7 March is 23:59 on 6 March in São Paulo, so the list says "Ontem" although the
  // UTC date equals today's; two days back already gives a full date. Initials take the first and
  // last names, skipping the middle one. The search "(11) 98" matches through its digits, 1198,
  // inside 5511987654321. Two customer messages a minute apart share one day heading and one
  // group, so only the first has startsGroup true. The day key is not zero-padded: 2026-3-7.
  const Case cases[] = {
      {{"call", "waitingReasonLabel", R"("cobranca_xyz")"}, 0, R"("Cobrança vencida")"},
      {{"call", "isUrgentWaitingReason", "null"}, 0, "false"},
      {{"call", "suggestsMarking", R"("abuso")"}, 0, "true"},
      {{"call", "inboxListTitle", R"({"id":"c","customer_phone":"5511987654321"})"},
       0,
       R"("+55 (11) 98765-4321")"},
      {{"call", "inboxInitials", R"({"id":"c","display_name":"bruno costa lima"})"}, 0, R"("BL")"},
      {{"call", "inboxMatchesSearch", R"({"id":"c","customer_phone":"5511987654321"})",
        R"("(11) 98")"},
       0,
       "true"},
      {{"call", "inboxListTimeLabel", R"("2026-03-07T02:59:00Z")", R"("2026-03-07T18:00:00Z")",
        R"("America/Sao_Paulo")"},
       0,
       R"("Ontem")"},
      {{"call", "inboxDayLabel", R"("2026-03-05T13:00:00Z")", R"("2026-03-07T18:00:00Z")",
        R"("America/Sao_Paulo")"},
       0,
       R"("05/03/2026")"},
      {{"call", "inboxSystemMarkerText",
        R"({"id":"c","state":"closed","state_reason":"stale","state_changed_at":"2026-03-07T12:00:00Z"})",
        R"("2026-03-07T18:00:00Z")"},
       0,
       R"("Encerrada por inatividade")"},
      {{"call", "ThreadPane._buildEntries",
        R"([{"id":"m1","direction":"in","author":"customer","created_at":"2026-03-07T12:00:00Z"},)"
        R"({"id":"m2","direction":"in","author":"customer","created_at":"2026-03-07T12:01:00Z"}])",
        "null", R"("2026-03-07T18:00:00Z")", "false", R"("UTC")"},
       0,
       R"([{"kind":"day","key":"inbox-day-2026-3-7","label":"Hoje"},)"
       R"({"kind":"message","key":"m1","startsGroup":true},)"
       R"({"kind":"message","key":"m2","startsGroup":false}])"},
      {{"call", "MessageBubble.authorLabel", R"({"id":"m","author":"bot"})"},
       0,
       R"({"text":"Vexi","accent":false,"mascot":true})"},
      {{"call", "MessageBubble._legible", R"("#B91C1C")", R"("#111B21")", R"("#D9FDD3")"},
       0,
       R"("#FFB91C1C")"},
      {{"call", "evaluateInboxConnection", "[]", R"("s1")", R"("https://p.test")"},
       0,
       R"({"disconnected":false,"show":true,"target":"https://p.test/integrations/chatbot/new"})"},
      {{"call", "inboxLinkOf", R"("syncing")"}, 0, R"("reconnecting")"},
  };
  for (const auto& c : cases) {
    // Each row is a separate probe call, and the checks below do not abort the loop, so one run
    // reports every row that fails.
    const auto outcome = runProbeChild(c.args);
    EXPECT_EQ(outcome.status, c.status) << c.args[1] << ": " << outcome.err;
    // Compared whatever the status, so a row for a failing call would also need its printed text
    // here.
    EXPECT_EQ(outcome.out, std::string(c.out) + "\n") << c.args[1];
  }
}

}  // namespace

}  // namespace probe_inbox_screens_test
