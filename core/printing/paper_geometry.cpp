/*
 * Turns projected printer lines into rectangles for the paper preview. layout() walks the lines
 * once with a running vertical position: feeds and gaps only move it, while text lines also add a
 * row. outline() later uses the byte offsets kept in those rows to frame the ones that belong to
 * given parts of the stream.
 */
#include "core/printing/paper_geometry.h"

#include <algorithm>
#include <optional>
#include <variant>

namespace pdv {

namespace {

constexpr double kPaperLineCells = 2.5;
// This is 54 dots, so a tall line adds 24 dots to the normal 30 and does not double the advance.
constexpr double kPaperTallLineCells = 4.5;
constexpr double kPaperDotsPerCell = 12.0;
constexpr double kPaperFontBCells = 0.75;

// Text lengths count UTF-16 code units, as the preview's text measures do.
std::size_t paperUtf16Length(const std::string& text) {
  std::size_t units = 0;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte & 0xC0) == 0x80) {
      continue;  // continuation byte
    }
    // Lead bytes from 0xF0 start four-byte characters, which take two UTF-16 units: "é" counts 1,
    // an emoji such as "😀" counts 2.
    units += byte >= 0xF0 ? 2 : 1;
  }
  return units;
}

bool paperHasFlag(const std::string& flags, char letter) {
  return flags.find(letter) != std::string::npos;
}

}  // namespace

double PaperGeometry::paperWidth(double available, int cols) {
  // With 500 available and 48 columns this is min(452, 384) = 384; with 100 available, the minimum
  // of 120 wins.
  return std::max(120.0, std::min(available - 48.0, std::max(cols, 1) * 8.0));
}

PaperGeometry PaperGeometry::layout(std::span<const ProjectedLine> lines, int cols, double width) {
  const double cell = width / std::max(cols, 1);
  PaperGeometry paper{.width = width, .height = 0, .rows = {}};
  double y = 0;
  for (const ProjectedLine& line : lines) {
    if (const auto* gap = std::get_if<ProjectedGap>(&line)) {
      y += gap->dots / kPaperDotsPerCell * cell;
    } else if (const auto* feed = std::get_if<ProjectedFeed>(&line)) {
      y += feed->lines * kPaperLineCells * cell;
    } else if (const auto* text = std::get_if<ProjectedText>(&line)) {
      // One tall run raises the whole row. A blank line has no runs, so its height comes from the
      // line's own flags.
      const bool tall = text->runs.empty()
                            ? paperHasFlag(text->flags, 'H')
                            : std::any_of(text->runs.begin(), text->runs.end(),
                                          [](const ProjectedRun& run) { return run.tall(); });
      const double h = (tall ? kPaperTallLineCells : kPaperLineCells) * cell;
      const auto charWidth = [cell](const ProjectedRun& run) {
        return (run.fontB() ? cell * kPaperFontBCells : cell) * (run.wide() ? 2 : 1);
      };
      // The full width is needed before any run can be placed, hence the separate pass over the
      // runs.
      double textWidth = 0;
      for (const ProjectedRun& run : text->runs) {
        textWidth += static_cast<double>(paperUtf16Length(run.text)) * charWidth(run);
      }
      // Clamping at 0 keeps an overlong line at the left edge. The width must not be negative, as
      // std::clamp needs ordered bounds. On paper 384 wide, a centred text of 160 leaves 224 and
      // starts at 112.
      const double free = std::clamp(width - textWidth, 0.0, width);
      double x = paperHasFlag(text->flags, 'C')   ? free / 2
                 : paperHasFlag(text->flags, 'D') ? free
                                                  : 0;
      PaperRow row{.top = y, .height = h, .offset = text->offset, .runs = {}};
      for (const ProjectedRun& run : text->runs) {
        const double cw = charWidth(run);
        const double w = static_cast<double>(paperUtf16Length(run.text)) * cw;
        row.runs.push_back(PaperRun{.rect = {x, y, x + w, y + h},
                                    .text = run.text,
                                    .charWidth = cw,
                                    .bold = run.bold(),
                                    .doubleHeight = run.tall(),
                                    .doubleWidth = run.wide(),
                                    .reverse = run.reverse()});
        x += w;
      }
      paper.rows.push_back(std::move(row));
      y += h;
    }
  }
  // Includes feeds and gaps after the last row.
  paper.height = y;
  return paper;
}

std::vector<PaperRect> PaperGeometry::outline(std::span<const PaperSpan> spans) const {
  std::vector<PaperRect> result;
  std::optional<PaperRect> open;
  for (const PaperRow& row : rows) {
    const bool inside = std::any_of(spans.begin(), spans.end(), [&row](const PaperSpan& span) {
      // The end is exclusive, so a row whose offset equals it belongs to the next span.
      return span.first <= row.offset && row.offset < span.second;
    });
    if (inside) {
      const PaperRect rect{0, row.top, width, row.top + row.height};
      if (open) {
        open = PaperRect{std::min(open->left, rect.left), std::min(open->top, rect.top),
                         std::max(open->right, rect.right), std::max(open->bottom, rect.bottom)};
      } else {
        open = rect;
      }
    } else if (open) {
      result.push_back(*open);
      open.reset();
    }
  }
  // A stretch that reaches the last row has no later row to close it.
  if (open) {
    result.push_back(*open);
  }
  return result;
}

}  // namespace pdv
