#include "core/printing/bluetooth_print_formatter.h"

#include <algorithm>

#include "core/printing/test_sheets.h"

namespace pdv {

namespace {

constexpr int kDefaultFeedLines = 5;
constexpr int kMinFeedLines = 3;
constexpr int kMaxFeedLines = 10;

template <typename Sheet>
Bytes buildSheet(const PrinterCharset& charset, int cols, int leftMargin,
                 const PrinterStyle& style) {
  ReceiptWriter writer =
      BluetoothPrintFormatter::receiptWriter(cols, false, charset, style.dotLeaders, leftMargin);
  Sheet(writer).write();
  writer.feed(BluetoothPrintFormatter::feedLines(&style));
  return std::move(writer).finish().bytes;
}

}  // namespace

ReceiptWriter BluetoothPrintFormatter::receiptWriter(int columns, bool compact,
                                                     const PrinterCharset& charset, bool dotLeaders,
                                                     int leftMargin) {
  ReceiptWriter writer = ReceiptWriter::forProfile(
      charset,
      {.cols = columns, .compact = compact, .dotLeaders = dotLeaders, .leftMargin = leftMargin});
  writer.reset();
  return writer;
}

int BluetoothPrintFormatter::feedLines(const PrinterStyle* style) {
  if (style == nullptr) {
    return kDefaultFeedLines;
  }
  return static_cast<int>(
      std::clamp<std::int64_t>(style->trailingFeed, kMinFeedLines, kMaxFeedLines));
}

Bytes BluetoothPrintFormatter::buildHighlightSheet(const PrinterCharset& charset, int cols,
                                                   int leftMargin, const PrinterStyle& style) {
  return buildSheet<HighlightSheet>(charset, cols, leftMargin, style);
}

Bytes BluetoothPrintFormatter::buildCharsetSheet(const PrinterCharset& charset, int cols,
                                                 int leftMargin, const PrinterStyle& style) {
  return buildSheet<CharsetSheet>(charset, cols, leftMargin, style);
}

}  // namespace pdv
