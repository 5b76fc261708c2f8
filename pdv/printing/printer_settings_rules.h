#pragma once
// The printers card of the settings and its edit dialog, as pure rules: the
// texts of a printer's row, the warning under the phone-print switch, the
// dialog's starting values, its checks and the printer it builds. The
// screens only show what these give.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/constants/enums.h"
#include "core/models/auth/auth_user.h"
#include "core/models/printer/printer.h"
#include "core/models/printer/printer_config.h"

namespace pdv {

// "(sem nome)" for an empty name.
std::string printerDisplayName(const Printer& printer);
// "Loja: " and the store's name among the user's stores, else the stored id.
std::string printerStoreLine(const Printer& printer, const std::vector<AuthStore>& stores);
// "TCP 192.168.0.100:9100", "Serial COM1 @ 115200", "USB \"name\"".
std::string printerConnectionLine(const Printer& printer);
// "Impressões: Pedido (1x), Ordem de Produção (2x)", or "Impressões: -".
std::string printerPrintsLine(const Printer& printer);

// The warning under the phone-print switch, computed only while it is on.
// `installed` is none while the print client check runs; `config` none
// while the printers load.
std::optional<std::string> remotePrintWarning(bool receiving, std::optional<bool> installed,
                                              const std::optional<PrinterConfig>& config,
                                              const std::optional<std::string>& activeStoreId);

// The choices the edit dialog offers.
inline constexpr std::array<std::string_view, 8> kPrinterComPorts{"COM1", "COM2", "COM3", "COM4",
                                                                  "COM5", "COM6", "COM7", "COM8"};
inline constexpr std::array<std::int64_t, 5> kPrinterBaudRates{9600, 19200, 38400, 57600, 115200};
inline constexpr std::array<std::int64_t, 2> kPrinterPaperWidths{80, 58};

// What the edit dialog holds between opening and closing.
struct PrinterEditForm {
  std::string name;
  std::string ip = "192.168.0.100";
  std::string port = "9100";
  std::string printerName;
  std::string charsPerLine = "48";
  PrinterConnectionType connection = PrinterConnectionType::tcp;
  std::string comPort = "COM1";
  std::int64_t baudRate = 115200;
  std::int64_t paperWidth = 80;
  // In the order they were chosen.
  std::vector<OrderType> orderTypes{OrderType::balcony, OrderType::table, OrderType::command,
                                    OrderType::delivery, OrderType::takeout};
  bool allCategories = true;
  std::vector<std::string> categoryIds;  // chosen, in the order they were chosen
  std::array<bool, 4> printEnabled{true, true, true, true};  // by PrintType
  std::array<std::int64_t, 4> copies{1, 1, 1, 1};

  // A new printer's values, or those of `printer`.
  static PrinterEditForm from(const std::optional<Printer>& printer);

  bool hasOrderType(OrderType type) const;
  void toggleOrderType(OrderType type);
  bool hasCategory(const std::string& id) const;
  void toggleCategory(const std::string& id);
  // Choosing a width puts its usual columns in place of what was typed.
  void choosePaperWidth(std::int64_t width);
  // "+" only while the type is on; "−" only while on and above one copy.
  void addCopy(PrintType type);
  void removeCopy(PrintType type);

  friend bool operator==(const PrinterEditForm&, const PrinterEditForm&) = default;
};

// The messages of the fields that fail their own checks.
struct PrinterFieldErrors {
  std::optional<std::string> name;
  std::optional<std::string> ip;
  std::optional<std::string> port;
  std::optional<std::string> printerName;
  std::optional<std::string> charsPerLine;

  bool any() const { return name || ip || port || printerName || charsPerLine; }
  friend bool operator==(const PrinterFieldErrors&, const PrinterFieldErrors&) = default;
};

// `systemPrintersFound`: the USB choice lists printers (else a typed name).
PrinterFieldErrors checkPrinterFields(const PrinterEditForm& form, bool systemPrintersFound);

struct PrinterSubmitContext {
  std::optional<Printer> initial;  // the printer being edited
  std::optional<std::string> activeStoreId;
  // Every category loaded when saving, in the list's order.
  std::vector<std::string> loadedCategoryIds;
  bool systemPrintersFound = false;
  std::string newId;  // the id a new printer gets
};

// Either the printer to store, or why not: field messages, or the text of
// the error toast.
struct PrinterSubmit {
  std::optional<Printer> printer;
  PrinterFieldErrors fields;
  std::optional<std::string> toast;
};

// A new printer takes the active store; an edited one keeps its own, so
// editing from another store never moves it. Ports outside 1..65535 are
// refused on a TCP printer and never stored for the others.
PrinterSubmit submitPrinterForm(const PrinterEditForm& form, const PrinterSubmitContext& context);

}  // namespace pdv
