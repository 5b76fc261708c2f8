/*
 * Checks the order, production and table tickets from JSON fixture to printed bytes. A fixture is
 * parsed into a model, rendered by BluetoothPrintFormatter with a fixed clock and time zone, and
 * then examined as golden dumps, decoded lines or block spans. Tests that need a special case
 * change their own copy of the model or pass a small JSON layout. The TicketLayoutRules tests skip
 * rendering and call the grouping and heading functions directly; they form a suite of their own
 * because GoogleTest doesn't allow TEST and TEST_F under one suite name.
 */
#include <date/tz.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <variant>
#include <vector>

#include "core/printing/bluetooth_print_formatter.h"
#include "core/printing/escpos_projection.h"
#include "core/printing/kitchen_ticket.h"
#include "core/printing/order_receipt.h"
#include "core/printing/table_receipt.h"
#include "core/utils/local_time_zone.h"
#include "tests/core/printing/escpos_dump.h"
#include "tests/core/printing/printed_lines.h"
#include "tests/support/fixtures.h"
#include "tests/support/json_golden.h"
#include "tests/support/scoped_env.h"

namespace pdv {
namespace ticket_layouts_test {
namespace {

using test::printedLines;

namespace json = boost::json;

// 19:40 in São Paulo, forty minutes after the fixtures' orders were made.
constexpr UtcTime kPrintedAt =
    date::sys_days{date::March / 5 / 2024} + std::chrono::hours{22} + std::chrono::minutes{40};

// The values are raw: the tickets print the name in capitals, punctuate the digits of the CNPJ and
// show the phone number as (16) 98888-7777, without the leading 55.
const ReceiptHeader kHeader{.storeName = "Pizzaria São João",
                            .cnpj = "12345678000190",
                            .whatsapp = "5516988887777",
                            .userName = "Camila"};

// Returns the object by value, because the parsed document is a temporary and a reference into it
// would dangle.
json::object fixture(std::string_view name) {
  return test::parseJson(test::readFixture("printing/tickets/" + std::string(name) + ".json"))
      .as_object();
}

// Builds a new model on each call, so a test can clear or overwrite fields without affecting
// another.
OrderModel order(std::string_view name) {
  return OrderModel::fromJson(fixture(name));
}

// The tickets are checked in the store's zone, whatever the machine's.
class TicketLayouts : public ::testing::Test {
 protected:
  // A null layout stands for the default one. The clock is fixed at kPrintedAt, which keeps the
  // "impresso" stamp the same on every run.
  TicketPrinter printer(int cols, json::value layout = nullptr) const {
    return TicketPrinter{.cols = cols,
                         .layout = std::move(layout),
                         .clock = TicketClock::fixed(localTimeZone(), kPrintedAt)};
  }

