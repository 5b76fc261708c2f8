#pragma once
// Test prints of a ticket layout being edited, before it is saved. A
// desktop printer gets one "layout-test" job through the print client,
// which renders it; the Bluetooth printer gets the bytes rendered here.
//
// The payloads carry the editor's draft, not the saved settings, so a test
// shows what the preview shows.

#include <boost/json/object.hpp>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "base/async/task.h"
#include "base/providers/providers.h"
#include "core/constants/enums.h"
#include "core/models/printer/paper_size.h"
#include "core/models/printer/printer_style.h"
#include "core/printing/bluetooth_comanda.h"
#include "core/printing/comanda_sample.h"
#include "pdv/printing/bluetooth_printer_service.h"
#include "pdv/printing/print_client_cli_service.h"

namespace pdv {

// The draft of a desktop printer as a "layout-test" job carries it.
struct LayoutTestDraft {
  std::string printerId;
  PaperSize paperSize;
  std::int64_t trailingFeed = 6;
  std::optional<std::string> charset;
  bool dotLeaders = true;
  boost::json::object layout;
};

class ComandaTestPrint {
 public:
  static constexpr const char* kJobType = "layout-test";

  ComandaTestPrint(std::shared_ptr<PrintClientCliService> printClient,
                   std::shared_ptr<BluetoothPrinterService> bluetooth);

  // Print clients from 1.8.4 on print layout tests; none (missing or not
  // answering) cannot.
  static bool supportsLayoutTest(const std::optional<std::string>& version);

  // The job payloads, keys in the order the print client documents them.
  static boost::json::object samplePayload(const LayoutTestDraft& draft, ComandaSample sample,
                                           PrintType via);
  static boost::json::object highlightsPayload(const LayoutTestDraft& draft);
  // Only the printer, the sheet's name, the paper and the feed.
  static boost::json::object charsetSheetPayload(const LayoutTestDraft& draft);

  // True only when the print client ran the job and exited with 0.
  Task<bool> printSampleOnDesktop(const LayoutTestDraft& draft, ComandaSample sample,
                                  PrintType via);
  Task<bool> printHighlightsOnDesktop(const LayoutTestDraft& draft);
  Task<bool> printCharsetSheetOnDesktop(const LayoutTestDraft& draft);

  // Rendered with the settings' columns, margin (0..4) and code page, then
  // written to the Bluetooth printer.
  Task<BluetoothPrintResult> printSampleOnBluetooth(const BluetoothComanda& settings,
                                                    ComandaSample sample, const PrinterStyle& style,
                                                    PrintType via);
  Task<BluetoothPrintResult> printHighlightsOnBluetooth(const BluetoothComanda& settings,
                                                        const PrinterStyle& style);
  Task<BluetoothPrintResult> printCharsetSheetOnBluetooth(const BluetoothComanda& settings,
                                                          const PrinterStyle& style);

 private:
  Task<bool> printOnDesktop(boost::json::object payload);
  Task<BluetoothPrintResult> writeRendered(const char* what, const std::function<Bytes()>& render);

  std::shared_ptr<PrintClientCliService> printClient_;
  std::shared_ptr<BluetoothPrinterService> bluetooth_;
};

extern const Provider<std::shared_ptr<ComandaTestPrint>> comandaTestPrintProvider;

}  // namespace pdv
