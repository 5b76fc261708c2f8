// NFC-e number allocation over the real preferences file and the fiscal
// document store.
#include "pdv/fiscal/fiscal_allocator.h"

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <set>
#include <string>

#include "core/providers/core_providers.h"
#include "core/providers/repository_providers.h"
#include "core/repositories/fiscal_document_repository.h"
#include "core/store/preferences_service.h"
#include "core/store/preferences_store.h"
#include "core/sync/sync_orchestrator_providers.h"
#include "tests/support/log_capture.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/temp_home.h"

namespace pdv {
namespace fiscal_allocator_test {
namespace {

using namespace std::chrono_literals;

// Runs the allocator from a container over a preferences file in a temporary home. A test that
// needs several starting states calls fresh() between them.
class FiscalAllocatorTest : public ::testing::Test {
 protected:
  FiscalAllocatorTest() { fresh(); }

  // A terminal with nothing stored and no preferences.
  void fresh() {
    // The old container is dropped before its preferences are replaced, so the new terminal does
    // not share providers with the previous one.
    container_.reset();
    // The counter gives each terminal its own file, preferences-1.json and then
    // preferences-2.json, so that a number saved for one case cannot be read back in the next.
    preferences_ = std::make_shared<PreferencesService>(PreferencesStore::open(
        home_.path() / ("preferences-" + std::to_string(++terminals_) + ".json")));
    container_ = std::make_unique<ProviderContainer>(std::vector<Override>{
        overrideWithValue(preferencesServiceProvider, preferences_),
        overrideWithValue(cacheSnapshotServiceProvider, std::shared_ptr<CacheSnapshotService>())});
  }

  // Looked up in the current container on each call. The reference must not be kept across
  // fresh(), which destroys that container.
  FiscalAllocator& allocator() { return *container_->read(fiscalAllocatorProvider); }
  FiscalDocumentRepository& documents() {
    return *container_->read(fiscalDocumentRepositoryProvider);
  }
  // A stored document of series 1.
  void store(std::string orderId, std::int64_t number, std::string status,
             std::optional<std::int64_t> cStat = {}, UtcTime createdAt = UtcTime{}) {
    FiscalDocumentModel document;
    // The id is derived from number, series and store, just as the allocator derives it, so a
    // stored document occupies the same place as an allocated one. Storing the same number twice
    // would reuse the id.
    document.id = FiscalNumbering::documentIdFor(number, 1, "s1");
    document.orderId = std::move(orderId);
    document.storeId = "s1";
    document.serie = 1;
    document.nNf = number;
    document.statusCurrent = std::move(status);
    document.cStat = cStat;
    document.createdAt = createdAt;
    documents().apply(std::move(document));
  }
  FiscalAllocationResult allocate(const std::string& orderId) {
    return test::runToCompletion(allocator().allocate(orderId, "s1", "t1"));
  }
  // Gives -1 for a failed allocation besides recording the failure, so the caller can go on
  // without touching a null document and its comparison fails as well. An ASSERT would not compile
  // here, because the function returns a value.
  std::int64_t numberOf(const FiscalAllocationResult& result) {
    EXPECT_NE(result.document(), nullptr);
    return result.document() != nullptr ? result.document()->nNf : -1;
  }

