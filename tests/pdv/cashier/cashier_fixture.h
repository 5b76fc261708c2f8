/*
 * Gives the cash register tests a container that runs the real notifier and repositories, and
 * helpers to drive it and read back what it wrote. A test opens or closes a register through the
 * notifier, then compares the queued JSON records with the expected ones. The virtual clock stamps
 * the records and the test advances it by hand, so whole records can be compared, times included.
 * Member order matters: the queue is built from the clock and the write counter, and the container
 * from the queue.
 */
#pragma once
// The cash register over the application's file-backed outgoing queue in a
// temporary HOME, with the server clock and the queue on one virtual clock.
// The queue's disk can be told to fail after a number of writes.

#include <gtest/gtest.h>

#include <atomic>
#include <boost/json.hpp>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "base/providers/providers.h"
#include "base/time/virtual_time.h"
#include "core/models/json/utc_date_time_converter.h"
#include "core/providers/core_providers.h"
#include "core/providers/repository_providers.h"
#include "core/repositories/cashier_movement_repository.h"
#include "core/repositories/cashier_repository.h"
#include "core/sync/queue/file_sync_queue_service.h"
#include "core/sync/server_clock.h"
#include "pdv/cashier/cashier_bindings.h"
#include "pdv/cashier/cashier_notifier.h"
#include "tests/core/app_data_home.h"
#include "tests/support/main_loop_pump.h"

namespace pdv::test {

inline constexpr const char* kTenant = "t1";
inline constexpr const char* kStore = "store-1";
inline constexpr const char* kUser = "u1";
inline constexpr const char* kUserName = "Ana";

struct QueuedRecord {
  std::string resource;
  boost::json::object record;
};

class CashierFixture : public ::testing::Test {
 protected:
  CashierFixture() = default;
  // Everything the container still holds goes while the clock and the queue
  // it uses are alive.
  ~CashierFixture() override {
    // Disposing can leave work on the main loop, so that work is run here, in the destructor body,
    // while the members are still whole.
    container_.dispose();
    pumpPending();
  }

  CashierNotifier& cashier() { return container_.read(cashierNotifierProvider.notifier()); }
  const CashierState& state() { return container_.read(cashierNotifierProvider); }

  // Runs the main loop until the task is done. An exception from the task comes out of this call,
  // which is what the tests of a failed write rely on.
  template <class T>
  T await(Task<T> task) {
    return runToCompletion(std::move(task));
  }

  // Cut to microseconds just like the server clock below, so that a stamp taken here equals the
  // one written into a record at the same moment.
  UtcTime now() const { return std::chrono::floor<std::chrono::microseconds>(time_->nowUtc()); }
  static std::string stamp(UtcTime at) { return UtcDateTimeConverter::toJson(at); }

  // The disk takes `writes` more queue items, then refuses every one.
  void failDiskAfter(int writes) { *writesLeft_ = writes; }
  // A negative count means no limit: the hook in makeQueue() counts down above zero and throws at
  // zero.
  void healDisk() { *writesLeft_ = -1; }

  // Everything the queue holds for the server, oldest first.
  std::vector<QueuedRecord> queued() {
    std::vector<QueuedRecord> out;
    for (const SyncQueueItem& item : await(queue_->getPendingItems())) {
      out.push_back({item.resource, boost::json::parse(item.data).as_object()});
    }
    return out;
  }
  // The queued records after the first `from`.
  std::vector<QueuedRecord> queuedSince(std::size_t from) {
    std::vector<QueuedRecord> all = queued();
    // The offset is capped at the size, so a queue shorter than expected gives an empty list
    // instead of an iterator past the end.
    return {all.begin() + static_cast<std::ptrdiff_t>(std::min(from, all.size())), all.end()};
  }

  // A missing or non-text value comes back as a marker naming the key, so the comparison in the
  // test fails with a readable message.
  static std::string textAt(const boost::json::object& record, const char* key) {
    const boost::json::value* value = record.if_contains(key);
    return value != nullptr && value->is_string() ? std::string(value->get_string())
                                                  : "<no text " + std::string(key) + ">";
  }
  // Marks the test as failed and returns -1 when the value is missing or not an integer; the test
  // itself goes on.
  static std::int64_t intAt(const boost::json::object& record, const char* key) {
    const boost::json::value* value = record.if_contains(key);
    EXPECT_TRUE(value != nullptr && value->is_int64()) << key;
    return value != nullptr && value->is_int64() ? value->get_int64() : -1;
  }

