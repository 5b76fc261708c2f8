/*
 * Pins down the rules behind the printer settings: the texts that describe a printer, the remote
 * print warning, the edit form and its submission. The tests work on plain values, with no file,
 * provider or event loop. An edit goes from a stored printer through PrinterEditForm::from into a
 * form, and submitPrinterForm turns form and context into either a printer or a refusal, told by a
 * field error or a toast. The context brings what the form does not hold, such as the active
 * store, the loaded categories, the id for a new printer and the printer being edited.
 */
#include "pdv/printing/printer_settings_rules.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace pdv {
namespace printer_settings_rules_test {
namespace {

// Most values differ from those a new printer gets, so a field lost on its way through the form
// shows up as a default: margin 2 against 0, trailing feed 9 against 6. It is a serial printer
// that also carries an IP address and a port, which an edit has to keep.
Printer storedPrinter() {
  Printer printer("p-1", "store-b", "Cozinha");
  printer.connectionType = "Serial";
  printer.ipAddress = "10.0.0.9";
  printer.port = 9200;
  printer.comPort = "COM3";
  printer.baudRate = 9600;
  // In order: paper width, characters per line, left margin.
  printer.paperSize = PaperSize{58, 32, 2};
  printer.style = PrinterStyle{};
  printer.style->trailingFeed = 9;
  printer.prints = {PrinterPrintJob::create("production", 2)};
  printer.allCategories = false;
  printer.categories = {"c-2"};
  printer.orderTypes = {"table", "delivery"};
  printer.model = "generic-58";
  return printer;
}

// The member pointer lets a case name the field it expects to fail. The other fields stay unset,
// so comparing the whole struct also proves that no second field was flagged.
PrinterFieldErrors onlyError(std::optional<std::string> PrinterFieldErrors::*field,
                             const std::string& message) {
  PrinterFieldErrors errors;
  errors.*field = message;
  return errors;
}

// initial stays unset, which makes the submission create a printer with newId; a test of editing
// sets it afterwards. The active store differs from the one in storedPrinter, so mixing the two up
// would show.
PrinterSubmitContext newPrinterContext() {
  PrinterSubmitContext context;
  context.activeStoreId = "store-a";
  context.loadedCategoryIds = {"c-1", "c-2"};
  context.newId = "new-id";
  return context;
}

TEST(PrinterRowTextsTest, ShowConnectionStoreAndTickets) {
  Printer tcp("p", "s-1", "");
  tcp.ipAddress = "192.168.0.100";
  tcp.port = 9100;
  Printer serial("p", "s-9", "Bar");
  serial.connectionType = "Serial";
  serial.comPort = "COM1";
  serial.baudRate = 115200;
  Printer usb("p", "", "Caixa");
  usb.connectionType = "USB";
  Printer usbNamed = usb;
  usbNamed.printerName = "EPSON_TM20";
  // Neither address nor port is set here, so its line shows the defaults for both as well as the
  // fallback to TCP.
  Printer unknown("p", "", "x");
  unknown.connectionType = "tcp";  // not the exact spelling: TCP

  EXPECT_EQ(printerConnectionLine(tcp), "TCP 192.168.0.100:9100");
  EXPECT_EQ(printerConnectionLine(serial), "Serial COM1 @ 115200");
  EXPECT_EQ(printerConnectionLine(usb), "USB \"(sem nome)\"");
  EXPECT_EQ(printerConnectionLine(usbNamed), "USB \"EPSON_TM20\"");
  EXPECT_EQ(printerConnectionLine(unknown), "TCP 192.168.0.100:9100");

  // Store s-9 is missing from this list, so the row shows the bare id in place of a name.
  const std::vector<AuthStore> stores{{"s-1", "Centro"}, {"s-2", "Praia"}};
  EXPECT_EQ(printerStoreLine(tcp, stores), "Loja: Centro");
  EXPECT_EQ(printerStoreLine(serial, stores), "Loja: s-9");
  EXPECT_EQ(printerDisplayName(tcp), "(sem nome)");

  // The unknown type "mystery" takes the label of an order but keeps its own count of 3, so no job
  // vanishes from the line.
  tcp.prints = {PrinterPrintJob::create("order", 1), PrinterPrintJob::create("production", 2),
                PrinterPrintJob::create("mystery", 3)};
  EXPECT_EQ(printerPrintsLine(tcp), "Impressões: Pedido (1x), Ordem de Produção (2x), Pedido (3x)");
  tcp.prints.clear();
  EXPECT_EQ(printerPrintsLine(tcp), "Impressões: -");
}

// The inputs change step by step to show which one wins. A switch that is off silences everything,
// an unknown client state does too, and a missing client is reported ahead of a missing printer
// for the store.
TEST(RemotePrintWarningTest, FollowsSwitchClientAndStores) {
  PrinterConfig config = PrinterConfig::defaults();
  Printer other("p", "store-b", "Bar");
  config.printers = {other};
  const std::string storeWarning =
      "Nenhuma impressora deste computador atende a loja ativa. Cadastre uma impressora para "
      "esta loja ou para todas.";
  const std::string clientWarning =
      "O print client não está instalado neste computador. Instale-o para receber as impressões "
      "do celular.";
  EXPECT_EQ(remotePrintWarning(false, false, config, "store-a"), std::nullopt);
  EXPECT_EQ(remotePrintWarning(true, std::nullopt, config, "store-a"), std::nullopt);
  EXPECT_EQ(remotePrintWarning(true, false, config, "store-a"), clientWarning);
  EXPECT_EQ(remotePrintWarning(true, true, config, "store-a"), storeWarning);
  // With no active store, a printer tied to store-b still does not count as serving this computer.
  EXPECT_EQ(remotePrintWarning(true, true, config, std::nullopt), storeWarning);
  config.printers.emplace_back("q", "store-a", "Cozinha");
  EXPECT_EQ(remotePrintWarning(true, true, config, "store-a"), std::nullopt);
  // An empty store id means that the printer serves every store.
  config.printers = {Printer("r", "", "Todas")};
  EXPECT_EQ(remotePrintWarning(true, true, config, "store-a"), std::nullopt);
}

TEST(PrinterEditFormTest, StartsFromTheStoredPrinterWithSaneChoices) {
  Printer printer = storedPrinter();
  // The form replaces this port and the speed below by COM1 and 115200, so it does not open on a
  // value it cannot offer.
  printer.comPort = "COM12";
  printer.baudRate = 4800;
  // Of three entries two remain: "table" is kept, "nonsense" turns into balcony, and the second
  // "table" is dropped as a duplicate.
  printer.orderTypes = {"table", "nonsense", "table"};
  const PrinterEditForm form = PrinterEditForm::from(printer);
  EXPECT_EQ(form.connection, PrinterConnectionType::serial);
  EXPECT_EQ(form.comPort, "COM1");
  EXPECT_EQ(form.baudRate, 115200);
  EXPECT_EQ(form.port, "9200");
  EXPECT_EQ(form.charsPerLine, "32");
  EXPECT_EQ(form.orderTypes, (std::vector<OrderType>{OrderType::table, OrderType::balcony}));
  // The flags are indexed by PrintType, and the stored printer has a job for production alone,
  // which is the second.
  EXPECT_EQ(form.printEnabled, (std::array<bool, 4>{false, true, false, false}));
  EXPECT_EQ(form.copies[PrintType::production], 2);
  EXPECT_FALSE(form.allCategories);
  EXPECT_EQ(form.categoryIds, std::vector<std::string>{"c-2"});
}

TEST(PrinterEditFormTest, CopiesAndWidthFollowTheirRules) {
  PrinterEditForm form;
  form.removeCopy(PrintType::order);
  EXPECT_EQ(form.copies[PrintType::order], 1) << "never below one";
  // From one copy, two additions and one removal give 1 + 2 - 1 = 2.
  form.addCopy(PrintType::order);
  form.addCopy(PrintType::order);
  form.removeCopy(PrintType::order);
  EXPECT_EQ(form.copies[PrintType::order], 2);
  form.printEnabled[PrintType::cashier] = false;
  form.addCopy(PrintType::cashier);
  EXPECT_EQ(form.copies[PrintType::cashier], 1) << "only while the type is on";
  // A typed column count does not survive a change of paper: the chosen width sets its own, 32 for
  // 58 and 48 for 80.
  form.charsPerLine = "40";
  form.choosePaperWidth(58);
  EXPECT_EQ(form.charsPerLine, "32");
  form.choosePaperWidth(80);
  EXPECT_EQ(form.charsPerLine, "48");
  // allCategories is on in a fresh form, so the toggle is ignored and the list stays empty.
  form.toggleCategory("c-1");
  EXPECT_TRUE(form.categoryIds.empty()) << "fixed while every category is on";
}

TEST(PrinterSubmitTest, ANewPrinterWithOnlyItsNameTakesTheDefaults) {
  PrinterEditForm form;
  // The blanks on both sides are trimmed before the name is stored.
  form.name = "  Cozinha  ";
  const PrinterSubmit out = submitPrinterForm(form, newPrinterContext());
  // On a refusal the toast text is printed with the failure, which tells at once which rule
  // stepped in.
  ASSERT_TRUE(out.printer) << out.toast.value_or("");
  const Printer& p = *out.printer;
  EXPECT_EQ(p.id, "new-id");
  EXPECT_EQ(p.store, "store-a");
  EXPECT_EQ(p.name, "Cozinha");
  EXPECT_EQ(p.connectionType, "TCP");
  EXPECT_EQ(p.ipAddress, "192.168.0.100");
  EXPECT_EQ(p.port, 9100);
  EXPECT_EQ(p.paperSize.width, 80);
  EXPECT_EQ(p.paperSize.charsPerLine, 48);
  EXPECT_EQ(p.paperSize.leftMargin, 0);
  EXPECT_EQ(p.orderTypes,
            (std::vector<std::string>{"balcony", "table", "command", "delivery", "takeout"}));
  EXPECT_TRUE(p.allCategories);
  // With all categories on, the printer still stores the ids loaded at that moment, taken from the
  // context.
  EXPECT_EQ(p.categories, (std::vector<std::string>{"c-1", "c-2"}));
  ASSERT_EQ(p.prints.size(), 4u);
  EXPECT_EQ(p.prints[3].type, "nfce");
  EXPECT_EQ(p.prints[3].quantity, 1);
  ASSERT_TRUE(p.style);
  EXPECT_EQ(p.style->trailingFeed, 6);
  EXPECT_FALSE(p.model || p.layout || p.charset);
}

TEST(PrinterSubmitTest, EditingKeepsIdStoreMarginAndStyle) {
  const Printer stored = storedPrinter();
  PrinterSubmitContext context = newPrinterContext();
  context.initial = stored;  // the active store is another one
  PrinterEditForm form = PrinterEditForm::from(stored);
  const PrinterSubmit out = submitPrinterForm(form, context);
  ASSERT_TRUE(out.printer);
  EXPECT_EQ(out.printer->id, "p-1");
  EXPECT_EQ(out.printer->store, "store-b");
  // Margin and trailing feed are carried over from context.initial; a new printer would get 0 and
  // 6.
  EXPECT_EQ(out.printer->paperSize.leftMargin, 2);
  EXPECT_EQ(out.printer->style->trailingFeed, 9);
  EXPECT_EQ(out.printer->ipAddress, "10.0.0.9") << "kept whatever the connection";
  EXPECT_EQ(out.printer->comPort, "COM3");
  EXPECT_EQ(out.printer->categories, std::vector<std::string>{"c-2"});
  // The stored printer has a model, but the result leaves it out. Whoever saves the result must
  // therefore merge it with the stored printer and not simply replace that one.
  EXPECT_FALSE(out.printer->model) << "the ticket layout is restored when stored";

  context.activeStoreId.reset();
  EXPECT_TRUE(submitPrinterForm(form, context).printer) << "no active store needed to edit";
}

// Each case takes a form that would be accepted and spoils it; the last spoils two things to fix
// the order of the checks. Field errors and toast are both compared, so a refusal that reports
// through the wrong one fails too.
TEST(PrinterSubmitTest, RefusesInOrderAndSaysWhy) {
  struct Case {
    const char* name;
    std::function<void(PrinterEditForm&, PrinterSubmitContext&)> change;
    PrinterFieldErrors fields;
    std::optional<std::string> toast;
  };
  // The ports 0 and 65536 lie just outside the accepted range on either side. The very long number
  // must be refused with the same message, not wrap around into a valid port or throw.
  const std::vector<Case> cases = {
      {"blank name",
       [](auto& f, auto&) { f.name = "   "; },
       onlyError(&PrinterFieldErrors::name, "Informe um nome"),
       {}},
      {"blank IP",
       [](auto& f, auto&) { f.ip = ""; },
       onlyError(&PrinterFieldErrors::ip, "Informe o IP"),
       {}},
      {"port zero",
       [](auto& f, auto&) { f.port = "0"; },
       onlyError(&PrinterFieldErrors::port, "Use uma porta de 1 a 65535."),
       {}},
      {"port too big",
       [](auto& f, auto&) { f.port = "65536"; },
       onlyError(&PrinterFieldErrors::port, "Use uma porta de 1 a 65535."),
       {}},
      {"port beyond 64 bits",
       [](auto& f, auto&) { f.port = "99999999999999999999999"; },
       onlyError(&PrinterFieldErrors::port, "Use uma porta de 1 a 65535."),
       {}},
      {"USB without a typed name",
       [](auto& f, auto&) { f.connection = PrinterConnectionType::usb; },
       onlyError(&PrinterFieldErrors::printerName, "Informe o nome da impressora"),
       {}},
      {"USB without a chosen printer",
       [](auto& f, auto& c) {
         f.connection = PrinterConnectionType::usb;
         // When system printers were found, the message asks for a choice from them instead of a
         // typed name.
         c.systemPrintersFound = true;
       },
       onlyError(&PrinterFieldErrors::printerName, "Selecione uma impressora"),
       {}},
      {"70 columns",
       [](auto& f, auto&) { f.charsPerLine = "70"; },
       onlyError(&PrinterFieldErrors::charsPerLine, "Use de 24 a 64 colunas."),
       {}},
      {"no print type",
       [](auto& f, auto&) { f.printEnabled.fill(false); },
       {},
       "Selecione pelo menos um tipo de impressão."},
      {"no category",
       [](auto& f, auto&) { f.allCategories = false; },
       {},
       "Selecione pelo menos uma categoria."},
      {"no order type",
       [](auto& f, auto&) { f.orderTypes.clear(); },
       {},
       "Selecione pelo menos um tipo de pedido."},
      {"no active store",
       [](auto&, auto& c) { c.activeStoreId.reset(); },
       {},
       "Nenhuma loja ativa. Entre em uma loja para configurar a impressora."},
      {"print types before order types",
       [](auto& f, auto&) {
         // Both groups are empty, yet one toast comes out: the check of print types ends the
         // submission before order types are looked at.
         f.printEnabled.fill(false);
         f.orderTypes.clear();
       },
       {},
       "Selecione pelo menos um tipo de impressão."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Form and context are rebuilt for each case, so one change cannot leak into the next.
    PrinterEditForm form;
    form.name = "Cozinha";
    PrinterSubmitContext context = newPrinterContext();
    c.change(form, context);
    const PrinterSubmit out = submitPrinterForm(form, context);
    EXPECT_FALSE(out.printer);
    EXPECT_EQ(out.fields, c.fields);
    EXPECT_EQ(out.toast, c.toast);
  }
}

TEST(PrinterSubmitTest, ColumnsAndPortsFallBackOnlyWhereAllowed) {
  PrinterEditForm form;
  form.name = "Cozinha";
  form.choosePaperWidth(58);
  // An empty column count falls back to the one for the chosen paper, here 32, and an empty port
  // to 9100. A value that is present but out of range, such as 70 columns, is refused instead.
  form.charsPerLine = "";
  form.port = "";
  PrinterSubmit out = submitPrinterForm(form, newPrinterContext());
  ASSERT_TRUE(out.printer);
  EXPECT_EQ(out.printer->paperSize.charsPerLine, 32);
  EXPECT_EQ(out.printer->port, 9100);

  // A serial printer never checks the hidden port, nor stores an unusable
  // one.
  form.connection = PrinterConnectionType::serial;
  form.port = "70000";
  out = submitPrinterForm(form, newPrinterContext());
  ASSERT_TRUE(out.printer);
  EXPECT_EQ(out.printer->port, 9100);
  // A usable port is kept for a serial printer, so it is still there if the connection goes back
  // to TCP.
  form.port = "9300";
  EXPECT_EQ(submitPrinterForm(form, newPrinterContext()).printer->port, 9300);
}

}  // namespace
}  // namespace printer_settings_rules_test
}  // namespace pdv
