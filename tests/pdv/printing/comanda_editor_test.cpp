/*
 * Exercises the editor for printer ticket settings, from loading and editing through saving to
 * test prints. A container is wired to a real config file in a fake home directory, in-memory
 * preferences and a fake print client. Tests open an editor by printer id, or by "bluetooth",
 * change its draft through the notifier, and then look at the state, the file or preferences, and
 * the jobs the client received. The state holds a draft beside the saved settings, and being dirty
 * means that the two differ. The last tests cover leaving the editor and the page's tabs, banner
 * and buttons.
 */
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "base/time/virtual_time.h"
#include "core/models/json/json_text.h"
#include "core/providers/core_providers.h"
#include "core/store/preferences_service.h"
#include "pdv/chrome/chrome_sources.h"
#include "pdv/printing/bluetooth_comanda_notifier.h"
#include "pdv/printing/comanda_editor_notifier.h"
#include "pdv/printing/comanda_page_frame.h"
#include "pdv/printing/printer_config_notifier.h"
#include "pdv/printing/printer_config_service.h"
#include "tests/pdv/printing/fake_print_client.h"
#include "tests/support/log_capture.h"
#include "tests/support/main_loop_pump.h"

namespace pdv {
namespace comanda_editor_test {
namespace {

namespace fs = std::filesystem;
namespace json = boost::json;
using namespace std::chrono_literals;

// Three printers as the print client and older versions left them: odd
// stored values, a layout with keys the editor would not write, a printer
// without style or model.
constexpr const char* kComandaPrinters = R"({
  "lastModified": "2026-03-01T10:00:00.000Z",
  "settings": {},
  "printers": [
    {"id": "p1", "branch": "s-1", "name": "Cozinha", "model": "generic-58", "charset": "cp860",
     "paperSize": {"width": 58, "charsPerLine": 0, "leftMargin": 7},
     "prints": [{"type": "production", "quantity": 1}],
     "style": {"trailingFeed": 4, "dotLeaders": false},
     "layout": {"version": 1, "order": {"font": "normal",
                "blocks": {"title": {"size": "large"}, "attendant": {"show": false}}}}},
    {"id": "p2", "branch": "s-1", "name": "Caixa", "paperSize": {"width": 80, "charsPerLine": 48},
     "prints": [{"type": "order"}, {"type": "production"}, {"type": "order", "quantity": 2}]},
    {"id": "p3", "branch": "s-1", "name": "Bar", "model": "epson-tm-t20", "charset": "cp1252",
     "paperSize": {"width": 80, "charsPerLine": 42},
     "layout": {"version": 1, "production": {"font": "compact"}}}
  ]
})";

// Expected values are compared as parsed JSON, where the order of keys in an object does not
// matter. Where it does matter, keysOf is used.
json::value jsonOf(std::string_view text) {
  return parseJsonText(text);
}

// Keeps the object's own order, so comparing the result with a list checks both which keys were
// sent and their sequence.
std::vector<std::string> keysOf(const json::object& object) {
  std::vector<std::string> keys;
  for (const auto& entry : object) {
    keys.emplace_back(entry.key());
  }
  return keys;
}

// Stands in for the version provider and asks the client service of the container, so the answer
// comes from the fake client. The service is held in a local, which keeps it alive while the
// coroutine is suspended.
Task<std::optional<std::string>> comandaTestVersion(Ref ref) {
  auto service = ref.watch(printClientCliServiceProvider);
  co_return co_await service->getVersion();
}

// The order of the members matters. The fake client comes first because the file path is built
// from its home, the container follows the services it is given, and the subscriptions come last
// so that they are released before the container is destroyed.
class ComandaEditorTest : public ::testing::Test {
 protected:
  test::FakePrintClient fake_;
  test::LogCapture logs_;
  fs::path file_ = fake_.home().path() / ".config" / "Corvel" / "print-config.json";
  std::shared_ptr<PrinterConfigService> service_ = std::make_shared<PrinterConfigService>(file_);
  std::shared_ptr<PreferencesStore> preferences_ = PreferencesStore::inMemory();
  // Time for the client service is virtual, so its timers do not follow the real clock.
  std::shared_ptr<VirtualTime> time_ = std::make_shared<VirtualTime>();
  std::shared_ptr<PrintClientCliService> client_ = std::make_shared<PrintClientCliService>(time_);
  ProviderContainer c_{{
      overrideWithValue(printerConfigServiceProvider, service_),
      overrideWithValue(preferencesServiceProvider,
                        std::make_shared<PreferencesService>(preferences_)),
      overrideWithValue(printClientCliServiceProvider, client_),
      overrideWith(printClientVersionProvider, &comandaTestVersion),
  }};
  // Holds the listeners of opened editors until the end of the test, so that their state is not
  // dropped between two steps.
  std::vector<ProviderSubscription> watching_;

