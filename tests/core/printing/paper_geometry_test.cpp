// The preview's paper layout and block frames, and the message field's
// printable input filter.
#include "core/printing/paper_geometry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/printing/escpos_projection.h"
#include "core/printing/printable_filter.h"

namespace pdv {
namespace paper_geometry_test {
namespace {

using Lines = std::vector<ProjectedLine>;

ProjectedText line(std::size_t offset, std::string flags, std::vector<ProjectedRun> runs) {
  return ProjectedText{offset, std::move(flags), std::move(runs)};
}

TEST(PaperGeometry, PaperWidthFollowsThePaneAndTheColumns) {
  EXPECT_DOUBLE_EQ(PaperGeometry::paperWidth(700, 48), 384);
  EXPECT_DOUBLE_EQ(PaperGeometry::paperWidth(700, 32), 256);
  EXPECT_DOUBLE_EQ(PaperGeometry::paperWidth(300, 48), 252);
  EXPECT_DOUBLE_EQ(PaperGeometry::paperWidth(150, 48), 120);
  EXPECT_DOUBLE_EQ(PaperGeometry::paperWidth(150, 48) / 48, 2.5);
}

TEST(PaperGeometry, RowsFeedsAndGapsAdvanceByCells) {
  // 48 columns on 384 pixels: a cell is 8.
  const Lines lines = {
      line(5, "", {{"", "abc"}}), ProjectedFeed{8, 3}, line(12, "", {{"", "x"}, {"BH", "TOTAL"}}),
      ProjectedGap{15, 16},       line(16, "", {}),    line(17, "H", {})};
  const PaperGeometry paper = PaperGeometry::layout(lines, 48, 384);
  ASSERT_EQ(paper.rows.size(), 4u);
  EXPECT_EQ(paper.rows[0],
            (PaperRow{0, 20, 5, {PaperRun{{0, 0, 24, 20}, "abc", 8, false, false, false, false}}}));
  // The feed of 3 lines adds 60; a tall run makes the whole row tall.
  const PaperRow& mixed = paper.rows[1];
  EXPECT_DOUBLE_EQ(mixed.top, 80);
  EXPECT_DOUBLE_EQ(mixed.height, 36);
  ASSERT_EQ(mixed.runs.size(), 2u);
  EXPECT_EQ(mixed.runs[0].rect, (PaperRect{0, 80, 8, 116}));
  EXPECT_EQ(mixed.runs[1].rect, (PaperRect{8, 80, 48, 116}));
  EXPECT_TRUE(mixed.runs[1].bold);
  EXPECT_TRUE(mixed.runs[1].doubleHeight);
  EXPECT_FALSE(mixed.runs[0].doubleHeight);
  // A gap of 16 dots adds 16 / 12 cells; empty lines still take a row,
  // tall when the line's own flags say so.
  EXPECT_NEAR(paper.rows[2].top, 116 + 16.0 / 12 * 8, 1e-9);
  EXPECT_DOUBLE_EQ(paper.rows[2].height, 20);
  EXPECT_TRUE(paper.rows[2].runs.empty());
  EXPECT_DOUBLE_EQ(paper.rows[3].height, 36);
  EXPECT_NEAR(paper.height, 116 + 16.0 / 12 * 8 + 20 + 36, 1e-9);
  EXPECT_DOUBLE_EQ(paper.width, 384);
}

TEST(PaperGeometry, AlignmentAndCharacterWidths) {
  struct Case {
    const char* name;
    ProjectedText text;
    double left;
    double right;
    double charWidth;
  };
  // 32 columns on 256 pixels: a cell is 8.
  const Case cases[] = {
      {"left", line(1, "", {{"", "0123456789"}}), 0, 80, 8},
      {"centred", line(1, "C", {{"", "0123456789"}}), 88, 168, 8},
      {"right", line(1, "D", {{"", "0123456789"}}), 176, 256, 8},
      {"font B", line(1, "", {{"F", "abcd"}}), 0, 24, 6},
      {"font B doubled", line(1, "", {{"FW", "abcd"}}), 0, 48, 12},
      {"double width centred", line(1, "C", {{"W", "ab"}}), 112, 144, 16},
      {"accents count once", line(1, "", {{"", "ação"}}), 0, 32, 8},
      {"wider than the paper", line(1, "C", {{"W", std::string(20, 'x')}}), 0, 320, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Lines lines = {c.text};
    const PaperGeometry paper = PaperGeometry::layout(lines, 32, 256);
    ASSERT_EQ(paper.rows.size(), 1u);
    ASSERT_EQ(paper.rows[0].runs.size(), 1u);
    const PaperRun& run = paper.rows[0].runs[0];
    EXPECT_DOUBLE_EQ(run.rect.left, c.left);
    EXPECT_DOUBLE_EQ(run.rect.right, c.right);
    EXPECT_DOUBLE_EQ(run.charWidth, c.charWidth);
    EXPECT_DOUBLE_EQ(paper.rows[0].height, 20);
  }
}

TEST(PaperGeometry, OutlineFramesConsecutiveRowsOfTheBlock) {
  // Rows end at offsets 10, 20, ... 70; a gap sits between the 5th and 6th.
  Lines lines;
  for (std::size_t i = 1; i <= 7; ++i) {
    lines.push_back(line(i * 10, "", {{"", "row"}}));
    if (i == 5) {
      lines.push_back(ProjectedGap{55, 24});
    }
  }
  const PaperGeometry paper = PaperGeometry::layout(lines, 48, 384);
  // Rows 3 to 6 (offsets 30..60) with the gap inside: one frame over them.
  const std::vector<PaperSpan> oneBlock = {{25, 61}};
  EXPECT_EQ(paper.outline(oneBlock), (std::vector<PaperRect>{{0, 40, 384, 136}}));
  // The block printed in two places: two frames.
  const std::vector<PaperSpan> twoPlaces = {{10, 11}, {20, 21}, {61, 71}};
  EXPECT_EQ(paper.outline(twoPlaces),
            (std::vector<PaperRect>{{0, 0, 384, 40}, {0, 136, 384, 156}}));
  // A span that holds no row's offset (the end is exclusive) frames nothing.
  const std::vector<PaperSpan> none = {{31, 40}, {0, 10}};
  EXPECT_TRUE(paper.outline(none).empty());
  EXPECT_TRUE(paper.outline({}).empty());
}

TEST(PrintableFilter, KeepsPrintableTextAndPlacesTheCursor) {
  struct Case {
    const char* name;
    TextEditValue typed;
    TextEditValue kept;
  };
  const Case cases[] = {
      {"printable stands", {"Olá {nome}", 3, 5}, {"Olá {nome}", 3, 5}},
      {"emoji removed, cursor after kept text", {"Oi 😀 tchau", 4, 4}, {"Oi  tchau", 3, 3}},
      {"emoji typed mid-text", {"ab😀cd", 3, 3}, {"abcd", 2, 2}},
      {"ellipsis grows the text", {"fim…x", 4, 4}, {"fim...x", 6, 6}},
      {"line break becomes a space", {"a\nb", 3, 3}, {"a b", 3, 3}},
      {"selection beyond the text", {"x😀", 0, 9}, {"x", 1, 1}},
      {"negative selection", {"x😀y", -1, -1}, {"xy", 2, 2}},
      {"only an emoji", {"😀", 1, 1}, {"", 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PrintableFilter::formatEditUpdate({}, c.typed), c.kept);
  }
}

}  // namespace
}  // namespace paper_geometry_test
}  // namespace pdv
