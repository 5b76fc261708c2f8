// The ticket layout editor page in a temporary HOME with print-config.json
// written for real and the fake print client: blocks changed and seen in
// the preview, a test print recorded by the fake, tabs and samples, the
// printer tab, the copy dialog, saving, the leave guard, the narrow layout
// and a printer that is gone.
#include "pdv/pages/printing/comanda_page.h"

#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "core/models/json/json_text.h"
#include "core/store/preferences_service.h"
#include "pdv/pages/printing/comanda_options.h"
#include "pdv/pages/printing/comanda_preview.h"
#include "pdv/pages/printing/comanda_printer_tab.h"
#include "pdv/printing/printing_overrides.h"
#include "tests/gui/support/screen_fit.h"
#include "tests/gui/support/typed_keys.h"
#include "tests/gui/widgets/dialogs/dialog_fixture.h"
#include "tests/pdv/printing/fake_print_client.h"
#include "tests/support/xtest_pointer.h"
#include "ui/toast/toast_notifier.h"
#include "ui/widgets/state_panels.h"

namespace pdv {
namespace comanda_page_test {
namespace {

namespace fs = std::filesystem;
namespace json = boost::json;
using namespace std::chrono_literals;

// Each test opens the editor for a printer id, changes the draft through its chips, tabs and
// fields, and checks the result on three sides: the preview, the file on disk and the jobs the
// fake client received. This base writes the configuration into the fake client's home: "p1"
// prints orders and production, while "p2" prints production alone and has a blank name. Neither
// has a stored layout, so both start from the defaults. Rendering, saving and printing finish
// through the main loop, so checks go through waitFor() and its relatives.
struct ComandaWorld {
  ComandaWorld() {
    const fs::path file = client_.home().path() / ".config" / "Corvel" / "print-config.json";
    fs::create_directories(file.parent_path());
    std::ofstream(file) << toJsonText(json::object{
        {"lastModified", "2026-12-01T10:00:00.000Z"},
        {"settings", json::object{}},
        {"printers",
         json::array{
             json::object{{"id", "p1"},
                          {"branch", "s-1"},
                          {"name", "Cozinha"},
                          {"paperSize", json::object{{"width", 80}}},
                          {"prints", json::array{json::object{{"type", "order"}},
                                                 json::object{{"type", "production"}}}}},
             json::object{{"id", "p2"},
                          {"branch", "s-1"},
                          {"name", "  "},
                          {"paperSize", json::object{{"width", 80}}},
                          {"prints", json::array{json::object{{"type", "production"}}}}}}}});
  }
  // Reads the file afresh on each call, so it shows what was really saved and not the editor's
  // draft. An unknown id gives an empty object, on which a later at() throws; call it after the
  // save has been confirmed.
  json::object storedPrinter(const std::string& id) const {
    std::ifstream in(client_.home().path() / ".config" / "Corvel" / "print-config.json");
    std::ostringstream text;
    text << in.rdbuf();
    const json::value file = parseJsonText(text.str());
    for (const json::value& p : file.at("printers").as_array()) {
      if (p.at("id") == id.c_str()) {
        return p.as_object();
      }
    }
    return {};
  }

  test::FakePrintClient client_;
};

// The printing bindings are joined by preferences held in memory, so these are not written to disk
// as the printer file is.
std::vector<Override> comandaBindings() {
  std::vector<Override> list = pdvPrintingOverrides();
  list.push_back(overrideWithValue(preferencesServiceProvider, std::make_shared<PreferencesService>(
                                                                   PreferencesStore::inMemory())));
  return list;
}

// The order of the bases matters: ComandaWorld is built first, so the file and the fake client
// exist before the fixture sets up its container, and it is destroyed last.
class ComandaPageTest : public ComandaWorld, public test::DialogFixture {
 protected:
  ComandaPageTest() : DialogFixture(comandaBindings()) {}

  void SetUp() override {
    DialogFixture::SetUp();
    window_->resize(1280, 800);
  }