 private:
  // Being a member of the fixture, it is set before a test body runs, and so before printer() asks
  // for the local time zone. Without it, the printed times would depend on the machine.
  test::ScopedEnv tz_{"TZ", "America/Sao_Paulo"};
};

// The byte dump followed by the block spans.
std::string goldenText(const RenderedReceipt& receipt) {
  // Span offsets count bytes from the start of the ticket, so a change in the length of one block
  // also shifts the span lines of all later blocks in a golden.
  std::string out = test::escposDump(receipt.bytes);
  for (const BlockSpan& span : receipt.spans) {
    out += "span " + span.key + " " + std::to_string(span.start) + ".." + std::to_string(span.end) +
           "\n";
  }
  return out;
}

std::vector<std::string> spanKeys(const RenderedReceipt& receipt) {
  std::vector<std::string> keys;
  for (const BlockSpan& span : receipt.spans) {
    keys.push_back(span.key);
  }
  return keys;
}

bool hasKey(const RenderedReceipt& receipt, std::string_view key) {
  // The list needs a name: on a temporary vector, std::ranges::find returns std::ranges::dangling,
  // which can't be compared with end().
  const std::vector<std::string> keys = spanKeys(receipt);
  return std::ranges::find(keys, key) != keys.end();
}

// Compares the whole line, leading blanks included, so it also checks the indent and that nothing
// else is printed on that line.
bool hasLine(const std::vector<std::string>& lines, std::string_view text) {
  return std::ranges::find(lines, text) != lines.end();
}

// Counts lines, not occurrences: a line that holds the text twice counts once. The match is
// case-sensitive and accepts the text anywhere in the line.
std::size_t linesContaining(const std::vector<std::string>& lines, std::string_view part) {
  return static_cast<std::size_t>(std::ranges::count_if(
      lines, [part](const std::string& line) { return line.find(part) != std::string::npos; }));
}

// Eight tickets at two widths make sixteen golden files. The column count is part of the file
// name, so another width needs a full set of new goldens.
TEST_F(TicketLayouts, GoldenTickets) {
  const TableBill bill = TableBill::fromPrintJson(fixture("table_bill"));
  for (const int cols : {32, 48}) {
    const TicketPrinter p = printer(cols);
    const std::string suffix = "_" + std::to_string(cols) + ".txt";
    for (const char* name : {"counter", "delivery", "ifood", "food99", "divided_combo"}) {
      test::expectTextEqualsGolden(
          goldenText(BluetoothPrintFormatter::renderOrderTicket(order(name), kHeader, p)),
          "printing/tickets/order_" + std::string(name) + suffix);
    }
    const OrderModel table = order("divided_combo");
    test::expectTextEqualsGolden(
        goldenText(BluetoothPrintFormatter::renderProductionTicket(table, kHeader, p, "Cozinha")),
        "printing/tickets/production_divided_combo" + suffix);
    // Passing line ids turns the production ticket into one for an addition, limited here to the
    // line "l5".
    test::expectTextEqualsGolden(goldenText(BluetoothPrintFormatter::renderProductionTicket(
                                     table, kHeader, p, "Bar", {"l5"})),
                                 "printing/tickets/production_addition" + suffix);
    test::expectTextEqualsGolden(
        goldenText(BluetoothPrintFormatter::renderTableBill(bill, kHeader, p)),
        "printing/tickets/table_bill" + suffix);
  }
}

TEST_F(TicketLayouts, CustomerCopySections) {
  const RenderedReceipt receipt =
      BluetoothPrintFormatter::renderOrderTicket(order("delivery"), kHeader, printer(48));
  const std::vector<std::string> lines = printedLines(receipt.bytes);
  EXPECT_TRUE(hasLine(lines, "PIZZARIA SÃO JOÃO"));
  EXPECT_TRUE(hasLine(lines, "CNPJ 12.345.678/0001-90 · (16) 98888-7777"));
  EXPECT_TRUE(hasLine(lines, "AGENDADO 05/03 20:00 às 20:30"));
  // Cash tendered above the amount: the change below the payment.
  EXPECT_EQ(linesContaining(lines, "Troco"), 1U);
  // This is a substring match, so it also requires that no other amount on the ticket ends in the
  // same digits, as 17,50 would.
  EXPECT_EQ(linesContaining(lines, "7,50"), 1U);
  EXPECT_EQ(linesContaining(lines, "Taxa de entrega"), 1U);
  EXPECT_EQ(linesContaining(lines, "Entregador: Zé Entregas"), 1U);
  // A delivery with a customer name closes with the message, not the thanks.
  EXPECT_TRUE(hasLine(lines, "Obrigado, Maria! Bom apetite :)"));
  EXPECT_EQ(linesContaining(lines, "Obrigado pela"), 0U);
  // The campaign discount of the line.
  EXPECT_EQ(linesContaining(lines, "   Desconto"), 1U);

  // A table order thanks instead; its copy has no "Cliente:" line because
  // the table's note names the person.
  const std::vector<std::string> table = printedLines(
      BluetoothPrintFormatter::buildOrderTicket(order("divided_combo"), kHeader, printer(48)));
  EXPECT_TRUE(hasLine(table, "Obrigado pela preferência!"));
  EXPECT_EQ(linesContaining(table, "Cliente: Aniversário da Carla"), 1U);
}

TEST_F(TicketLayouts, ItemModifiers) {
  // Not const, because the second half of the test alters this order after the first print.
  OrderModel counter = order("counter");
  const std::vector<std::string> lines =
      printedLines(BluetoothPrintFormatter::buildOrderTicket(counter, kHeader, printer(48)));
  // The group item comes back as a complement of the same id: printed once.
  EXPECT_EQ(linesContaining(lines, "Barbecue"), 1U);
  // The complement is indented under its group, and dots fill the space up to the price; the exact
  // match fixes the number of dots as well.
  EXPECT_TRUE(hasLine(lines, "     1x Barbecue .................... 2,50 cada"));
  // A free complement is a plain line, not a money row.
  EXPECT_TRUE(hasLine(lines, "   + 1x Sal extra"));
  EXPECT_TRUE(hasLine(lines, "   SEM Cebola"));
  EXPECT_TRUE(hasLine(lines, "   cada:"));

  // A blank line note writes no span; a window without an end prints no " às ".
  counter.items[0].observation = "  ";
  OrderScheduling window;
  // The order was made at 19:00 local time, forty minutes before the print time, so an hour later
  // gives the 20:00 expected below.
  window.deliveryStartAt = counter.createdAt + std::chrono::hours{1};
  // An end equal to the start is how a window without an end is expressed here.
  window.deliveryEndAt = window.deliveryStartAt;
  counter.scheduling = window;
  const RenderedReceipt receipt =
      BluetoothPrintFormatter::renderOrderTicket(counter, kHeader, printer(48));
  EXPECT_FALSE(hasKey(receipt, "itemNote"));
  EXPECT_TRUE(hasLine(printedLines(receipt.bytes), "AGENDADO 05/03 20:00"));
}

TEST_F(TicketLayouts, CustomerCopyFlagsAndMissingParts) {
  OrderModel plain = order("counter");
  // Three blocks disappear for different reasons: "control" has neither a number nor, through the
  // layout, a place to show; "values" is switched off by the layout; "payments" has no data.
  plain.control.clear();
  plain.payments.reset();
  // The layout names two blocks only. The others keep their defaults, which is why "total" is
  // still expected.
  const json::value layout = test::parseJson(R"({"order": {"blocks": {
      "values": {"show": false}, "control": {"showPlace": false}}}})");
  const RenderedReceipt receipt =
      BluetoothPrintFormatter::renderOrderTicket(plain, kHeader, printer(32, layout));
  EXPECT_FALSE(hasKey(receipt, "control"));
  EXPECT_FALSE(hasKey(receipt, "values"));
  EXPECT_FALSE(hasKey(receipt, "payments"));
  EXPECT_TRUE(hasKey(receipt, "total"));
  // Without payments: the light rule after the items is the last one.
  const std::vector<std::string> lines = printedLines(receipt.bytes);
  const std::string light(32, '-');
  const std::string heavy(32, '=');
  // Searching backwards gives distances from the end of the ticket, so a larger distance means
  // further up. The final check thus says that the last light rule stands above the last heavy
  // one. If no heavy rule existed, its distance would be the number of lines and the check would
  // fail.
  const auto lastLight = std::ranges::find(lines.rbegin(), lines.rend(), light);
  const auto lastHeavy = std::ranges::find(lines.rbegin(), lines.rend(), heavy);
  ASSERT_NE(lastLight, lines.rend());
  EXPECT_GT(lastLight - lines.rbegin(), lastHeavy - lines.rbegin());
  EXPECT_EQ(std::ranges::count(lines, light), 2);  // after the note, after the items

