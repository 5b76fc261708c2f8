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

int FixedTileGridDelegate::columns(int width) const {
  return std::max(1, (std::max(width, 0) + gap) / (tileWidth + gap));
}

int FixedTileGridDelegate::rows(std::int64_t count, int columnCount) const {
  if (count <= 0) {
    return 0;
  }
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
  const std::int64_t lastRow = (std::max(0, bottom) + stride - 1) / stride;  // exclusive
  const std::int64_t begin = std::min(count, firstRow * columnCount);
  const std::int64_t end = std::min(count, lastRow * columnCount);
  return {begin, std::max(begin, end)};
}

}  // namespace pdv
