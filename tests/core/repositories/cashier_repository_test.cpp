/*
 * Runs the cashier, cashier movement and fiscal document repositories against in-memory stores,
 * with a fixed clock and a queue that can be told to refuse. A write the queue refuses must leave
 * the store unchanged and raise no event, while an accepted close changes the held record and
 * raises one. Records seeded with stored() go straight into the registry, past both queue and bus.
 * GoogleTest builds the fixture anew for each test, so stores and refusals do not carry over.
 */
#include "core/repositories/cashier_repository.h"

#include <gtest/gtest.h>

#include "core/data/store_registry.h"
#include "core/exceptions/database_exception.h"
#include "core/exceptions/sync_queue_rejected_exception.h"
#include "core/exceptions/validation_exception.h"
#include "core/models/json/utc_date_time_converter.h"
#include "core/repositories/cashier_movement_repository.h"
#include "core/repositories/fiscal_document_repository.h"
#include "core/sync/server_clock.h"
#include "tests/core/fake_sync_queue_service.h"
#include "tests/support/main_loop_pump.h"

namespace pdv {
namespace cashier_repository_test {
namespace {

using namespace std::chrono_literals;

// A fixed instant lets the age limits and the close date be compared exactly, down to the
// millisecond.
const UtcTime kNow = UtcDateTimeConverter::fromJson("2024-03-05T12:00:00Z");

class CashierRepositoryTest : public ::testing::Test {
 protected:
  CashierModel stored(const std::string& id, UtcTime openDate,
                      std::optional<UtcTime> closeDate = std::nullopt) {
    CashierModel c;
    c.id = id;
    c.tenantId = "t";
    c.storeId = "s";
    c.userId = "u";
    c.openDate = openDate;
    c.closeDate = closeDate;
    c.createdAt = openDate;
    c.updatedAt = openDate;
    registry_.cashiers.upsert(c);
    return c;
  }
  void settle() { EXPECT_TRUE(test::pumpUntilIdle()); }

