// The printers card and its edit dialog in a temporary HOME, with the fake
// print client installed, a fake lpstat first on PATH and print-config.json
// written for real: adding, editing and deleting printers, failed writes,
// the dialog's checks, and the phone-print switch.
#include "pdv/pages/printing/printers_card.h"

#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "base/async/value.h"
#include "core/models/catalog/category_model.h"
#include "core/models/json/json_text.h"
#include "core/providers/core_providers.h"
#include "core/providers/repository_providers.h"
#include "core/store/preferences_service.h"
#include "core/theme/app_palette.h"
#include "pdv/pages/printing/printer_edit_dialog.h"
#include "pdv/printing/printer_config_notifier.h"
#include "pdv/printing/remote_print_settings_notifier.h"
#include "pdv/session/session_providers.h"
#include "tests/gui/support/typed_keys.h"
#include "tests/gui/widgets/dialogs/dialog_fixture.h"
#include "tests/pdv/printing/fake_print_client.h"
#include "tests/support/scoped_env.h"
#include "ui/widgets/state_panels.h"

namespace pdv {
namespace printers_card_test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using CategoryList = std::vector<std::shared_ptr<CategoryModel>>;

// Sets just the three fields these tests rely on; whatever else CategoryModel holds keeps its
// default.
std::shared_ptr<CategoryModel> cardCategory(const std::string& id, const std::string& name,
                                            std::int64_t position) {
  auto category = std::make_shared<CategoryModel>();
  category->id = id;
  category->name = name;
  category->position = position;
  return category;
}

// What must exist before the container: the HOME with the fake client and
// a fake lpstat on PATH.
struct PrintersWorld {
  // The body runs after the members below are initialised, so bin_ already names a folder inside
  // the temporary HOME. Until a test calls lpstat() again, the fake prints nothing, which stands
  // for a system with no printers.
  PrintersWorld() {
    fs::create_directories(bin_);
    lpstat("");
  }
  // Replaces the whole script, so a test may call it again halfway to change what the next run
  // prints. The output sits between single quotes in the shell and must not contain one itself;
  // printf '%s' keeps percent signs and backslashes literal. The temporary stream closes the file
  // at the end of its statement, before anything can run it.
  void lpstat(const std::string& output) const {
    const fs::path program = bin_ / "lpstat";
    std::ofstream(program) << "#!/bin/sh\nprintf '%s' '" << output << "'\n";
    fs::permissions(program, fs::perms::owner_all);
  }

  test::FakePrintClient client_;
  // Members are initialised in declaration order: client_ gives the HOME, bin_ is built from it
  // and path_ from bin_. Moving one of these above the one it reads would use an object that does
  // not exist yet.
  fs::path bin_ = client_.home().path() / "bin";
  // The fake's folder goes in front, so a bare "lpstat" finds it before a real one; the rest of
  // PATH stays for other programs.
  test::ScopedEnv path_{"PATH", bin_.string() + ":" + std::string(std::getenv("PATH"))};
  fs::path configFile_ = client_.home().path() / ".config" / "Corvel" / "print-config.json";
  // Listed against their positions: Bebidas (2) comes first and Pizzas (1) second. This lets the
  // tests tell the dialog's sorted display from the order in which the ids are stored.
  Value<CategoryList> categories_{
      CategoryList{cardCategory("c-2", "Bebidas", 2), cardCategory("c-1", "Pizzas", 1)}};
  // Read by the activeStoreIdProvider override when it runs. After changing it, a test must
  // invalidate that provider.
  std::optional<std::string> store_ = "store-a";
};

// PrintersWorld comes first among the bases, so HOME, PATH and the values behind the overrides
// exist before the fixture is built, and outlive it when the test ends.
class PrintersCardTest : public PrintersWorld, public test::DialogFixture {
 protected:
  // Two of the lambdas capture this and read store_ and categories_ when their provider is
  // evaluated, not here. The preferences are kept in memory and start afresh with each test.
  PrintersCardTest()
      : DialogFixture({
            overrideWithValue(preferencesServiceProvider,
                              std::make_shared<PreferencesService>(PreferencesStore::inMemory())),
            overrideWith(activeStoreIdProvider, [this](Ref&) { return store_; }),
            overrideWithValue(userStoresProvider,
                              std::vector<AuthStore>{{"store-a", "Centro"}, {"store-b", "Praia"}}),
            overrideWith(categoriesStreamProvider,
                         [this](Ref&) -> StreamSource<CategoryList> { return categories_; }),
        }) {}