  // A payment discount: its row among the values and the total before it.
  OrderModel discounted = order("counter");
  // The amounts belong together: 500 basis points are 5%, 5% of 74,00 is 3,70, and 74,00 - 3,70
  // leaves 70,30. The whole discount comes from the payment, so nothing remains for a plain
  // discount row.
  discounted.paymentDiscountCents = 370;
  discounted.discountCents = 370;
  discounted.totalPriceCents = 7030;
  discounted.payments->front().discount =
      OrderPaymentDiscount{.percentBps = 500, .totalCents = 370};
  const std::vector<std::string> withDiscount =
      printedLines(BluetoothPrintFormatter::buildOrderTicket(discounted, kHeader, printer(48)));
  EXPECT_EQ(linesContaining(withDiscount, "Desconto no pagamento (Pix, 5%)"), 1U);
  // Because a payment discount applies, the ticket also shows the total before it, 70,30 + 3,70 =
  // 74,00.
  EXPECT_EQ(linesContaining(withDiscount, "SEM O DESCONTO:"), 1U);
  EXPECT_EQ(linesContaining(withDiscount, "R$ 74,00"), 1U);
  // The dot after the blank is the start of the leader that fills a money row, so this finds only
  // the plain "Desconto" row and not the longer labels.
  EXPECT_EQ(linesContaining(withDiscount, "Desconto ."), 0U);
}

