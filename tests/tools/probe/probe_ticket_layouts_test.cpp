// The ticket layouts' rules and `print render` through pdv-probe.
#include <date/tz.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "base/encoding/hex.h"
#include "core/printing/bluetooth_print_formatter.h"
#include "core/utils/local_time_zone.h"
#include "tests/support/fixtures.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_home.h"
#include "tests/tools/probe/probe_child.h"

namespace pdv {
namespace probe_ticket_layouts_test {
namespace {

using test::runProbeChild;

// Checks the ticket layouts at two levels: single layout rules through "call", and whole tickets
// through "print render", which takes the order on standard input. Stored fixtures feed both, and
// compact() reserializes them without line breaks so that one fits in a single argument. Rendered
// tickets are compared as hex bytes or searched as text.
std::string compact(std::string_view fixtureName) {
  return boost::json::serialize(
      test::parseJson(test::readFixture("printing/tickets/" + std::string(fixtureName) + ".json")));
}

TEST(ProbeTicketLayouts, CallsTheLayoutRules) {
  const std::string table = compact("divided_combo");
  // TicketLayout.group takes only the items, so they are cut from the same order the other rules
  // get.
  const std::string items = boost::json::serialize(test::parseJson(table).as_object().at("items"));
  struct Case {
    std::vector<std::string> args;
    std::string out;
  };
  // Grouping keeps the order of the lines and puts each in one group: l1 and l2 share a divided
  // item, l3 and l4 a combo, l5 stands alone. feedLines gives 5 without a layout, and still 3 when
  // only 1 is asked for.
  const Case cases[] = {
      {{"call", "ComandaLayout.compactFont", R"({"order":{"font":"compact"}})", R"("order")"},
       "true"},
      {{"call", "TicketLayout.heroText", table}, R"("MESA 4")"},
      {{"call", "TicketLayout.typeLine", table,
        R"({"order":{"blocks":{"control":{"showPlace":false}}}})"},
       R"("MESA 4")"},
      {{"call", "TicketLayout.heroText", table, "null", R"("production")"}, R"("MESA 4")"},
      {{"call", "TicketLayout.group", items},
       R"([{"kind":"divider","lines":["l1","l2"]},{"kind":"combo","lines":["l3","l4"]},)"
       R"({"kind":"single","lines":["l5"]}])"},
      {{"call", "OrderReceipt.valueRows", table},
       R"([["Subtotal","111,00"],["Taxa de serviço","+10,90"],["Desconto","-2,00"]])"},
      {{"call", "OrderReceipt.leavesTheStore", table}, "false"},
      {{"call", "OrderReceipt.paymentDiscountLabel", table}, R"("Desconto no pagamento")"},
      {{"call", "TableReceipt.personName", table}, R"("Aniversário da Carla")"},
      {{"call", "KitchenTicket.groupCountText", "1"}, R"("1 item")"},
      {{"call", "BluetoothPrintFormatter.feedLines", "null"}, "5"},
      {{"call", "BluetoothPrintFormatter.feedLines", R"({"trailingFeed":1})"}, "3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[1]);
    const test::ProbeOutcome r = runProbeChild(c.args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, c.out + "\n");
  }
  // Parsed rather than compared as text, since only the size of the parts matters here.
  const test::ProbeOutcome kitchen = runProbeChild({"call", "ComandaLayout.kitchen", "{}", "48"});
  EXPECT_EQ(kitchen.status, 0) << kitchen.err;
  EXPECT_EQ(test::parseJson(kitchen.out).at("parts").at("size"), "large");
}

TEST(ProbeTicketLayouts, RendersTheTicketOfAStoredOrder) {
  // The probe and localTimeZone() below must agree on the zone, or the printed times would differ.
  const test::ScopedEnv tz("TZ", "America/Sao_Paulo");
  const std::string order = compact("counter");
  const test::ProbeOutcome hex = runProbeChild(
      {"print", "render", "order", "--profile", "epson-tm-t20", "--now", "2024-03-05T22:40:00Z"},
      order);
  ASSERT_EQ(hex.status, 0) << hex.err;
  // Must describe the same printer and moment as the command line: 48 columns for the profile, and
  // 22 * 60 + 40 minutes after midnight UTC for --now.
  const TicketPrinter printer{
      .cols = 48,
      .clock = TicketClock::fixed(localTimeZone(), date::sys_days{date::March / 5 / 2024} +
                                                       std::chrono::minutes{22 * 60 + 40})};
  // The expected bytes come from the same formatter called directly, so this compares the probe's
  // handling of profile, clock and input, not the ticket's wording.
  EXPECT_EQ(hex.out, toHex(BluetoothPrintFormatter::buildOrderTicket(
                         OrderModel::fromJson(test::parseJson(order).as_object()), {}, printer)) +
                         "\n");

  // Only l2 counts as new, so the ticket is headed as an addition and counts 1 item. 22:40 UTC is
  // printed as 19:40, local time.
  const test::ProbeOutcome text =
      runProbeChild({"print", "render", "production", "--cols", "32", "--new-items", "l2",
                     "--sector", "Bar", "--now", "2024-03-05T22:40:00Z", "--text"},
                    order);
  ASSERT_EQ(text.status, 0) << text.err;
  EXPECT_NE(text.out.find("ADICIONAL BALCÃO"), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("1 item · impresso 05/03 19:40"), std::string::npos) << text.out;

  const test::ProbeOutcome bill =
      runProbeChild({"print", "render", "table", "--cols", "48", "--text"}, compact("table_bill"));
  ASSERT_EQ(bill.status, 0) << bill.err;
  EXPECT_NE(bill.out.find("TOTAL DA MESA"), std::string::npos);

  // The printer's layout document and the ticket header come from files.
  const test::TempHome home;
  const std::string layoutFile = (home.path() / "layout.json").string();
  const std::string headerFile = (home.path() / "header.json").string();
  // Each unnamed stream closes at the end of its statement, so the file is complete before the
  // probe opens it.
  std::ofstream(layoutFile) << R"({"order": {"blocks": {"control": {"showLabel": false},
                                                      "footer": {"showThanks": false}}}})";
  std::ofstream(headerFile) << R"({"storeName": "Cantina Dona Zélia", "userName": "Rui"})";
  const test::ProbeOutcome laidOut =
      runProbeChild({"print", "render", "order", "--cols", "32", "--layout", layoutFile, "--header",
                     headerFile, "--text"},
                    compact("divided_combo"));
  ASSERT_EQ(laidOut.status, 0) << laidOut.err;
  // The store name is printed in capitals, the accented letter included.
  EXPECT_NE(laidOut.out.find("CANTINA DONA ZÉLIA\n"), std::string::npos) << laidOut.out;
  EXPECT_NE(laidOut.out.find("Atendente: Rui\n"), std::string::npos) << laidOut.out;
  // Absent because the layout file sets showThanks to false.
  EXPECT_EQ(laidOut.out.find("Obrigado pela"), std::string::npos) << laidOut.out;

  // A file that can't be found, an unknown ticket kind, an unknown profile and an option without
  // its value all exit 2.
  EXPECT_EQ(runProbeChild({"print", "render", "order", "--layout", headerFile + ".missing"}, order)
                .status,
            2);
  EXPECT_EQ(runProbeChild({"print", "render", "menu"}, order).status, 2);
  EXPECT_EQ(runProbeChild({"print", "render", "order", "--profile", "nope"}, order).status, 2);
  EXPECT_EQ(runProbeChild({"print", "render", "order", "--cols"}, order).status, 2);
  // Valid JSON but not an object; any failing status will do.
  EXPECT_NE(runProbeChild({"print", "render", "order"}, "[1]").status, 0);
}

}  // namespace
}  // namespace probe_ticket_layouts_test
}  // namespace pdv
