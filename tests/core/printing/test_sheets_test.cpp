/*
 * Checks the two sample sheets that BluetoothPrintFormatter builds: one that shows the highlight
 * styles of notes and one that prints the same accented text under several code pages. Single
 * properties are checked on decoded lines or by searching the raw bytes for commands, and golden
 * dumps then fix the complete output at 32 and 48 columns. printedLines keeps the left margin, so
 * expected lines carry its blanks.
 */
#include "core/printing/test_sheets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <variant>
#include <vector>

#include "core/printing/bluetooth_print_formatter.h"
#include "core/printing/escpos_projection.h"
#include "tests/core/printing/escpos_dump.h"
#include "tests/core/printing/printed_lines.h"
#include "tests/support/json_golden.h"

namespace pdv {
namespace test_sheets_test {
namespace {

using test::printedLines;

// Returns the byte offset of each match in ascending order, so back() is the last place where a
// command occurs. Overlapping matches are included, as the search resumes one byte after each
// start.
std::vector<std::size_t> positions(const Bytes& bytes, const Bytes& needle) {
  std::vector<std::size_t> out;
  for (auto it = bytes.begin();
       (it = std::search(it, bytes.end(), needle.begin(), needle.end())) != bytes.end(); ++it) {
    out.push_back(static_cast<std::size_t>(it - bytes.begin()));
  }
  return out;
}

TEST(TestSheets, HighlightSheet) {
  PrinterStyle style;
  style.trailingFeed = 14;
  const Bytes bytes =
      BluetoothPrintFormatter::buildHighlightSheet(PrinterCharset::cp850(), 32, 2, style);
  const std::vector<std::string> lines = printedLines(bytes);
  // Separators are 29 wide at 32 columns less a margin of 2; rules 30.
  const std::string separator = "  - - - - - - - - - - - - - - -";
  // The five separators are one fewer than the six numbered samples. A separator is 15 dashes with
  // 14 blanks between them, hence 29 wide, while the solid rules fill all 30 columns.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), separator), 5);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "  " + std::string(30, '=')), 4);
  for (const char* title :
       {"  1. Marcador", "  2. Etiqueta preta", "  3. Moldura", "  4. Faixa preta alta",
        "  5. Faixa preta normal", "  6. Etiqueta pequena"}) {
    EXPECT_EQ(std::count(lines.begin(), lines.end(), title), 1) << title;
  }
  // Each note between its two gaps; the trailing feed is clamped to 10.
  EXPECT_EQ(positions(bytes, {27, 74, 8}).size(), 12U);
  EXPECT_EQ(std::vector<int>(bytes.end() - 3, bytes.end()), (std::vector<int>{27, 100, 10}));
  EXPECT_EQ(std::vector<int>(bytes.begin(), bytes.begin() + 5),
            (std::vector<int>{27, 64, 27, 116, 2}));
}

TEST(TestSheets, CharsetSheetSelectsEachPage) {
  // The three printers cover one without a code page and two whose own page is also one of the
  // sections; the sheet must show the same three sections for each.
  for (const PrinterCharset* printer :
       {&PrinterCharset::ascii(), &PrinterCharset::cp1252(), &PrinterCharset::cp860()}) {
    SCOPED_TRACE(std::string(printer->id()));
    const Bytes bytes = BluetoothPrintFormatter::buildCharsetSheet(*printer, 32, 0, PrinterStyle{});
    const std::vector<std::size_t> cp850 = positions(bytes, {27, 116, 2});
    const std::vector<std::size_t> cp1252 = positions(bytes, {27, 116, 16});
    const std::vector<std::size_t> cp860 = positions(bytes, {27, 116, 3});
    // The printer's own page after the reset, then the three sections.
    ASSERT_FALSE(cp850.empty());
    ASSERT_FALSE(cp1252.empty());
    ASSERT_FALSE(cp860.empty());
    // The last occurrence is compared because a printer's own page is also selected at the start:
    // a cp1252 printer has 27 116 16 before the cp850 section as well. The order also requires
    // that cp1252 isn't selected again after the cp860 section.
    EXPECT_LT(cp850.back(), cp1252.back());
    EXPECT_LT(cp1252.back(), cp860.back());
    // Under each page the accents print right.
    const std::vector<std::string> lines = printedLines(bytes);
    // The text is encoded differently in each section, so three equal decoded lines mean that each
    // section's bytes match the page in force there.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Ação Média Três Proteína"), 3);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "ÁÉÍÓÚ ÂÊÔ ÃÕ Ç » ·"), 3);
    EXPECT_EQ(lines.back(), "Escolha \"Sem acentos\".");
    EXPECT_EQ(std::vector<int>(bytes.end() - 3, bytes.end()), (std::vector<int>{27, 100, 6}));
  }
}

TEST(TestSheets, GoldenSheets) {
  PrinterStyle style;
  // Sets the feed explicitly, so a change of PrinterStyle's default feed alone doesn't touch these
  // goldens.
  style.trailingFeed = 1;
  test::expectTextEqualsGolden(test::escposDump(BluetoothPrintFormatter::buildHighlightSheet(
                                   PrinterCharset::cp850(), 32, 0, style)),
                               "printing/highlight_sheet_32_cols.txt");
  test::expectTextEqualsGolden(test::escposDump(BluetoothPrintFormatter::buildHighlightSheet(
                                   PrinterCharset::cp1252(), 48, 2, style)),
                               "printing/highlight_sheet_48_cols_margin_2.txt");
  // cp850 is the printer page that the loop in the previous test leaves out.
  test::expectTextEqualsGolden(test::escposDump(BluetoothPrintFormatter::buildCharsetSheet(
                                   PrinterCharset::cp850(), 32, 0, style)),
                               "printing/charset_sheet_32_cols.txt");
  test::expectTextEqualsGolden(test::escposDump(BluetoothPrintFormatter::buildCharsetSheet(
                                   PrinterCharset::cp860(), 48, 2, style)),
                               "printing/charset_sheet_48_cols_margin_2.txt");
}

}  // namespace
}  // namespace test_sheets_test
}  // namespace pdv