  // The host shows the page and page_ only points at it. The settle() does not wait for the
  // printer to load, so tests follow with previewShown() or another wait.
  void open(const std::string& printerId) {
    page_ = Gtk::make_managed<ComandaPage>(container_, printerId);
    host_->setPages(*page_);
    settle();
  }
  ComandaEditor& editor() { return page_->editor(); }
  // The main loop is settled before each check, so a predicate sees finished widgets. It returns
  // false when the condition never came true, which the callers assert on.
  bool waitFor(const std::function<bool()>& done) {
    return test::pumpUntil([&] {
      settle();
      return done();
    });
  }
  // A receipt alone is not enough, since after a change the old one can still be on screen. The
  // wait ends when the generation shown has caught up with the latest one: with 3 requested and 2
  // shown, it goes on.
  bool previewShown() {
    return waitFor([&] {
      ComandaPreview* preview = editor().preview();
      return editor().loaded() && preview != nullptr && preview->hasReceipt() &&
             preview->shownGeneration() == preview->generation();
    });
  }
  // Puts the runs of each row together and ends the row with a line break. It needs an existing
  // preview, and serves as the message when a height check fails.
  std::string paperText() {
    std::string text;
    for (const PaperRow& row : editor().preview()->geometry().rows) {
      for (const PaperRun& run : row.runs) {
        text += run.text;
      }
      text += "\n";
    }
    return text;
  }
  // Waits for a toast whose text is equal to the given one; other toasts may stand beside it.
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
  // Tied to "p1", so it says nothing about the page in tests that open another printer.
  const AsyncValue<ComandaEditorState>& state() {
    return container_.read(comandaEditorProvider("p1"));
  }

  ComandaPage* page_ = nullptr;
};

TEST_F(ComandaPageTest, ChangesBlocksPrintsASampleAndGuardsLeaving) {
  open("p1");
  ASSERT_TRUE(previewShown());
  ComandaEditor& e = editor();
  EXPECT_TRUE(e.wide());
  EXPECT_EQ(e.titleLabel().get_text(), "Cozinha");
  // The file gives a paper width of 80 and no number of columns, from which the editor arrives at
  // 48.
  EXPECT_EQ(e.subtitleLabel().get_text(), "Modelo não escolhido · 48 colunas");
  EXPECT_FALSE(e.dirtyShown());
  EXPECT_EQ(e.tab(), ComandaTab::order);
  // The badges follow the print types in the file: "p1" has both order and production, and the
  // printer tab has no type to mark.
  EXPECT_TRUE(e.tabBadgeShown(ComandaTab::order));
  EXPECT_TRUE(e.tabBadgeShown(ComandaTab::production));
  EXPECT_FALSE(e.tabBadgeShown(ComandaTab::printer));
  EXPECT_EQ(e.banner(), nullptr) << "the fake client reports 1.9.0";
  EXPECT_TRUE(e.action("Imprimir teste")->get_sensitive());
  EXPECT_FALSE(e.action("Salvar")->get_sensitive());
  EXPECT_FALSE(e.action("Descartar")->get_sensitive());
  EXPECT_TRUE(e.action("Copiar de outra impressora")->get_visible());
  ASSERT_NE(e.options(), nullptr);
  const auto rows = e.options()->rowLabels();
  ASSERT_EQ(rows.size(), 20u);
  EXPECT_EQ(rows.front(), "Fonte");
  EXPECT_EQ(rows.back(), "Rodapé");
  EXPECT_TRUE(unresolvedIcons(*page_).empty());
  screenshot("comanda_editor_wide");

  // A taller title: the preview renders anew and frames the block.
  const double heightBefore = e.preview()->geometry().height;
  const int generation = e.preview()->generation();
  ComandaChoiceChip* size = e.options()->chip("title.size");
  ASSERT_NE(size, nullptr);
  EXPECT_EQ(size->optionLabels(), (std::vector<std::string>{"Normal", "Alta"}));
  size->pick("Alta");
  ASSERT_TRUE(previewShown());
  // The first check proves that a new render took place, the second that the taller title takes up
  // more paper.
  EXPECT_GT(e.preview()->generation(), generation);
  EXPECT_GT(e.preview()->geometry().height, heightBefore) << paperText();
  EXPECT_FALSE(e.preview()->outlines().empty());
  EXPECT_TRUE(e.dirtyShown());
  EXPECT_TRUE(e.action("Salvar")->get_sensitive());
  // The chip is fetched again by its key and not read through the earlier pointer, as the options
  // may have been rebuilt after the choice.
  EXPECT_EQ(e.options()->chip("title.size")->currentText(), "Alta");
  screenshot("comanda_editor_changed");

  // A sample printed through the fake print client with the draft.
  e.action("Imprimir teste")->clicked();
  ASSERT_TRUE(toastShown("Teste enviado para a impressora."));
  const auto jobs = client_.jobCalls();
  // One click must make exactly one job; the size check also guards the access to jobs[0].
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].at("type"), "layout-test");
  EXPECT_EQ(jobs[0].at("payload").at("printerId"), "p1");
  EXPECT_EQ(jobs[0].at("payload").at("via"), "order");
  EXPECT_EQ(jobs[0].at("payload").at("layout").at("order").at("blocks").at("title").at("size"),
            "tall");
  EXPECT_FALSE(e.printing());

