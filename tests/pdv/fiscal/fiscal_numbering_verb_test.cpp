// `pdv-probe fiscal-numbering`, which the run script uses to give its demo
// terminal an NFC-e series: run as its own process in a temporary HOME, then
// the application's preferences, allocator and fiscal service read what it
// stored, against the stand-in server's own NFC-e calls.
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/app/app_paths.h"
#include "core/models/json/json_text.h"
#include "core/models/order/order_model.h"
#include "core/providers/core_providers.h"
#include "core/providers/repository_providers.h"
#include "core/store/preferences_service.h"
#include "core/store/preferences_store.h"
#include "core/sync/sync_orchestrator_providers.h"
#include "pdv/fiscal/fiscal_allocator.h"
#include "pdv/fiscal/fiscal_unqueued_notes.h"
#include "pdv/fiscal/sync_fiscal_service.h"
#include "tests/core/fake_sync_queue_service.h"
#include "tests/core/sync/sync_test_harness.h"
#include "tests/support/temp_home.h"
#include "tests/tools/probe/probe_child.h"
#include "tools/standin-server/fiscal_calls.h"

namespace pdv {
namespace fiscal_numbering_verb_test {
namespace {

class FiscalNumberingVerbTest : public test::SyncHarness {
 protected:
  FiscalNumberingVerbTest() {
    AppPaths::resetForTesting();
    file_ = AppPaths::init() / PreferencesStore::kFileName;
  }
  ~FiscalNumberingVerbTest() override { AppPaths::resetForTesting(); }

  // The verb in its own process, with this test's HOME.
  test::ProbeOutcome prepare(const std::string& serie, const std::string& next) {
    return test::runProbeProcess({"fiscal-numbering", serie, next});
  }

  boost::json::object printed(const test::ProbeOutcome& outcome) {
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    const boost::json::value out = parseJsonText(outcome.out);
    return out.is_object() ? out.as_object() : boost::json::object{};
  }

  // What the terminal reads at its next start.
  std::pair<std::optional<std::int64_t>, std::optional<std::int64_t>> numbering() const {
    PreferencesService preferences(PreferencesStore::open(file_));
    return {preferences.getFiscalSerie(), preferences.getFiscalNextNumber()};
  }

