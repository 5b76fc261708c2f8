// Receipt texts, code pages and the ESC/POS verbs through pdv-probe.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tools/probe/probe_child.h"

namespace probe_printing_test {

namespace {

using pdv::test::runProbeChild;

// Drives the printing code from both ends: calls on receipt texts and code pages, a byte stream
// from stdin turned into print lines, and test sheets printed as hex. The first test compares JSON
// values, the second follows offsets and style flags through a short stream, and the third looks
// at the start, end and page switches of the sheets.
TEST(ProbePrinting, CallsTheTextRulesAndCodePages) {
  struct Case {
    std::vector<std::string> args;
    std::string out;
  };
  // Minus five cents must keep its sign although the whole part is zero. In cp860 the letter ã is
  // the single byte 132; in cp1252 byte 128 is the euro sign and 129 has no character, so it
  // decodes to a question mark. Bytes 27, 100, 3 are ESC d 3, a feed of three lines.
  const Case cases[] = {
      {{"call", "ReceiptText.wrap", R"("abcdefghij")", "4"}, R"(["abcd","efgh","ij"])"},
      {{"call", "ReceiptText.wrapAfter", R"("sem cebola")", "20", "6"}, R"(["sem cebola",[]])"},
      {{"call", "ReceiptText.row", R"("Subtotal")", R"("50,00")", "32", "0", "true"},
       R"(["Subtotal ................ 50,00"])"},
      {{"call", "ReceiptText.money", "-5"}, R"("-0,05")"},
      {{"call", "ReceiptText.typeLabel", R"("table")"}, R"("MESA")"},
      {{"call", "ReceiptText.phone", R"("5511987654321")"}, R"("(11) 98765-4321")"},
      {{"call", "ReceiptText.cityState", R"(" ")", R"("SP")"}, "null"},
      {{"call", "ReceiptText.join", R"(" - ")", R"([" a ",null,"b"])"}, R"("a - b")"},
      {{"call", "ReceiptText.firstFilled", "null"}, "null"},
      {{"call", "ReceiptText.receiptName",
        R"({"product_id":"p","name":"Grande","parent_name":"Pizza","price_cents":0})"},
       R"("Pizza Grande")"},
      {{"call", "ReceiptText.schedule", R"("2025-03-05T19:00:00")", R"("2025-03-05T19:30:00")"},
       R"("AGENDADO 05/03 19:00 às 19:30")"},
      {{"call", "ReceiptText.customerMessage", "null", R"("  JOÃO silva")"},
       R"j("Obrigado, João! Bom apetite :)")j"},
      {{"call", "PrinterCharset.encode", R"("cp860")", R"("Salmão")"}, "[83,97,108,109,132,111]"},
      {{"call", "PrinterCharset.decode", R"("cp1252")", "[128,129]"}, R"("€?")"},
      {{"call", "PrinterCharset.fromId", R"("latin1")"}, R"("cp850")"},
      {{"call", "printerModelById", R"("generic-58")"},
       R"j({"id":"generic-58","label":"Genérica 58 mm (POS58)","paperWidthMm":58,"columns":32})j"},
      {{"call", "ReceiptWriter.sized", R"("large")", "true"},
       R"({"bold":true,"tall":true,"wide":true,"small":false})"},
      {{"call", "EscPosProjection.parse", "[27,100,3]"},
       R"([{"kind":"feed","offset":0,"lines":3}])"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[1]);
    const pdv::test::ProbeOutcome r = runProbeChild(c.args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, c.out + "\n");
  }
  // Times without a date can't be read as instants, so the call is refused.
  const pdv::test::ProbeOutcome bad =
      runProbeChild({"call", "ReceiptText.schedule", R"("19:00")", R"("19:30")"});
  EXPECT_EQ(bad.status, 2);
}

TEST(ProbePrinting, ProjectsBytesFromStdin) {
  // The literal is split before AB because A and B are hex digits and would be read as part of
  // \\x01; E and a are written as \\x45 and \\x61 for the same reason. A text's offset is that of
  // the byte that ends its line: the newline at 7, then ESC J at 12, which prints ã and adds a gap
  // of 16 dots. Bold is never switched off, so the second line has both flags.
  const std::string bytes{
      "\x1B@\x1B\x45\x01"
      "AB\n\x1B\x61\x31\xC6\x1BJ\x10",
      15};
  const pdv::test::ProbeOutcome r = runProbeChild({"escpos", "project"}, bytes);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, R"([{"kind":"text","offset":7,"flags":"B","runs":[{"flags":"B","text":"AB"}]},)"
                   R"({"kind":"text","offset":12,"flags":"BC","runs":[{"flags":"BC","text":"ã"}]},)"
                   R"({"kind":"gap","offset":12,"dots":16}])"
                   "\n");
}

TEST(ProbePrinting, PrintsSheetBytesInHex) {
  const pdv::test::ProbeOutcome charset = runProbeChild(
      {"escpos", "sheet", "charset", "--cols", "32", "--margin", "0", "--charset", "cp1252"});
  EXPECT_EQ(charset.status, 0) << charset.err;
  // Initialise, the printer's page, then the centred double-height title.
  EXPECT_EQ(charset.out.substr(0, 10), "1b401b7410");
  // The sheet also selects page 2 at some point, although cp1252 is the printer's own page.
  EXPECT_NE(charset.out.find("1b7402"), std::string::npos);
  // Seven characters are six hex digits and the newline: ESC d 6, the closing feed of six lines.
  EXPECT_EQ(charset.out.substr(charset.out.size() - 7), "1b6406\n");

  const pdv::test::ProbeOutcome highlight = runProbeChild({"escpos", "sheet", "highlight"});
  EXPECT_EQ(highlight.status, 0) << highlight.err;
  // With no charset given the sheet starts on page 2 instead of 16.
  EXPECT_EQ(highlight.out.substr(0, 10), "1b401b7402");

  // An unknown sheet, an option without its value and a column count that isn't a number all end
  // with status 2.
  EXPECT_EQ(runProbeChild({"escpos", "sheet", "menu"}).status, 2);
  EXPECT_EQ(runProbeChild({"escpos", "sheet", "charset", "--cols"}).status, 2);
  EXPECT_EQ(runProbeChild({"escpos", "sheet", "charset", "--cols", "x"}).status, 2);
}

}  // namespace

}  // namespace probe_printing_test
