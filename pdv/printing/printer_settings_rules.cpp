/*
 * Turns stored printers into display texts and dialog values, and dialog values back into a
 * printer, without any I/O. PrinterEditForm::from() fills the form, the toggle and copy methods
 * change it, and submitPrinterForm() runs checkPrinterFields() before its own checks and builds a
 * printer only if all of them pass. Number fields remain text in the form, so the checks and the
 * final build both parse them through printerFieldNumber(). Settings the form does not hold, such
 * as the left margin and the style, are taken from the printer being edited.
 */
#include "pdv/printing/printer_settings_rules.h"

#include <algorithm>
#include <charconv>

#include "core/sync/print_store_rules.h"

namespace pdv {

namespace {

std::string trimmedPrinterText(std::string_view text) {
  // Blanks are the space and the ASCII range from tab to carriage return, whatever the locale; a
  // UTF-8 non-breaking space is kept.
  const auto blank = [](unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  while (!text.empty() && blank(static_cast<unsigned char>(text.front()))) {
    text.remove_prefix(1);
  }
  while (!text.empty() && blank(static_cast<unsigned char>(text.back()))) {
    text.remove_suffix(1);
  }
  return std::string(text);
}

// A whole number of digits only (after trimming); none for anything else,
// including numbers too long to hold.
std::optional<std::int64_t> printerFieldNumber(std::string_view text) {
  const std::string trimmed = trimmedPrinterText(text);
  if (trimmed.empty()) {
    return std::nullopt;
  }
  std::int64_t value = 0;
  const char* end = trimmed.data() + trimmed.size();
  const auto [ptr, ec] = std::from_chars(trimmed.data(), end, value);
  // from_chars() accepts a leading minus, so signs are refused explicitly. " 9100 " gives 9100;
  // "91a" stops before the end, "-5" has a sign and "99999999999999999999" overflows, so these
  // three give none.
  if (ec != std::errc() || ptr != end || trimmed.front() == '-' || trimmed.front() == '+') {
    return std::nullopt;
  }
  return value;
}

// None counts as unusable, so callers can pass the parse result straight in.
bool usablePort(std::optional<std::int64_t> port) {
  return port && *port >= 1 && *port <= 65535;
}

// Stored by submitPrinterForm() when the port is blank or unusable.
constexpr std::int64_t kDefaultPrinterPort = 9100;

}  // namespace

std::string printerDisplayName(const Printer& printer) {
  return printer.name.empty() ? "(sem nome)" : printer.name;
}

std::string printerStoreLine(const Printer& printer, const std::vector<AuthStore>& stores) {
  for (const AuthStore& store : stores) {
    if (store.id == printer.store) {
      return "Loja: " + store.name;
    }
  }
  return "Loja: " + printer.store;
}

std::string printerConnectionLine(const Printer& printer) {
  switch (PrinterConnectionType::fromString(printer.connectionType)) {
    case PrinterConnectionType::tcp:
      return "TCP " + printer.ipAddress + ":" + std::to_string(printer.port);
    case PrinterConnectionType::serial:
      return "Serial " + printer.comPort + " @ " + std::to_string(printer.baudRate);
    case PrinterConnectionType::usb:
      // Leaves the switch for the return below, which also gives the function a result if no case
      // matches.
      break;
  }
  return "USB \"" +
         (printer.printerName.empty() ? std::string("(sem nome)") : printer.printerName) + "\"";
}

std::string printerPrintsLine(const Printer& printer) {
  std::string out = "Impressões: ";
  if (printer.prints.empty()) {
    return out + "-";
  }
  bool first = true;
  for (const PrinterPrintJob& job : printer.prints) {
    if (!first) {
      out += ", ";
    }
    first = false;
    out.append(PrintType::fromString(job.type).label());
    // The quantity is shown as stored, whereas PrinterEditForm::from() raises anything below 1 to
    // 1.
    out += " (" + std::to_string(job.quantity) + "x)";
  }
  return out;
}

std::optional<std::string> remotePrintWarning(bool receiving, std::optional<bool> installed,
                                              const std::optional<PrinterConfig>& config,
                                              const std::optional<std::string>& activeStoreId) {
  // Silent while the installation check is still running, so no warning appears before its answer
  // is known.
  if (!receiving || !installed) {
    return std::nullopt;
  }
  // Comes before the printer check: without the print client, adding a printer would not help, so
  // that message takes precedence.
  if (!*installed) {
    return "O print client não está instalado neste computador. Instale-o para receber as "
           "impressões do celular.";
  }
  if (!activeStoreId || !config || !printerServesStore(*config, *activeStoreId)) {
    return "Nenhuma impressora deste computador atende a loja ativa. Cadastre uma impressora "
           "para esta loja ou para todas.";
  }
  return std::nullopt;
}

PrinterEditForm PrinterEditForm::from(const std::optional<Printer>& printer) {
  PrinterEditForm form;
  if (!printer) {
    return form;
  }
  form.name = printer->name;
  form.ip = printer->ipAddress;
  form.port = std::to_string(printer->port);
  form.printerName = printer->printerName;
  form.charsPerLine = std::to_string(printer->paperSize.charsPerLine);
  form.connection = PrinterConnectionType::fromString(printer->connectionType);
  // A port the dialog does not offer leaves the form's default, so a stored "COM9" opens as
  // "COM1". The baud rate below works the same way: 4800 opens as 115200.
  if (std::find(kPrinterComPorts.begin(), kPrinterComPorts.end(), printer->comPort) !=
      kPrinterComPorts.end()) {
    form.comPort = printer->comPort;
  }
  if (std::find(kPrinterBaudRates.begin(), kPrinterBaudRates.end(), printer->baudRate) !=
      kPrinterBaudRates.end()) {
    form.baudRate = printer->baudRate;
  }
  form.paperWidth = printer->paperSize.width;
  // The form starts with five order types chosen, so they are cleared before the printer's own go
  // in. Two stored texts that map to the same type give one entry.
  form.orderTypes.clear();
  for (const std::string& wire : printer->orderTypes) {
    const OrderType type = OrderType::fromString(wire);
    if (!form.hasOrderType(type)) {
      form.orderTypes.push_back(type);
    }
  }
  form.allCategories = printer->allCategories;
  form.categoryIds.clear();
  for (const std::string& id : printer->categories) {
    if (!form.hasCategory(id)) {
      form.categoryIds.push_back(id);
    }
  }
  // Types without a job end up off with one copy, ready to be switched on. The first job of a type
  // wins: quantities 2 and then 5 for the same type give 2, and a quantity of 0 gives 1.
  form.printEnabled.fill(false);
  form.copies.fill(1);
  for (const PrinterPrintJob& job : printer->prints) {
    const PrintType type = PrintType::fromString(job.type);
    if (!form.printEnabled[type.position()]) {
      form.printEnabled[type.position()] = true;
      form.copies[type.position()] = std::max<std::int64_t>(1, job.quantity);
    }
  }
  return form;
}

bool PrinterEditForm::hasOrderType(OrderType type) const {
  return std::find(orderTypes.begin(), orderTypes.end(), type) != orderTypes.end();
}

// A type switched off and on again moves to the end. Since the form's equality compares the
// vectors in order, such a form differs from the one it started as, unless the type was already
// last.
void PrinterEditForm::toggleOrderType(OrderType type) {
  if (hasOrderType(type)) {
    std::erase(orderTypes, type);
  } else {
    orderTypes.push_back(type);
  }
}

bool PrinterEditForm::hasCategory(const std::string& id) const {
  return std::find(categoryIds.begin(), categoryIds.end(), id) != categoryIds.end();
}

void PrinterEditForm::toggleCategory(const std::string& id) {
  // While all categories are chosen, single toggles are ignored and the ids picked earlier stay in
  // the list.
  if (allCategories) {
    return;
  }
  if (hasCategory(id)) {
    std::erase(categoryIds, id);
  } else {
    categoryIds.push_back(id);
  }
}

void PrinterEditForm::choosePaperWidth(std::int64_t width) {
  paperWidth = width;
  // 58 gives 32 columns and every other width 48, the same pairing submitPrinterForm() uses when
  // the columns are blank.
  charsPerLine = width == 58 ? "32" : "48";
}

void PrinterEditForm::addCopy(PrintType type) {
  // The count of a type that is off is kept, so switching it on again brings back its earlier
  // number.
  if (printEnabled[type.position()]) {
    ++copies[type.position()];
  }
}

void PrinterEditForm::removeCopy(PrintType type) {
  if (printEnabled[type.position()] && copies[type.position()] > 1) {
    --copies[type.position()];
  }
}

// Address and port are checked for TCP alone and the printer name for USB alone, so a bad value
// left in another connection's field does not block saving. All failing fields are reported
// together.
PrinterFieldErrors checkPrinterFields(const PrinterEditForm& form, bool systemPrintersFound) {
  PrinterFieldErrors errors;
  if (trimmedPrinterText(form.name).empty()) {
    errors.name = "Informe um nome";
  }
  if (form.connection == PrinterConnectionType::tcp) {
    if (trimmedPrinterText(form.ip).empty()) {
      errors.ip = "Informe o IP";
    }
    // A blank port stands for the usual 9100; a number the print client
    // could never connect to is refused.
    if (!trimmedPrinterText(form.port).empty() && !usablePort(printerFieldNumber(form.port))) {
      errors.port = "Use uma porta de 1 a 65535.";
    }
  }
  if (form.connection == PrinterConnectionType::usb &&
      trimmedPrinterText(form.printerName).empty()) {
    errors.printerName =
        systemPrintersFound ? "Selecione uma impressora" : "Informe o nome da impressora";
  }
  // Blank is accepted and later replaced by the width's usual columns. 24 and 64 pass; 23, 65 and
  // "4x" are refused.
  if (!trimmedPrinterText(form.charsPerLine).empty()) {
    const std::optional<std::int64_t> cols = printerFieldNumber(form.charsPerLine);
    if (!cols || *cols < 24 || *cols > 64) {
      errors.charsPerLine = "Use de 24 a 64 colunas.";
    }
  }
  return errors;
}

// Field errors return first, without a toast; after that the first failing rule gives the only
// toast. out.printer is set on the last step, so a caller finding it empty knows the form was
// refused.
PrinterSubmit submitPrinterForm(const PrinterEditForm& form, const PrinterSubmitContext& context) {
  PrinterSubmit out;
  out.fields = checkPrinterFields(form, context.systemPrintersFound);
  if (out.fields.any()) {
    return out;
  }
  if (std::none_of(form.printEnabled.begin(), form.printEnabled.end(),
                   [](bool on) { return on; })) {
    out.toast = "Selecione pelo menos um tipo de impressão.";
    return out;
  }
  if (!form.allCategories && form.categoryIds.empty()) {
    out.toast = "Selecione pelo menos uma categoria.";
    return out;
  }
  if (form.orderTypes.empty()) {
    out.toast = "Selecione pelo menos um tipo de pedido.";
    return out;
  }
  // Only a new printer needs the active store: an edited one stays with
  // the store it was made for.
  if (!context.initial && !context.activeStoreId) {
    out.toast = "Nenhuma loja ativa. Entre em uma loja para configurar a impressora.";
    return out;
  }

  // An edited printer keeps its id, which is how updatePrinterIn() finds the entry to replace.
  // Dereferencing activeStoreId relies on the check just above, which returned if a new printer
  // had none.
  Printer printer(context.initial ? context.initial->id : context.newId,
                  context.initial ? context.initial->store : *context.activeStoreId,
                  trimmedPrinterText(form.name));
  printer.connectionType = std::string(form.connection.wire());
  printer.ipAddress = trimmedPrinterText(form.ip);
  const std::optional<std::int64_t> port = printerFieldNumber(form.port);
  // Still needed after the checks, since they skip the port for serial and USB: "70000" typed
  // there is stored as 9100, and so is a blank port on any connection.
  printer.port = usablePort(port) ? *port : kDefaultPrinterPort;
  printer.comPort = form.comPort;
  printer.baudRate = form.baudRate;
  printer.printerName = trimmedPrinterText(form.printerName);
  const std::optional<std::int64_t> cols = printerFieldNumber(form.charsPerLine);
  printer.paperSize = PaperSize{
      .width = form.paperWidth,
      .charsPerLine = cols ? *cols : (form.paperWidth == 58 ? 32 : 48),
      .leftMargin = context.initial ? context.initial->paperSize.leftMargin : 0,
  };
  // The form has no style fields, so an existing style is carried over whole and a printer without
  // one gets the default.
  printer.style = context.initial && context.initial->style ? context.initial->style
                                                            : std::optional(PrinterStyle{});
  // Jobs follow the order of kValues, not the order in which the user switched them on; types that
  // are off are left out together with their copy counts.
  for (PrintType type : PrintType::kValues) {
    if (form.printEnabled[type.position()]) {
      printer.prints.push_back(
          PrinterPrintJob::create(std::string(type.wire()), form.copies[type.position()]));
    }
  }
  printer.allCategories = form.allCategories;
  // With all categories chosen, the ids loaded at this moment are written beside the flag, in
  // place of any picked one by one.
  printer.categories = form.allCategories ? context.loadedCategoryIds : form.categoryIds;
  for (OrderType type : form.orderTypes) {
    printer.orderTypes.emplace_back(type.wire());
  }
  out.printer = std::move(printer);
  return out;
}

}  // namespace pdv