  test::TempHome home_;
  std::filesystem::path file_;
};

TEST_F(FiscalNumberingVerbTest, AFreshTerminalIssuesItsFirstNoteUnderThePreparedNumber) {
  EXPECT_EQ(printed(prepare("1", "1")),
            (boost::json::object{{"serie", 1}, {"next_number", 1}, {"written", true}}));

  // The terminal starts on the file the verb wrote.
  auto preferences = std::make_shared<PreferencesService>(PreferencesStore::open(file_));
  ProviderContainer container{{
      overrideWithValue(preferencesServiceProvider, preferences),
      overrideWithValue(cacheSnapshotServiceProvider, std::shared_ptr<CacheSnapshotService>()),
  }};
  const std::shared_ptr<standin::FiscalCalls> server = standin::FiscalCalls::install(*server_);
  auto queue = std::make_shared<test::FakeSyncQueueService>();
  auto clock = std::shared_ptr<Clock>(std::shared_ptr<void>(), &time_);
  auto fiscal = std::make_shared<SyncFiscalService>(
      std::shared_ptr<SyncClient>(std::shared_ptr<void>(), client_.get()),
      container.read(fiscalAllocatorProvider), container.read(fiscalDocumentRepositoryProvider),
      queue, nullptr, std::shared_ptr<Scheduler>(std::shared_ptr<void>(), &time_),
      std::make_shared<FiscalUnqueuedNotes>(
          clock, std::shared_ptr<Scheduler>(std::shared_ptr<void>(), &time_),
          home_.path() / "unqueued"),
      std::make_shared<FiscalEmissionsRunning>());
  ASSERT_TRUE(connect());

  OrderModel order;
  order.id = "order-1";
  order.storeId = "store-1";
  order.tenantId = "tenant-1";
  const FiscalEmissionResult result = await(fiscal->emit(order));
  ASSERT_EQ(result.status, FiscalEmissionStatus::authorized) << result.xMotivo;
  ASSERT_TRUE(result.document);
  EXPECT_EQ(result.document->serie, 1);
  EXPECT_EQ(result.document->nNf, 1);
  ASSERT_EQ(server->documents().size(), 1u);
  EXPECT_EQ(server->documents().begin()->second.at("n_nf"), 1);
  EXPECT_EQ(numbering(), std::pair(std::optional<std::int64_t>(1), std::optional<std::int64_t>(2)));
  EXPECT_TRUE(queue->itemsOf(ResourceType::fiscalDocuments).empty());

  // The next start prepares again: the number the terminal moved on to stays.
  EXPECT_EQ(printed(prepare("1", "1")),
            (boost::json::object{{"serie", 1}, {"next_number", 2}, {"written", false}}));
  EXPECT_EQ(numbering(), std::pair(std::optional<std::int64_t>(1), std::optional<std::int64_t>(2)));
}

// A value the terminal has is its owner's and stays; a missing one, which
// would fail the first note, is filled in from the verb's.
TEST_F(FiscalNumberingVerbTest, ATerminalKeepsItsValuesAndGetsTheMissingOne) {
  using Numbering = std::pair<std::optional<std::int64_t>, std::optional<std::int64_t>>;
  const struct {
    const char* name;
    std::optional<std::int64_t> serie;
    std::optional<std::int64_t> next;
    bool written;
    Numbering after;
  } cases[] = {
      {"both set in the settings", 7, 300, false, {7, 300}},
      {"series only", 3, std::nullopt, true, {3, 15}},
      {"next number only", std::nullopt, 40, true, {2, 40}},
  };
  for (const auto& c : cases) {
    {
      auto store = PreferencesStore::open(file_);
      store->removeAll({"fiscal_serie", "fiscal_next_number"});
      if (c.serie) {
        store->setInt("fiscal_serie", *c.serie);
      }
      if (c.next) {
        store->setInt("fiscal_next_number", *c.next);
      }
    }
    const boost::json::object out = printed(prepare("2", "15"));
    EXPECT_EQ(out.at("written"), c.written) << c.name;
    EXPECT_EQ(out.at("serie"), *c.after.first) << c.name;
    EXPECT_EQ(out.at("next_number"), *c.after.second) << c.name;
    EXPECT_EQ(numbering(), c.after) << c.name;
    // The allocator finds a whole numbering.
    PreferencesService preferences(PreferencesStore::open(file_));
    EXPECT_TRUE(preferences.getFiscalSerie() && preferences.getFiscalNextNumber()) << c.name;
  }
}

TEST_F(FiscalNumberingVerbTest, TheRestOfThePreferencesStay) {
  PreferencesStore::open(file_)->setBool("developer_mode_unlocked", true);
  printed(prepare("2", "15"));
  const auto store = PreferencesStore::open(file_);
  EXPECT_EQ(store->getBool("developer_mode_unlocked"), true);
  EXPECT_EQ(numbering(),
            std::pair(std::optional<std::int64_t>(2), std::optional<std::int64_t>(15)));
}

// The dialog's own bounds; nothing is written for a refused number.
TEST_F(FiscalNumberingVerbTest, NumbersTheDialogRefusesAreRefused) {
  const struct {
    const char* serie;
    const char* next;
    const char* message;
  } cases[] = {
      {"890", "1", "SERIE: Entre 0 e 889"},
      {"1", "0", "NEXT: Entre 1 e 999999999"},
      {"um", "1", "SERIE: Informe um número"},
  };
  for (const auto& c : cases) {
    const test::ProbeOutcome outcome = prepare(c.serie, c.next);
    EXPECT_EQ(outcome.status, 2) << c.message;
    EXPECT_NE(outcome.err.find(c.message), std::string::npos) << outcome.err;
  }
  EXPECT_FALSE(std::filesystem::exists(file_));
}

}  // namespace
}  // namespace fiscal_numbering_verb_test
}  // namespace pdv