  void SetUp() override {
    DialogFixture::SetUp();
    window_->resize(1000, 800);
  }

  // As the print client writes it: every printer with its paper.
  void writeConfig(boost::json::array printers) {
    // The array is a copy, so the caller's is left alone. emplace adds a width of 80 just where a
    // printer has no paperSize yet; a test that gives its own keeps it.
    for (boost::json::value& printer : printers) {
      printer.as_object().emplace("paperSize", boost::json::object{{"width", 80}});
    }
    fs::create_directories(configFile_.parent_path());
    std::ofstream(configFile_) << toJsonText(
        boost::json::object{{"lastModified", "2026-12-01T10:00:00.000Z"},
                            {"settings", boost::json::object{}},
                            {"printers", printers}});
  }
  // Reads the file on disk instead of the card's state, so it proves what was really saved. A file
  // that is missing or has no "printers" throws and fails the test.
  boost::json::array storedPrinters() const {
    std::ifstream in(configFile_);
    std::ostringstream text;
    text << in.rdbuf();
    return parseJsonText(text.str()).as_object().at("printers").as_array();
  }

  void show() {
    // A managed widget belongs to the container it is added to, so card_ is a plain pointer that
    // must not be deleted here.
    card_ = Gtk::make_managed<PrintersCard>(container_);
    auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
    scroller->add(*card_);
    host_->setPages(*scroller);
    scroller->show_all();
    settle();
  }
  // Settles the interface before each try and returns false if the condition never holds in time.
  // Conditions should look their widgets up again on each call, since an update may replace them.
  bool waitFor(const std::function<bool()>& done) {
    return test::pumpUntil([&] {
      settle();
      return done();
    });
  }
  // "Atualizar plugin" is the label once the installed client has been found; without it the
  // button reads "Instalar plugin" and adding is disabled. Waiting here keeps a test from acting
  // on the card before that check has ended.
  bool cardReady() {
    return waitFor([&] {
      return card_->pluginButton() != nullptr &&
             buttonText(*card_->pluginButton()) == "Atualizar plugin";
    });
  }
  static std::string buttonText(Gtk::Widget& root) {
    std::string text;
    collectText(root, text);
    return text;
  }
  // Null when nothing is open and also when another kind of dialog is on top, such as the delete
  // question. Tests for that question therefore wait on its title.
  PrinterEditDialog* dialog() { return dynamic_cast<PrinterEditDialog*>(host_->topmost()); }
  bool dialogOpen() {
    return waitFor([&] { return dialog() != nullptr && named<Gtk::Entry>("printer-name"); });
  }
  // The helper returns void because ASSERT_NE needs it. A missing field records a failure and
  // leaves this helper, but the calling test runs on. An empty text just clears the field.
  void type(const std::string& name, const std::string& text) {
    auto* entry = named<Gtk::Entry>(name);
    ASSERT_NE(entry, nullptr) << name;
    test::typeKeysInto(*entry, "Ⓐ⌫" + text);  // key by key, over what was there
    settle();
  }
  // The id must be one of the combo's rows: GTK leaves the choice unchanged for an id it does not
  // find.
  void choose(const std::string& name, const std::string& id) {
    auto* combo = named<Gtk::ComboBoxText>(name);
    ASSERT_NE(combo, nullptr) << name;
    combo->set_active_id(id);
    settle();
  }
  // The tick box must be the first child of its row. The result is null if the row is absent or
  // starts with another kind of widget.
  Gtk::CheckButton* printTypeCheck(const std::string& type) {
    auto* row = named<Gtk::Box>("printer-print-type-" + type);
    return row == nullptr ? nullptr : dynamic_cast<Gtk::CheckButton*>(row->get_children().at(0));
  }
  // Compares whole texts and looks through all the toasts listed, so the one wanted need not be
  // the newest.
  bool toastShown(const std::string& text) {
    return waitFor([&] {
      for (const std::string& t : toastTexts()) {
        if (t == text) {
          return true;
        }
      }
      return false;
    });
  }
  // Gives null past the end, so a wait can poll for a row that is not there yet. The rows are
  // fetched anew on each call.
  PrinterRow* row(std::size_t i) {
    const auto rows = card_->rows();
    return i < rows.size() ? rows[i] : nullptr;
  }

