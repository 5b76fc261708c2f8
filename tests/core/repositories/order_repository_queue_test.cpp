// The order repository's write paths over the real file-backed queue: what
// a save leaves on disk, and what a failed save takes back.

#include <gtest/gtest.h>

#include <boost/json/parse.hpp>
#include <filesystem>
#include <fstream>

#include "base/time/virtual_time.h"
#include "core/app/app_paths.h"
#include "core/data/store_registry.h"
#include "core/exceptions/database_exception.h"
#include "core/exceptions/sync_queue_rejected_exception.h"
#include "core/models/json/json_text.h"
#include "core/models/json/utc_date_time_converter.h"
#include "core/repositories/order_repository.h"
#include "core/sync/queue/file_sync_queue_service.h"
#include "core/sync/server_clock.h"
#include "tests/support/fixtures.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/temp_home.h"

namespace pdv {
namespace order_repository_queue_test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const UtcTime kNow = UtcDateTimeConverter::fromJson("2024-03-05T12:00:00Z");
// Names both the tenant the queue works for and the directory filesOnDisk() looks in; the two must
// agree or the counts stay at zero.
constexpr const char* kTenant = "tenant-1";

// Each test must call build() before it touches queue_ or repo_, because the failing write is
// chosen there. A second build() replaces both objects but leaves the stores and the files on disk
// as they are.
class OrderRepositoryQueueTest : public ::testing::Test {
 protected:
  // Members are constructed before this body runs, so the application paths are worked out with
  // home_ already in place. The destructor body likewise resets them before home_ goes away.
  OrderRepositoryQueueTest() {
    AppPaths::resetForTesting();
    AppPaths::init();
    time_.setNowUtc(kNow);
  }
  ~OrderRepositoryQueueTest() override { AppPaths::resetForTesting(); }

  // Writes number `failAt` (1-based) fails on the disk; 0 never.
  void build(int failAt = 0) {
    FileQueueStore::Options options;
    // Shared, so that copies of the hook still count on one counter. It is incremented before the
    // comparison, which is why the first write is number 1 and 0 never matches.
    auto writes = std::make_shared<int>(0);
    // Throwing here stops a write before its file gets its final name, as a full disk would.
    options.beforeRename = [writes, failAt](const fs::path&) {
      if (++*writes == failAt) {
        throw fs::filesystem_error("disk full",
                                   std::make_error_code(std::errc::no_space_on_device));
      }
    };
    queue_ = std::make_shared<FileSyncQueueService>(
        std::make_shared<FileQueueStore>(time_, time_, options), nullptr,
        [] { return std::string(kTenant); },
        FileSyncQueueService::Dependencies{.scheduler = time_, .random = nullptr});
    repo_ = std::make_shared<OrderRepository>(registry_.orders, registry_.cashierMovements, queue_,
                                              bus_);
  }

  // Cash of 5000 against a total of 3800 leaves 1200 change, so finishing this order takes three
  // queue writes: the order, the sale and the change.
  OrderModel order(const std::string& id = "ord-1") const {
    OrderModel o = OrderModel::fromJson(
        test::parseJson(test::readFixture("order/model/minimal.json")).as_object());
    o.id = id;
    o.control = "1042";
    o.statusCurrent = "finished";
    o.totalPriceCents = 3800;
    OrderPayment p;
    p.paymentId = "pm-cash";
    p.paymentKind = "money";
    p.amountRequestCents = 5000;
    p.amountPaidCents = 5000;
    o.payments = std::vector<OrderPayment>{p};
    return o;
  }

  // The queue files on disk, by resource, in queue order.
  std::vector<std::string> queuedResources() {
    std::vector<std::string> out;
    for (const SyncQueueItem& item : test::runToCompletion(queue_->getPendingItems())) {
      out.push_back(item.resource);
    }
    return out;
  }

  // A directory that does not exist yet counts as zero, and files with another extension are
  // ignored.
  std::size_t filesOnDisk() const {
    const fs::path dir = AppPaths::dataDir() / "sync_queue" / kTenant;
    std::size_t n = 0;
    if (fs::exists(dir)) {
      for (const auto& entry : fs::directory_iterator(dir)) {
        n += entry.is_regular_file() && entry.path().extension() == ".json" ? 1 : 0;
      }
    }
    return n;
  }

