/*
 * Checks the Bluetooth printing service and the print spooler without a printer or real waiting.
 * In the Bluetooth tests, settings and store data go into a container, the service renders through
 * the providers, and a callback stands in for the radio: it keeps the bytes, answers or throws.
 * The kept bytes are then compared raw or parsed back into text lines and feeds. Settings have to
 * be stored before the container is opened, because a container reads them once. The spooler tests
 * drive retries by moving virtual time one interval and then pumping the main loop.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/time/virtual_time.h"
#include "core/models/auth/auth_user.h"
#include "core/models/store/store_model.h"
#include "core/printing/escpos_projection.h"
#include "core/providers/core_providers.h"
#include "core/providers/repository_providers.h"
#include "core/repositories/store_repository.h"
#include "core/store/preferences_service.h"
#include "core/store/preferences_store.h"
#include "pdv/printing/bluetooth_printer_service.h"
#include "pdv/printing/print_spooler_service.h"
#include "pdv/session/session_providers.h"
#include "tests/pdv/printing/print_test_records.h"
#include "tests/support/log_capture.h"
#include "tests/support/main_loop_pump.h"

namespace pdv {
namespace bluetooth_printing_test {
namespace {

using test::runToCompletion;

// A container over in-memory preferences with Ana signed in to "store-1",
// and a service whose transport keeps what reaches it: there is no
// Bluetooth printer to send it to.
class BluetoothPrintingTest : public ::testing::Test {
 protected:
  // Outlives the containers: open() builds each new one over this same store, so settings written
  // between two calls reach the next container.
  std::shared_ptr<PreferencesStore> preferences_ = PreferencesStore::inMemory();
  std::unique_ptr<ProviderContainer> container_;
  // One entry per transport call, so its size tells how many writes a print made, and not how many
  // tickets were in them.
  std::vector<Bytes> written_;

  // "store-1" stands second in the list. A header that simply took the first entry would print
  // "Outra" and fail the fallback test.
  static AuthUser signedIn() {
    AuthUser user;
    user.id = "u-1";
    user.name = "Ana Souza";
    user.stores = {AuthStore{"store-9", "Outra"}, AuthStore{"store-1", "Loja do Centro"}};
    return user;
  }

  // A fresh container: the Bluetooth settings are read once per container.
  ProviderContainer& open() {
    // The previous container is destroyed by this assignment, so a reference returned by an
    // earlier open() must not be used after the next one.
    container_ = std::make_unique<ProviderContainer>(std::vector<Override>{
        overrideWithValue(preferencesServiceProvider,
                          std::make_shared<PreferencesService>(preferences_)),
        overrideWithValue(currentUserProvider, std::optional<AuthUser>(signedIn())),
    });
    return *container_;
  }

  // The transport captures the fixture, so the service must not outlive the test. It answers error
  // even though it received the bytes; a test therefore has to check written_ as well to tell a
  // delivered print from one that failed earlier.
  BluetoothPrinterService capturingService(ProviderContainer& c) {
    return BluetoothPrinterService(c.read(bluetoothPrinterRepositoryProvider),
                                   c.read(bluetoothTicketRendererProvider),
                                   [this](const Bytes& bytes) {
                                     // The bytes arrive by reference, so a copy is kept for the
                                     // checks made after the print has ended.
                                     written_.push_back(bytes);
                                     return ready(BluetoothPrintResult::error);
                                   });
  }

  // Call it before open(); a container that is already open may have read the old settings.
  void storeSettings(std::string_view json) {
    preferences_->setString("bluetooth_printer_layout", std::string(json));
  }
};

// Feeds and other non-text entries are dropped, so an index into the result is not a position on
// the paper. Use feedsOf for the feeds.
std::vector<std::string> printedLines(const Bytes& bytes) {
  std::vector<std::string> lines;
  for (const ProjectedLine& line : EscPosProjection::parse(bytes)) {
    if (const auto* text = std::get_if<ProjectedText>(&line)) {
      lines.push_back(projectedText(*text));
    }
  }
  return lines;
}

// Counts lines and not occurrences: two hits in one line count once. The search is case-sensitive,
// which lets the tests tell "PIZZARIA BELLA" on the order ticket from "Pizzaria Bella" on the
// production one.
std::size_t linesWith(const std::vector<std::string>& lines, std::string_view part) {
  return static_cast<std::size_t>(std::count_if(lines.begin(), lines.end(), [part](const auto& l) {
    return l.find(part) != std::string::npos;
  }));
}

// Gives one entry per feed, holding its line count. Two copies that each end in a feed of 8 give
// {8, 8}, so the result also shows how many tickets a write holds.
std::vector<int> feedsOf(const Bytes& bytes) {
  std::vector<int> feeds;
  for (const ProjectedLine& line : EscPosProjection::parse(bytes)) {
    if (const auto* feed = std::get_if<ProjectedFeed>(&line)) {
      feeds.push_back(feed->lines);
    }
  }
  return feeds;
}

// Copies char by char, without any code page. Text outside ASCII would keep its UTF-8 bytes, which
// is why the "ã" of the test page is checked apart, as a number.
Bytes asciiBytes(std::string_view text) {
  return Bytes(text.begin(), text.end());
}

TEST_F(BluetoothPrintingTest, EveryPrintRendersItsTicketsAndAnswersError) {
  // Both preferences are written ahead of open(), so the container's first read finds them.
  preferences_->setString("bt_printer_device", R"({"name":"MPT-II","address":"00:11"})");
  preferences_->setString("bluetooth_printer_style", R"({"trailingFeed": 8})");
  ProviderContainer& c = open();
  StoreModel store;
  store.id = "store-1";
  store.name = "Pizzaria Bella";
  // With this record present the header takes its name, and not the "Loja do Centro" of the user's
  // own list.
  c.read(storeRepositoryProvider)->store().upsert(store);
  BluetoothPrinterService service = capturingService(c);
  // Two lines, so that a production ticket limited to "l-2" can be told from one that prints the
  // whole order.
  const OrderModel order = test::printOrderWith({{"l-1", "new"}, {"l-2", "new"}});

  // The error is the transport's own answer passed on; the write did take place, as the next check
  // shows.
  EXPECT_EQ(runToCompletion(service.printOrderTicket(order, 2)), BluetoothPrintResult::error);
  ASSERT_EQ(written_.size(), 1u);
  const std::vector<std::string> copies = printedLines(written_[0]);
  // Both copies in one write, each with the store's own name, the operator
  // and the stored style's trailing feed.
  EXPECT_EQ(linesWith(copies, "PIZZARIA BELLA"), 2u);
  EXPECT_EQ(linesWith(copies, "Atendente: Ana Souza"), 2u);
  EXPECT_EQ(feedsOf(written_[0]), (std::vector<int>{8, 8}));

  // Just "l-2" is asked for, so the ticket counts "1 item" although the order holds two.
  EXPECT_EQ(runToCompletion(service.printProductionTicket(order, {"l-2"}, 1)),
            BluetoothPrintResult::error);
  ASSERT_EQ(written_.size(), 2u);
  const std::vector<std::string> production = printedLines(written_[1]);
  EXPECT_EQ(linesWith(production, "ADICIONAL"), 1u);
  EXPECT_EQ(linesWith(production, "1 item"), 1u);
  EXPECT_EQ(linesWith(production, "Ana Souza"), 1u);
  EXPECT_EQ(linesWith(production, "Pizzaria Bella"), 1u);
  EXPECT_EQ(feedsOf(written_[1]), std::vector<int>{8});

  // Reset, cp850 selected, the title bold and centred, five lines fed.
  EXPECT_EQ(runToCompletion(service.testPrint()), BluetoothPrintResult::error);
  ASSERT_EQ(written_.size(), 3u);
  // The reset (27, 64) has to lead: it puts the printer back to its defaults and would undo a code
  // page, alignment or bold set before it. Then 27, 116, 2 selects the code page, 27, 97, 49
  // centres and 27, 69, 1 turns bold on.
  Bytes page{27, 64, 27, 116, 2, 27, 36, 0, 0, 27, 97, 49, 27, 69, 1, 27, 77, 0, 28, 46};
  const Bytes title = asciiBytes("Teste de Impress");
  page.insert(page.end(), title.begin(), title.end());
  // 198 is "ã" as a single cp850 byte, 10 ends the line and 27, 100, 5 feeds five lines. The
  // stored trailing feed of 8 does not reach the test page.
  page.insert(page.end(), {198, 'o', 10, 27, 100, 5});
  // The whole write is compared, so one additional or reordered command fails here even if the
  // paper would look the same.
  EXPECT_EQ(written_[2], page);

  // The device was stored at the top of the test, so an empty result means that it was removed,
  // and not that it had been missing from the start.
  service.removePairedDevice();
  EXPECT_FALSE(c.read(bluetoothPrinterRepositoryProvider)->getDevice().has_value());
}

// Without the user's store record the header falls back to the name of the
// user's entry for that store.
TEST_F(BluetoothPrintingTest, HeaderFallsBackToTheUsersStoreEntry) {
  ProviderContainer& c = open();
  BluetoothPrinterService service = capturingService(c);
  EXPECT_EQ(runToCompletion(service.printOrderTicket(test::printOrderWith({{"l-1", "new"}}), 1)),
            BluetoothPrintResult::error);
  ASSERT_EQ(written_.size(), 1u);
  // The order ticket puts the name in capitals here too, whichever source it came from.
  EXPECT_EQ(linesWith(printedLines(written_[0]), "LOJA DO CENTRO"), 1u);
  // No style is stored, so this is the default feed of five lines.
  EXPECT_EQ(feedsOf(written_[0]), std::vector<int>{5});
}

TEST_F(BluetoothPrintingTest, ColumnsMarginAndCodePageComeFromTheSettings) {
  struct Case {
    const char* settings;
    // Full width of a printed rule, left margin included.
    std::size_t cols;
    std::size_t margin;
    Bytes select;         // after the printer's reset
    std::uint8_t aTilde;  // the "ã" of the test page
  };
  // A stored width beats the model's: 42 wins although the same model gives 48 when no width is
  // stored. An unknown model or charset falls back to 32 columns and cp850, as empty settings do.
  // Margins are held between 0 and 4, so -1 becomes 0 and 9 becomes 4.
  const Case cases[] = {
      {R"({"charsPerLine": 42, "model": "epson-tm-t20"})", 42, 0, {27, 116, 2}, 198},
      {R"({"model": "epson-tm-t20", "charset": "cp1252"})", 48, 0, {27, 116, 16}, 227},
      {R"({})", 32, 0, {27, 116, 2}, 198},
      {R"({"model": "no-such-model", "charset": "latin1"})", 32, 0, {27, 116, 2}, 198},
      {R"({"leftMargin": -1, "charset": "cp860"})", 32, 0, {27, 116, 3}, 132},
      {R"({"leftMargin": 9, "charset": "ascii"})", 32, 4, {}, 'a'},
      {R"({"leftMargin": 2, "charsPerLine": 40})", 40, 2, {27, 116, 2}, 198},
  };
  for (const Case& one : cases) {
    SCOPED_TRACE(one.settings);
    storeSettings(one.settings);
    // Emptied per case, so that index 0 is this case's ticket and index 1 its test page.
    written_.clear();
    // A new container per case is what makes the settings just stored take effect.
    BluetoothPrinterService service = capturingService(open());
    runToCompletion(service.printOrderTicket(test::printOrderWith({{"l-1", "new"}}), 1));
    runToCompletion(service.testPrint());
    ASSERT_EQ(written_.size(), 2u);

    const Bytes& ticket = written_[0];
    // Guards the reads below: two reset bytes plus the longest selection, three bytes, make five.
    ASSERT_GE(ticket.size(), 5u);
    EXPECT_EQ(Bytes(ticket.begin(), ticket.begin() + 2), (Bytes{27, 64}));
    // For the ASCII case both sides are empty and this check proves nothing, hence the separate
    // one that follows.
    EXPECT_EQ(Bytes(ticket.begin() + 2, ticket.begin() + 2 + static_cast<long>(one.select.size())),
              one.select);
    if (one.select.empty()) {
      EXPECT_FALSE(ticket[2] == 27 && ticket[3] == 116) << "no code page for plain ASCII";
    }
    // The heavy rule runs from the margin to the last column.
    const std::vector<std::string> lines = printedLines(ticket);
    // A rule is a line that holds nothing but "=" after its leading spaces; blank lines are ruled
    // out by the npos check. With margin 2 and 40 columns it is two spaces and 38 signs, giving
    // size 40 and the first "=" at 2.
    const auto rule = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
      const std::size_t first = line.find_first_not_of(' ');
      return first != std::string::npos && line.find_first_not_of('=', first) == std::string::npos;
    });
    // Stops the test before the end iterator would be dereferenced.
    ASSERT_NE(rule, lines.end());
    EXPECT_EQ(rule->size(), one.cols);
    EXPECT_EQ(rule->find('='), one.margin);

    const Bytes& page = written_[1];
    const Bytes title = asciiBytes("Teste de Impress");
    // Searched for and not read at a fixed offset, because the bytes ahead of the title vary: the
    // ASCII case selects no code page.
    const auto at = std::search(page.begin(), page.end(), title.begin(), title.end());
    ASSERT_NE(at, page.end());
    // The byte right after the title shows the encoding in use: 198 for cp850, 227 for cp1252, 132
    // for cp860, and a plain "a" where ASCII has no "ã".
    EXPECT_EQ(*(at + static_cast<long>(title.size())), one.aTilde);
  }
}

// The service's own write sends nothing; the log shows what was rendered.
TEST_F(BluetoothPrintingTest, TheApplicationsServiceLogsTheBytesItCannotSend) {
  test::LogCapture logs;
  ProviderContainer& c = open();
  // Comes from the provider and so has the application's transport, unlike the services built by
  // capturingService.
  auto service = c.read(bluetoothPrinterServiceProvider);
  EXPECT_EQ(runToCompletion(service->testPrint()), BluetoothPrintResult::error);
  // Nothing is stored, so the default settings render the same page; taking its size keeps the
  // expected log text right when the page changes.
  const std::size_t size = bluetoothTestPage(BluetoothComanda{}).size();
  EXPECT_TRUE(logs.contains(spdlog::level::info,
                            "BT write of " + std::to_string(size) + " bytes not sent"));
}

TEST_F(BluetoothPrintingTest, ARenderingFailureIsLoggedAndWritesNothing) {
  test::LogCapture logs;
  ProviderContainer& c = open();
  // The two renderers fail in different ways, one through its task and one by throwing during the
  // call, and both must end as an error with a warning. The test page renderer is left empty, so
  // testPrint must not be called on this service.
  BluetoothPrinterService service(
      c.read(bluetoothPrinterRepositoryProvider),
      BluetoothTicketRenderer{
          .orderTicket =
              [](const OrderModel&, int) {
                // The call itself returns normally; the exception comes out when the task is
                // awaited.
                return failed<Bytes>(std::make_exception_ptr(std::runtime_error("layout broke")));
              },
          .productionTicket = [](const OrderModel&, const std::vector<std::string>&,
                                 int) -> Task<Bytes> { throw std::runtime_error("no paper"); },
          .testPage = {}},
      [this](const Bytes& bytes) {
        // This transport would answer success, so the errors expected below can come from the
        // rendering alone.
        written_.push_back(bytes);
        return ready(BluetoothPrintResult::success);
      });
  const OrderModel order = test::printOrderWith({{"l-1", "new"}});
  EXPECT_EQ(runToCompletion(service.printOrderTicket(order, 1)), BluetoothPrintResult::error);
  EXPECT_EQ(runToCompletion(service.printProductionTicket(order, {}, 1)),
            BluetoothPrintResult::error);
  EXPECT_TRUE(written_.empty());
  EXPECT_TRUE(logs.contains(spdlog::level::warn, "BT order print failed: layout broke"));
  EXPECT_TRUE(logs.contains(spdlog::level::warn, "BT production print failed: no paper"));
}

// A transport that throws, at once or later, fails only its own print: the
// caller gets `error` with the warning of the operation, and the next write
// still goes out.
TEST_F(BluetoothPrintingTest, ATransportThatThrowsEndsThePrintWithError) {
  struct Case {
    // Also forms part of the expected warning, so it has to match the service's wording: "order"
    // gives "BT order print failed: radio off".
    const char* operation;
    bool throwsAtOnce;
  };
  const Case cases[] = {{"order", true},       {"order", false}, {"production", true},
                        {"production", false}, {"test", true},   {"test", false}};
  for (const Case& one : cases) {
    SCOPED_TRACE(std::string(one.operation) + (one.throwsAtOnce ? " at once" : " later"));
    test::LogCapture logs;
    ProviderContainer& c = open();
    // Declared ahead of the service because the transport holds a reference to it.
    int calls = 0;
    BluetoothPrinterService service(
        c.read(bluetoothPrinterRepositoryProvider), c.read(bluetoothTicketRendererProvider),
        [&calls, throwsAtOnce = one.throwsAtOnce](const Bytes&) -> Task<BluetoothPrintResult> {
          // Just the first call fails. The second answers success, which shows that a failure
          // leaves nothing behind in the service.
          if (++calls > 1) {
            return ready(BluetoothPrintResult::success);
          }
          if (throwsAtOnce) {
            throw std::runtime_error("radio off");
          }
          return failed<BluetoothPrintResult>(
              std::make_exception_ptr(std::runtime_error("radio off")));
        });
    const OrderModel order = test::printOrderWith({{"l-1", "new"}});
    // Kept as a callable so that the same operation can run twice on one service.
    auto print = [&]() -> Task<BluetoothPrintResult> {
      const std::string operation = one.operation;
      if (operation == "order") {
        return service.printOrderTicket(order, 1);
      }
      if (operation == "production") {
        return service.printProductionTicket(order, {}, 1);
      }
      return service.testPrint();
    };
    EXPECT_EQ(runToCompletion(print()), BluetoothPrintResult::error);
    EXPECT_TRUE(logs.contains(spdlog::level::warn,
                              "BT " + std::string(one.operation) + " print failed: radio off"));
    EXPECT_EQ(runToCompletion(print()), BluetoothPrintResult::success);
    // One call per print: the service does not repeat a failed write by itself.
    EXPECT_EQ(calls, 2);
  }
}

// Leaves the id unset; tests read it back from jobs() once the job is queued.
PrintSpoolerJob spoolerJob(PrintType type) {
  PrintSpoolerJob job;
  job.order = test::printOrderWith({{"l-1", "new"}});
  job.type = type;
  return job;
}

// A spooler whose printing is a callback: it records the job's id and answers succeed_. Jobs fail
// until a test sets that to true.
class PrintSpoolerTest : public ::testing::Test {
 protected:
  // Must stay above spooler_, whose initializer passes it on; members are initialized in the order
  // of their declaration.
  std::shared_ptr<VirtualTime> time_ = std::make_shared<VirtualTime>();
  std::vector<std::uint64_t> printed_;
  // Looked up at each attempt, so a test can change the outcome between two steps.
  bool succeed_ = false;
  std::shared_ptr<PrintSpoolerService> spooler_ = std::make_shared<PrintSpoolerService>(
      [this](const PrintSpoolerJob& job) {
        printed_.push_back(job.id);
        return ready(succeed_);
      },
      time_);

  // Moving the time makes the timer due and pumping runs the work it queued. Without the pump the
  // result of the attempt might not be visible yet.
  void step() {
    time_->advance(PrintSpoolerService::kInterval);
    test::pumpPending();
  }
};

// Nothing ever puts a job in here, so the loop never wakes: no timer runs
// while the queue is empty.
TEST_F(PrintSpoolerTest, EmptyQueueKeepsNoTimer) {
  std::vector<std::size_t> published;
  Subscription listening = spooler_->jobsStream().listen(
      [&published](const std::vector<PrintSpoolerJob>& jobs) { published.push_back(jobs.size()); });
  spooler_->initialize();
  test::pumpPending();
  // A single entry of 0: the listener heard once, with an empty list, and initializing brought no
  // further publication.
  EXPECT_EQ(published, std::vector<std::size_t>{0});
  EXPECT_FALSE(spooler_->ticking());
  // Asks the clock as well as the spooler, so a timer that ticking() did not report would still be
  // noticed.
  EXPECT_FALSE(time_->timeUntilNextTimer().has_value());
}

TEST_F(PrintSpoolerTest, JobGivesUpAfterThreeFailuresUntilRetried) {
  test::LogCapture logs;
  spooler_->initialize();
  spooler_->enqueue(spoolerJob(PrintType::production));
  const std::uint64_t id = spooler_->jobs().at(0).id;
  for (int i = 0; i < 3; ++i) {
    // Checked before each step: after the first and second failure the timer has to be still
    // running, or the job would be stuck.
    ASSERT_TRUE(spooler_->ticking()) << i;
    step();
  }
  EXPECT_EQ(printed_.size(), 3u);
  // The job stays in the queue in its error state and the timer stops, so nothing more happens to
  // it until retry().
  EXPECT_EQ(spooler_->jobs().at(0).status, PrintJobStatus::error);
  EXPECT_EQ(spooler_->jobs().at(0).attempts, 3);
  EXPECT_FALSE(spooler_->ticking());
  EXPECT_TRUE(logs.contains(spdlog::level::warn,
                            "Spooler giving up on production for order o-1 after 3 attempts"));

  succeed_ = true;
  spooler_->retry(id);
  EXPECT_EQ(spooler_->jobs().at(0).status, PrintJobStatus::pending);
  // Back to zero, which gives the job three new attempts instead of failing for good at the next
  // one.
  EXPECT_EQ(spooler_->jobs().at(0).attempts, 0);
  // One interval is enough: the job prints and leaves the queue, and the timer ends with it.
  step();
  EXPECT_TRUE(spooler_->jobs().empty());
  EXPECT_FALSE(spooler_->ticking());
}

TEST_F(PrintSpoolerTest, StoppedSpoolerPrintsNothing) {
  // Queued before initialize(), so a job is already waiting when the spooler starts and is stopped
  // at once.
  spooler_->enqueue(spoolerJob(PrintType::order));
  spooler_->initialize();
  spooler_->stop();
  step();
  EXPECT_TRUE(printed_.empty());
  // Stopping did not drop the job; it is still listed and has to be removed by its id.
  spooler_->remove(spooler_->jobs().at(0).id);
  EXPECT_TRUE(spooler_->jobs().empty());
}

}  // namespace
}  // namespace bluetooth_printing_test
}  // namespace pdv
