/*
 * Checks the byte stream that ReceiptWriter builds for ESC/POS printers, on three levels. Where
 * exact commands matter, tests compare raw bytes as decimal numbers or count a command's
 * occurrences; where the layout matters, they run the bytes back through EscPosProjection and
 * compare text, style flags and runs. The last test sends one fixed sequence of operations through
 * two differently configured writers and compares the dumps with golden files. A writer remembers
 * the style it has already sent, so the bytes of a call depend on the calls before it, and nearly
 * every test starts from a new writer.
 */
#include "core/printing/receipt_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <variant>
#include <vector>

#include "core/printing/escpos_projection.h"
#include "core/printing/receipt_text.h"
#include "tests/core/printing/escpos_dump.h"
#include "tests/support/json_golden.h"

namespace pdv {
namespace receipt_writer_test {
namespace {

using escpos::PosAlign;

// Widening to int lets expectations be written as plain decimal lists and makes a failed
// comparison print readable numbers. The braces pick vector's iterator-range constructor, as the
// iterators don't convert to int.
std::vector<int> ints(ByteView bytes) {
  return {bytes.begin(), bytes.end()};
}

// The default code page is cp850, which is why expectations after a reset() here contain 27 116 2
// unless a test passes another charset.
ReceiptWriter writer(int cols, int leftMargin = 0, bool compact = false,
                     const PrinterCharset& charset = PrinterCharset::cp850()) {
  return ReceiptWriter::forProfile(charset,
                                   {.cols = cols, .compact = compact, .leftMargin = leftMargin});
}

// Occurrences of a byte sequence.
std::size_t count(const Bytes& bytes, const Bytes& needle) {
  std::size_t n = 0;
  // The search resumes one byte after the start of a match, not after its end, so overlapping
  // occurrences count too. The increment can't pass the end, because the loop stops as soon as the
  // search returns end().
  for (auto it = bytes.begin();
       (it = std::search(it, bytes.end(), needle.begin(), needle.end())) != bytes.end(); ++it) {
    ++n;
  }
  return n;
}

// Keeps the text lines and drops the other alternatives of the projected variant, so a size check
// on the result counts printed text lines only.
std::vector<ProjectedText> textLines(ByteView bytes) {
  std::vector<ProjectedText> out;
  for (const ProjectedLine& line : EscPosProjection::parse(bytes)) {
    if (const auto* text = std::get_if<ProjectedText>(&line)) {
      out.push_back(*text);
    }
  }
  return out;
}

// Spells out the opening sequence: 27 64 initialises, 27 116 16 selects the cp1252 page, 27 36 0 0
// moves to column 0, 27 77 0 picks font A, 28 46 is FS . and then come 'X' (88) and the line feed.
TEST(ReceiptWriter, FirstLinesAfterReset) {
  ReceiptWriter w = writer(32, 0, false, PrinterCharset::cp1252());
  w.reset();
  w.line("X");
  EXPECT_EQ(ints(w.bytes()),
            (std::vector<int>{27, 64, 27, 116, 16, 27, 36, 0, 0, 27, 77, 0, 28, 46, 88, 10}));
  // A second plain line repeats no style command but the closing FS .
  const std::size_t before = w.bytes().size();
  w.line("Y");
  // The slice is built from an offset taken before the second line, not from a saved pointer,
  // since appending may reallocate the buffer. The font command 27 77 0 is missing here because
  // font A is still in force.
  EXPECT_EQ(ints(ByteView(w.bytes().data() + before, w.bytes().size() - before)),
            (std::vector<int>{27, 36, 0, 0, 28, 46, 89, 10}));
  // ASCII selects no code page.
  ReceiptWriter plain = writer(32, 0, false, PrinterCharset::ascii());
  plain.reset();
  EXPECT_EQ(ints(plain.bytes()), (std::vector<int>{27, 64}));
}

TEST(ReceiptWriter, LeftMarginAlignsWithSpaces) {
  ReceiptWriter w = writer(32, 2);
  w.reset();
  w.line("ABC", {.align = PosAlign::center});
  std::vector<int> expected{27, 64, 27, 116, 2};
  // Margin: font A, normal size, two spaces.
  for (int b : {27, 77, 0, 28, 46, 32, 32}) {
    expected.push_back(b);
  }
  // The line's own style repeats nothing; centred in 30 columns by spaces.
  for (int b : {28, 46}) {
    expected.push_back(b);
  }
  // Of the 30 columns, "ABC" leaves 27 free; half of that rounds down to 13, so the odd column
  // falls on the right. No blanks are printed after the text: 67 is followed directly by the line
  // feed.
  expected.insert(expected.end(), 13, 32);
  for (int b : {65, 66, 67, 10, 28, 46}) {
    expected.push_back(b);
  }
  EXPECT_EQ(ints(w.bytes()), expected);

  // Right alignment fills on the left to the line width; a margin above 4
  // prints 4 spaces.
  ReceiptWriter wide = writer(32, 7);
  // The margin of 7 counts as 4, which leaves 32 - 4 = 28 columns; "Z" takes one and 27 blanks
  // fill the rest.
  wide.line("Z", {.align = PosAlign::right});
  const std::vector<ProjectedText> lines = textLines(wide.bytes());
  ASSERT_EQ(lines.size(), 1U);
  EXPECT_EQ(projectedText(lines[0]), std::string(4 + 27, ' ') + "Z");
}

TEST(ReceiptWriter, LineWidths) {
  struct Case {
    int cols;
    int margin;
    bool compact;
    ReceiptStyle style;
    int width;
    int rule;
  };
  // Font B fits 4/3 as many columns as font A, rounded down: 32 gives 42. Double width then halves
  // that: 42 gives 21. The margin comes off before the scaling, so 48 columns less 3 are 45 and
  // become 60, where 64 - 3 would have been 61. A negative margin counts as 0. The rule width
  // follows the compact setting and the margin but not the style of the line.
  const Case cases[] = {
      {32, 0, false, {}, 32, 32},
      {32, 0, false, {.small = true}, 42, 32},
      {48, 0, true, {}, 64, 64},
      {32, 0, false, {.wide = true}, 16, 32},
      {32, 0, false, {.tall = true, .wide = true, .small = true}, 21, 32},
      {48, 3, true, {.wide = true}, 30, 60},
      {32, -2, false, {}, 32, 32},
  };
  for (const Case& c : cases) {
    const ReceiptWriter w = writer(c.cols, c.margin, c.compact);
    EXPECT_EQ(w.lineWidth(c.style), c.width) << c.cols << " " << c.margin;
    EXPECT_EQ(w.ruleWidth(), c.rule) << c.cols << " " << c.margin;
  }
  // The paper size is derived from the column count alone, and 48 is the first count taken as 80
  // mm paper.
  EXPECT_EQ(writer(47).paperProfile(), PaperProfile::mm58);
  EXPECT_EQ(writer(48).paperProfile(), PaperProfile::mm80);
}

// In double width the line has 16 columns. "TOTAL" and the first amount need 5 + 9 = 14 and keep
// the large style; the second amount needs 5 + 10 = 15, which is too tight, so the row drops
// double width but stays bold and tall. In the size command 29 33 n, the low half of n is the
// height and the high half the width: 17 is both doubled, 1 is height alone.
TEST(ReceiptWriter, FitRowGivesUpDoubleWidthOnly) {
  const ReceiptStyle large = ReceiptWriter::sized(BlockSize::large, true);
  ReceiptWriter fits = writer(32);
  fits.fitRow("TOTAL", "R$ 50,00 ", large);
  EXPECT_EQ(count(fits.bytes(), {29, 33, 17}), 1U);
  const std::vector<ProjectedText> wide = textLines(fits.bytes());
  ASSERT_EQ(wide.size(), 1U);
  EXPECT_EQ(wide[0].flags, "BHW");

  ReceiptWriter tooLong = writer(32);
  tooLong.fitRow("TOTAL", "R$ 500,00 ", large);
  EXPECT_EQ(count(tooLong.bytes(), {29, 33, 17}), 0U);
  EXPECT_EQ(count(tooLong.bytes(), {29, 33, 1}), 1U);
  const std::vector<ProjectedText> tall = textLines(tooLong.bytes());
  ASSERT_EQ(tall.size(), 1U);
  EXPECT_EQ(tall[0].flags, "BH");
  EXPECT_EQ(projectedText(tall[0]), "TOTAL" + std::string(16, ' ') + "R$ 500,00 ");
}

// Three calls give four lines, because the 35-character item name can't fit beside its price and
// wraps. The reversed background has to reach across every one of them, the continuation included.
TEST(ReceiptWriter, ReverseRowsAndBarsCoverTheWidth) {
  for (const int margin : {0, 3}) {
    ReceiptWriter w = writer(32, margin);
    w.reverseFitRow("MESA 4", "#58", {.bold = true, .tall = true, .wide = true});
    w.reverseFitRow("Pizza grande de calabresa com borda", "99,90", {});
    w.reverseBar("PEDIDO 123", {.tall = true, .wide = true});
    const int width = 32 - margin;
    const std::vector<ProjectedText> lines = textLines(w.bytes());
    ASSERT_EQ(lines.size(), 4U);
    // Lengths are in characters, so a double-width bar holds half as many. With a margin of 3 the
    // width is 29 and the bar 14 characters, which leaves one column uncovered.
    const std::size_t expected[] = {
        static_cast<std::size_t>(width / 2), static_cast<std::size_t>(width),
        static_cast<std::size_t>(width), static_cast<std::size_t>(width / 2)};
    for (std::size_t i = 0; i < lines.size(); ++i) {
      // With a margin, the blanks in front form a run of their own that isn't reversed; the bar is
      // therefore the last run of the line.
      const ProjectedRun& bar = lines[i].runs.back();
      EXPECT_TRUE(bar.reverse()) << i;
      EXPECT_EQ(ReceiptText::length(bar.text), expected[i]) << i << ": " << bar.text;
    }
    // The ten characters are centred in 16 or 14, which puts three or two blanks on each side.
    EXPECT_EQ(lines[3].runs.back().text, margin == 0 ? "   PEDIDO 123   " : "  PEDIDO 123  ");
  }
}

// A block leaves a span only if its callback wrote bytes. The empty callback and the line of
// blanks both write none, so neither "items" block appears.
TEST(ReceiptWriter, BlocksRecordNonEmptySpans) {
  ReceiptWriter w = writer(32);
  w.reset();
  w.block("header", [&] { w.line("LOJA"); });
  w.block("items", [] {});
  w.block("items", [&] { w.line("   "); });
  w.block("total", [&] {
    w.row("TOTAL", "10,00");
    w.feed(2);
  });
  // The size is read first because finish() consumes the writer. The later comparison with it
  // shows that finish() adds no bytes and that the closing feed belongs to the "total" span.
  const std::size_t end = w.bytes().size();
  const RenderedReceipt receipt = std::move(w).finish();
  ASSERT_EQ(receipt.spans.size(), 2U);
  // The header starts at 5, right after the reset's 27 64 27 116 2, and ends exactly where "total"
  // starts, so the blocks between them left nothing behind.
  EXPECT_EQ(receipt.spans[0], (BlockSpan{"header", 5, receipt.spans[1].start}));
  EXPECT_EQ(receipt.spans[1].key, "total");
  EXPECT_EQ(receipt.spans[1].end, end);
  EXPECT_EQ(receipt.bytes.size(), end);
}

TEST(ReceiptWriter, NotesSitBetweenTwoGaps) {
  for (const BlockHighlight highlight : BlockHighlight::kValues) {
    SCOPED_TRACE(std::string(BlockHighlight(highlight).name()));
    ReceiptWriter w = writer(32);
    w.note("OBS", "sem cebola", highlight, {}, 2);
    const Bytes& bytes = w.bytes();
    EXPECT_EQ(count(bytes, {27, 74, 8}), 2U);
    // Guards the two three-byte windows below: with fewer than six bytes they would overlap or
    // reach outside the buffer.
    ASSERT_GE(bytes.size(), 6U);
    EXPECT_EQ(ints(ByteView(bytes.data(), 3)), (std::vector<int>{27, 74, 8}));
    EXPECT_EQ(ints(ByteView(bytes.data() + bytes.size() - 3, 3)), (std::vector<int>{27, 74, 8}));
  }
}

TEST(ReceiptWriter, BigTagTextBesideOrBelow) {
  // " OBS GERAL " is 22 columns wide in double width: 48 - 23 leaves room.
  ReceiptWriter wide = writer(48);
  // The tag takes 22 columns and a blank takes one more, so 25 remain and the 15-character text
  // fits. That blank is part of the text's run, not of the reversed tag.
  wide.note("OBS GERAL", "trocar por suco", BlockHighlight::tag, {}, 0);
  const std::vector<ProjectedText> beside = textLines(wide.bytes());
  ASSERT_EQ(beside.size(), 1U);
  ASSERT_EQ(beside[0].runs.size(), 2U);
  EXPECT_EQ(beside[0].runs[0], (ProjectedRun{"BHWR", " OBS GERAL "}));
  EXPECT_EQ(beside[0].runs[1], (ProjectedRun{"B", " trocar por suco"}));

  // 24 - 23 does not: the text goes on the lines below.
  const std::string text = "trocar o refrigerante por suco";

  ReceiptWriter narrow = writer(24);
  narrow.note("OBS GERAL", text, BlockHighlight::tag, {}, 0);
  const std::vector<ProjectedText> below = textLines(narrow.bytes());
  // The tag stands alone on the first line and the text wraps at the full 24 columns: "trocar o
  // refrigerante" is 21 wide, and " por" would make it 25.
  ASSERT_EQ(below.size(), 3U);
  EXPECT_EQ(projectedText(below[0]), " OBS GERAL ");
  EXPECT_EQ(projectedText(below[1]), "trocar o refrigerante");
  EXPECT_EQ(projectedText(below[2]), "por suco");
}

TEST(ReceiptWriter, FeedsGapsAndMarker) {
  ReceiptWriter w = writer(32);
  // The amount travels in a single byte, so values outside 0 to 255 are ignored rather than
  // clamped or wrapped; 256 must not turn into a feed of 0. A feed of 0 itself is in range and is
  // still written.
  w.feed(256);
  w.feed(-1);
  w.gap(300);
  EXPECT_TRUE(w.bytes().empty());
  w.gap();
  w.feed(0);
  w.feed(255);
  EXPECT_EQ(ints(w.bytes()), (std::vector<int>{27, 74, 16, 27, 100, 0, 27, 100, 255}));

  // The marker's » is the code page's own byte; other texts are reduced.
  for (const PrinterCharset* charset :
       {&PrinterCharset::cp850(), &PrinterCharset::cp1252(), &PrinterCharset::ascii()}) {
    ReceiptWriter marker = writer(32, 0, false, *charset);
    marker.note("OBS", "a\u00BBb", BlockHighlight::marker, {}, 0);
    // The » typed in the note becomes a plain quote while the marker's own is encoded as it
    // stands. Using the same charset for the expectation lets ASCII take part in the loop. The
    // match also requires label, marker and text to follow each other with no style command
    // between them.
    Bytes expected = charset->encode("OBS \u00BB a\"b");
    EXPECT_EQ(count(marker.bytes(), expected), 1U) << charset->id();
  }
}

TEST(ReceiptWriter, TextsCannotCarryCommands) {
  // A note asking for a cut, a reset and the cash drawer's kick.
  using namespace std::string_literals;
  // The s suffix keeps the whole text: a plain character pointer would end at the \x00 in the
  // middle and lose the later sequences.
  const std::string note = "abre\x1Bp\x00\x19\xFA gaveta\x1DV\x41\x1B@"s;
  for (const int margin : {0, 2}) {
    // reset() must not be called in this test, since its own 27 64 is the ESC @ that the last
    // count expects to be absent.
    ReceiptWriter w = writer(48, margin);
    w.line(note);
    w.row(note, "1,00");
    w.note("OBS", note, BlockHighlight::marker, {}, 0);
    w.taggedNote("OBS", note, {}, 0);
    w.reverseBar(note, {});
    w.rawLine(note, {});
    EXPECT_EQ(count(w.bytes(), {27, 'p'}), 0U);
    EXPECT_EQ(count(w.bytes(), {29, 'V'}), 0U);
    EXPECT_EQ(count(w.bytes(), {27, '@'}), 0U);
  }
}

TEST(ReceiptWriter, QrCodeLengths) {
  ReceiptWriter small = writer(32);
  // The store command's length covers three parameter bytes besides the data, so four characters
  // give 4 + 3 = 7, sent low byte first as 7, 0.
  small.qr("ABCD");
  EXPECT_EQ(ints(small.bytes()), (std::vector<int>{27, 97, 49,  28, 46,              // centre
                                                   29, 40, 107, 3,  0,  49, 67, 5,   // module size
                                                   29, 40, 107, 3,  0,  49, 69, 48,  // correction L
                                                   29, 40, 107, 7,  0,  49, 80, 48,  // store
                                                   65, 66, 67,  68,                  //
                                                   29, 40, 107, 3,  0,  49, 81, 48,  // print
                                                   27, 97, 48,  28, 46}));           // left again

  // Longer data gets a two-byte length instead of a wrapped one.
  const std::string url = "https://example.test/entrega?c=" + std::string(300, 'z');
  ReceiptWriter big = writer(32);
  big.qr(url);
  // The data is 331 bytes long, so 334 is stored: 334 = 256 + 78 goes out as 78, 1. With one byte
  // alone the printer would be told 78.
  const std::size_t stored = url.size() + 3;
  EXPECT_EQ(count(big.bytes(), {29, 40, 107, static_cast<std::uint8_t>(stored & 0xFF),
                                static_cast<std::uint8_t>(stored >> 8), 49, 80, 48}),
            1U);
  const std::vector<ProjectedText> lines = textLines(big.bytes());
  ASSERT_EQ(lines.size(), 1U);
  EXPECT_EQ(projectedText(lines[0]), "[QR] " + url);

  ReceiptWriter huge = writer(32);
  // 65533 + 3 is 65536, one more than two bytes can hold, and the call then writes nothing at all,
  // not even the centring. 65532 + 3 = 65535 is the largest length that fits.
  huge.qr(std::string(65533, 'q'));
  EXPECT_TRUE(huge.bytes().empty());
  huge.qr(std::string(65532, 'q'));
  EXPECT_FALSE(huge.bytes().empty());
}

// Golden dumps of every operation, at the plain setting and with a margin
// on a compact writer.
void writeAll(ReceiptWriter& w) {
  // The order of the calls is part of the goldens: the style left by one operation decides which
  // commands the next one has to send, so moving or inserting a call can change bytes further
  // down.
  w.reset();
  w.line("Pizzaria Boa Massa Ltda - unidade Centro",
         {.align = PosAlign::center, .style = {.bold = true, .tall = true}});
  w.line("Rua das Flores, 123 \u2022 Centro", {.align = PosAlign::right, .style = {.small = true}});
  w.line("  Observação longa que quebra em várias linhas com recuo", {.indent = 2});
  w.line("   ");
  w.heavyRule();
  w.row("2x Pizza grande de calabresa", "99,90", {.indent = 3, .money = true});
  w.row("Taxa de entrega", "8,00", {.money = true, .style = {.wide = true}});
  w.fitRow("TOTAL", "107,90", ReceiptWriter::sized(BlockSize::large, true), {.money = true});
  w.reverseFitRow("ENTREGA", "19:30", ReceiptWriter::sized(BlockSize::tall, true));
  w.lightRule();
  w.reverseBar("PEDIDO #58", {.bold = true, .tall = true, .wide = true});
  // Runs through all highlight values, so a value added to kValues changes both golden files.
  for (const BlockHighlight highlight : BlockHighlight::kValues) {
    w.note("Obs", "sem cebola, ponto da carne bem passado", highlight, {}, 3);
  }
  w.note("OBS", "troco para 100", BlockHighlight::tag, {.small = true}, 0);
  w.taggedNote("ITEM", "borda recheada de catupiry", ReceiptWriter::sized(BlockSize::tall), 2);
  w.gap();
  w.qr("https://example.test/p/58");
  w.feed(5);
}

TEST(ReceiptWriter, GoldenOperations) {
  ReceiptWriter plain = writer(32);
  writeAll(plain);
  test::expectTextEqualsGolden(test::escposDump(plain.bytes()), "printing/writer_32_cols.txt");
  ReceiptWriter margin = writer(48, 2, true, PrinterCharset::cp1252());
  writeAll(margin);
  test::expectTextEqualsGolden(test::escposDump(margin.bytes()),
                               "printing/writer_48_cols_compact_margin_2.txt");
}

}  // namespace
}  // namespace receipt_writer_test
}  // namespace pdv
