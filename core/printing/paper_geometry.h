#pragma once
// The ticket preview's paper: the lines read back from the printer's byte
// stream laid out on a strip of paper, measured in character cells. A cell
// is one character of the standard font; the vertical measures follow a
// printer whose standard character is 12 dots wide and whose text line
// advances 30 dots, so a line is 2.5 cells high (4.5 doubled in height) and
// one dot of feed is 1/12 of a cell. Font B is 0.75 of a cell wide.

#include <cstddef>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/printing/escpos_projection.h"

namespace pdv {

struct PaperRect {
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;

  friend bool operator==(const PaperRect&, const PaperRect&) = default;
};

// One styled piece of a row; its top and bottom are the row's.
struct PaperRun {
  PaperRect rect;
  std::string text;
  double charWidth = 0;  // one character of this run
  bool bold = false;
  bool doubleHeight = false;
  bool doubleWidth = false;
  bool reverse = false;

  friend bool operator==(const PaperRun&, const PaperRun&) = default;
};

// One text line on the paper. `offset` is the byte offset of the line it
// came from, which ties the row to the block that printed it.
struct PaperRow {
  double top = 0;
  double height = 0;
  std::size_t offset = 0;
  std::vector<PaperRun> runs;

  friend bool operator==(const PaperRow&, const PaperRow&) = default;
};

// A byte range [start, end) of the stream.
using PaperSpan = std::pair<std::size_t, std::size_t>;

struct PaperGeometry {
  double width = 0;   // logical pixels
  double height = 0;  // every row, feed and gap
  std::vector<PaperRow> rows;

  // The paper width for a pane `available` wide: 8 pixels a column at most,
  // never narrower than 120.
  static double paperWidth(double available, int cols);

  // Runs are neither wrapped nor cut: a line wider than the paper starts at
  // the left edge and runs past the right one. `cols` below 1 counts as 1.
  static PaperGeometry layout(std::span<const ProjectedLine> lines, int cols, double width);

  // One frame per stretch of consecutive rows whose offsets lie in some
  // span; feeds and gaps between such rows do not break the stretch.
  std::vector<PaperRect> outline(std::span<const PaperSpan> spans) const;

  friend bool operator==(const PaperGeometry&, const PaperGeometry&) = default;
};

}  // namespace pdv
