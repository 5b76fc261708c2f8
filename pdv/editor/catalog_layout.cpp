/*
 * Computes where catalog tiles go, which of them a viewport touches and where a navigation step
 * lands, all in integer arithmetic. Tiles fill the grid row by row: columns() derives the count
 * per row from the width, and rows, x and y must be given that same count, at least 1.
 * gridNeighbour moves from one tile to another, while gridEntry picks a tile when there is no
 * current one to start from.
 */
#include "pdv/editor/catalog_layout.h"

#include <algorithm>
#include <utility>

namespace pdv {

bool isWideEditorLayout(int windowWidth) {
  return windowWidth >= kEditorWideMinWidth;
}

int cartColumnWidth(int availableWidth) {
  if (availableWidth < 1100) {
    return 320;
  }
  if (availableWidth < 1280) {
    return 380;
  }
  return 440;
}

std::string cartBarCountText(std::int64_t lineCount) {
  return std::to_string(lineCount) + (lineCount == 1 ? " item" : " itens");
}

// A row of n tiles has n - 1 gaps, so adding one gap lets a plain division count them. With tiles
// of 100 and a gap of 10, width 320 gives 330 / 110 = 3 and 319 gives 2. A narrower width still
// gives one column.
int FixedTileGridDelegate::columns(int width) const {
  return std::max(1, (std::max(width, 0) + gap) / (tileWidth + gap));
}

int FixedTileGridDelegate::rows(std::int64_t count, int columnCount) const {
  if (count <= 0) {
    return 0;
  }
  // Rounds up: 7 tiles in 3 columns make 9 / 3 = 3 rows.
  return static_cast<int>((count + columnCount - 1) / columnCount);
}

int FixedTileGridDelegate::height(std::int64_t count, int width) const {
  const int rowCount = rows(count, columns(width));
  return rowCount == 0 ? 0 : rowCount * tileHeight + (rowCount - 1) * gap;
}

int FixedTileGridDelegate::x(std::int64_t index, int columnCount) const {
  return static_cast<int>(index % columnCount) * (tileWidth + gap);
}

int FixedTileGridDelegate::y(std::int64_t index, int columnCount) const {
  return static_cast<int>(index / columnCount) * (tileHeight + gap);
}

std::pair<std::int64_t, std::int64_t> FixedTileGridDelegate::visibleRange(std::int64_t count,
                                                                          int width, int top,
                                                                          int bottom) const {
  if (count <= 0 || bottom <= top) {
    return {0, 0};
  }
  const int columnCount = columns(width);
  const int stride = tileHeight + gap;
  const std::int64_t firstRow = std::max(0, top) / stride;
  // Rounds up so that a row cut by the bottom edge is included. With a stride of 110, top 120 and
  // bottom 330 cover rows 1 and 2; for 7 tiles in 3 columns that is 3 up to, not including, 7.
  const std::int64_t lastRow = (std::max(0, bottom) + stride - 1) / stride;  // exclusive
  const std::int64_t begin = std::min(count, firstRow * columnCount);
  const std::int64_t end = std::min(count, lastRow * columnCount);
  return {begin, std::max(begin, end)};
}

std::optional<std::int64_t> gridNeighbour(std::int64_t index, std::int64_t count, int columns,
                                          GridStep step) {
  if (count <= 0 || index < 0 || index >= count || columns < 1) {
    return std::nullopt;
  }
  const auto inGrid = [count](std::int64_t target) -> std::optional<std::int64_t> {
    return target >= 0 && target < count ? std::optional<std::int64_t>(target) : std::nullopt;
  };
  const std::int64_t column = index % columns;
  switch (step) {
    case GridStep::next:
      return inGrid(index + 1);
    case GridStep::previous:
      return inGrid(index - 1);
    case GridStep::left:
      // Left and right stop at the row's edge, while previous and next carry on into the adjacent
      // row.
      return column == 0 ? std::nullopt : inGrid(index - 1);
    case GridStep::right:
      return column == columns - 1 ? std::nullopt : inGrid(index + 1);
    case GridStep::up:
      return inGrid(index - columns);
    case GridStep::down:
      // A short last row may have no tile straight below: with 7 tiles in 3 columns, down from 5
      // lands on 6. From the last row there is no move.
      if (index + columns < count) {
        return index + columns;
      }
      return index / columns < (count - 1) / columns ? std::optional<std::int64_t>(count - 1)
                                                      : std::nullopt;
  }
  return std::nullopt;
}

std::int64_t gridEntry(std::int64_t count, int columns, int column, GridStep step) {
  if (count <= 0) {
    return 0;
  }
  columns = std::max(1, columns);
  column = std::clamp(column, 0, columns - 1);
  switch (step) {
    case GridStep::previous:
      return count - 1;
    case GridStep::down:
      return std::min<std::int64_t>(column, count - 1);
    case GridStep::up: {
      // With 7 tiles in 3 columns the last row starts at 6; column 2 would be 8, so the last tile,
      // 6, is taken.
      const std::int64_t lastRowStart = (count - 1) / columns * columns;
      return std::min(lastRowStart + column, count - 1);
    }
    case GridStep::left:
      return std::min<std::int64_t>(columns, count) - 1;
    case GridStep::next:
    case GridStep::right:
      break;
  }
  return 0;
}

}  // namespace pdv