  void SetUp() override {
    // Opening a file for writing does not create its directories. The temporary stream closes at
    // the end of the next statement, so the text is on disk before a test reads it.
    fs::create_directories(file_.parent_path());
    std::ofstream(file_) << kComandaPrinters;
  }

  // Reads the disk again at each call and bypasses the service, so it shows what was really
  // written.
  json::object fileJson() const {
    std::ifstream in(file_);
    return parseJsonText(std::string(std::istreambuf_iterator<char>(in), {})).as_object();
  }
  json::object filePrinter(std::string_view id) const {
    // The parsed file is kept in a local because the loop walks over an array inside it.
    const json::object file = fileJson();
    for (const auto& printer : file.at("printers").as_array()) {
      if (printer.at("id").as_string() == id) {
        return printer.as_object();
      }
    }
    // Throwing makes a wrong id fail clearly instead of comparing against an empty object.
    throw std::runtime_error("no printer in the file");
  }

  // The editor of a printer, kept alive as a screen would, once loaded.
  ComandaEditorNotifier& open(const std::string& key) {
    // Listening comes before waiting, so the editor is in use while it loads. Loading also ends on
    // an error, so this returns normally for an unknown id and the caller checks current().
    watching_.push_back(c_.listen(comandaEditorProvider(key), [](const auto&) {}));
    EXPECT_TRUE(test::pumpUntil([&] { return !c_.read(comandaEditorProvider(key)).isLoading(); }));
    return c_.read(comandaEditorProvider(key).notifier());
  }
  AsyncValue<ComandaEditorState> current(const std::string& key) {
    return c_.read(comandaEditorProvider(key));
  }
  // Returns a copy: a state kept by a test does not follow later edits and has to be read again.
  // Use it for editors that loaded; current() is the one for errors.
  ComandaEditorState state(const std::string& key) { return current(key).value(); }