  PrintersCard* card_ = nullptr;
};

TEST_F(PrintersCardTest, AddsEditsAndDeletesAPrinter) {
  lpstat("Cozinha_USB accepting requests since Tue 15 Dec 2026\n");
  show();
  ASSERT_TRUE(cardReady());
  EXPECT_TRUE(card_->addButton()->get_sensitive());
  ASSERT_NE(card_->emptyState(), nullptr);
  EXPECT_EQ(dynamic_cast<EmptyState*>(card_->emptyState())->titleLabel().get_text(),
            "Nenhuma impressora configurada.");
  EXPECT_TRUE(unresolvedIcons(*card_).empty());
  screenshot("printers_card_empty");

  // Phone printing with no printer for the active store: the warning shows.
  card_->receiveSwitch()->set_active(true);
  ASSERT_TRUE(waitFor([&] { return card_->receiveWarning() != nullptr; }));
  EXPECT_EQ(card_->receiveWarning()->get_text(),
            "Nenhuma impressora deste computador atende a loja ativa. Cadastre uma impressora "
            "para esta loja ou para todas.");
  EXPECT_TRUE(container_.read(remotePrintEnabledProvider));

  card_->addButton()->clicked();
  ASSERT_TRUE(dialogOpen());
  EXPECT_EQ(topTitle(), "Configurar Impressora");
  type("printer-name", "Cozinha");
  type("printer-port", "9101a");
  EXPECT_EQ(named<Gtk::Entry>("printer-port")->get_text(), "9101") << "digits only";
  // The caret sits at 0, before "9101", when the letter is refused. A filter that rewrote the text
  // and put the caret at its end would give 4.
  test::typeKeysInto(*named<Gtk::Entry>("printer-port"), "⇱x");
  EXPECT_EQ(named<Gtk::Entry>("printer-port")->get_position(), 0)
      << "a dropped letter leaves the caret where it was";
  EXPECT_TRUE(unresolvedIcons(*dialog()).empty());
  screenshot("printer_edit_dialog");
  click("Salvar");
  ASSERT_TRUE(toastShown("Impressora adicionada"));
  EXPECT_EQ(dialog(), nullptr);
  ASSERT_TRUE(waitFor([&] { return row(0) != nullptr; }));
  EXPECT_EQ(row(0)->nameLabel().get_text(), "Cozinha");
  // The address and the four print types with one copy each were never entered: they are what the
  // dialog starts with. The port is the typed one, and "Centro" is the name that
  // userStoresProvider gives for store-a.
  EXPECT_EQ(row(0)->infoLines(),
            (std::vector<std::string>{"Loja: Centro", "TCP 192.168.0.100:9101",
                                      "Impressões: Pedido (1x), Ordem de Produção (1x), Caixa "
                                      "(1x), Nota Fiscal (1x)"}));
  EXPECT_EQ(card_->receiveWarning(), nullptr) << "the new printer serves the active store";
  auto stored = storedPrinters();
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].at("branch"), "store-a");
  // With "all" left on, the ids themselves are stored, in the order of categories_ and not in the
  // sorted order the dialog shows.
  EXPECT_EQ(stored[0].at("categories"), (boost::json::array{"c-2", "c-1"}));
  screenshot("printers_card_one_printer");

  // Edited while another store is active: it stays with its own store.
  store_ = "store-b";
  // Changing store_ is not enough, because the container keeps the value it has already computed.
  // Invalidating makes the override run again and return store-b.
  container_.invalidate(activeStoreIdProvider);
  row(0)->editButton().clicked();
  ASSERT_TRUE(dialogOpen());
  EXPECT_EQ(named<Gtk::Entry>("printer-name")->get_text(), "Cozinha");
  choose("printer-connection", "USB");
  // This combo appears after the connection changes to USB, and its entries come from lpstat, so
  // it has to be waited for before choosing.
  ASSERT_TRUE(waitFor([&] { return named<Gtk::ComboBoxText>("printer-system-choice"); }));
  choose("printer-system-choice", "Cozinha_USB");
  click("Salvar");
  ASSERT_TRUE(toastShown("Impressora atualizada"));
  ASSERT_TRUE(
      waitFor([&] { return row(0) && row(0)->infoLines().at(1) == "USB \"Cozinha_USB\""; }));
  EXPECT_EQ(row(0)->infoLines().at(0), "Loja: Centro");
  stored = storedPrinters();
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].at("branch"), "store-a");
  EXPECT_EQ(stored[0].at("port"), 9101) << "stored whatever the connection";

  // Deleting asks first; cancelling keeps the printer.
  row(0)->deleteButton().clicked();
  ASSERT_TRUE(waitFor([&] { return topTitle() == "Excluir impressora"; }));
  EXPECT_TRUE(showsText("Deseja excluir \"Cozinha\"? Esta ação não pode ser desfeita."));
  screenshot("printers_card_delete_question");
  click("Cancelar");
  EXPECT_EQ(card_->rows().size(), 1u);
  row(0)->deleteButton().clicked();
  ASSERT_TRUE(waitFor([&] { return topTitle() == "Excluir impressora"; }));
  click("Excluir");
  ASSERT_TRUE(toastShown("Impressora excluída"));
  // The toast alone does not show that the card has redrawn, so this also waits for the row to go
  // and the empty state to return. The file stays, with an empty array.
  ASSERT_TRUE(waitFor([&] { return card_->rows().empty() && card_->emptyState(); }));
  EXPECT_TRUE(storedPrinters().empty());
}