  ScopedServerClockSource clock_{[] { return kNow; }};
  StoreRegistry registry_;
  DataChangeNotifier bus_;
  std::shared_ptr<test::FakeSyncQueueService> queue_ =
      std::make_shared<test::FakeSyncQueueService>();
  // Declared last because it is built from the registry, queue and bus above; members are
  // destroyed in reverse order, so it also goes first.
  std::shared_ptr<CashierRepository> repo_ =
      std::make_shared<CashierRepository>(registry_.cashiers, queue_, bus_);
};

TEST_F(CashierRepositoryTest, RefusedWritesLeaveTheStoreAsItWas) {
  int events = 0;
  auto sub = bus_.watch(ResourceType::cashiers)([&] { ++events; }, nullptr);
  queue_->refuseAfter(0);
  try {
    test::runToCompletion(repo_->openCashier(10000, "s", "t", "u", "Ana"));
    ADD_FAILURE() << "no error";
  } catch (const DatabaseException& e) {
    // Opening reports the refusal as a DatabaseException, whereas closing and creating a movement
    // surface it as SyncQueueRejectedException.
    EXPECT_EQ(e.code(), DatabaseException::kSaveFailed);
    EXPECT_EQ(e.message(), "Falha ao salvar Cashier");
  }
  EXPECT_EQ(registry_.cashiers.length(), 0u);

  stored("cx-1", kNow - 1h);
  EXPECT_THROW(test::runToCompletion(repo_->closeCashier("cx-1", 5000)),
               SyncQueueRejectedException);
  // This points to the stored record itself, not a snapshot, so the checks after the successful
  // close see its new values through the same pointer.
  const auto held = registry_.cashiers.getById("cx-1");
  EXPECT_TRUE(held->isOpen());
  EXPECT_FALSE(held->closeAmountCents.has_value());

  auto movements =
      std::make_shared<CashierMovementRepository>(registry_.cashierMovements, queue_, bus_);
  CashierMovementModel movement;
  movement.id = "m-1";
  EXPECT_THROW(test::runToCompletion(movements->create(movement)), SyncQueueRejectedException);
  EXPECT_EQ(registry_.cashierMovements.length(), 0u);
  // Pending events must be delivered before counting, otherwise a zero would prove nothing.
  settle();
  EXPECT_EQ(events, 0);

  queue_->refuseWhen = nullptr;
  auto closed = test::runToCompletion(repo_->closeCashier("cx-1", 5000));
  EXPECT_EQ(closed, held);
  EXPECT_EQ(held->closeDate, kNow);
  EXPECT_EQ(held->closeAmountCents, 5000);
  try {
    test::runToCompletion(repo_->closeCashier("cx-1", 1));
    ADD_FAILURE() << "closed twice";
  } catch (const ValidationException& e) {
    EXPECT_EQ(e.code(), "ALREADY_CLOSED");
  }
  // The second close asked for 1, so a value still at 5000 shows that it was refused before
  // touching the record.
  EXPECT_EQ(held->closeAmountCents, 5000);
  EXPECT_THROW(test::runToCompletion(repo_->closeCashier("missing", 1)), DatabaseException);
  settle();
  EXPECT_EQ(events, 1);
}

TEST_F(CashierRepositoryTest, OpenAndStaleRegistersAreSplitAtTwentyFourHours) {
  stored("ten-hours", kNow - 10h);
  stored("thirty-hours", kNow - 30h);
  stored("exactly-24h", kNow - 24h);
  stored("closed", kNow - 1h, kNow);
  // Both ten-hours and exactly-24h are young enough, and the more recent one is returned. The
  // closed register is newer still but does not count as open.
  EXPECT_EQ(repo_->getOpenCashierForUser("s", "u")->id, "ten-hours");
  EXPECT_EQ(repo_->getStaleOpenCashierForUser("s", "u")->id, "thirty-hours");
  registry_.cashiers.removeByIds({"ten-hours", "thirty-hours"});
  // An age of exactly 24 hours still counts as open; one millisecond more, as in just-stale, makes
  // it stale.
  EXPECT_EQ(repo_->getOpenCashierForUser("s", "u")->id, "exactly-24h");
  stored("just-stale", kNow - 24h - 1ms);
  EXPECT_EQ(repo_->getStaleOpenCashierForUser("s", "u")->id, "just-stale");
  EXPECT_EQ(repo_->getOpenCashierForUser("s", "other"), nullptr);
}

TEST_F(CashierRepositoryTest, FiscalDocumentsOfANumberRange) {
  FiscalDocumentRepository fiscal(registry_.fiscalDocuments, bus_);
  // Every document gets the same status, so the different outcomes for 101 and 102 come from the
  // key alone.
  auto doc = [&](const std::string& id, std::int64_t serie, std::int64_t number, bool key) {
    FiscalDocumentModel d;
    d.id = id;
    d.orderId = "o";
    d.serie = serie;
    d.nNf = number;
    d.statusCurrent = "authorized";
    if (key) {
      d.key = "k-" + id;
    }
    fiscal.apply(d);
  };
  doc("100", 1, 100, false);
  doc("101", 1, 101, true);
  doc("102", 1, 102, false);
  doc("105", 2, 105, false);
  // The range starts at the given number and stays within one series. From 101 in series 1, the
  // keyed 101 blocks, and 102 is discarded because it has no key. 100 lies below the range and 105
  // in series 2, so three of four documents remain.
  EXPECT_EQ(fiscal.blockingRestart(101, 1)->id, "101");
  EXPECT_EQ(fiscal.highestNumber(1), 102);
  EXPECT_FALSE(fiscal.highestNumber(3).has_value());
  EXPECT_EQ(fiscal.discardUnissued(101, 1), std::vector<std::string>{"102"});
  EXPECT_EQ(registry_.fiscalDocuments.length(), 3u);
}

}  // namespace
}  // namespace cashier_repository_test
}  // namespace pdv