  template <class T>
  T run(Task<T> task) {
    return test::runToCompletion(std::move(task));
  }
};

TEST_F(ComandaEditorTest, LoadsStoredSettingsCleanedAndClamped) {
  open("p1");
  const ComandaEditorState p1 = state("p1");
  EXPECT_FALSE(p1.bluetooth);
  EXPECT_EQ(p1.name, "Cozinha");
  EXPECT_EQ(p1.vias, std::vector<std::string>{"production"});
  EXPECT_EQ(p1.draft.cols, 32);  // none stored on 58 mm paper
  // The file holds 7; the margin is limited to 4 on loading.
  EXPECT_EQ(p1.draft.leftMargin, 4);
  EXPECT_EQ(p1.draft.trailingFeed, 4);
  EXPECT_FALSE(p1.draft.dotLeaders);
  EXPECT_EQ(p1.draft.charset, "cp860");
  EXPECT_EQ(p1.draft.model, "generic-58");
  // The font "normal" and a size the title does not offer are dropped.
  EXPECT_EQ(p1.draft.layout,
            jsonOf(R"({"order": {"blocks": {"attendant": {"show": false}}}, "version": 1})"));
  // Cleaning is not an edit: the saved side of the state holds the cleaned values too, so opening
  // a printer with odd settings does not ask for a save.
  EXPECT_FALSE(p1.dirty());
  // The sources are the other printers, in file order and without the open one. "p2" is listed
  // although it has no layout of its own.
  ASSERT_EQ(p1.sources.size(), 2u);
  EXPECT_EQ(p1.sources[0].id, "p2");
  EXPECT_EQ(p1.sources[1].layout, jsonOf(R"({"version": 1, "production": {"font": "compact"}})"));
  // Positions 5 and 6 depend on the order of the blocks, so a block added ahead of them shifts
  // these two checks.
  EXPECT_FALSE(p1.blocks("order")[5].second.show);                     // attendant
  EXPECT_EQ(p1.blocks("production")[6].second.size, BlockSize::tall);  // items at 32 columns

  open("p2");
  const ComandaEditorState p2 = state("p2");
  // The file names "order" twice for this printer; it appears once here.
  EXPECT_EQ(p2.vias, (std::vector<std::string>{"order", "production"}));
  // The default feed of a printer in the file without a style; the Bluetooth printer starts with 5
  // instead.
  EXPECT_EQ(p2.draft.trailingFeed, 6);
  EXPECT_TRUE(p2.draft.dotLeaders);
  EXPECT_EQ(p2.draft.model, std::nullopt);
  EXPECT_EQ(p2.draft.layout, json::object());

  // An id that is not in the file ends in an error state with a message for the user, and not in
  // an empty editor.
  open("gone");
  EXPECT_TRUE(current("gone").hasError());
  EXPECT_EQ(current("gone").errorMessage(), "Esta impressora não existe mais.");
}

TEST_F(ComandaEditorTest, SettersClampAndOnlyRealChangesMakeTheDraftDirty) {
  ComandaEditorNotifier& editor = open("p2");
  // Pairs a setter call with the draft field it should change, so one loop can check limits on
  // different fields.
  struct Case {
    const char* name;
    std::function<void()> change;
    std::function<std::int64_t(const ComandaSettings&)> read;
    std::int64_t expected;
  };
  const auto cols = [](const ComandaSettings& s) { return s.cols; };
  const auto feed = [](const ComandaSettings& s) { return s.trailingFeed; };
  const auto margin = [](const ComandaSettings& s) { return s.leftMargin; };
  // Values outside a range move to its nearest end: columns 24 to 64, feed 3 to 10, margin 0 to 4.
  for (const Case& c : std::vector<Case>{
           {"cols 10", [&] { editor.setCols(10); }, cols, 24},
           {"cols 80", [&] { editor.setCols(80); }, cols, 64},
           {"feed 0", [&] { editor.setTrailingFeed(0); }, feed, 3},
           {"feed 20", [&] { editor.setTrailingFeed(20); }, feed, 10},
           {"margin -1", [&] { editor.setLeftMargin(-1); }, margin, 0},
           {"margin 9", [&] { editor.setLeftMargin(9); }, margin, 4},
       }) {
    c.change();
    EXPECT_EQ(c.read(state("p2").draft), c.expected) << c.name;
    // Returns to the saved settings, so a case does not start from the value left by the one
    // before.
    editor.discard();
  }

  // The model brings its paper along: 80 mm and 48 columns become 58 mm and 32.
  editor.setModel("generic-58");
  EXPECT_EQ(state("p2").draft.width, 58);
  EXPECT_EQ(state("p2").draft.cols, 32);
  editor.discard();
  // An unknown model is ignored and leaves no trace in the draft.
  editor.setModel("no-such-model");
  EXPECT_FALSE(state("p2").dirty());

  // No code page stored is cp850: naming it, or an unknown id, is no change.
  for (const char* same : {"cp850", "latin1"}) {
    editor.setCharset(same);
    EXPECT_FALSE(state("p2").dirty()) << same;
  }
  editor.setCharset("cp1252");
  EXPECT_TRUE(state("p2").dirty());
  editor.discard();

  editor.setValue("order", "attendant", "show", false);
  EXPECT_TRUE(state("p2").dirty());
  EXPECT_EQ(state("p2").focusBlock, "attendant");
  // Choosing the default again removes the entry from the layout instead of storing "true". The
  // draft then equals the saved settings, so the editor is clean although two edits were made.
  editor.setValue("order", "attendant", "show", true);
  EXPECT_FALSE(state("p2").dirty());
  editor.setCompactFont("production", true);
  // The font belongs to the whole copy and not to a block, so the focus left by the previous edit
  // is cleared.
  EXPECT_EQ(state("p2").focusBlock, std::nullopt);
  EXPECT_TRUE(state("p2").compactFont("production"));
  // The compact font was the one change to this copy, so resetting it restores the saved state.
  editor.resetVia("production");
  EXPECT_FALSE(state("p2").dirty());

  // Copies the layout as it was cleaned on loading; the font "normal" and the title size stored in
  // the file do not come along.
  editor.copyFrom("p1");
  EXPECT_EQ(state("p2").draft.layout,
            jsonOf(R"({"order": {"blocks": {"attendant": {"show": false}}}, "version": 1})"));
  EXPECT_THROW(editor.copyFrom("p9"), std::invalid_argument);
}

TEST_F(ComandaEditorTest, SavingTwiceWritesOnceAndEditsDuringTheSaveStayUnsaved) {
  ComandaEditorNotifier& editor = open("p1");
  // The stored "show": false is taken out, which is why the layout expected in the file has no
  // "order" part.
  editor.setValue("order", "attendant", "show", true);  // back to the default
  editor.setValue("production", "items", "size", "large");

  Task<void> first = editor.save();
  // Already true before the task has been run to its end, so the page can lock its buttons at
  // once.
  EXPECT_TRUE(state("p1").saving);
  // The running save took its settings when it was called: the file gets 32 columns, and 40
  // remains in the draft as unsaved.
  editor.setCols(40);  // typed while the file is written
  // Joins the save that is running instead of starting its own, so it ends with that one.
  Task<void> second = editor.applyToAll();
  run(std::move(first));
  run(std::move(second));

  const json::object p1 = filePrinter("p1");
  EXPECT_EQ(p1.at("layout"),
            jsonOf(R"({"production": {"blocks": {"items": {"size": "large"}}}, "version": 1})"));
  // The margin of 7 was limited when the printer was loaded, and saving puts the 4 into the file.
  EXPECT_EQ(p1.at("paperSize"), jsonOf(R"({"width": 58, "charsPerLine": 32, "leftMargin": 4})"));
  EXPECT_EQ(p1.at("style").at("trailingFeed"), 4);
  EXPECT_EQ(p1.at("style").at("dotLeaders"), false);
  EXPECT_EQ(p1.at("charset"), "cp860");
  EXPECT_EQ(p1.at("model"), "generic-58");
  // The joined request did not apply the layout to the others.
  EXPECT_EQ(filePrinter("p3").at("layout"),
            jsonOf(R"({"version": 1, "production": {"font": "compact"}})"));

  const ComandaEditorState after = state("p1");
  EXPECT_FALSE(after.saving);
  // The saved side becomes what was written and not the draft of this moment. Taking the draft
  // would hide the 40 columns that are still unsaved.
  EXPECT_EQ(after.saved.cols, 32);
  EXPECT_EQ(after.draft.cols, 40);
  EXPECT_TRUE(after.dirty());
  // With no save in flight a new one starts and writes the later edit.
  run(editor.save());
  EXPECT_EQ(filePrinter("p1").at("paperSize").at("charsPerLine"), 40);
  EXPECT_FALSE(state("p1").dirty());
}

TEST_F(ComandaEditorTest, ApplyToAllGivesTheOthersOnlyTheLayout) {
  ComandaEditorNotifier& editor = open("p2");
  editor.setCompactFont("order", true);
  // Changes the model of "p2" itself. The others must not receive it, and "p3" is the one that
  // shows this, since "p1" has the same model already.
  editor.setModel("generic-58");
  run(editor.applyToAll());

  const json::value layout = jsonOf(R"({"order": {"font": "compact"}, "version": 1})");
  for (const char* id : {"p1", "p2", "p3"}) {
    EXPECT_EQ(filePrinter(id).at("layout"), layout) << id;
  }
  const json::object p1 = filePrinter("p1");
  EXPECT_EQ(p1.at("model"), "generic-58");
  EXPECT_EQ(p1.at("charset"), "cp860");
  // Still the raw 7 from the file: the record of another printer is not cleaned or limited when
  // its layout is replaced.
  EXPECT_EQ(p1.at("paperSize").at("leftMargin"), 7);
  const json::object p3 = filePrinter("p3");
  EXPECT_EQ(p3.at("model"), "epson-tm-t20");
  EXPECT_EQ(p3.at("paperSize").at("charsPerLine"), 42);
  EXPECT_EQ(filePrinter("p2").at("model"), "generic-58");

  const ComandaEditorState after = state("p2");
  EXPECT_FALSE(after.dirty());
  // The list of sources follows the save, so copying from another printer right afterwards gives
  // the new layout without reloading.
  for (const ComandaCopySource& source : after.sources) {
    EXPECT_EQ(source.layout, layout) << source.id;
  }
}

TEST_F(ComandaEditorTest, AFailedSaveKeepsTheDraftUnsaved) {
  ComandaEditorNotifier& editor = open("p2");
  editor.setDotLeaders(false);
  // Deleted through the printer list and not through the editor, which keeps its draft and learns
  // of it when it saves.
  run(c_.read(printerConfigNotifierProvider.notifier()).deletePrinter("p2"));
  EXPECT_THROW(run(editor.save()), PrinterNotFound);
  // The flag is cleared on failure as well; left set, it would keep the save button disabled. The
  // draft survives, so the user's changes are not lost.
  EXPECT_FALSE(state("p2").saving);
  EXPECT_TRUE(state("p2").dirty());
  // Ends normally after the failed save: the error went to the caller of save() and is not raised
  // a second time here.
  run(editor.settled());
  // A test print names the vanished printer.
  EXPECT_THROW(run(editor.printHighlights()), ComandaPrinterNotFound);
}

TEST_F(ComandaEditorTest, TestPrintsSendTheDraftAsLayoutTestJobs) {
  ComandaEditorNotifier& editor = open("p1");
  // The file holds 4 for this printer, so the 8 expected in the payloads below can come from the
  // draft alone.
  editor.setTrailingFeed(8);  // unsaved: the test shows the draft

  EXPECT_EQ(run(editor.printTest("order", ComandaSample::delivery)), ComandaPrintOutcome::sent);
  EXPECT_EQ(run(editor.printTest("production", ComandaSample::tableBill)),
            ComandaPrintOutcome::sent);
  EXPECT_EQ(run(editor.printHighlights()), ComandaPrintOutcome::sent);
  EXPECT_EQ(run(editor.printCharsetSheet()), ComandaPrintOutcome::sent);

  const auto calls = fake_.jobCalls();
  ASSERT_EQ(calls.size(), 4u);
  for (const auto& call : calls) {
    EXPECT_EQ(call.at("type"), "layout-test");
  }
  const json::object& sample = calls[0].at("payload").as_object();
  // Compares the sequence as well as the set of keys, so moving a field in the payload fails here.
  EXPECT_EQ(keysOf(sample),
            (std::vector<std::string>{"printerId", "via", "layout", "paperSize", "trailingFeed",
                                      "charset", "dotLeaders", "order"}));
  EXPECT_EQ(sample.at("printerId"), "p1");
  EXPECT_EQ(sample.at("via"), "order");
  EXPECT_EQ(sample.at("trailingFeed"), 8);
  EXPECT_EQ(sample.at("charset"), "cp860");
  EXPECT_EQ(sample.at("dotLeaders"), false);
  EXPECT_EQ(sample.at("paperSize"),
            jsonOf(R"({"width": 58, "charsPerLine": 32, "leftMargin": 4})"));
  EXPECT_EQ(sample.at("layout"), state("p1").draft.layout);
  // The sample order goes out unchanged, as the same JSON the sample helper gives.
  EXPECT_EQ(sample.at("order"), comandaSampleOrderJson(ComandaSample::delivery));

  // The kitchen copy has no table bill: the table order goes instead.
  const json::object& kitchen = calls[1].at("payload").as_object();
  EXPECT_EQ(kitchen.at("via"), "production");
  EXPECT_EQ(kitchen.at("order").at("id"), "o-mesa-exemplo");
  EXPECT_FALSE(kitchen.contains("bill"));

  // The highlights sheet names a "sample" in place of "via" and carries no order.
  EXPECT_EQ(keysOf(calls[2].at("payload").as_object()),
            (std::vector<std::string>{"printerId", "sample", "layout", "paperSize", "trailingFeed",
                                      "charset", "dotLeaders"}));
  EXPECT_EQ(calls[2].at("payload").at("sample"), "highlights");
  // The comparison is exact: the charset sheet has no charset, layout or dot leaders, just the
  // printer, the paper and the feed.
  EXPECT_EQ(calls[3].at("payload"), jsonOf(R"({"printerId": "p1", "sample": "charset",
                       "paperSize": {"width": 58, "charsPerLine": 32, "leftMargin": 4},
                       "trailingFeed": 8})"));

  // Without a code page, none is sent.
  ComandaEditorNotifier& caixa = open("p2");
  EXPECT_EQ(run(caixa.printTest("order", ComandaSample::table)), ComandaPrintOutcome::sent);
  EXPECT_FALSE(fake_.jobCalls().back().at("payload").as_object().contains("charset"));
}

// Versions change between two prints of one open editor and the outcome follows, so the answer for
// the first print must not be kept for the next.
TEST_F(ComandaEditorTest, TheTableBillWaitsForAPrintClientThatPrintsIt) {
  ComandaEditorNotifier& editor = open("p2");
  struct Case {
    const char* version;
    ComandaPrintOutcome outcome;
  };
  // 1.8.9 is too old and 1.9.0 is accepted, also with spaces around it, a leading "v" and the line
  // break of the client's output.
  for (const Case& c : {Case{"1.8.9", ComandaPrintOutcome::printClientOutdated},
                        Case{" v1.9.0 ", ComandaPrintOutcome::sent}}) {
    fake_.scenario({{"version", {{"stdout", std::string(c.version) + "\n"}}}});
    // The fake gathers calls over the whole test, so the check looks at the growth and not at the
    // total.
    const std::size_t before = fake_.jobCalls().size();
    EXPECT_EQ(run(editor.printTest("order", ComandaSample::tableBill)), c.outcome) << c.version;
    const auto jobs = fake_.jobCalls();
    if (c.outcome == ComandaPrintOutcome::sent) {
      ASSERT_EQ(jobs.size(), before + 1);
      // A table bill travels under its own key and takes the place of the order.
      EXPECT_EQ(jobs.back().at("payload").at("bill"), comandaSampleTableBillJson());
      EXPECT_FALSE(jobs.back().at("payload").as_object().contains("order"));
    } else {
      EXPECT_EQ(jobs.size(), before) << c.version;
    }
  }

  // A client that exits with a code other than zero gives a failed outcome and not an exception.
  fake_.jobs({{"exit", 2}});
  EXPECT_EQ(run(editor.printHighlights()), ComandaPrintOutcome::failed);
  // Without a client there is no version to read. The table bill, which checks the version first,
  // reports it as outdated, while the charset sheet just fails.
  fake_.uninstall();
  EXPECT_EQ(run(editor.printCharsetSheet()), ComandaPrintOutcome::failed);
  EXPECT_EQ(run(editor.printTest("order", ComandaSample::tableBill)),
            ComandaPrintOutcome::printClientOutdated);
}

// The limit is inclusive: 1.8.4 passes and 1.8.3 does not. Surrounding spaces and a leading "v"
// are ignored, and a version that is absent or empty counts as unsupported.
TEST(ComandaTestPrintVersions, LayoutTestsNeedVersion184) {
  struct Case {
    std::optional<std::string> version;
    bool supported;
  };
  for (const Case& c :
       {Case{std::nullopt, false}, Case{"1.8.4", true}, Case{"  v1.8.4 ", true},
        Case{"1.9.0", true}, Case{"1.8.3", false}, Case{"v1.8.3", false}, Case{"", false}}) {
    EXPECT_EQ(ComandaTestPrint::supportsLayoutTest(c.version), c.supported)
        << c.version.value_or("(none)");
  }
}

TEST_F(ComandaEditorTest, TheBluetoothPrinterUsesItsPreferences) {
  // This key selects the printer kept in the preferences; it is not an id from the printer file.
  open("bluetooth");
  const ComandaEditorState fresh = state("bluetooth");
  EXPECT_TRUE(fresh.bluetooth);
  EXPECT_EQ(fresh.name, "Impressora Bluetooth");
  // Nothing is stored yet, so these are the defaults, and width and columns go with this model.
  EXPECT_EQ(fresh.draft.model, "xprinter-58");
  EXPECT_EQ(fresh.draft.width, 58);
  EXPECT_EQ(fresh.draft.cols, 32);
  EXPECT_EQ(fresh.draft.trailingFeed, 5);
  EXPECT_TRUE(fresh.draft.dotLeaders);
  EXPECT_EQ(fresh.vias, (std::vector<std::string>{"order", "production"}));
  // Printers from the file are not offered as sources to the Bluetooth printer.
  EXPECT_TRUE(fresh.sources.empty());

  ComandaEditorNotifier& editor = c_.read(comandaEditorProvider("bluetooth").notifier());
  editor.setValue("order", "footer", "showThanks", false);
  editor.setLeftMargin(9);
  editor.setTrailingFeed(7);
  run(editor.save());
  // The settings are split over two preferences: model, layout, width and margin in this one, feed
  // and dot leaders in the style. The margin of 9 was limited to 4 by the setter.
  EXPECT_EQ(jsonOf(*preferences_->getString("bluetooth_printer_layout")),
            jsonOf(R"({"model": "xprinter-58",
                       "layout": {"order": {"blocks": {"footer": {"showThanks": false}}}, "version": 1},
                       "charsPerLine": 32, "leftMargin": 4})"));
  const json::value style = jsonOf(*preferences_->getString("bluetooth_printer_style"));
  EXPECT_EQ(style.at("trailingFeed"), 7);
  EXPECT_EQ(style.at("dotLeaders"), true);
  EXPECT_FALSE(state("bluetooth").dirty());

  // Nothing reaches a Bluetooth printer on this system.
  EXPECT_EQ(run(editor.printTest("production", ComandaSample::delivery)),
            ComandaPrintOutcome::failed);
  EXPECT_EQ(run(editor.printCharsetSheet()), ComandaPrintOutcome::failed);
  // The print client was not called either, so a failed Bluetooth test does not come out on one of
  // the other printers.
  EXPECT_TRUE(fake_.jobCalls().empty());
}

TEST_F(ComandaEditorTest, StoredBluetoothSettingsReadLeniently) {
  // Several values are damaged in different ways, and each falls back alone: the text "32" and the
  // list used as layout are dropped while the model beside them is kept.
  preferences_->setString("bluetooth_printer_layout",
                          R"({"model": "epson-tm-t20", "charsPerLine": "32", "layout": [1]})");
  preferences_->setString("bluetooth_printer_style", "{not json");
  // The name is trimmed before it becomes the title of the editor.
  preferences_->setString("bt_printer_device", R"({"name": "  MPT-II  ", "address": "AA"})");
  open("bluetooth");
  const ComandaEditorState loaded = state("bluetooth");
  EXPECT_EQ(loaded.draft.cols, 48);  // the model's: the text "32" reads as absent
  EXPECT_EQ(loaded.draft.width, 80);
  EXPECT_EQ(loaded.draft.layout, json::object());
  // The style cannot be parsed, so the default feed applies and a message goes to the log; loading
  // itself does not fail.
  EXPECT_EQ(loaded.draft.trailingFeed, 5);
  EXPECT_EQ(loaded.name, "MPT-II");
  EXPECT_TRUE(logs_.contains("Bluetooth printer style is unreadable: "));

  // Pairing another device forgets all but the layout; the same one nothing.
  auto& comandas = c_.read(bluetoothComandaProvider.notifier());
  // Gives the settings a model and a width, so that there is something to lose besides the layout.
  run(comandas.save(BluetoothComanda{
      .model = "generic-58", .layout = json::object{{"version", 1}}, .charsPerLine = 30}));
  // Equal addresses mean the same device, and the settings stay as they were.
  run(comandas.pairedChanged("AA", "AA"));
  EXPECT_EQ(c_.read(bluetoothComandaProvider).model, "generic-58");
  run(comandas.pairedChanged("BB", "AA"));
  EXPECT_EQ(c_.read(bluetoothComandaProvider),
            (BluetoothComanda{.layout = json::object{{"version", 1}}}));
  // The reset is stored as well: without this the old model and width would return with the next
  // container.
  EXPECT_EQ(jsonOf(*preferences_->getString("bluetooth_printer_layout")),
            jsonOf(R"({"layout": {"version": 1}})"));
}

TEST_F(ComandaEditorTest, LeavingWithUnsavedChangesAsksFirst) {
  int asked = 0;
  // Makes a callback with a fixed answer. The answer is captured by value because the parameter is
  // gone when the callback runs, while the counter is shared by reference.
  const auto answer = [&asked](bool yes) {
    return [&asked, yes]() -> Task<bool> {
      ++asked;
      return ready(yes);
    };
  };
  // No editor is open yet, so there is nothing to lose: leaving is allowed without a question,
  // although the answer would have been no.
  EXPECT_TRUE(run(confirmLeaveComanda(c_, "p2", answer(false))));
  ComandaEditorNotifier& editor = open("p2");
  EXPECT_TRUE(run(confirmLeaveComanda(c_, "p2", answer(false))));
  EXPECT_EQ(asked, 0);

  editor.setCols(30);
  // Refusing keeps the user on the page with the draft untouched.
  EXPECT_FALSE(run(confirmLeaveComanda(c_, "p2", answer(false))));
  EXPECT_TRUE(state("p2").dirty());
  // Agreeing also discards the draft, so the editor is clean afterwards.
  EXPECT_TRUE(run(confirmLeaveComanda(c_, "p2", answer(true))));
  EXPECT_EQ(asked, 2);
  EXPECT_FALSE(state("p2").dirty());

  // A save in flight is waited for: a draft it saved is not asked about.
  editor.setCols(30);
  Task<void> saving = editor.save();
  // The answer would be no, yet leaving is allowed and the counter stays at 2: the draft was clean
  // by the time the save had ended.
  EXPECT_TRUE(run(confirmLeaveComanda(c_, "p2", answer(false))));
  EXPECT_EQ(asked, 2);
  run(std::move(saving));
}

TEST_F(ComandaEditorTest, ThePageFrameFollowsTheStateAndThePrintClient) {
  open("p1");
  // A copy, edited by hand below to reach states such as a save in flight; the editor itself does
  // not see these changes.
  ComandaEditorState kitchenOnly = state("p1");
  // This printer makes the production copy alone, so the page starts on that tab instead of the
  // order tab.
  EXPECT_EQ(comandaFirstTab(kitchenOnly), ComandaTab::production);
  open("p2");
  EXPECT_EQ(comandaFirstTab(state("p2")), ComandaTab::order);

  using Version = AsyncValue<std::optional<std::string>>;
  struct BannerCase {
    const char* name;
    Version version;
    bool allowed;
    std::optional<std::string> banner;
  };
  // Tests are allowed once a recent enough version is known. While the version is being asked for
  // they stay off without a banner, so no warning flashes up during loading.
  for (const BannerCase& c : std::vector<BannerCase>{
           {"asking", Version::loading(), false, std::nullopt},
           {"1.8.4", Version::data("1.8.4"), true, std::nullopt},
           {"missing", Version::data(std::nullopt), false,
            "Instale o print client para imprimir os testes."},
           {"old", Version::data("1.8.0"), false,
            "Atualize o print client para a comanda sair como na prévia. Os testes de impressão "
            "ficam desligados até lá."},
           {"failed", Version::failure(std::runtime_error("x")), false,
            "Não foi possível verificar o print client. Os testes de impressão ficam desligados."},
       }) {
    EXPECT_EQ(comandaTestPrintsAllowed(false, c.version), c.allowed) << c.name;
    EXPECT_EQ(comandaUpdateBanner(false, c.version), c.banner) << c.name;
    // With the first argument true the version has no effect: prints are allowed and no banner
    // shows, even after a failed check.
    EXPECT_TRUE(comandaTestPrintsAllowed(true, c.version)) << c.name;
    EXPECT_EQ(comandaUpdateBanner(true, c.version), std::nullopt) << c.name;
  }

  // Nothing has been changed and the printer tab belongs to no copy, so printing, reset, save and
  // discard are off. Copying is offered because other printers exist.
  ComandaPageActions clean = comandaPageActions(kitchenOnly, ComandaTab::printer, true, true);
  EXPECT_FALSE(clean.testPrintEnabled);
  EXPECT_FALSE(clean.resetEnabled);
  EXPECT_FALSE(clean.saveEnabled);
  EXPECT_FALSE(clean.discardEnabled);
  EXPECT_TRUE(clean.copyShown);
  // 40 against the saved 32 makes the copy dirty, so it is the running save alone that disables
  // the save button until the flag is cleared below.
  kitchenOnly.draft.cols = 40;
  kitchenOnly.saving = true;
  const ComandaPageActions saving = comandaPageActions(kitchenOnly, ComandaTab::order, true, false);
  EXPECT_TRUE(saving.testPrintEnabled);
  EXPECT_FALSE(saving.saveEnabled);
  EXPECT_FALSE(saving.applyAllEnabled);
  EXPECT_EQ(saving.saveLabel, "Salvando…");
  kitchenOnly.saving = false;
  EXPECT_TRUE(comandaPageActions(kitchenOnly, ComandaTab::order, true, false).saveEnabled);
  // With no other printer left there is nothing to copy from, and the action disappears.
  kitchenOnly.sources.clear();
  EXPECT_FALSE(comandaPageActions(kitchenOnly, ComandaTab::order, true, false).copyShown);

  // The production copy has no bill and falls back to the table order, in line with what the test
  // print sends.
  EXPECT_EQ(comandaSampleForVia("production", ComandaSample::tableBill), ComandaSample::table);
  EXPECT_EQ(comandaSampleForVia("order", ComandaSample::tableBill), ComandaSample::tableBill);
  // One other printer gets the singular wording; from two on the message states the number.
  EXPECT_NE(comandaApplyAllMessage(1).find("substituir a da outra impressora."), std::string::npos);
  EXPECT_NE(comandaApplyAllMessage(2).find("substituir a das outras 2 impressoras."),
            std::string::npos);
  EXPECT_EQ(comandaResetToast("production"), "Cozinha voltou ao padrão. Salve para manter.");
}

}  // namespace
}  // namespace comanda_editor_test
}  // namespace pdv
