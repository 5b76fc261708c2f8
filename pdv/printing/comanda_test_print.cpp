/*
 * Sends test prints of a draft along two routes. For a desktop printer, a static function builds a
 * JSON payload and printOnDesktop hands it to the print client as a kJobType job. For Bluetooth,
 * the settings become a TicketPrinter, writeRendered runs a callback that turns it into bytes, and
 * the Bluetooth service writes them. The object holds only the two shared services, so nothing
 * carries over from one print to the next.
 */
#include "pdv/printing/comanda_test_print.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <exception>

#include "core/logging/logger.h"
#include "core/printing/bluetooth_print_formatter.h"
#include "core/printing/printer_charset.h"
#include "pdv/printing/print_payloads.h"

namespace pdv {

namespace {

namespace json = boost::json;

// "printerId" and the sheet's name come first; the rest in this order.
void putLayoutTestDraft(json::object& payload, const LayoutTestDraft& draft) {
  // A Boost.JSON object keeps insertion order and a new key goes to the end, so the order of these
  // statements is the order of the keys in the job.
  payload["layout"] = draft.layout;
  payload["paperSize"] = draft.paperSize.toJson();
  payload["trailingFeed"] = draft.trailingFeed;
  // Without a charset the key is left out rather than sent as null.
  if (draft.charset) {
    payload["charset"] = *draft.charset;
  }
  payload["dotLeaders"] = draft.dotLeaders;
}

// Converts stored settings into what the renderers take. An absent margin becomes 0, 7 becomes 4
// and -2 becomes 0, so the cast to int cannot lose digits. A missing layout becomes an empty
// object, not null. The result keeps only a pointer to the charset, which must outlive it.
TicketPrinter bluetoothTestPrinter(const BluetoothComanda& settings, const PrinterStyle& style) {
  return TicketPrinter{
      .charset = &PrinterCharset::fromId(settings.charset),
      .cols = settings.cols(),
      .leftMargin =
          static_cast<int>(std::clamp<std::int64_t>(settings.leftMargin.value_or(0), 0, 4)),
      .layout = settings.layout ? json::value(*settings.layout) : json::value(json::object()),
      .style = style,
  };
}

}  // namespace

ComandaTestPrint::ComandaTestPrint(std::shared_ptr<PrintClientCliService> printClient,
                                   std::shared_ptr<BluetoothPrinterService> bluetooth)
    : printClient_(std::move(printClient)), bluetooth_(std::move(bluetooth)) {}

bool ComandaTestPrint::supportsLayoutTest(const std::optional<std::string>& version) {
  return printClientVersionAtLeast(version, "1.8.4");
}

json::object ComandaTestPrint::samplePayload(const LayoutTestDraft& draft, ComandaSample sample,
                                             PrintType via) {
  json::object payload{{"printerId", draft.printerId}, {"via", via.wire()}};
  putLayoutTestDraft(payload, draft);
  // The payload carries either "bill" or "order", never both. tableBill combined with a via other
  // than order takes the second branch and is sent as a sample order.
  if (sample == ComandaSample::tableBill && via == PrintType::order) {
    payload["bill"] = comandaSampleTableBillJson();
  } else {
    payload["order"] = comandaSampleOrderJson(comandaSampleOrderFor(sample));
  }
  return payload;
}

json::object ComandaTestPrint::highlightsPayload(const LayoutTestDraft& draft) {
  json::object payload{{"printerId", draft.printerId}, {"sample", "highlights"}};
  putLayoutTestDraft(payload, draft);
  return payload;
}

json::object ComandaTestPrint::charsetSheetPayload(const LayoutTestDraft& draft) {
  return {{"printerId", draft.printerId},
          {"sample", "charset"},
          {"paperSize", draft.paperSize.toJson()},
          {"trailingFeed", draft.trailingFeed}};
}

Task<bool> ComandaTestPrint::printOnDesktop(json::object payload) {
  return printClient_->printJobSucceeded(std::move(payload), kJobType);
}

// Not a coroutine: the payload is complete before the task is returned, so the draft reference
// need not outlive the call. The two functions below work the same way.
Task<bool> ComandaTestPrint::printSampleOnDesktop(const LayoutTestDraft& draft,
                                                  ComandaSample sample, PrintType via) {
  return printOnDesktop(samplePayload(draft, sample, via));
}

Task<bool> ComandaTestPrint::printHighlightsOnDesktop(const LayoutTestDraft& draft) {
  return printOnDesktop(highlightsPayload(draft));
}

Task<bool> ComandaTestPrint::printCharsetSheetOnDesktop(const LayoutTestDraft& draft) {
  return printOnDesktop(charsetSheetPayload(draft));
}

// Calls render at once, before returning the task, so callers may capture their locals by
// reference. A std::exception while rendering is logged and becomes an already finished error
// result, and nothing is written. A failure of the write itself is not caught here.
Task<BluetoothPrintResult> ComandaTestPrint::writeRendered(const char* what,
                                                           const std::function<Bytes()>& render) {
  Bytes bytes;
  try {
    bytes = render();
  } catch (const std::exception& error) {
    createLogger("ComandaTestPrint")->warn("{} could not be rendered: {}", what, error.what());
    return ready(BluetoothPrintResult::error);
  }
  return bluetooth_->write(std::move(bytes));
}

Task<BluetoothPrintResult> ComandaTestPrint::printSampleOnBluetooth(
    const BluetoothComanda& settings, ComandaSample sample, const PrinterStyle& style,
    PrintType via) {
  const TicketPrinter printer = bluetoothTestPrinter(settings, style);
  // Any via other than production is rendered as the order copy.
  const std::string_view viaName = via == PrintType::production ? "production" : "order";
  return writeRendered("Bluetooth sample test", [&printer, sample, viaName] {
    return renderComandaSample(viaName, sample, printer).bytes;
  });
}

Task<BluetoothPrintResult> ComandaTestPrint::printHighlightsOnBluetooth(
    const BluetoothComanda& settings, const PrinterStyle& style) {
  const TicketPrinter printer = bluetoothTestPrinter(settings, style);
  // The sheet takes the charset, columns and clamped margin from printer, but not its layout, so
  // edits to the blocks do not change it.
  return writeRendered("Bluetooth highlight sheet", [&printer, &style] {
    return BluetoothPrintFormatter::buildHighlightSheet(*printer.charset, printer.cols,
                                                        printer.leftMargin, style);
  });
}

Task<BluetoothPrintResult> ComandaTestPrint::printCharsetSheetOnBluetooth(
    const BluetoothComanda& settings, const PrinterStyle& style) {
  const TicketPrinter printer = bluetoothTestPrinter(settings, style);
  return writeRendered("Bluetooth charset sheet", [&printer, &style] {
    return BluetoothPrintFormatter::buildCharsetSheet(*printer.charset, printer.cols,
                                                      printer.leftMargin, style);
  });
}

const Provider<std::shared_ptr<ComandaTestPrint>> comandaTestPrintProvider{
    "comandaTestPrintProvider", [](Ref& ref) {
      return std::make_shared<ComandaTestPrint>(ref.watch(printClientCliServiceProvider),
                                                ref.watch(bluetoothPrinterServiceProvider));
    }};

}  // namespace pdv
