// The chrome's rules as scripts call them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tools/probe/probe_child.h"

namespace probe_chrome_test {

namespace {

using pdv::test::runProbeChild;

// Calls the sidebar, status and store panel rules with JSON arguments and compares their printed
// answers, then checks that arguments outside a rule's range are refused. Each row starts with
// `call` and the rule's name, followed by one JSON text per parameter. The first test loops over
// the rows itself and names the rule in each failure message.
TEST(ProbeChrome, CallsTheRulesWithJsonArguments) {
  struct Case {
    std::vector<std::string> args;
    std::string out;
  };
  // Several rows sit on a limit: a badge of 100 becomes `99+` and 0 becomes null, and nine pending
  // items show eight rows plus `+1 outro`. Initials come from the first and last words, whatever
  // the spacing. One critical note out of two makes the whole indicator critical. The print client
  // row needs the R"x( delimiter because its text ends in a parenthesis and a quote, which would
  // close a plain raw string early.
  const Case cases[] = {
      {{"call", "AppSidebar._initials", R"("  ana   de   souza  ")"}, "\"AS\"\n"},
      {{"call", "AppSidebar._initials", "null"}, "\"?\"\n"},
      {{"call", "AppSidebar._inboxBadge", "100"}, "\"99+\"\n"},
      {{"call", "AppSidebar._inboxBadge", "0"}, "null\n"},
      {{"call", "SidebarDestination.visibleValues", "true"},
       R"(["dashboard","cardapio","tables","cashier","customers","inbox","settings"])"
       "\n"},
      {{"call", "AppSidebar._destinationForLocation", R"("/settings/developer/logs")"},
       "\"settings\"\n"},
      {{"call", "SyncStatusIndicator._tooltipMessage", R"({"state":"reconnecting","attempt":3})",
        "false"},
       "\"Sincronização: reconectando (tentativa 3)\"\n"},
      {{"call", "ConnectionIndicator.look", "true", "false", "true"},
       R"({"text":"Modo Offline","color":"0xFFFBBF24"})"
       "\n"},
      {{"call", "StoreStatusIndicator.color", R"("mixed")"}, "\"0xFFFBBF24\"\n"},
      {{"call", "FiscalAlertIndicator.look", "[false,true]"},
       R"({"critical":true,"color":"0xFFF87171","tooltip":"Nota fiscal não conseguiu ser enviada — toque para ver","count":2})"
       "\n"},
      {{"call", "StatusSidebar._stateLabel", R"({"state":"realtime"})", "true"},
       "\"Modo offline\"\n"},
      {{"call", "_PendingItemsSection.layout", "9"},
       R"({"rows":8,"more":"+1 outro"})"
       "\n"},
      {{"call", "StatusSidebar._printClientVersion", R"x("Corvel Print 1.4.2 (linux)")x"},
       "\"1.4.2\"\n"},
      {{"call", "AppTopBar.preferredHeight", "48"}, "118\n"},
      {{"call", "StoreStatusPanel._overrideLabel",
        R"({"open":true,"isAuto":true,"nextChange":{"at":"2026-03-13T23:00","opens":false},"daysUntilChange":3})"},
       "\"Aberta agora, o automático fecha em 3 dias às 23:00\"\n"},
      {{"call", "StoreStatusPanel._todayLabel",
        R"({"todayShifts":[["11:00","14:00"],["18:00","23:00"]]})"},
       "\"Hoje: 11:00 – 14:00 · 18:00 – 23:00\"\n"},
      {{"call", "_ModeSegments.manualChoice", R"({"open":false,"isAuto":true})"}, "\"closed\"\n"},
  };
  for (const auto& c : cases) {
    const auto outcome = runProbeChild(c.args);
    EXPECT_EQ(outcome.status, 0) << c.args[1] << ": " << outcome.err;
    EXPECT_EQ(outcome.out, c.out) << c.args[1];
  }
}

TEST(ProbeChrome, RefusesArgumentsItCannotRead) {
  // Both arguments are valid JSON: one is an unknown state, the other an object where the rule
  // takes a list. A call that gets no answer leaves the status at -1, which also differs from 0,
  // but runProbeChild then records a failure of its own.
  EXPECT_NE(runProbeChild({"call", "StoreStatusIndicator.color", R"("purple")"}).status, 0);
  EXPECT_NE(runProbeChild({"call", "FiscalAlertIndicator.look", "{}"}).status, 0);
}

}  // namespace

}  // namespace probe_chrome_test