TEST_F(PrintersCardTest, AFailedWriteKeepsTheListAndSaysSo) {
  writeConfig({boost::json::object{{"id", "p1"},
                                   {"branch", "store-a"},
                                   {"name", "Bar"},
                                   {"prints", boost::json::array{boost::json::object{{"type", "order"}}}},
                                   {"orderTypes", boost::json::array{"table"}}}});
  show();
  ASSERT_TRUE(cardReady());
  ASSERT_TRUE(waitFor([&] { return row(0) != nullptr; }));
  // The folder becomes a file: nothing can be written there any more.
  const fs::path folder = configFile_.parent_path();
  // A plain file in place of the folder makes writing fail for root too, whom removed write
  // permissions would not stop.
  fs::rename(folder, folder.string() + ".moved");
  std::ofstream(folder) << "not a folder";

  row(0)->editButton().clicked();
  ASSERT_TRUE(dialogOpen());
  type("printer-name", "Bar novo");
  click("Salvar");
  ASSERT_TRUE(toastShown("Não foi possível atualizar a impressora."));
  // The row still shows the old name, so a refused write does not leave the edit on screen.
  EXPECT_EQ(row(0)->nameLabel().get_text(), "Bar");

  row(0)->deleteButton().clicked();
  ASSERT_TRUE(waitFor([&] { return topTitle() == "Excluir impressora"; }));
  click("Excluir");
  ASSERT_TRUE(toastShown("Não foi possível excluir a impressora."));
  ASSERT_EQ(card_->rows().size(), 1u);

  card_->addButton()->clicked();
  ASSERT_TRUE(dialogOpen());
  type("printer-name", "Caixa");
  click("Salvar");
  ASSERT_TRUE(toastShown("Não foi possível adicionar a impressora."));
  EXPECT_EQ(card_->rows().size(), 1u);
  for (const std::string& text : toastTexts()) {
    EXPECT_EQ(text.find("Impressora adicionada"), std::string::npos);
  }
  screenshot("printers_card_failed_write");
}

