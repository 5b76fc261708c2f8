#pragma once
// The measures of the catalog step: where the wide arrangement starts, how
// wide the cart column is, how the fixed-size card grid lays out, and the
// narrow cart bar's count text.

#include <cstdint>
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

}  // namespace pdv
