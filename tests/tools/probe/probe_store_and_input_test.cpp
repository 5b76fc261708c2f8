// The store schedule, place matching and input rules as scripts call them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tools/probe/probe_child.h"

namespace probe_store_and_input_test {

namespace {

using pdv::test::runProbeChild;

// Runs a table of rules through pdv-probe, from the store's opening hours to the text masks, and
// checks both the exit status and the exact output. Each case is a whole command line with JSON
// arguments.
TEST(ProbeStoreAndInput, CallsTheRulesWithJsonArguments) {
  struct Case {
    std::vector<std::string> args;
    // 0 for an answer, 2 when a rule gets too few or too many arguments.
    int status;
    // Holds its own final newline, because a refused call must print nothing at all on standard
    // output.
    std::string out;
  };
  // 04:30 UTC on Saturday the 20th is 01:30 in São Paulo, so Friday's 18:00 to 02:00 shift is
  // still running although Saturday has no shifts of its own. The phone caret at 6 stays right
  // after the 5 while the digits behind it are regrouped. In the currency case 10001 means 100,01,
  // which the limit of 100 cuts to 100,00.
  const Case cases[] = {
      {{"call", "resolveStoreLegStatus", R"([{"day":"friday","open":"18:00","close":"02:00"}])",
        R"("2024-01-20T04:30:00Z")", R"("opened")", R"("auto")", R"("America/Sao_Paulo")"},
       0,
       R"({"open":true,"auto":true,"detailLabel":"Aberta agora, fecha às 02:00",)"
       R"("nextChange":{"at":"2024-01-20T02:00:00-03:00[America/Sao_Paulo]","opens":false},)"
       R"("daysUntilChange":0,"todayShifts":[],"withinShift":true})"
       "\n"},
      {{"call", "resolveStoreStatusSummary",
        R"({"open":false,"nextChange":{"at":"2024-01-26T18:00:00-03:00[America/Sao_Paulo]","opens":true},"daysUntilChange":6})",
        R"({"open":false,"nextChange":null})"},
       0,
       "{\"tone\":\"closed\",\"label\":\"Fechada · abre sex 18:00\"}\n"},
      {{"call", "choiceForSwitch", R"({"open":false,"auto":true,"withinShift":false})", "false"},
       0,
       "\"auto\"\n"},
      {{"call", "choiceForSwitch",
        R"({"open":false,"auto":true,"nextChange":{"at":"2024-01-26T18:00:00-03:00[America/Sao_Paulo]","opens":true}})",
        "true"},
       0,
       "\"autoOverride\"\n"},
      {{"call", "PlaceMatcher.match", R"("Jd. das Flôres")", R"(["Centro","Jardim das Flores"])"},
       0,
       R"({"confidence":"exact","candidates":["Jardim das Flores"],"name":"Jardim das Flores"})"
       "\n"},
      {{"call", "PlaceMatcher._canonical", R"("Vl. São José")"}, 0, "\"vila sao jose\"\n"},
      {{"call", "InputMasks.formatDocument", R"("1234")"}, 0, "\"123.4\"\n"},
      {{"call", "InputMasks.digitsOnly", R"("abc")"}, 0, "null\n"},
      {{"call", "displayPhone", R"("1133334444")"}, 0, "\"(11) 3333-4444\"\n"},
      {{"call", "_PhoneFormatter.formatEditUpdate", R"("")",
        R"({"text":"(11) 598765-432","selectionBase":6})"},
       0,
       R"({"text":"(11) 59876-5432","selectionBase":6,"selectionExtent":6})"
       "\n"},
      {{"call", "CurrencyInputFormatter.formatEditUpdate", R"("")", R"("10001")", "100"},
       0,
       R"({"text":"100,00","selectionBase":6,"selectionExtent":6})"
       "\n"},
      {{"call", "CurrencyInputFormatter.formatValue", "1234.5"}, 0, "\"1.234,50\"\n"},
      {{"call", "CurrencyInputFormatter.formatValue", "1234.5", "3"}, 0, "\"1.234,500\"\n"},
      {{"call", "CurrencyInputFormatter.parse", R"("1.234,56")"}, 0, "1234.56\n"},
      {{"call", "CurrencyInputFormatter.formatValue"}, 2, ""},
      {{"call", "CurrencyInputFormatter.parse", R"("1")", R"("2")"}, 2, ""},
  };
  for (const auto& c : cases) {
    const auto r = runProbeChild(c.args);
    // args[1] is the rule's name, since args[0] is "call"; a new case needs at least these two
    // arguments.
    EXPECT_EQ(r.status, c.status) << c.args[1] << ' ' << r.err;
    EXPECT_EQ(r.out, c.out) << c.args[1];
  }
}

}  // namespace

}  // namespace probe_store_and_input_test
