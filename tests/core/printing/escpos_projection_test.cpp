#include "core/printing/escpos_projection.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <variant>
#include <vector>

#include "core/printing/receipt_text.h"
#include "core/printing/receipt_writer.h"
#include "core/utils/text_utils.h"

namespace pdv {
namespace escpos_projection_test {
namespace {

using Lines = std::vector<ProjectedLine>;

ProjectedText text(std::size_t offset, std::string flags, std::vector<ProjectedRun> runs) {
  return ProjectedText{offset, std::move(flags), std::move(runs)};
}

TEST(EscPosProjection, StylesRunsAndLines) {
  struct Case {
    const char* name;
    Bytes bytes;
    Lines lines;
  };
  const Case cases[] = {
      {"bold line", {27, 64, 27, 69, 1, 65, 66, 10}, {text(7, "B", {{"B", "AB"}})}},
      {"centred, then a blank line keeps the alignment",
       {27, 97, 1, 88, 10, 10},
       {text(4, "C", {{"C", "X"}}), text(5, "C", {})}},
      {"style change inside a line",
       {65, 27, 69, 1, 66, 10},
       {text(5, "", {{"", "A"}, {"B", "B"}})}},
      {"feed with nothing pending", {27, 100, 3}, {ProjectedFeed{0, 3}}},
      {"gap finishes the pending line",
       {65, 27, 74, 16},
       {text(1, "", {{"", "A"}}), ProjectedGap{1, 16}}},
      {"unterminated last line", {27, 77, 49, 65, 66}, {text(5, "F", {{"F", "AB"}})}},
      {"every flag in order",
       {27, 69, 1, 29, 33, 17, 29, 66, 1, 27, 77, 1, 27, 97, 50, 65, 10},
       {text(16, "BHWRFD", {{"BHWRFD", "A"}})}},
      {"ESC ! sets font, bold, height and width",
       {27, 33, 57, 65, 27, 33, 0, 66, 10},
       {text(8, "BHWF", {{"BHWF", "A"}, {"", "B"}})}},
      {"GS ! height only", {29, 33, 1, 65, 10}, {text(4, "H", {{"H", "A"}})}},
      {"skipped commands",
       {27, 36, 1, 2, 27, 50, 28, 46, 27, 120, 9, 29, 86, 66, 0, 29, 86, 0, 65, 10},
       {text(19, "", {{"", "A"}})}},
      {"QR store and print",
       {29, 40, 107, 7, 0, 49, 80, 48, 65, 66, 67, 68, 29, 40, 107, 3, 0, 49, 81, 48},
       {text(0, "C", {{"C", "[QR] ABCD"}})}},
      {"QR longer than the stream is cut",
       {72, 29, 40, 107, 200, 1, 49, 80, 48, 65, 66},
       {text(1, "", {{"", "H"}}), text(1, "C", {{"C", "[QR] AB"}})}},
      {"flags at the end of an empty line", {27, 69, 1, 10}, {text(3, "B", {})}},
      {"control bytes are ignored", {65, 0, 7, 13, 66, 10}, {text(5, "", {{"", "AB"}})}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(EscPosProjection::parse(c.bytes), c.lines);
  }
}

TEST(EscPosProjection, CodePages) {
  // cp850 from the start and after ESC @.
  EXPECT_EQ(EscPosProjection::parse(Bytes{0xC6, 10}), (Lines{text(1, "", {{"", "ã"}})}));
  EXPECT_EQ(EscPosProjection::parse(Bytes{27, 116, 16, 0xE3, 0x81, 27, 64, 0xC6, 10}),
            (Lines{text(8, "", {{"", "ã?ã"}})}));
  // An unknown table takes bytes as code points.
  EXPECT_EQ(EscPosProjection::parse(Bytes{27, 116, 99, 0xE3, 0x81, 10}),
            (Lines{text(5, "", {{"", "ã\u0081"}})}));
  EXPECT_EQ(EscPosProjection::parse(Bytes{27, 116, 3, 0x84, 10}),
            (Lines{text(4, "", {{"", "ã"}})}));
}

TEST(EscPosProjection, NeverFailsOnAnyBytes) {
  std::mt19937 random(20240305);
  std::uniform_int_distribution<int> byte(0, 255);
  std::uniform_int_distribution<int> commandByte(0, 5);
  const std::uint8_t commands[] = {27, 29, 28, 10, 40, 107};
  for (int round = 0; round < 2000; ++round) {
    Bytes bytes(static_cast<std::size_t>(round % 64));
    for (auto& b : bytes) {
      // Plenty of command bytes so the parameter paths are hit.
      b = static_cast<std::uint8_t>(byte(random) < 96 ? commands[commandByte(random)]
                                                      : byte(random));
    }
    const Lines lines = EscPosProjection::parse(bytes);
    std::size_t last = 0;
    for (const ProjectedLine& line : lines) {
      const std::size_t offset = std::visit([](const auto& l) { return l.offset; }, line);
      EXPECT_LE(offset, bytes.size());
      EXPECT_GE(offset, last);
      last = offset;
    }
  }
}

// What a writer prints comes back from the projection, for every code page:
// every character of the text, in order, as the page prints it.
TEST(EscPosProjection, GivesBackWhatTheWriterWrote) {
  const std::u32string alphabet =
      U"abcdefghijklmnopqrstuvwxyz ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789 .,:;!?\"'()-/ "
      U"áàâãéêíóôõúüçÁÀÂÃÉÊÍÓÔÕÚÇ ñ ß ½ ¼ × ÷ º ª « » ° ± € ™ — “ ” • … 😀 \u00A0";
  std::mt19937 random(58);
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  std::uniform_int_distribution<int> lengthOf(0, 90);
  std::uniform_int_distribution<int> cols(24, 64);
  std::uniform_int_distribution<int> margin(0, 4);
  std::uniform_int_distribution<int> flag(0, 1);
  const auto randomText = [&] {
    std::u32string out;
    for (int i = lengthOf(random); i > 0; --i) {
      out.push_back(alphabet[pick(random)]);
    }
    return fromCodePoints(out);
  };
  // Only the characters, in order: wrapping moves blanks.
  const auto ink = [](std::string_view utf8) {
    std::u32string out;
    for (const char32_t c : toCodePoints(utf8)) {
      if (!isUnicodeSpace(c)) {
        out.push_back(c);
      }
    }
    return out;
  };
  for (const PrinterCharset* charset : {&PrinterCharset::cp850(), &PrinterCharset::cp1252(),
                                        &PrinterCharset::cp860(), &PrinterCharset::ascii()}) {
    SCOPED_TRACE(std::string(charset->id()));
    const auto printed = [charset](std::string_view text) {
      std::string out;
      for (const char32_t c : toCodePoints(ReceiptText::latin1Safe(text))) {
        appendUtf8(out, charset->decodeByte(charset->encodeCodePoint(c)));
      }
      return out;
    };
    for (int round = 0; round < 150; ++round) {
      ReceiptWriter w = ReceiptWriter::forProfile(*charset, {.cols = cols(random),
                                                             .compact = flag(random) == 1,
                                                             .dotLeaders = flag(random) == 1,
                                                             .leftMargin = margin(random)});
      const ReceiptStyle style{.bold = flag(random) == 1,
                               .tall = flag(random) == 1,
                               .wide = flag(random) == 1,
                               .small = flag(random) == 1};
      w.reset();
      const std::string first = randomText();
      const std::string left = randomText();
      const std::string right = randomText().substr(0, 12);
      const std::string bar = randomText();
      w.line(first, {.align = flag(random) == 1 ? escpos::PosAlign::center : escpos::PosAlign::left,
                     .indent = 2,
                     .style = style});
      const std::size_t afterLine = w.bytes().size();
      w.row(left, right, {.style = style});
      const std::size_t afterRow = w.bytes().size();
      w.reverseBar(bar, style);

      std::u32string seen[3];
      std::vector<std::u32string> rowLines;
      const std::size_t ends[3] = {afterLine, afterRow, w.bytes().size()};
      for (const ProjectedLine& line : EscPosProjection::parse(w.bytes())) {
        const auto& projected = std::get<ProjectedText>(line);
        const std::size_t part = projected.offset < ends[0]   ? 0
                                 : projected.offset < ends[1] ? 1
                                                              : 2;
        seen[part] += ink(projectedText(projected));
        if (part == 1) {
          rowLines.push_back(ink(projectedText(projected)));
        }
        EXPECT_LE(ReceiptText::length(projectedText(projected)),
                  static_cast<std::size_t>(w.leftMargin() + w.lineWidth(style)) +
                      (part == 1 ? 5 + right.size() : 0))
            << projectedText(projected);
        for (const ProjectedRun& run : projected.runs) {
          if (trimUnicodeSpace(run.text).empty()) {
            continue;  // margin and padding
          }
          EXPECT_EQ(run.bold(), style.bold);
          EXPECT_EQ(run.tall(), style.tall);
          EXPECT_EQ(run.fontB(), style.small || w.compact());
          EXPECT_EQ(run.reverse(), part == 2);
        }
      }
      EXPECT_EQ(seen[0], ink(printed(first))) << first;
      // The right text ends the row's first line; the left text runs
      // through the rest.
      const std::u32string rightInk = ink(printed(right));
      ASSERT_FALSE(rowLines.empty());
      ASSERT_TRUE(rowLines.front().ends_with(rightInk)) << left << " | " << right;
      rowLines.front().resize(rowLines.front().size() - rightInk.size());
      std::u32string leftInk;
      for (const std::u32string& rowLine : rowLines) {
        leftInk += rowLine;
      }
      EXPECT_EQ(leftInk, ink(printed(left))) << left << " | " << right;
      EXPECT_EQ(seen[2], ink(printed(bar))) << bar;
    }
  }
}

}  // namespace
}  // namespace escpos_projection_test
}  // namespace pdv
