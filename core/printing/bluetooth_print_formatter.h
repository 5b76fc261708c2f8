#pragma once
// Renders documents into the ESC/POS bytes the application sends itself (the
// Bluetooth printer, the paper preview) rather than through the print
// client. Each entry point sets up a ReceiptWriter for the printer's
// settings, writes the document and feeds the paper out.

#include "base/bytes.h"
#include "core/models/printer/printer_style.h"
#include "core/printing/printer_charset.h"
#include "core/printing/receipt_writer.h"

namespace pdv {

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

  // The highlight test sheet in the normal font.
  static Bytes buildHighlightSheet(const PrinterCharset& charset, int cols, int leftMargin,
                                   const PrinterStyle& style);
  // The code-page test sheet in the normal font.
  static Bytes buildCharsetSheet(const PrinterCharset& charset, int cols, int leftMargin,
                                 const PrinterStyle& style);
};

}  // namespace pdv