  test::TempHome home_;
  test::LogCapture logs_;
  int terminals_ = 0;
  std::shared_ptr<PreferencesService> preferences_;
  std::unique_ptr<ProviderContainer> container_;
};

TEST_F(FiscalAllocatorTest, TheNumberContinuesFromTheCounterOrTheHighestStored) {
  struct Case {
    std::optional<std::int64_t> counter;
    std::optional<std::int64_t> highest;
    std::int64_t number;
  };
  // The counter names the next number to use, while a stored document names one already used.
  // Counter 10 over highest 7 gives 10, but over highest 12 it gives 12 + 1 = 13. With no counter
  // the highest alone decides, and a counter of 0 is raised to 1.
  for (const Case c : {Case{10, 7, 10}, Case{10, 12, 13}, Case{std::nullopt, 12, 13},
                       Case{5, std::nullopt, 5}, Case{0, std::nullopt, 1}}) {
    fresh();
    preferences_->saveFiscalSerie(1);
    if (c.counter) {
      preferences_->saveFiscalNextNumber(*c.counter);
    }
    if (c.highest) {
      store("other", *c.highest, "authorized");
    }
    const FiscalAllocationResult result = allocate("o-1");
    ASSERT_NE(result.document(), nullptr);
    EXPECT_EQ(result.document()->nNf, c.number);
    EXPECT_EQ(result.document()->statusCurrent, "pending");
    EXPECT_EQ(result.document()->orderId, "o-1");
    EXPECT_EQ(result.document()->id, FiscalNumbering::documentIdFor(c.number, 1, "s1"));
    // The counter is saved as the number after the one given, even where none was saved before:
    // after 13 it holds 14.
    EXPECT_EQ(preferences_->getFiscalNextNumber(), c.number + 1);
    // The pending document is in the store once the allocation has completed, so from then on its
    // number counts as used.
    EXPECT_NE(documents().getById(result.document()->id), nullptr);
  }
}

// The series is checked before the starting number: with neither set the answer is noSerie, and
// the second reason appears only once a series is saved. A refused allocation must leave no
// document and no counter behind.
TEST_F(FiscalAllocatorTest, WithoutSeriesOrStartingPointNothingChanges) {
  EXPECT_EQ(allocate("o-1").failure(), FiscalAllocationFailure::noSerie);
  preferences_->saveFiscalSerie(1);
  EXPECT_EQ(allocate("o-1").failure(), FiscalAllocationFailure::noStartingNumber);
  EXPECT_TRUE(documents().store().all().empty());
  EXPECT_EQ(preferences_->getFiscalNextNumber(), std::nullopt);
  // Both name the page that holds the numbering.
  EXPECT_EQ(fiscalAllocationFailureText(FiscalAllocationFailure::noSerie),
            "Este caixa não tem série cadastrada. Ajustes → Emissão de NFC-e.");
  EXPECT_EQ(fiscalAllocationFailureText(FiscalAllocationFailure::noStartingNumber),
            "Informe de que número a série continua. Ajustes → Emissão de NFC-e.");
}

TEST_F(FiscalAllocatorTest, AnOrderRetriesItsOldestOpenNumber) {
  preferences_->saveFiscalSerie(1);
  preferences_->saveFiscalNextNumber(50);
  const UtcTime t0 = UtcTime{} + std::chrono::hours(1000);
  // Number 20 is lower but an hour younger than 21. Getting 21 below shows that age decides, not
  // the number.
  store("o-1", 20, "rejected", 215, t0 + 1h);
  store("o-1", 21, "unknown", std::nullopt, t0);
  store("o-2", 22, "rejected", 539, t0);
  EXPECT_EQ(numberOf(allocate("o-1")), 21);
  // A retry reuses a number already given out, so the counter stays where it was.
  EXPECT_EQ(preferences_->getFiscalNextNumber(), 50);
  // A number refused as a duplicate is never retried.
  EXPECT_EQ(numberOf(allocate("o-2")), 50);
  // A substitute is always new.
  EXPECT_EQ(numberOf(test::runToCompletion(allocator().allocateSubstitute("o-1", "s1", "t1"))), 51);
}

TEST_F(FiscalAllocatorTest, ReleaseAndAbandonGiveBackOnlyWhatIsSafe) {
  preferences_->saveFiscalSerie(1);
  preferences_->saveFiscalNextNumber(30);
  // The result is a temporary, so the document is copied out before the statement ends.
  const FiscalDocumentModel first = *allocate("o-1").document();
  test::runToCompletion(allocator().release(first));
  // Number 30 was the last one given out, so its release moves the counter from 31 back to 30 and
  // removes the document. The next allocation can use 30 again.
  EXPECT_EQ(preferences_->getFiscalNextNumber(), 30);
  EXPECT_EQ(documents().getById(first.id), nullptr);

  const FiscalDocumentModel a = *allocate("o-1").document();
  const FiscalDocumentModel b = *allocate("o-2").document();
  // Here 30 is released while 31 is already out. Moving the counter back would lead to 31 being
  // given twice, so it stays at 32 and the gap is logged as an error.
  test::runToCompletion(allocator().release(a));
  EXPECT_EQ(preferences_->getFiscalNextNumber(), 32);
  EXPECT_TRUE(logs_.contains(spdlog::level::err, "Contador já avançou além de 30"));
  EXPECT_TRUE(logs_.contains(spdlog::level::err, "série 1"));

  // The same document id under another order. Abandoning it must leave the stored document alone,
  // because that one belongs to o-2.
  FiscalDocumentModel claimed = b;
  claimed.orderId = "o-3";
  test::runToCompletion(allocator().abandon(claimed));
  EXPECT_NE(documents().getById(b.id), nullptr);
  test::runToCompletion(allocator().abandon(b));
  EXPECT_EQ(documents().getById(b.id), nullptr);
  // Unlike a release, abandoning does not move the counter back, although 31 was the last number
  // given out.
  EXPECT_EQ(preferences_->getFiscalNextNumber(), 32);
}

// Two orders asking at once, with a release between them, all queued
// before any has run: each runs on the result of the one before.
TEST_F(FiscalAllocatorTest, InterleavedRequestsNeverShareANumber) {
  preferences_->saveFiscalSerie(1);
  preferences_->saveFiscalNextNumber(100);
  // The tasks are held without waiting for any of them, so the second and third requests are made
  // before the first has been seen to finish.
  Task<FiscalAllocationResult> one = allocator().allocate("o-1", "s1", "t1");
  Task<FiscalAllocationResult> two = allocator().allocate("o-2", "s1", "t1");
  Task<FiscalAllocationResult> three = allocator().allocateSubstitute("o-3", "s1", "t1");
  const std::int64_t n1 = numberOf(test::runToCompletion(std::move(one)));
  const std::int64_t n2 = numberOf(test::runToCompletion(std::move(two)));
  const std::int64_t n3 = numberOf(test::runToCompletion(std::move(three)));
  // A set drops duplicates, so a shared number would leave fewer than three values. The comparison
  // does not depend on which request got which number.
  EXPECT_EQ((std::set<std::int64_t>{n1, n2, n3}), (std::set<std::int64_t>{100, 101, 102}));
  EXPECT_EQ(documents().store().all().size(), 3u);
  EXPECT_EQ(preferences_->getFiscalNextNumber(), 103);
}

TEST(FiscalNumberingTest, DocumentIdsAndCodes) {
  // The same number, series and store must keep giving this id. A changed derivation would no
  // longer find documents stored under the earlier ids.
  EXPECT_EQ(FiscalNumbering::documentIdFor(15, 1, "s1"), "e4f02cc4-0b91-51a7-847d-9e3193d5654c");

  // Draws: one from the biased tail of the range, then the number itself
  // and the next, then 42.
  std::deque<std::uint32_t> draws{4294967295u, 12345678u, 12345679u, 42u};
  // Hands out the prepared draws in order. It may be called four times at most, because front() on
  // an empty deque is undefined.
  const auto next = [&draws] {
    const std::uint32_t r = draws.front();
    draws.pop_front();
    return r;
  };
  // There are 100,000,000 codes of eight digits, so 32 bits hold 42 full rounds, up to
  // 4,200,000,000. The first draw lies beyond that, and folding it down would favour the low
  // codes. The next two are the forbidden values, and 42 is padded with zeros to eight digits.
  EXPECT_EQ(FiscalNumbering::generateCNfWith(12345678, next), "00000042");
  // All four draws were used, so the first three were each refused and not altered into something
  // acceptable.
  EXPECT_TRUE(draws.empty());
  // Real random draws can only catch a forbidden code by luck; the prepared draws above are what
  // prove that they are refused.
  for (int i = 0; i < 200; ++i) {
    const std::string code = FiscalNumbering::generateCNf(12345678);
    ASSERT_EQ(code.size(), 8u);
    EXPECT_NE(code, "12345678");
    EXPECT_NE(code, "12345679");
  }
}

}  // namespace
}  // namespace fiscal_allocator_test
}  // namespace pdv
