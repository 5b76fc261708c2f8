#pragma once
// Renders documents into the ESC/POS bytes the application sends itself (the
// Bluetooth printer, the paper preview) rather than through the print
// client. Each entry point sets up a ReceiptWriter for the printer's
// settings, writes the document and feeds the paper out; no cut follows.
//
//   TicketPrinter printer{.cols = 48, .layout = printerRecord.layout, .style = style};
//   RenderedReceipt copy = BluetoothPrintFormatter::renderOrderTicket(order, header, printer);

#include <boost/json/value.hpp>
#include <optional>
#include <set>
#include <string>

#include "base/bytes.h"
#include "core/models/order/order_model.h"
#include "core/models/printer/printer_style.h"
#include "core/printing/printer_charset.h"
#include "core/printing/receipt_header.h"
#include "core/printing/receipt_writer.h"
#include "core/printing/table_bill.h"
#include "core/printing/ticket_layout.h"

namespace pdv {

// The printer a ticket is rendered for.
struct TicketPrinter {
  const PrinterCharset* charset = &PrinterCharset::cp850();
  int cols = 32;
  int leftMargin = 0;  // clamped to 0..4 by the writer
  // The printer's ticket layout document; anything but an object is the
  // default layout.
  boost::json::value layout = nullptr;
  // Only the trailing feed and the dot leaders are read.
  std::optional<PrinterStyle> style = std::nullopt;
  TicketClock clock = TicketClock::system();
};

class BluetoothPrintFormatter {
 public:
  BluetoothPrintFormatter() = delete;

  // A writer for these settings, already reset: printer initialised, then
  // the code page selected.
  static ReceiptWriter receiptWriter(int columns, bool compact, const PrinterCharset& charset,
                                     bool dotLeaders, int leftMargin);
  // Lines fed after a document: the style's trailing feed clamped to 3..10,
  // 5 without a style.
  static int feedLines(const PrinterStyle* style);

  // The customer copy.
  static RenderedReceipt renderOrderTicket(const OrderModel& order, const ReceiptHeader& header,
                                           const TicketPrinter& printer);
  static Bytes buildOrderTicket(const OrderModel& order, const ReceiptHeader& header,
                                const TicketPrinter& printer);
  // The production ticket; with added line ids only those lines, as an
  // addition.
  static RenderedReceipt renderProductionTicket(const OrderModel& order,
                                                const ReceiptHeader& header,
                                                const TicketPrinter& printer,
                                                const std::optional<std::string>& sector,
                                                const std::set<std::string>& additionItemIds = {});
  static Bytes buildProductionTicket(const OrderModel& order, const ReceiptHeader& header,
                                     const TicketPrinter& printer,
                                     const std::set<std::string>& additionItemIds = {},
                                     const std::optional<std::string>& sector = std::nullopt);
  // The table bill, with the customer copy's layout.
  static RenderedReceipt renderTableBill(const TableBill& bill, const ReceiptHeader& header,
                                         const TicketPrinter& printer);
  static Bytes buildTableBill(const TableBill& bill, const ReceiptHeader& header,
                              const TicketPrinter& printer);

  // The highlight test sheet in the normal font.
  static Bytes buildHighlightSheet(const PrinterCharset& charset, int cols, int leftMargin,
                                   const PrinterStyle& style);
  // The code-page test sheet in the normal font.
  static Bytes buildCharsetSheet(const PrinterCharset& charset, int cols, int leftMargin,
                                 const PrinterStyle& style);
};

}  // namespace pdv