TEST_F(TicketLayouts, MarketplaceRows) {
  const std::vector<std::string> ifood =
      printedLines(BluetoothPrintFormatter::buildOrderTicket(order("ifood"), kHeader, printer(48)));
  EXPECT_EQ(linesContaining(ifood, "Desconto iFood"), 1U);
  EXPECT_EQ(linesContaining(ifood, "Desconto Loja"), 1U);
  EXPECT_EQ(linesContaining(ifood, "Desconto Rede"), 1U);
  EXPECT_EQ(linesContaining(ifood, "Entrega pelo iFood"), 1U);
  // Sponsored discounts replace the plain and payment discount rows.
  EXPECT_EQ(linesContaining(ifood, "Desconto ."), 0U);
  EXPECT_EQ(linesContaining(ifood, "Desconto no pagamento"), 0U);
  // A long payment name wraps under its amount.
  EXPECT_EQ(linesContaining(ifood, "Cartão de crédito (MASTERCARD) (pago"), 1U);
  // The wrapped rest is alone on its line; the amount stays beside the first part.
  EXPECT_TRUE(hasLine(ifood, "online)"));

  const RenderedReceipt food99 =
      BluetoothPrintFormatter::renderOrderTicket(order("food99"), kHeader, printer(48));
  const std::vector<std::string> lines = printedLines(food99.bytes);
  EXPECT_EQ(linesContaining(lines, "Pedido 99 #42"), 1U);
  EXPECT_EQ(linesContaining(lines, "Taxa de serviço 99"), 1U);
  // The confirmation code's locator is printed once, centred below the QR.
  EXPECT_EQ(linesContaining(lines, "Localizador: 8812"), 1U);
  EXPECT_EQ(linesContaining(lines, "Telefone do cliente: 11 4000-1234 ramal 8812"), 1U);
  // These three bytes, GS ( k, open each QR command. They are searched for in the raw bytes, since
  // they are commands and not printed text.
  const Bytes qrStart{29, 40, 107};
  EXPECT_NE(std::search(food99.bytes.begin(), food99.bytes.end(), qrStart.begin(), qrStart.end()),
            food99.bytes.end());
}

// Grouping collects the lines of a combo even if another line stands between them, and a group
// takes the place of its first line. After the swap the order is divider, divider, combo, single,
// combo, and the result is still divider, combo, single.
TEST(TicketLayoutRules, GroupsCombosAndDividedItems) {
  const OrderModel table = OrderModel::fromJson(fixture("divided_combo"));
  OrderModel mixed = table;
  // A single line between the two parts of the combo.
  std::swap(mixed.items[3], mixed.items[4]);
  const std::vector<TicketItemGroup> groups = TicketLayout::group(mixed.items);
  ASSERT_EQ(groups.size(), 3U);
  EXPECT_EQ(groups[0].kind, TicketGroupKind::divider);
  EXPECT_EQ(groups[0].lines.size(), 2U);
  EXPECT_EQ(groups[1].kind, TicketGroupKind::combo);
  EXPECT_EQ(groups[1].lines.size(), 2U);
  EXPECT_EQ(groups[2].kind, TicketGroupKind::single);
  EXPECT_EQ(groups[2].lines.front()->id, "l5");
  EXPECT_EQ(TicketLayout::dividerLabel(groups[0]), "Grande · 2 sabores");
  // A divider of quantity 0 counts its lines.
  mixed.items[0].divider->quantity = 0;
  // The size name comes from the product's grid variation; once the first line has none, the label
  // loses its "Grande · " part and keeps the count.
  mixed.items[0].product.gridVariationName.reset();
  const std::vector<TicketItemGroup> again = TicketLayout::group(mixed.items);
  EXPECT_EQ(TicketLayout::flavorCount(again[0]), 2);
  EXPECT_EQ(TicketLayout::dividerLabel(again[0]), "2 sabores");
}

