#pragma once
// The measures of the catalog step: where the wide arrangement starts, how
// wide the cart column is, how the fixed-size card grid lays out, and the
// narrow cart bar's count text.

#include <cstdint>
#include <optional>
#include <string>

namespace pdv {

// The editor's wide arrangement from this window width on.
inline constexpr int kEditorWideMinWidth = 900;
bool isWideEditorLayout(int windowWidth);

// 320 below 1100 px of space, 380 below 1280, 440 from there.
int cartColumnWidth(int availableWidth);

// "0 itens", "1 item", "2 itens".
std::string cartBarCountText(std::int64_t lineCount);

// Cards of one fixed size in columns that start at the leading edge; the
// width left over stays empty at the end of each row.
struct FixedTileGridDelegate {
  int tileWidth = 200;
  int tileHeight = 280;
  int gap = 16;

  // floor((width + gap) / (tileWidth + gap)), at least 1.
  int columns(int width) const;
  int rows(std::int64_t count, int columns) const;
  // The grid's height for `count` cards: rows × tile height and the gaps
  // between rows.
  int height(std::int64_t count, int width) const;
  // The top-left corner of card `index`.
  int x(std::int64_t index, int columns) const;
  int y(std::int64_t index, int columns) const;
  // The rows that meet the band [top, bottom) of the grid, as a half-open
  // range of card indexes clamped to `count`.
  std::pair<std::int64_t, std::int64_t> visibleRange(std::int64_t count, int width, int top,
                                                     int bottom) const;
};

// A step of the keyboard's focus in a grid of cards laid out row by row.
enum class GridStep : std::uint8_t { next, previous, left, right, up, down };

// The card the focus goes to from card `index` of `count` in `columns`
// columns, or none when the step leaves the grid: left and right stay in
// the row, next and previous run on across rows, down from a card with no
// card under it ends on the last card when a further row exists.
std::optional<std::int64_t> gridNeighbour(std::int64_t index, std::int64_t count, int columns,
                                          GridStep step);

// The card the focus lands on when a step brings it into the grid from
// outside; `column` is the column under the place the focus came from
// (for up and down).
std::int64_t gridEntry(std::int64_t count, int columns, int column, GridStep step);

}  // namespace pdv