  // An option of the person block shows the table bill.
  e.options()->chip("person.highlight")->pick("Negrito");
  ASSERT_TRUE(previewShown());
  EXPECT_EQ(e.sample(), ComandaSample::tableBill);
  // The kitchen copy has no table bill.
  e.selectTab(ComandaTab::production);
  settle();
  // The table bill was on view when the tab changed, so the editor has to fall back to a sample
  // the production tab can show.
  EXPECT_EQ(e.sample(), ComandaSample::table);
  EXPECT_FALSE(e.sampleButton(ComandaSample::tableBill).get_sensitive());
  EXPECT_EQ(e.options()->rowLabels().size(), 12u);

  // The printer tab: one more column shows in the header.
  e.selectTab(ComandaTab::printer);
  settle();
  EXPECT_FALSE(e.action("Voltar ao padrão")->get_sensitive());
  ASSERT_NE(e.printerTab(), nullptr);
  // rfind with position 0 tests the beginning of the text, so whatever follows the column count is
  // left open.
  EXPECT_EQ(e.printerTab()->compactText().get_text().rfind("Fonte compacta: 64 colunas.", 0), 0u);
  // One press goes from 48 to 49 columns, and the header and the tab must agree on the new number.
  e.printerTab()->colsPlus().clicked();
  settle();
  EXPECT_EQ(e.subtitleLabel().get_text(), "Modelo não escolhido · 49 colunas");
  EXPECT_EQ(e.printerTab()->colsText().get_text(), "49 colunas");
  screenshot("comanda_editor_printer_tab");