// The heading and the line below it share out the place and the order number. By default the place
// is the heading and the number goes below; with showPlace off they change sides, so neither is
// lost.
TEST(TicketLayoutRules, HeroAndTypeLine) {
  const OrderModel table = OrderModel::fromJson(fixture("divided_combo"));
  const OrderBlocks blocks = ComandaLayout::order(nullptr);
  EXPECT_EQ(TicketLayout::heroText(table, blocks.control), "MESA 4");
  EXPECT_EQ(TicketLayout::typeLine(table, blocks.control), "PEDIDO 0110");
  BlockSettings numberOnly = blocks.control;
  numberOnly.showPlace = false;
  // Without the label the number stands alone, "0110" instead of "PEDIDO 0110".
  numberOnly.showLabel = false;
  EXPECT_EQ(TicketLayout::heroText(table, numberOnly), "0110");
  EXPECT_EQ(TicketLayout::typeLine(table, numberOnly), "MESA 4");
  // A command without a code is no place.
  OrderModel command = table;
  command.type = "command";
  command.command = OrderCommand{.code = "  "};
  EXPECT_EQ(TicketLayout::heroText(command, blocks.control), "PEDIDO 0110");
  // A blank number counts as missing. With neither a place nor a number there is no heading, and
  // the result is empty rather than an empty string.
  command.control = " ";
  EXPECT_EQ(TicketLayout::heroText(command, blocks.control), std::nullopt);
}

