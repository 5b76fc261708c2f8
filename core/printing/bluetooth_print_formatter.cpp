/*
 * Builds the bytes of order, production and table tickets and of two test sheets along one path:
 * create a reset writer, let a document class write into it, feed the paper, then finish the
 * writer. The tickets share renderTicket and the sheets share buildSheet; both take their writer
 * and feed length from the same two public helpers, so a change there reaches every document. The
 * build functions for tickets run the matching render function and keep only its bytes.
 */
#include "core/printing/bluetooth_print_formatter.h"

#include <algorithm>

#include "core/printing/comanda_layout.h"
#include "core/printing/kitchen_ticket.h"
#include "core/printing/order_receipt.h"
#include "core/printing/table_receipt.h"
#include "core/printing/test_sheets.h"

namespace pdv {

namespace {

// Used only when there is no style at all; a style's own value goes through the limits below
// instead.
constexpr int kDefaultFeedLines = 5;
constexpr int kMinFeedLines = 3;
constexpr int kMaxFeedLines = 10;

template <typename Sheet>
Bytes buildSheet(const PrinterCharset& charset, int cols, int leftMargin,
                 const PrinterStyle& style) {
  // The false asks for the normal font. A sheet always has a style, so the dot leaders come
  // straight from it.
  ReceiptWriter writer =
      BluetoothPrintFormatter::receiptWriter(cols, false, charset, style.dotLeaders, leftMargin);
  Sheet(writer).write();
  writer.feed(BluetoothPrintFormatter::feedLines(&style));
  // Finishing consumes the writer, so the sheet and the feed must both be written before this.
  return std::move(writer).finish().bytes;
}

// A writer for the printer with the via's font, the document written into
// it by `write`, and the trailing feed.
template <typename Write>
RenderedReceipt renderTicket(const TicketPrinter& printer, std::string_view via, Write&& write) {
  // Points into the caller's printer, which outlives this call; null means no style was given.
  const PrinterStyle* style = printer.style ? &*printer.style : nullptr;
  // The charset pointer is dereferenced, so it must not be null. Without a style the dot leaders
  // are on. The font is looked up by via, so it has to be the same via whose blocks the callback
  // prints.
  ReceiptWriter writer = BluetoothPrintFormatter::receiptWriter(
      printer.cols, ComandaLayout::compactFont(printer.layout, via), *printer.charset,
      style == nullptr || style->dotLeaders, printer.leftMargin);
  // Runs once, before this function returns, which is why the callers' lambdas can capture their
  // arguments by reference.
  std::forward<Write>(write)(writer);
  writer.feed(BluetoothPrintFormatter::feedLines(style));
  return std::move(writer).finish();
}

}  // namespace

RenderedReceipt BluetoothPrintFormatter::renderOrderTicket(const OrderModel& order,
                                                           const ReceiptHeader& header,
                                                           const TicketPrinter& printer) {
  return renderTicket(printer, ComandaLayout::kOrderVia, [&](ReceiptWriter& writer) {
    // The layout is read twice for a ticket: renderTicket takes the font from it, and this takes
    // the settings of each block.
    const OrderBlocks blocks = ComandaLayout::order(printer.layout);
    OrderReceipt(writer, order, header, printer.clock, blocks).write();
  });
}

Bytes BluetoothPrintFormatter::buildOrderTicket(const OrderModel& order,
                                                const ReceiptHeader& header,
                                                const TicketPrinter& printer) {
  return renderOrderTicket(order, header, printer).bytes;
}

RenderedReceipt BluetoothPrintFormatter::renderProductionTicket(
    const OrderModel& order, const ReceiptHeader& header, const TicketPrinter& printer,
    const std::optional<std::string>& sector, const std::set<std::string>& additionItemIds) {
  return renderTicket(printer, ComandaLayout::kProductionVia, [&](ReceiptWriter& writer) {
    // The width goes in as well because the production blocks' item sizes depend on it; the
    // customer copy's blocks need only the layout.
    const KitchenBlocks blocks = ComandaLayout::kitchen(printer.layout, printer.cols);
    KitchenTicket(writer, order, header, printer.clock, blocks, sector, additionItemIds).write();
  });
}

Bytes BluetoothPrintFormatter::buildProductionTicket(const OrderModel& order,
                                                     const ReceiptHeader& header,
                                                     const TicketPrinter& printer,
                                                     const std::set<std::string>& additionItemIds,
                                                     const std::optional<std::string>& sector) {
  // The last two arguments swap places here: this function takes the added ids before the sector,
  // the render function the sector first.
  return renderProductionTicket(order, header, printer, sector, additionItemIds).bytes;
}

RenderedReceipt BluetoothPrintFormatter::renderTableBill(const TableBill& bill,
                                                         const ReceiptHeader& header,
                                                         const TicketPrinter& printer) {
  // Bills use the order via for both font and blocks, so editing the customer copy's layout
  // changes bills too.
  return renderTicket(printer, ComandaLayout::kOrderVia, [&](ReceiptWriter& writer) {
    const OrderBlocks blocks = ComandaLayout::order(printer.layout);
    TableReceipt(writer, bill, header, printer.clock, blocks).write();
  });
}

Bytes BluetoothPrintFormatter::buildTableBill(const TableBill& bill, const ReceiptHeader& header,
                                              const TicketPrinter& printer) {
  return renderTableBill(bill, header, printer).bytes;
}

ReceiptWriter BluetoothPrintFormatter::receiptWriter(int columns, bool compact,
                                                     const PrinterCharset& charset, bool dotLeaders,
                                                     int leftMargin) {
  ReceiptWriter writer = ReceiptWriter::forProfile(
      charset,
      {.cols = columns, .compact = compact, .dotLeaders = dotLeaders, .leftMargin = leftMargin});
  // The reset has to be the first thing written, since it sets up the printer and code page that
  // the text after it relies on.
  writer.reset();
  return writer;
}

int BluetoothPrintFormatter::feedLines(const PrinterStyle* style) {
  if (style == nullptr) {
    return kDefaultFeedLines;
  }
  // Clamped in 64 bits before narrowing: a trailing feed of 1 gives 3, 7 stays 7 and 25 gives 10.
  return static_cast<int>(
      std::clamp<std::int64_t>(style->trailingFeed, kMinFeedLines, kMaxFeedLines));
}

Bytes BluetoothPrintFormatter::buildHighlightSheet(const PrinterCharset& charset, int cols,
                                                   int leftMargin, const PrinterStyle& style) {
  // The sheet type is the only difference between the two test sheets; font, margin and feed are
  // handled alike in buildSheet.
  return buildSheet<HighlightSheet>(charset, cols, leftMargin, style);
}

Bytes BluetoothPrintFormatter::buildCharsetSheet(const PrinterCharset& charset, int cols,
                                                 int leftMargin, const PrinterStyle& style) {
  return buildSheet<CharsetSheet>(charset, cols, leftMargin, style);
}

}  // namespace pdv