TEST_F(PrintersCardTest, WithoutThePrintClientNothingCanBeAdded) {
  // Done before show(), so the card's first look already finds no client. The configuration still
  // holds a printer for the active store, which gives the empty row list checked below its
  // meaning.
  client_.uninstall();
  writeConfig({boost::json::object{{"id", "p1"}, {"branch", "store-a"}, {"name", "Bar"}}});
  show();
  ASSERT_TRUE(waitFor([&] {
    return card_->pluginButton() && buttonText(*card_->pluginButton()) == "Instalar plugin";
  }));
  Gtk::Button& add = *card_->addButton();
  EXPECT_FALSE(add.get_sensitive());
  // It looks like a button that cannot act, and says why.
  GdkRGBA* background = nullptr;
  GtkStyleContext* style = add.get_style_context()->gobj();
  // Asks for the colour in the button's current, disabled state. GTK allocates the result, which
  // is why it is freed below, and the argument list must end in a null pointer.
  gtk_style_context_get(style, gtk_style_context_get_state(style), "background-color", &background,
                        nullptr);
  ASSERT_NE(background, nullptr);
  // Takes one 8-bit channel and scales it to the 0 to 1 range of GdkRGBA: 0xFF gives 1.0 and 0x80
  // gives about 0.5.
  const auto channel = [](Argb argb, int shift) { return ((argb >> shift) & 0xFF) / 255.0; };
  // Adds up the differences of the three channels. The limit of 0.2 equals 51 steps of 255, or 17
  // per channel if spread evenly, so a barely altered accent still fails.
  EXPECT_GT(std::abs(background->red - channel(AppPalette::accent, 16)) +
                std::abs(background->green - channel(AppPalette::accent, 8)) +
                std::abs(background->blue - channel(AppPalette::accent, 0)),
            0.2)
      << "a disabled filled button is not painted in the accent colour";
  gdk_rgba_free(background);
  EXPECT_EQ(hoverTooltipAt(add, 10, 10), "Instale o plugin de impressão para adicionar impressoras.");
  screenshot("printers_card_add_disabled");
  EXPECT_TRUE(card_->rows().empty());
  card_->receiveSwitch()->set_active(true);
  // Waits for the exact text, because the same label can also carry the warning about no printer
  // serving the store.
  ASSERT_TRUE(waitFor([&] {
    return card_->receiveWarning() &&
           card_->receiveWarning()->get_text() ==
               "O print client não está instalado neste computador. Instale-o para receber as "
               "impressões do celular.";
  }));
  screenshot("printers_card_without_client");
}

TEST_F(PrintersCardTest, TheDialogChecksBeforeItSaves) {
  show();
  ASSERT_TRUE(cardReady());
  card_->addButton()->clicked();
  ASSERT_TRUE(dialogOpen());
  // Categories sorted by position; all ticked and fixed while "all" is on.
  auto* pizzas = named<Gtk::CheckButton>("printer-category-c-1");
  auto* drinks = named<Gtk::CheckButton>("printer-category-c-2");
  ASSERT_TRUE(pizzas && drinks);
  int x = 0;
  int pizzasAt = 0;
  int drinksAt = 0;
  // Both heights are measured from the dialog's own corner, which makes them comparable. Pizzas
  // must be higher up although categories_ lists it second.
  ASSERT_TRUE(pizzas->translate_coordinates(*dialog(), 0, 0, x, pizzasAt));
  ASSERT_TRUE(drinks->translate_coordinates(*dialog(), 0, 0, x, drinksAt));
  EXPECT_LT(pizzasAt, drinksAt);
  EXPECT_TRUE(pizzas->get_active());
  EXPECT_FALSE(pizzas->get_sensitive());

  click("Salvar");
  EXPECT_TRUE(showsText("Informe um nome"));
  EXPECT_NE(dialog(), nullptr);

  type("printer-name", "Cozinha");
  // Five digits pass the digits-only filter, so the range is checked on saving: 70000 is above
  // 65535. A valid port is put back afterwards, or it would block the saves that follow.
  type("printer-port", "70000");
  click("Salvar");
  EXPECT_TRUE(showsText("Use uma porta de 1 a 65535."));
  EXPECT_NE(dialog(), nullptr);
  type("printer-port", "9100");

  // Choosing the 58 width fills in 32 columns. The 70 typed over it is above the limit of 64, and
  // the field is then left empty, which counts as valid.
  choose("printer-width", "58");
  EXPECT_EQ(named<Gtk::Entry>("printer-cols")->get_text(), "32");
  type("printer-cols", "70");
  click("Salvar");
  EXPECT_TRUE(showsText("Use de 24 a 64 colunas."));
  type("printer-cols", "");

  for (const char* type : {"order", "production", "cashier", "nfce"}) {
    Gtk::CheckButton* check = printTypeCheck(type);
    ASSERT_NE(check, nullptr) << type;
    check->set_active(false);
    settle();
  }
  click("Salvar");
  ASSERT_TRUE(toastShown("Selecione pelo menos um tipo de impressão."));
  EXPECT_NE(dialog(), nullptr);
  EXPECT_FALSE(showsText("Use de 24 a 64 colunas."));
  screenshot("printer_edit_dialog_refused");

  printTypeCheck("production")->set_active(true);
  settle();
  // Turning "all" off leaves no category ticked, so this save is refused until Pizzas is ticked.
  named<Gtk::CheckButton>("printer-all-categories")->set_active(false);
  settle();
  click("Salvar");
  ASSERT_TRUE(toastShown("Selecione pelo menos uma categoria."));
  named<Gtk::CheckButton>("printer-category-c-1")->set_active(true);
  settle();

  // Copies: "+" twice, "−" once.
  auto* production = named<Gtk::Box>("printer-print-type-production");
  // The count starts at 1 and goes 2, 3, 2, which is the quantity expected in the file. The row is
  // looked up again for each click in case the previous one rebuilt it.
  for (const char* name : {"copies-plus", "copies-plus", "copies-minus"}) {
    production = named<Gtk::Box>("printer-print-type-production");
    for (Gtk::Widget* child : production->get_children()) {
      if (child->get_name() == name) {
        dynamic_cast<Gtk::Button*>(child)->clicked();
      }
    }
    settle();
  }
  choose("printer-connection", "Serial");
  choose("printer-com-port", "COM3");
  choose("printer-baud-rate", "9600");
  click("Salvar");
  ASSERT_TRUE(toastShown("Impressora adicionada"));
  const auto stored = storedPrinters();
  ASSERT_EQ(stored.size(), 1u);
  const auto& printer = stored[0].as_object();
  EXPECT_EQ(printer.at("connectionType"), "Serial");
  EXPECT_EQ(printer.at("comPort"), "COM3");
  EXPECT_EQ(printer.at("baudRate"), 9600);
  // Stored although the connection is Serial and nobody typed it, like the port in the USB case.
  EXPECT_EQ(printer.at("ipAddress"), "192.168.0.100");
  // The columns field was empty on saving, so the 32 that goes with the 58 width is stored.
  EXPECT_EQ(printer.at("paperSize").at("charsPerLine"), 32);
  EXPECT_EQ(printer.at("categories"), (boost::json::array{"c-1"}));
  EXPECT_EQ(printer.at("prints"),
            (boost::json::array{boost::json::object{{"type", "production"}, {"quantity", 2}}}));
}