  // A cash movement record as this register writes it, without its id.
  static boost::json::object cashRecord(const std::string& cashierId, const char* kind,
                                        const char* operation, const char* description,
                                        std::int64_t cents, UtcTime at) {
    // Compared as a whole object, so an extra key in the written record fails the test just as a
    // missing one does. Both stamps take the same time because the record is new.
    return {{"tenant_id", kTenant},
            {"store_id", kStore},
            {"cashier_id", cashierId},
            {"payment_kind", "money"},
            {"kind", kind},
            {"operation", operation},
            {"description", description},
            {"amount_cents", cents},
            {"user_id", kUser},
            {"user_name", kUserName},
            {"created_at", stamp(at)},
            {"updated_at", stamp(at)}};
  }
  // The record without its id, which must be a fresh version 4 UUID.
  static boost::json::object withoutId(boost::json::object record) {
    // A UUID in text form has 36 characters in groups of 8-4-4-4-12, so index 14 (8 + 1 + 4 + 1)
    // is the version digit.
    const boost::json::value* id = record.if_contains("id");
    EXPECT_TRUE(id != nullptr && id->is_string() && id->get_string().size() == 36 &&
                id->get_string()[14] == '4')
        << boost::json::serialize(record);
    record.erase("id");
    return record;
  }

  // A failed opening marks the test as failed, with the state's error as the message, and returns
  // an empty model so that the test can carry on.
  CashierModel open(std::int64_t cents) {
    std::optional<CashierModel> opened =
        await(cashier().openCashier(cents, kStore, kTenant, kUser, kUserName));
    EXPECT_TRUE(opened.has_value()) << state().error.value_or("");
    return opened.value_or(CashierModel{});
  }

  // A movement booked into the register by someone else (a sale, a manual
  // movement), through the movement repository.
  void book(const CashierModel& cashier, const char* operation, const char* kind,
            const char* paymentKind, std::int64_t cents,
            std::optional<std::string> orderId = std::nullopt) {
    CashierMovementModel movement = cashMovementOf(cashier, CashierMovementType::fromString(kind),
                                                   CashierMovementOperation::fromString(operation),
                                                   "", cents, kUser, kUserName, now());
    // The plain strings replace what the enum conversion produced, so a test can book exactly the
    // operation and payment kind it names.
    movement.operation = operation;
    movement.paymentKind = paymentKind;
    movement.orderId = std::move(orderId);
    // Goes to the same queue as the notifier's own writes, so a test has to count the queue after
    // booking if it wants just the closing records.
    await(container_.read(cashierMovementRepositoryProvider)->create(std::move(movement)));
  }

  CashierMovementList movementsOf(const std::string& cashierId) {
    return container_.read(cashierMovementRepositoryProvider)->getByCashier(cashierId);
  }
  std::shared_ptr<CashierModel> stored(const std::string& cashierId) {
    return container_.read(cashierRepositoryProvider)->getById(cashierId);
  }

  // Declared first and so destroyed last: it runs whatever the destruction of the container, the
  // queue and the clock still left on the main loop.
  struct PumpOnExit {
    ~PumpOnExit() { pumpPending(); }
  } pumpOnExit_;
  AppDataHome home_;
  std::shared_ptr<VirtualTime> time_ =
      std::make_shared<VirtualTime>(UtcDateTimeConverter::fromJson("2026-03-02T12:00:00Z"));
  ScopedServerClockSource serverClock_{
      [time = time_] { return std::chrono::floor<std::chrono::microseconds>(time->nowUtc()); }};
  // Writes the disk still accepts, -1 for no limit. Shared because the hook inside the queue keeps
  // its own reference to the counter.
  std::shared_ptr<std::atomic<int>> writesLeft_ = std::make_shared<std::atomic<int>>(-1);
  std::shared_ptr<FileSyncQueueService> queue_ = makeQueue();
  std::optional<std::string> activeStore_ = kStore;
  // Declared last, because overrides() reads queue_ and its lambda refers to activeStore_ through
  // this.
  ProviderContainer container_{overrides()};

 private:
  std::shared_ptr<FileSyncQueueService> makeQueue() {
    FileQueueStore::Options options;
    // Runs before a queue file is put in place, so throwing here makes that write fail. With
    // failDiskAfter(1) the first write takes the count from 1 to 0 and the second throws; the
    // count then stays at 0 until healDisk().
    options.beforeRename = [left = writesLeft_](const std::filesystem::path&) {
      if (left->load() == 0) {
        throw std::filesystem::filesystem_error(
            "disk full", std::make_error_code(std::errc::no_space_on_device));
      }
      if (left->load() > 0) {
        --*left;
      }
    };
    // The queue is handed *time_ and not the shared pointer, so it does not keep the clock alive;
    // the clock has to outlive it.
    return std::make_shared<FileSyncQueueService>(
        std::make_shared<FileQueueStore>(*time_, *time_, options), nullptr,
        [] { return std::string(kTenant); },
        FileSyncQueueService::Dependencies{.scheduler = *time_, .random = nullptr});
  }

  std::vector<Override> overrides() {
    std::vector<Override> list = pdvCashierOverrides();
    list.push_back(
        overrideWithValue(syncQueueServiceProvider, std::shared_ptr<SyncQueueService>(queue_)));
    list.push_back(overrideWith(activeStoreIdProvider, [this](Ref&) { return activeStore_; }));
    return list;
  }
};

}  // namespace pdv::test