  // Leaving with unsaved edits asks; "Cancelar" stays, "Descartar" leaves.
  auto leaving = leaveComandaPage(container_, "p1");
  ASSERT_TRUE(waitFor([&] { return topTitle() == "Descartar alterações?"; }));
  EXPECT_TRUE(showsText("As mudanças na comanda ainda não foram salvas."));
  screenshot("comanda_editor_leave_guard");
  click("Cancelar");
  EXPECT_FALSE(test::runToCompletion(std::move(leaving)));
  EXPECT_TRUE(state().value().dirty());
  leaving = leaveComandaPage(container_, "p1");
  ASSERT_TRUE(waitFor([&] { return topTitle() == "Descartar alterações?"; }));
  click("Descartar");
  EXPECT_TRUE(test::runToCompletion(std::move(leaving)));
  // Discarding also resets the draft, which is why the next call can answer true without a dialog.
  EXPECT_FALSE(state().value().dirty());
  EXPECT_TRUE(test::runToCompletion(leaveComandaPage(container_, "p1"))) << "nothing unsaved";
}

// Counts of 1 and 2 are enough to tell the singular from the plural in both texts.
TEST_F(ComandaPageTest, ThePrinterTabCountsMarginAndFeedInWords) {
  struct Case {
    std::int64_t count;
    const char* margin;
    const char* feed;
  };
  const Case cases[] = {
      {1, "1 espaço", "Espaço final do ticket: 1 linha"},
      {2, "2 espaços", "Espaço final do ticket: 2 linhas"},
  };
  for (const Case& c : cases) {
    ComandaSettings draft;
    draft.leftMargin = c.count;
    draft.trailingFeed = c.count;  // a file written by hand may hold less than the slider's 3
    // The tab is built on its own from a draft, without page or printer, so its texts depend on
    // these numbers alone.
    ComandaPrinterTab tab(draft, {});
    EXPECT_EQ(tab.marginText().get_text(), c.margin);
    EXPECT_EQ(tab.feedText().get_text(), c.feed);
  }
}

TEST_F(ComandaPageTest, SavesCopiesAndKeepsTheMessagePrintable) {
  open("p1");
  ASSERT_TRUE(previewShown());
  ComandaEditor& e = editor();
  Gtk::Entry* message = e.options()->messageField();
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message->get_text(), "Obrigado, {nome}! Bom apetite :)");
  // Typed key by key: what the printer cannot print is dropped where it
  // was typed, and the next key goes on from there.
  test::typeKeysInto(*message, "Ⓐ⌫Valeu 😀 {nome}");
  settle();
  EXPECT_EQ(message->get_text(), "Valeu  {nome}");
  // From the start of the line, five steps right put the cursor behind "Valeu". The emoji is
  // dropped there without moving the cursor, so the "!" lands at position 5 and not at the end.
  test::typeKeysInto(*message, "⇱→→→→→😀!");
  settle();
  EXPECT_EQ(message->get_text().raw(), "Valeu!  {nome}");
  // Erasing backwards removes just the "!", which shows that the cursor stood right behind it.
  test::typeKeysInto(*message, "⌫");
  settle();
  EXPECT_EQ(message->get_text(), "Valeu  {nome}");
  // The blocks are an ordered list and the message is read by its position, 17; a block added or
  // moved before it would shift this index.
  EXPECT_EQ(state().value().blocks("order").at(17).second.text, "Valeu  {nome}");
  e.options()->chip("message.show")->pick("Esconder");
  settle();
  EXPECT_FALSE(e.options()->messageField()->get_sensitive());
  // The warning belongs to the block that was changed; "total" was left alone and must not show
  // one.
  e.options()->chip("orderNote.highlight")->pick("Etiqueta pequena");
  settle();
  EXPECT_TRUE(e.options()->smearWarningShown("orderNote"));
  EXPECT_FALSE(e.options()->smearWarningShown("total"));

  e.action("Salvar")->clicked();
  ASSERT_TRUE(toastShown("Comanda salva."));
  EXPECT_FALSE(e.dirtyShown());
  // The file is read after the toast, when the save has finished. Hiding the message is stored as
  // false under "show".
  const json::object stored = storedPrinter("p1");
  EXPECT_EQ(stored.at("layout").at("order").at("blocks").at("message").at("show"), false);

  // Copy from the other printer, named "(sem nome)".
  e.action("Copiar de outra impressora")->clicked();
  ASSERT_TRUE(waitFor([&] { return topTitle() == "Copiar de outra impressora"; }));
  screenshot("comanda_copy_dialog");
  // "p2" has two blanks for a name, so it is offered under the substitute text. Copying changes
  // the draft and does not save it.
  click("(sem nome)");
  ASSERT_TRUE(toastShown("Comanda copiada. Salve para manter."));
  EXPECT_TRUE(state().value().dirty()) << "the other printer has the default layout";
}

TEST_F(ComandaPageTest, AnOldPrintClientTurnsTestsOffAndOffersARecheck) {
  // The older version is set before the page opens, so that the first check of the client already
  // meets it.
  client_.scenario({{"version", {{"stdout", "1.8.0\n"}}}});
  open("p1");
  ASSERT_TRUE(previewShown());
  ComandaEditor& e = editor();
  // The version is waited for separately, since the preview can be ready before the client has
  // answered.
  ASSERT_TRUE(waitFor([&] { return e.banner() != nullptr; }));
  EXPECT_EQ(e.bannerText().get_text(),
            "Atualize o print client para a comanda sair como na prévia. Os testes de impressão "
            "ficam desligados até lá.");
  EXPECT_FALSE(e.action("Imprimir teste")->get_sensitive());
  EXPECT_FALSE(e.action("Imprimir destaques")->get_sensitive());
  e.selectTab(ComandaTab::printer);
  settle();
  EXPECT_FALSE(e.printerTab()->charsetChoice().get_sensitive());
  EXPECT_FALSE(e.printerTab()->charsetTestButton().get_sensitive());
  screenshot("comanda_editor_old_client");
  // An empty scenario brings the fake back to its usual answers, including 1.9.0. The banner is
  // expected to go after the recheck button has been pressed.
  client_.scenario({});
  e.recheckButton().clicked();
  ASSERT_TRUE(waitFor([&] { return e.banner() == nullptr; }));
  // The printer tab is still selected, so this shows that its controls come back without the tab
  // being opened again.
  EXPECT_TRUE(e.printerTab()->charsetChoice().get_sensitive());
}