TEST_F(TicketLayouts, ProductionTicket) {
  const OrderModel table = order("divided_combo");
  const RenderedReceipt addition =
      BluetoothPrintFormatter::renderProductionTicket(table, kHeader, printer(48), "Bar", {"l5"});
  const std::vector<std::string> lines = printedLines(addition.bytes);
  EXPECT_EQ(linesContaining(lines, "ADICIONAL PEDIDO 0110"), 1U);
  EXPECT_EQ(linesContaining(lines, "OBS GERAL"), 0U);
  EXPECT_EQ(linesContaining(lines, "1 item · impresso 05/03 19:40"), 1U);

  // Three groups: two dashed separators between 8-dot gaps, a count of 3.
  const std::vector<std::string> full =
      printedLines(BluetoothPrintFormatter::buildProductionTicket(table, kHeader, printer(32)));
  EXPECT_EQ(linesContaining(full, "- - - - - - - - - - - - - - - -"), 2U);
  // The count is of groups, not order lines: the five lines form a divided item, a combo and a
  // single item.
  EXPECT_EQ(linesContaining(full, "3 itens · impresso 05/03 19:40"), 1U);
  EXPECT_EQ(linesContaining(full, "OBS GERAL"), 1U);

  // Without the user switch and with no user: the count and the stamp.
  const json::value noUser =
      test::parseJson(R"({"production": {"blocks": {"footer": {"showUser": false}}}})");
  // The exact match shows that no user name shares the line with the count and the stamp; the
  // checks above look for a part of the line only and would accept one.
  EXPECT_TRUE(hasLine(printedLines(BluetoothPrintFormatter::buildProductionTicket(
                          table, ReceiptHeader{}, printer(48, noUser))),
                      "3 itens · impresso 05/03 19:40"));

  // Ids that match no line: the frame and a count of 0.
  const std::vector<std::string> none = printedLines(
      BluetoothPrintFormatter::buildProductionTicket(table, kHeader, printer(32), {"nope"}));
  EXPECT_EQ(linesContaining(none, "0 itens · impresso"), 1U);

  // A compact via: font B throughout and a 42-column separator less its
  // trailing blank; the customer copy stays in font A.
  const json::value compact = test::parseJson(R"({"production": {"font": "compact"},
      "production_x": 1})");
  const std::vector<std::string> small = printedLines(
      BluetoothPrintFormatter::buildProductionTicket(table, kHeader, printer(32, compact)));
  EXPECT_TRUE(hasLine(small, ReceiptText::dashes(42)));
  // A width of 42 holds 21 pairs of dash and blank; dropping the final blank leaves 21 + 20 = 41
  // characters.
  EXPECT_EQ(ReceiptText::dashes(42).size(), 41U);
  // Looks at the first run of the first line that starts with the item's text, which works because
  // these printers have no left margin to print a run before it. The result is false both for font
  // A and when no such line exists.
  const auto itemsInFontB = [](ByteView bytes) {
    for (const ProjectedLine& line : EscPosProjection::parse(bytes)) {
      const auto* text = std::get_if<ProjectedText>(&line);
      if (text != nullptr && projectedText(*text).starts_with("2x Suco")) {
        return text->runs.front().fontB();
      }
    }
    return false;
  };
  EXPECT_TRUE(itemsInFontB(
      BluetoothPrintFormatter::buildProductionTicket(table, kHeader, printer(32, compact))));
  // The same printer and layout are used for the customer copy: the font is set under "production"
  // and must not carry over to the order ticket.
  EXPECT_FALSE(itemsInFontB(
      BluetoothPrintFormatter::buildOrderTicket(table, kHeader, printer(32, compact))));

  // No header flag and no sector: no header span; no store name: the sector alone.
  const json::value hidden =
      test::parseJson(R"({"production": {"blocks": {"header": {"show": false}}}})");
  // The last argument is an empty sector. A sector would be reason enough to print a header even
  // with the flag off.
  EXPECT_FALSE(hasKey(
      BluetoothPrintFormatter::renderProductionTicket(table, kHeader, printer(32, hidden), {}),
      "header"));
  const std::vector<std::string> sectorOnly =
      printedLines(BluetoothPrintFormatter::buildProductionTicket(table, ReceiptHeader{},
                                                                  printer(48), {}, "Forno"));
  EXPECT_TRUE(hasLine(sectorOnly, "Forno"));
}

TEST_F(TicketLayouts, TableBill) {
  TableBill bill = TableBill::fromPrintJson(fixture("table_bill"));
  const std::vector<std::string> lines =
      printedLines(BluetoothPrintFormatter::buildTableBill(bill, kHeader, printer(48)));
  // Opened with the earliest order, whatever the list's order.
  EXPECT_TRUE(hasLine(lines, "3 pedidos · aberta às 18:45"));
  EXPECT_EQ(linesContaining(lines, "RICARDO"), 1U);
  EXPECT_EQ(linesContaining(lines, "Total Ricardo"), 1U);
  // Capitals matter in this search: the "3 pedidos" line doesn't match, so the one hit is the
  // fallback heading.
  EXPECT_EQ(linesContaining(lines, "PEDIDO"), 1U);  // the third order has no name nor number
  EXPECT_EQ(linesContaining(lines, "Total Pedido"), 1U);
  EXPECT_EQ(linesContaining(lines, "TOTAL DA MESA"), 1U);
  EXPECT_EQ(linesContaining(lines, "103,29"), 1U);
  // Light rules stand between orders only: three orders have two, and the single order further
  // down has none.
  EXPECT_EQ(std::ranges::count(lines, std::string(48, '-')), 2);
  EXPECT_TRUE(hasLine(lines, "Não é documento fiscal"));

  bill.orders.resize(1);
  const std::vector<std::string> one =
      printedLines(BluetoothPrintFormatter::buildTableBill(bill, kHeader, printer(48)));
  // With one order left, the noun becomes singular and the opening time is that order's own,
  // 19:10, as the one from 18:45 has been cut off.
  EXPECT_TRUE(hasLine(one, "1 pedido · aberta às 19:10"));
  EXPECT_EQ(std::ranges::count(one, std::string(48, '-')), 0);

  // No orders: only the writer's set-up and the feed.
  bill.orders.clear();
  // TableReceipt is driven directly here, without the formatter. The reset and the trailing feed
  // come from the formatter's frame, so a bill without orders leaves the buffer empty.
  ReceiptWriter writer = ReceiptWriter::forProfile(PrinterCharset::cp850());
  const OrderBlocks blocks = ComandaLayout::order(nullptr);
  TableReceipt(writer, bill, kHeader, TicketClock::system(), blocks).write();
  EXPECT_TRUE(writer.bytes().empty());
}