  test::TempHome home_;
  VirtualTime time_;
  ScopedServerClockSource clock_{[] { return kNow; }};
  StoreRegistry registry_;
  DataChangeNotifier bus_;
  std::shared_ptr<FileSyncQueueService> queue_;
  std::shared_ptr<OrderRepository> repo_;
};

TEST_F(OrderRepositoryQueueTest, FinishedOrderLeavesTheOrderAndItsMovementsOnDisk) {
  build();
  test::runToCompletion(repo_->saveFinishedOrder("cx-1", order(), "u-1", "Ana"));
  EXPECT_EQ(queuedResources(),
            (std::vector<std::string>{"orders", "cashier-movements", "cashier-movements"}));
  EXPECT_EQ(filesOnDisk(), 3u);
  // The cancellation adds three files of its own, the changed order and one reversal for each of
  // the two movements: 3 + 3 = 6.
  test::runToCompletion(repo_->cancelFinishedOrder("cx-1", "ord-1", std::nullopt, "", "u", "n"));
  EXPECT_EQ(filesOnDisk(), 6u);
}

// Writes are numbered in queue order, so failing number 3 means that the order and the sale are
// already on disk and have to be removed again.
TEST_F(OrderRepositoryQueueTest, AFailedWriteTakesBackWhatTheSaveQueued) {
  struct Case {
    const char* name;
    int failAt;  // which queue write fails
    bool finishing;
  };
  const Case cases[] = {
      {"the order itself", 1, false},
      {"the first movement after the order", 2, true},
      {"the change movement", 3, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases share one fixture, so stores and queue files are emptied first; build() then
    // starts with a fresh write counter on an empty directory.
    registry_.orders.clear();
    registry_.cashierMovements.clear();
    fs::remove_all(AppPaths::dataDir() / "sync_queue");
    build(c.failAt);
    OrderModel previous = order();
    previous.updatedAt = kNow - 1h;
    registry_.orders.upsert(previous);
    const std::string before = toJsonText(registry_.orders.getById("ord-1")->toJson());
    OrderModel edited = order();
    // The payment stays at 5000, so the change is 4900 and the third write still takes place.
    edited.totalPriceCents = 100;
    try {
      if (c.finishing) {
        test::runToCompletion(repo_->saveFinishedOrder("cx-1", edited, "u-1", "Ana"));
      } else {
        test::runToCompletion(repo_->saveOrder(edited));
      }
      // This only records a failure and throws nothing, so the checks after the catch still run.
      ADD_FAILURE() << "no error";
    } catch (const DatabaseException& e) {
      EXPECT_EQ(e.code(), DatabaseException::kSaveFailed);
      EXPECT_EQ(e.message(), "Falha ao salvar Order");
    }
    // Checked on disk and through the queue's own count, so neither a leftover file nor a stale
    // entry goes unnoticed.
    EXPECT_EQ(filesOnDisk(), 0u);
    EXPECT_EQ(test::runToCompletion(queue_->getPendingCount()), 0);
    // The whole document is compared as text, so a changed timestamp would show up as well as the
    // changed total.
    EXPECT_EQ(toJsonText(registry_.orders.getById("ord-1")->toJson()), before);
    EXPECT_TRUE(registry_.cashierMovements.all().empty());
  }
}

TEST_F(OrderRepositoryQueueTest, AnOrderTooLargeForTheQueueIsRefusedWithTheQueueAsCause) {
  build();
  OrderModel huge = order();
  huge.payments.reset();
  // The observation alone is as long as the payload limit, so the rest of the order's JSON pushes
  // it over.
  huge.observation = std::string(FileQueueStore::kMaxPayloadBytes, 'x');
  try {
    test::runToCompletion(repo_->saveOrder(huge));
    ADD_FAILURE() << "no error";
  } catch (const DatabaseException& e) {
    EXPECT_EQ(e.code(), DatabaseException::kSaveFailed);
    // The caller sees the general save error, while the queue's own exception stays reachable as
    // its cause.
    EXPECT_THROW(std::rethrow_exception(e.cause()), SyncQueueRejectedException);
  }
  EXPECT_EQ(filesOnDisk(), 0u);
  // The order was new, so a refused save must leave no record at all.
  EXPECT_EQ(registry_.orders.getById("ord-1"), nullptr);
}

}  // namespace
}  // namespace order_repository_queue_test
}  // namespace pdv