TEST_F(ComandaPageTest, AKitchenOnlyPrinterOpensOnItsTabAndNarrowWindowsStack) {
  // The window is made narrow before the page is opened, replacing the width chosen in SetUp().
  window_->resize(700, 800);
  open("p2");
  ASSERT_TRUE(previewShown());
  ComandaEditor& e = editor();
  EXPECT_EQ(e.titleLabel().get_text(), "(sem nome)");
  // "p2" has no order print, so the editor must not open on the order tab.
  EXPECT_EQ(e.tab(), ComandaTab::production);
  EXPECT_FALSE(e.tabBadgeShown(ComandaTab::order));
  EXPECT_TRUE(e.tabBadgeShown(ComandaTab::production));
  // Whether the layout is wide is known once the page has received its size, hence the wait.
  ASSERT_TRUE(waitFor([&] { return !e.wide(); }));
  screenshot("comanda_editor_narrow");
}

TEST_F(ComandaPageTest, APrinterThatIsGoneShowsWhy) {
  // No printer in the file has this id. There will be no preview to wait for, so the test waits
  // for the error view.
  open("p9");
  ASSERT_TRUE(waitFor([&] { return editor().errorView() != nullptr; }));
  auto* error = dynamic_cast<EmptyState*>(editor().errorView());
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->titleLabel().get_text(), "Não foi possível abrir a comanda");
  ASSERT_NE(error->subtitleLabel(), nullptr);
  EXPECT_EQ(error->subtitleLabel()->get_text(), "Esta impressora não existe mais.");
}

// Visits the root first and then its descendants, depth first. Hidden widgets are visited too, so
// callers that mean what is on screen must check get_mapped() themselves.
void eachWidget(Gtk::Widget& root, const std::function<void(Gtk::Widget&)>& fn) {
  fn(root);
  if (auto* container = dynamic_cast<Gtk::Container*>(&root)) {
    for (Gtk::Widget* child : container->get_children()) {
      eachWidget(*child, fn);
    }
  }
}

// The buttons of the editor on screen, where each stands.
std::map<Gtk::Button*, std::pair<int, int>> buttonPlaces(Gtk::Widget& root) {
  // The keys are the buttons' addresses, so two snapshots can be compared while the same widgets
  // live on. Buttons that are not mapped are left out.
  std::map<Gtk::Button*, std::pair<int, int>> places;
  eachWidget(root, [&](Gtk::Widget& w) {
    if (auto* button = dynamic_cast<Gtk::Button*>(&w); button != nullptr && button->get_mapped()) {
      places[button] = test::screenPointOf(*button, 0, 0);
    }
  });
  return places;
}

// A mapped button of `root` whose label (or inner label) reads `text`.
Gtk::Button* shownButton(Gtk::Widget& root, const std::string& text) {
  Gtk::Button* found = nullptr;
  eachWidget(root, [&](Gtk::Widget& w) {
    auto* button = dynamic_cast<Gtk::Button*>(&w);
    // The walk cannot be stopped early, so once a match is found the remaining widgets are skipped
    // and the first match stands.
    if (found != nullptr || button == nullptr || !button->get_mapped()) {
      return;
    }
    eachWidget(*button, [&](Gtk::Widget& inner) {
      if (auto* label = dynamic_cast<Gtk::Label*>(&inner); label && label->get_text() == text) {
        found = button;
      }
    });
  });
  return found;
}

