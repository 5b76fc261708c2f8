// The display texts through pdv-probe.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/scoped_env.h"
#include "tests/tools/probe/probe_child.h"

namespace pdv {
namespace probe_display_test {
namespace {

using test::runProbeChild;

// Checks the display texts for dates, order badges, table cards and the money field. The zone is
// fixed before the calls, and one table order is reused by the badge, label and total rows.
TEST(PdvProbeDisplay, DatesBadgesTablesAndMoneyField) {
  // At three hours behind UTC, 02:05Z on 1 March 2024 is 23:05 on 29 February, so the rows cover a
  // day and month change in a leap year.
  test::ScopedEnv zone("TZ", "America/Sao_Paulo");
  const std::string tableOrder =
      R"({"id":"o","tenant_id":"t","store_id":"s","saleschannel":"pdv","type":"table",)"
      R"("control":"31","status_current":"open","items":[],"sub_total_cents":0,)"
      R"("total_price_cents":2590,"table":{"table_id":"x","number":4,"observation":"  Ana  M "},)"
      R"("created_at":"2024-03-01T15:00:00Z","updated_at":"2024-03-01T15:00:00Z"})";
  struct Case {
    std::vector<std::string> args;
    std::string out;
  };
  // An age of 59 minutes and 59 seconds stays at 59min. The total adds the order twice: 2 x 2590
  // gives 51,80. In the money field, a 7 typed after 0,00 shifts the digits left to 0,07, and the
  // caret moves from 5 to 4 with the shorter text.
  const Case cases[] = {
      {{"call", "DateTimeDisplayExtensions.localTime", "\"2024-03-01T02:05:00Z\""}, "\"23:05\"\n"},
      {{"call", "DateTimeDisplayExtensions.localDateTime", "\"2024-03-01T02:05:00Z\"",
        "\"2024-03-01T14:00:00Z\""},
       "\"Ontem, 23:05\"\n"},
      {{"call", "DateTimeDisplayExtensions.localDateShort", "\"2024-03-01T02:05:00Z\""},
       "\"29/02\"\n"},
      {{"call", "DateTimeDisplayExtensions.timeAgo", "\"2024-03-01T12:00:01Z\"",
        "\"2024-03-01T13:00:00Z\""},
       "\"59min\"\n"},
      {{"call", "orderTypeBadgeLabel", tableOrder}, "\"Mesa 4\"\n"},
      {{"call", "salesChannelColor", "\"food99\""}, "\"0xFFFFD500\"\n"},
      {{"call", "salesChannelColor", "\"fax\""}, "null\n"},
      {{"call", "TableCard.orderLabel", tableOrder}, "\"Ana\"\n"},
      {{"call", "TableCard.total", "[" + tableOrder + "," + tableOrder + "]"},
       "\"R$\xC2\xA0"
       "51,80\"\n"},
      {{"call", "TableCard.number", "7"}, "\"07\"\n"},
      {{"call", "CurrencyTextField._formatters", R"({"text":"0,00"})",
        R"({"text":"0,007","selectionBase":5,"selectionExtent":5})"},
       "{\"text\":\"0,07\",\"selectionBase\":4,\"selectionExtent\":4}\n"},
      {{"call", "CurrencyTextField.cents", "\"12.345,67\""}, "1234567\n"},
      {{"call", "AutoAcceptHoldTag.content", tableOrder, "\"2024-03-01T13:00:00Z\""}, "null\n"},
  };
  test::expectProbeCalls(cases);
}

}  // namespace
}  // namespace probe_display_test
}  // namespace pdv