TEST_F(TicketLayouts, FormatterFrame) {
  const OrderModel counter = order("counter");
  TicketPrinter p = printer(32);
  const RenderedReceipt rendered = BluetoothPrintFormatter::renderOrderTicket(counter, kHeader, p);
  EXPECT_EQ(BluetoothPrintFormatter::buildOrderTicket(counter, kHeader, p), rendered.bytes);
  EXPECT_EQ(std::vector<int>(rendered.bytes.begin(), rendered.bytes.begin() + 5),
            (std::vector<int>{27, 64, 27, 116, 2}));
  // The last three bytes are the feed command 27 100 n, so nothing may be written after the
  // trailing feed.
  const auto tail = [](const Bytes& bytes) {
    return std::vector<int>(bytes.end() - 3, bytes.end());
  };
  EXPECT_EQ(tail(rendered.bytes), (std::vector<int>{27, 100, 5}));
  // The feed is kept between 3 and 10 lines: 1 is raised to 3, 20 is lowered to 10 and 7 stays.
  // With no style set, the ticket above ended with 5.
  for (const auto& [feed, expected] : {std::pair{1, 3}, std::pair{20, 10}, std::pair{7, 7}}) {
    PrinterStyle style;
    style.trailingFeed = feed;
    p.style = style;
    EXPECT_EQ(tail(BluetoothPrintFormatter::buildOrderTicket(counter, kHeader, p)),
              (std::vector<int>{27, 100, expected}));
  }
  // Accents follow the printer's code page: the store name's "Ã" is one
  // byte of that page.
  for (const PrinterCharset* charset :
       {&PrinterCharset::cp850(), &PrinterCharset::cp860(), &PrinterCharset::cp1252()}) {
    // The printer description holds a pointer to the charset and doesn't own it. The same
    // description is reused, so it still carries the last style from the loop above; the checks
    // from here on don't look at the feed.
    p.charset = charset;
    const Bytes bytes = BluetoothPrintFormatter::buildOrderTicket(counter, kHeader, p);
    // The name is encoded in capitals, as it is printed, and has to appear in one piece with no
    // command inside it.
    const Bytes name = charset->encode("PIZZARIA SÃO JOÃO");
    EXPECT_NE(std::search(bytes.begin(), bytes.end(), name.begin(), name.end()), bytes.end())
        << charset->id();
    // Skips the two bytes of the initialisation and compares the page command with the charset's
    // own page number. ASCII isn't in this loop, as it has no page to select.
    EXPECT_EQ(std::vector<int>(bytes.begin() + 2, bytes.begin() + 5),
              (std::vector<int>{27, 116, *charset->table()}));
  }
  // Plain ASCII selects no code page after the initialisation.
  p.charset = &PrinterCharset::ascii();
  const Bytes ascii = BluetoothPrintFormatter::buildOrderTicket(counter, kHeader, p);
  // Makes sure the two ranges below, which read the first four bytes, stay inside the buffer.
  ASSERT_GE(ascii.size(), 4U);
  EXPECT_EQ(std::vector<int>(ascii.begin(), ascii.begin() + 2), (std::vector<int>{27, 64}));
  EXPECT_NE(std::vector<int>(ascii.begin() + 2, ascii.begin() + 4), (std::vector<int>{27, 116}));
}

}  // namespace
}  // namespace ticket_layouts_test
}  // namespace pdv