// The first change brings "Alterações não salvas" under the printer's name,
// in a room the header kept for it: no button of the editor moves, and a
// press where "Salvar" stood before the change saves. Wide and narrow, at
// the default window and the two small ones beside the rail.
TEST_F(ComandaPageTest, TheUnsavedLineMovesNoButton) {
  open("p1");
  ASSERT_TRUE(previewShown());
  ComandaEditor& e = editor();
  // One page goes through all the sizes, so each round has to end with a clean draft and no toast
  // left over for the next one.
  for (const test::FitSize& size : test::kFitSizes) {
    SCOPED_TRACE(size.name);
    test::showBesideRail(*window_, size);
    // The page gets the window's width less the rail, and it is wide from 840 upwards, with 840
    // itself included.
    ASSERT_TRUE(waitFor([&] { return e.wide() == (size.width - test::kRailWidth >= 840); }));
    pointAt(e.tabButton(ComandaTab::printer), 10, 10, true);
    ASSERT_TRUE(waitFor([&] { return e.printerTab() != nullptr && e.printerTab()->get_mapped(); }));
    Gtk::Button& plus = e.printerTab()->colsPlus();
    // Finds the nearest scroller around the button and scrolls just far enough to bring it into
    // view. This has to happen before the places are recorded, since scrolling moves buttons as
    // well.
    for (Gtk::Widget* w = plus.get_parent(); w != nullptr; w = w->get_parent()) {
      if (auto* scroller = dynamic_cast<Gtk::ScrolledWindow*>(w)) {
        int x = 0;
        int y = 0;
        ASSERT_TRUE(plus.translate_coordinates(*scroller->get_child(), 0, 0, x, y));
        scroller->get_vadjustment()->clamp_page(y, y + plus.get_allocated_height());
        settle();
        break;
      }
    }
    ASSERT_FALSE(e.dirtyShown());
    const auto before = buttonPlaces(e);
    Gtk::Button* save = shownButton(e, "Salvar");
    ASSERT_NE(save, nullptr);
    // The centre of "Salvar" is kept as a point on the screen, taken while the draft is still
    // unchanged.
    const std::pair<int, int> saveAt = test::screenPointOf(
        *save, save->get_allocated_width() / 2, save->get_allocated_height() / 2);

    pointAt(plus, plus.get_allocated_width() / 2, plus.get_allocated_height() / 2, true);
    ASSERT_TRUE(waitFor([&] { return e.dirtyShown(); }));
    EXPECT_TRUE(e.dirtyLabel().get_mapped());
    // Buttons present in both snapshots are compared; one that appeared with the change has no
    // earlier place and is passed over.
    for (const auto& [button, place] : buttonPlaces(e)) {
      if (auto old = before.find(button); old != before.end()) {
        EXPECT_EQ(place, old->second) << button->get_name() << " moved";
      }
    }
    screenshot(std::string("comanda_unsaved_in_place_") + size.name);

    // The press goes to the remembered point and not to the widget. Had "Salvar" moved away from
    // it, the draft would stay unsaved and the wait below would fail.
    test::xdotool(test::mouseMoveTo(saveAt));
    settle();
    test::xdotool({"click", "1"});
    ASSERT_TRUE(waitFor([&] { return !state().value().dirty(); })) << "the press saved";
    EXPECT_FALSE(e.dirtyShown());
    // The line must leave the screen again after the save, so that the next size starts from the
    // same state.
    EXPECT_FALSE(e.dirtyLabel().get_mapped());
    // "Comanda salva." goes after its time, as it does for the operator: in
    // the smallest window the toasts of the earlier saves stood over the
    // column control and took the next size's press.
    time_.advance(ToastData{}.duration);
    ASSERT_TRUE(waitFor([&] { return container_.read(toastProvider).empty(); }));
  }
}

// The ticket layout editor of a printer, beside the navigation rail, fits
// the default, the narrowest wide and the smallest window.
TEST_F(ComandaPageTest, FitsEveryWindowBesideTheRail) {
  open("p1");
  // The preview is awaited once at the window size from SetUp(), before the window takes on the
  // other sizes.
  ASSERT_TRUE(previewShown());
  // Narrow, the preview waits behind its tab: only the layout is awaited.
  test::expectFitsEverySize(
      *window_, [&] { settle(); },
      [&](const test::FitSize& size) { screenshot(std::string("fit_comanda_") + size.name); });
}

}  // namespace
}  // namespace comanda_page_test
}  // namespace pdv
