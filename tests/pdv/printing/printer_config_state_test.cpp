/*
 * Exercises the printer configuration file, and the state built on it, against a real file in a
 * temporary home directory. The shared fixture gives each test the service, raw views of the file
 * and its folder, and a container that uses that same service, so what the notifier shows can be
 * compared with what reached the disk. Service tests call load and save directly. Notifier tests
 * load the state first and then run changes as tasks on the pumped main loop. The last test calls
 * the static edit function on a config in memory, with no file or task involved.
 */
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/providers/providers.h"
#include "base/time/virtual_time.h"
#include "core/models/json/json_text.h"
#include "core/providers/time_providers.h"
#include "pdv/printing/printer_config_notifier.h"
#include "pdv/printing/printer_config_service.h"
#include "tests/support/log_capture.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/temp_home.h"

namespace pdv {
namespace printer_config_state_test {
namespace {

namespace fs = std::filesystem;
using boost::json::object;
using test::runToCompletion;
using namespace std::chrono_literals;

// A file the print client wrote: one printer with ticket settings, keys of
// its own around ours, and the managed keys the application stopped writing.
constexpr const char* kClientFile = R"({
  "clientToken": {"id": 7, "scopes": ["print"]},
  "version": "1.0.0",
  "lastModified": "2026-03-01T10:00:00.000Z",
  "mode": "standalone",
  "credentials": {"user": "x"},
  "stores": ["s-1"],
  "settings": {},
  "printers": [
    {"id": "p1", "branch": "s-1", "name": "Cozinha", "paperSize": {"width": 80},
     "model": "epson-tm20", "charset": "cp860", "layout": {"version": 1, "order": {"font": "compact"}}},
    {"id": "p2", "branch": "s-1", "name": "Caixa", "paperSize": {"width": 58}}
  ],
  "updateAvailable": false,
  "queueDepth": 3
})";

// Member order matters: file_ is computed from home_, and service_ is given file_, so each must be
// declared after the one it uses. Destruction runs the other way, so the fixture lets go of the
// service before the temporary home.
class PrinterConfigStateTest : public ::testing::Test {
 protected:
  test::TempHome home_;
  test::LogCapture logs_;
  fs::path file_ = home_.path() / ".config" / "Corvel" / "print-config.json";