TEST_F(PrintersCardTest, AUsbPrinterIsTypedWhenNoneIsFoundAndKeptWhenUnlisted) {
  writeConfig({boost::json::object{{"id", "p1"},
                                   {"branch", "store-a"},
                                   {"name", "Balcão"},
                                   {"connectionType", "USB"},
                                   {"printerName", "Antiga"}}});
  show();
  ASSERT_TRUE(cardReady());
  ASSERT_TRUE(waitFor([&] { return row(0) != nullptr; }));
  card_->addButton()->clicked();
  ASSERT_TRUE(dialogOpen());
  choose("printer-connection", "USB");
  // The fake lpstat still prints nothing, so the dialog offers a text field here in place of the
  // combo.
  ASSERT_TRUE(waitFor([&] { return named<Gtk::Entry>("printer-system-name"); }));
  EXPECT_TRUE(showsText("Nenhuma impressora detectada no sistema. Informe o nome manualmente."));
  type("printer-name", "Caixa");
  click("Salvar");
  EXPECT_TRUE(showsText("Informe o nome da impressora"));
  click("Voltar");
  ASSERT_TRUE(waitFor([&] { return dialog() == nullptr; }));

  // Replaced between the two dialogs, so the one opened next sees two printers. Neither is
  // "Antiga", the name saved for p1.
  lpstat("Zebra accepting requests\nEpson accepting requests\n");
  row(0)->editButton().clicked();
  ASSERT_TRUE(dialogOpen());
  ASSERT_TRUE(waitFor([&] { return named<Gtk::ComboBoxText>("printer-system-choice"); }));
  auto* choice = named<Gtk::ComboBoxText>("printer-system-choice");
  EXPECT_EQ(choice->get_active_id(), "Antiga");
  std::vector<std::string> listed;
  // Returning false carries on to the next row; true would end the walk early. Column 0 holds the
  // text shown in a ComboBoxText.
  choice->get_model()->foreach_iter([&](const Gtk::TreeModel::iterator& it) {
    Glib::ustring text;
    it->get_value(0, text);
    listed.push_back(text);
    return false;
  });
  // The detected names are sorted, as lpstat gave Zebra first. The saved name is added after them
  // and not sorted in, so a printer that is currently unlisted is not lost on editing.
  EXPECT_EQ(listed, (std::vector<std::string>{"Epson", "Zebra", "Antiga"}));
  screenshot("printer_edit_dialog_usb");
  click("Voltar");
}

}  // namespace
}  // namespace printers_card_test
}  // namespace pdv