  // The folder has to exist first, since an ofstream creates no directories and would fail
  // silently. Binary mode keeps the bytes as given, which the exact text comparisons rely on. The
  // temporary stream closes, and so flushes, at the end of its statement.
  void writeFile(const std::string& text) {
    fs::create_directories(file_.parent_path());
    std::ofstream(file_, std::ios::binary) << text;
  }
  // Gives the raw bytes, so a test can tell an untouched file from one rewritten with equal
  // content. A missing file reads as an empty string, because the stream state is not checked.
  std::string fileText() const {
    std::ifstream in(file_, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }
  object fileJson() const { return parseJsonText(fileText()).as_object(); }
  // Boost.JSON iterates an object in insertion order, which after parsing is the order of the
  // text, so the result also shows where each key stands in the file.
  std::vector<std::string> keysOfFile() const {
    std::vector<std::string> keys;
    for (const auto& entry : fileJson()) {
      keys.emplace_back(entry.key());
    }
    return keys;
  }
  // Sorted because directory_iterator promises no order. Comparing the list with a single name
  // shows that no temporary file stayed beside the config.
  std::vector<fs::path> folderEntries() const {
    std::vector<fs::path> names;
    for (const auto& entry : fs::directory_iterator(file_.parent_path())) {
      names.push_back(entry.path().filename());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  // The container receives this same object, so a hook set here also acts on the saves the
  // notifier makes.
  std::shared_ptr<PrinterConfigService> service_ = std::make_shared<PrinterConfigService>(file_);

  ProviderContainer container() {
    return ProviderContainer({overrideWithValue(printerConfigServiceProvider, service_)});
  }
  // Fetched anew at each use, so no test holds a reference to the notifier across an invalidate.
  static PrinterConfigNotifier& notifier(ProviderContainer& c) {
    return c.read(printerConfigNotifierProvider.notifier());
  }
  // Pumps the main loop until the first config is there. A change asked for earlier fails with
  // std::logic_error, which is why some tests call this and ignore the result.
  static PrinterConfig loaded(ProviderContainer& c) {
    return runToCompletion(notifier(c).current());
  }
};

TEST_F(PrinterConfigStateTest, SavesKeepTheClientsKeysAndDropTheRetiredManagedOnes) {
  writeFile(kClientFile);
  PrinterConfigLoad load = service_->load();
  ASSERT_EQ(load.source, PrinterConfigLoad::Source::file);
  const UtcTime before = load.config.lastModified;

  // The second round saves over a file the first one wrote, so keys that a repeated save
  // duplicates, moves or loses would show. save also updates the config it is given, as the newer
  // lastModified below proves.
  for (int round = 0; round < 2; ++round) {
    service_->save(load.config);
  }
  EXPECT_GT(load.config.lastModified, before);
  // The client's own keys come first in their old order, then the managed ones. Of the keys in
  // kClientFile, mode, credentials and stores are the ones that disappear.
  EXPECT_EQ(keysOfFile(),
            (std::vector<std::string>{"clientToken", "queueDepth", "version", "lastModified",
                                      "settings", "printers", "updateAvailable"}));
  const object saved = fileJson();
  EXPECT_EQ(saved.at("clientToken"), parseJsonText(R"({"id": 7, "scopes": ["print"]})"));
  EXPECT_EQ(saved.at("queueDepth"), 3);
  // Nineteen characters: a brace, a newline, two spaces, the quoted key (13), a colon and a space.
  // This pins the indented layout, which a parsed comparison would miss.
  EXPECT_EQ(fileText().substr(0, 19), "{\n  \"clientToken\": ");
  // Written privately and without leftovers in the folder.
  EXPECT_EQ((fs::status(file_).permissions() & fs::perms::all),
            fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(folderEntries(), std::vector<fs::path>{"print-config.json"});
  // What the file holds reads back as what was saved.
  const PrinterConfigLoad again = service_->load();
  EXPECT_EQ(again.config.toJson(), load.config.toJson());
}

TEST_F(PrinterConfigStateTest, LoadFallsBackToTheDefaultsWithoutTouchingTheFile) {
  struct Case {
    const char* name;
    // nullopt stands for no file at all, which gives another source than a file with bad text.
    std::optional<std::string> text;
    PrinterConfigLoad::Source source;
  };
  // The last text is valid JSON, yet without lastModified the whole load counts as unreadable; the
  // gap is not filled with a default.
  const std::vector<Case> cases = {
      {"no file", std::nullopt, PrinterConfigLoad::Source::missing},
      {"broken JSON", "{\"printers\": [", PrinterConfigLoad::Source::unreadable},
      {"an array", "[1, 2]", PrinterConfigLoad::Source::unreadable},
      {"no lastModified", R"({"settings": {}, "printers": []})",
       PrinterConfigLoad::Source::unreadable},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // remove returns false instead of throwing when there is nothing to remove, so the first case
    // gets through although no file was written yet.
    fs::remove(file_);
    if (c.text) {
      writeFile(*c.text);
    }
    const PrinterConfigLoad load = service_->load();
    EXPECT_EQ(load.source, c.source);
    EXPECT_TRUE(load.config.printers.empty());
    // None of the texts holds a version, so this value comes from the defaults.
    EXPECT_EQ(load.config.version, "1.0.0");
    EXPECT_EQ(fs::exists(file_), c.text.has_value());
    if (c.text) {
      EXPECT_EQ(fileText(), *c.text);
    }
  }
  EXPECT_TRUE(logs_.contains(spdlog::level::warn, "print-config.json parse failed"));
}

// A broken file loads as the defaults, so a plain save would replace text that might still be
// recovered by hand. The old bytes therefore have to survive under another name in the same
// folder.
TEST_F(PrinterConfigStateTest, AnUnreadableFileIsKeptAsideBeforeTheFirstSave) {
  writeFile("{\"printers\": [ {\"id\": \"p1\"");
  auto c = container();
  ASSERT_TRUE(loaded(c).printers.empty());
  ASSERT_TRUE(notifier(c).lastLoad()->preserveFileBeforeSave());

  runToCompletion(notifier(c).addPrinter(Printer("p9", "s-1", "Bar")));

  ASSERT_TRUE(notifier(c).setAsideFile().has_value());
  const fs::path aside = *notifier(c).setAsideFile();
  EXPECT_EQ(aside.parent_path(), file_.parent_path());
  EXPECT_TRUE(aside.filename().string().starts_with("print-config.json.corrupt-"));
  std::ifstream kept(aside);
  std::ostringstream keptText;
  keptText << kept.rdbuf();
  EXPECT_EQ(keptText.str(), "{\"printers\": [ {\"id\": \"p1\"");
  // One printer and not two: the change starts from the empty defaults, and nothing is salvaged
  // from the cut-off p1 entry.
  EXPECT_EQ(fileJson().at("printers").as_array().size(), 1u);
  EXPECT_EQ(notifier(c).lastLoad()->source, PrinterConfigLoad::Source::file);
  EXPECT_TRUE(logs_.contains(spdlog::level::warn, "kept as"));
}

TEST_F(PrinterConfigStateTest, AFailedWriteLeavesStateAndFileAsTheyWere) {
  writeFile(kClientFile);
  auto c = container();
  const PrinterConfig before = loaded(c);
  const std::string fileBefore = fileText();
  // The exception plays a write that fails at the last step, just before the new content would
  // take the file's name.
  service_->setBeforeRenameForTesting(
      [](const fs::path&) { throw std::runtime_error("disk full"); });

  // Started outside EXPECT_THROW, so the test shows that the error arrives through the task and
  // not out of the call to addPrinter.
  Task<void> adding = notifier(c).addPrinter(Printer("p3", "s-1", "Bar"));
  EXPECT_THROW(runToCompletion(std::move(adding)), std::runtime_error);

  EXPECT_EQ(c.read(printerConfigNotifierProvider)->toJson(), before.toJson());
  EXPECT_EQ(fileText(), fileBefore);
  // The failure path has to clean up too: whatever was written before the hook ran must not stay
  // in the folder.
  EXPECT_EQ(folderEntries(), std::vector<fs::path>{"print-config.json"});
}

TEST_F(PrinterConfigStateTest, PrinterChangesPersistThenShowWhatTheFileHolds) {
  writeFile(kClientFile);
  auto c = container();
  const UtcTime first = loaded(c).lastModified;

  // The edit dialog knows nothing of the ticket settings; they stay, and so
  // does the printer's place.
  Printer edited("p1", "s-2", "Cozinha nova");
  edited.port = 9200;
  runToCompletion(notifier(c).updatePrinter(edited));
  // No p7 exists yet, so this update adds the printer at the end. Together with the removal of p2
  // that leaves p1 and p7, in this order.
  runToCompletion(notifier(c).updatePrinter(Printer("p7", "s-1", "Nova")));
  runToCompletion(notifier(c).deletePrinter("p2"));
  // Deleting an unknown id completes without an exception, unlike saveComanda, which throws
  // PrinterNotFound for one.
  runToCompletion(notifier(c).deletePrinter("nobody"));

  const PrinterConfig shown = *c.read(printerConfigNotifierProvider);
  EXPECT_EQ(shown.toJson(), service_->load().config.toJson());
  EXPECT_GT(shown.lastModified, first);
  ASSERT_EQ(shown.printers.size(), 2u);
  const Printer& p1 = shown.printers[0];
  EXPECT_EQ(p1.id, "p1");
  EXPECT_EQ(p1.store, "s-2");
  EXPECT_EQ(p1.port, 9200);
  // The edited printer left model, charset and layout unset; these values come from the stored p1.
  EXPECT_EQ(p1.model, std::optional<std::string>("epson-tm20"));
  EXPECT_EQ(p1.charset, std::optional<std::string>("cp860"));
  ASSERT_TRUE(p1.layout.has_value());
  EXPECT_EQ(p1.layout->at("order").at("font"), "compact");
  EXPECT_EQ(shown.printers[1].id, "p7");
  EXPECT_EQ(fileJson().at("queueDepth"), 3);
}

// Both tasks exist before either is run to its end. If both started from the same two printers,
// the later save would drop the earlier addition and leave three; building on each other they give
// 2 + 1 + 1 = 4.
TEST_F(PrinterConfigStateTest, ChangesStartedTogetherKeepEachOther) {
  writeFile(kClientFile);
  auto c = container();
  loaded(c);
  Task<void> a = notifier(c).addPrinter(Printer("p3", "s-1", "Bar"));
  Task<void> b = notifier(c).addPrinter(Printer("p4", "s-1", "Varanda"));
  runToCompletion(std::move(a));
  runToCompletion(std::move(b));
  EXPECT_EQ(service_->load().config.printers.size(), 4u);
  EXPECT_EQ(c.read(printerConfigNotifierProvider)->printers.size(), 4u);
}

TEST_F(PrinterConfigStateTest, ChangesQueuedWhenTheStateGoesAreDropped) {
  writeFile(kClientFile);
  auto c = container();
  loaded(c);
  Task<void> a = notifier(c).addPrinter(Printer("p3", "s-1", "Bar"));
  Task<void> b = notifier(c).addPrinter(Printer("p4", "s-1", "Varanda"));
  // The loop has not been run to completion for either task, so both changes are still pending
  // when their state goes and must end as cancelled instead of hanging.
  c.invalidate(printerConfigNotifierProvider);
  EXPECT_THROW(runToCompletion(std::move(a)), TaskCancelled);
  EXPECT_THROW(runToCompletion(std::move(b)), TaskCancelled);
  // The fresh state reads the file again.
  EXPECT_LE(loaded(c).printers.size(), 3u);
}

TEST_F(PrinterConfigStateTest, ChangesBeforeTheFirstLoadOrForAnUnknownPrinterWriteNothing) {
  writeFile(kClientFile);
  auto c = container();
  Task<void> early = notifier(c).addPrinter(Printer("p3", "s-1", "Bar"));
  EXPECT_THROW(runToCompletion(std::move(early)), std::logic_error);
  loaded(c);
  Task<void> unknown = notifier(c).saveComanda("nobody", ComandaSave{});
  EXPECT_THROW(runToCompletion(std::move(unknown)), PrinterNotFound);
  // Comparing the whole text is enough to prove that nothing was saved, since a save would at
  // least change lastModified.
  EXPECT_EQ(fileText(), kClientFile);
}

TEST_F(PrinterConfigStateTest, SaveComandaSetsOnePrinterAndSharesOnlyTheLayout) {
  PrinterConfig config(UtcTime{});
  for (const char* id : {"a", "b", "c"}) {
    config.printers.emplace_back(id, "s-1", id);
  }
  config.printers[1].model = "bematech";
  config.printers[1].charset = "cp850";
  config.printers[2].style = PrinterStyle{.trailingFeed = 3};
  config.printers[0].charset = "cp860";
  const object layout =
      parseJsonText(R"({"version": 1, "production": {"font": "compact"}})").as_object();
  // An unset charset means "leave it as it is", so printer a keeps its cp860. applyToAll spreads
  // the layout alone, although the save carries many other values.
  const ComandaSave save{.layout = layout,
                         .model = "epson-tm20",
                         .width = 58,
                         .cols = 32,
                         .leftMargin = 2,
                         .dotLeaders = false,
                         .trailingFeed = 4,
                         .charset = std::nullopt,
                         .applyToAll = true};
  PrinterConfigNotifier::saveComandaIn(config, "a", save);

  const Printer& a = config.printers[0];
  EXPECT_EQ(a.layout, layout);
  EXPECT_EQ(a.model, std::optional<std::string>("epson-tm20"));
  EXPECT_EQ(a.paperSize.width, 58);
  EXPECT_EQ(a.paperSize.charsPerLine, 32);
  EXPECT_EQ(a.paperSize.leftMargin, 2);
  ASSERT_TRUE(a.style.has_value());
  EXPECT_FALSE(a.style->dotLeaders);
  EXPECT_EQ(a.style->trailingFeed, 4);
  // The save carries no body font, so this checks a style field that it must not disturb.
  EXPECT_EQ(a.style->bodyFont, "A");
  EXPECT_EQ(a.charset, std::optional<std::string>("cp860"));
  // The others get the layout and nothing else.
  EXPECT_EQ(config.printers[1].layout, layout);
  EXPECT_EQ(config.printers[1].model, std::optional<std::string>("bematech"));
  EXPECT_EQ(config.printers[1].charset, std::optional<std::string>("cp850"));
  EXPECT_EQ(config.printers[2].style->trailingFeed, 3);
  // Still 80 and not the 58 of the save, so the paper size did not spread with the layout.
  EXPECT_EQ(config.printers[2].paperSize.width, 80);
}

}  // namespace
}  // namespace printer_config_state_test
}  // namespace pdv
