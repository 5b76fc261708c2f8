/*
 * Sets up a cash register with its repositories, sync queue and user, and gives tests short calls
 * to open registers, sell orders, book cash movements and read what was queued. The world struct
 * is built first and hands its overrides to the dialog fixture, whose container then takes store,
 * user, tenants and queue from it. Sales and movements go through the repositories on a virtual
 * clock that is moved a millisecond before each one. Their tasks are run to completion, so a test
 * can read the result straight after the call.
 */
#pragma once
// The cash register screens over the application's repositories and
// file-backed outgoing queue in a temporary HOME, with the fake print client
// installed, shown over a real overlay host.

#include <atomic>
#include <boost/json.hpp>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/time/virtual_time.h"
#include "core/models/auth/auth_user.h"
#include "core/models/json/utc_date_time_converter.h"
#include "core/models/order/order_model.h"
#include "core/providers/core_providers.h"
#include "core/providers/repository_providers.h"
#include "core/repositories/cashier_movement_repository.h"
#include "core/repositories/cashier_repository.h"
#include "core/repositories/order_repository.h"
#include "core/sync/queue/file_sync_queue_service.h"
#include "core/sync/server_clock.h"
#include "pdv/cashier/cashier_bindings.h"
#include "pdv/cashier/cashier_notifier.h"
#include "pdv/chrome/chrome_sources.h"
#include "pdv/session/session_providers.h"
#include "tests/core/app_data_home.h"
#include "tests/gui/support/typed_keys.h"
#include "tests/gui/widgets/dialogs/dialog_fixture.h"
#include "tests/pdv/printing/fake_print_client.h"
#include "tests/support/fixtures.h"

namespace pdv::test {

inline constexpr const char* kCashierGuiTenant = "t1";
inline constexpr const char* kCashierGuiStore = "store-1";

// What must exist before the container is built: the homes, the clock the
// queue and the server clock run on, and the queue.
struct CashierGuiWorld {
  // Declared ahead of the queue, so the temporary home stands before the file-backed store is
  // built and goes away after it.
  AppDataHome home_;
  FakePrintClient printClient_;
  // The server clock and the queue both read this one clock, so it must be declared before them:
  // their initializers use it.
  std::shared_ptr<VirtualTime> clock_ =
      std::make_shared<VirtualTime>(UtcDateTimeConverter::fromJson("2026-03-02T12:00:00Z"));
  ScopedServerClockSource serverClock_{
      [clock = clock_] { return std::chrono::floor<std::chrono::microseconds>(clock->nowUtc()); }};
  std::shared_ptr<FileSyncQueueService> queue_ = std::make_shared<FileSyncQueueService>(
      std::make_shared<FileQueueStore>(*clock_, *clock_, FileQueueStore::Options{}), nullptr,
      [] { return std::string(kCashierGuiTenant); },
      FileSyncQueueService::Dependencies{.scheduler = *clock_, .random = nullptr});
  std::optional<AuthUser> user_ = [] {
    AuthUser user;
    user.id = "u1";
    user.name = "Ana Souza";
    return user;
  }();
  // Read by the override's lambda when the provider is computed. A test that changes it must also
  // invalidate `activeStoreIdProvider`; `user_` goes with `currentUserProvider` in the same way.
  std::optional<std::string> store_ = kCashierGuiStore;
  std::optional<bool> cashControl_ = true;

  std::vector<Override> cashierOverrides() {
    std::vector<Override> list = pdvCashierOverrides();
    list.push_back(
        overrideWithValue(syncQueueServiceProvider, std::shared_ptr<SyncQueueService>(queue_)));
    // The lambda keeps `this`, so the struct has to outlive the container that holds these
    // overrides.
    list.push_back(overrideWith(activeStoreIdProvider, [this](Ref&) { return store_; }));
    list.push_back(overrideWith(currentUserProvider, [this](Ref&) { return user_; }));
    list.push_back(overrideWith(sessionTenantIdProvider, [](Ref&) {
      return std::optional<std::string>(kCashierGuiTenant);
    }));
    list.push_back(overrideWith(currentTenantIdProvider, [](Ref&) {
      return std::optional<std::string>(kCashierGuiTenant);
    }));
    list.push_back(overrideWith(activeStoreCashierEnabledStreamProvider,
                                [this](Ref&) { return cashControl_; }));
    return list;
  }
};

// The world is the first base because bases are built in the order listed: `cashierOverrides()`
// runs as the argument of the dialog fixture's constructor and needs the queue already there.
class CashierGuiFixture : protected CashierGuiWorld, public DialogFixture {
 protected:
  CashierGuiFixture() : DialogFixture(cashierOverrides()) {}
  ~CashierGuiFixture() override {
    // Disposed here, while both bases are still whole. Pumping afterwards lets work still pending
    // run before the clock, the queue and the home are destroyed.
    container_.dispose();
    pumpPending();
  }

  template <class T>
  T await(Task<T> task) {
    return runToCompletion(std::move(task));
  }
  void await(Task<void> task) { runToCompletion(std::move(task)); }

  // Cut to microseconds like the server clock's source, so times from the two can be compared for
  // equality.
  UtcTime now() const { return std::chrono::floor<std::chrono::microseconds>(clock_->nowUtc()); }

  CashierNotifier& cashier() { return container_.read(cashierNotifierProvider.notifier()); }
  const CashierState& state() { return container_.read(cashierNotifierProvider); }

  CashierModel openRegister(std::int64_t cents) {
    std::optional<CashierModel> opened =
        await(cashier().openCashier(cents, kCashierGuiStore, kCashierGuiTenant, "u1", "Ana Souza"));
    // A failed opening is reported with the state's error but does not stop the test, which then
    // goes on with an empty model.
    EXPECT_TRUE(opened.has_value()) << state().error.value_or("");
    return opened.value_or(CashierModel{});
  }

  // A stored register of the store, as the sync would bring it.
  CashierModel storedRegister(const std::string& id, UtcTime opened,
                              std::optional<UtcTime> closed = std::nullopt,
                              std::optional<std::int64_t> counted = std::nullopt) {
    CashierModel model;
    model.id = id;
    model.tenantId = kCashierGuiTenant;
    model.storeId = kCashierGuiStore;
    model.userId = "u1";
    model.userName = "Ana Souza";
    model.openDate = opened;
    model.closeDate = closed;
    model.closeAmountCents = counted;
    model.createdAt = opened;
    // Without `closed` the register stays open and counts as last changed when it opened.
    model.updatedAt = closed.value_or(opened);
    container_.read(cashierRepositoryProvider)
        ->saveAllFromSyncWithUpsert({std::make_shared<CashierModel>(model)});
    return model;
  }

  // Each booking a millisecond after the last, as real bookings are, so
  // "newest first" has one answer.
  void nextBooking() { clock_->setNowUtc(clock_->nowUtc() + std::chrono::milliseconds(1)); }

  // A finished order paid with `kind`, booked into `cashierId` as the order
  // workflow books it.
  OrderModel sell(const std::optional<std::string>& cashierId, const std::string& id,
                  std::int64_t total, std::int64_t paid, const char* kind,
                  const char* status = "finished") {
    nextBooking();
    OrderModel order =
        OrderModel::fromJson(parseJson(readFixture("order/model/minimal.json")).as_object());
    order.id = id;
    order.storeId = kCashierGuiStore;
    order.tenantId = kCashierGuiTenant;
    order.statusCurrent = status;
    order.totalPriceCents = total;
    OrderPayment payment;
    payment.paymentId = std::string("pm-") + kind;
    payment.paymentKind = kind;
    // The request and the payment are equal; change comes from `paid` exceeding the total, as with
    // 5000 paid for 3800.
    payment.amountRequestCents = paid;
    payment.amountPaidCents = paid;
    order.payments = std::vector<OrderPayment>{payment};
    return await(container_.read(orderRepositoryProvider)
                     ->saveFinishedOrder(cashierId, std::move(order), "u1", "Ana Souza"));
  }

  // A cash movement of `register_`, written through the repository.
  void book(const CashierModel& register_, const char* operation, const char* kind,
            std::int64_t cents) {
    // The clock must move before `now()` is read below, or the movement would carry the time of
    // the previous booking.
    nextBooking();
    CashierMovementModel movement = cashMovementOf(register_, CashierMovementType::fromString(kind),
                                                   CashierMovementOperation::fromString(operation),
                                                   "", cents, "u1", "Ana Souza", now());
    await(container_.read(cashierMovementRepositoryProvider)->create(std::move(movement)));
  }

  // Every record the queue holds for the server of `resource`, oldest first.
  std::vector<boost::json::object> queued(const std::string& resource) {
    std::vector<boost::json::object> out;
    for (const SyncQueueItem& item : await(queue_->getPendingItems())) {
      if (item.resource == resource) {
        out.push_back(boost::json::parse(item.data).as_object());
      }
    }
    return out;
  }

  // Types over the field's text key by key, as the operator does.
  void type(Gtk::Entry& entry, const std::string& digits) {
    // The two leading signs select the old text and delete it, so an empty `digits` just clears
    // the field.
    test::typeKeysInto(entry, "Ⓐ⌫" + digits);
    settle();
  }

  // Waits (real time, for child processes) until `done`.
  void waitFor(const std::function<bool()>& done) {
    // Returns nothing about the outcome, so a test that depends on `done` asserts it again
    // afterwards.
    pumpUntil(
        [&] {
          while (Gtk::Main::events_pending()) {
            Gtk::Main::iteration(false);
          }
          return done();
        });
    settle();
  }

  // Compares the whole text; a toast that merely contains `text` does not count.
  bool toastShown(const std::string& text) {
    for (const std::string& shown : toastTexts()) {
      if (shown == text) {
        return true;
      }
    }
    return false;
  }
};

}  // namespace pdv::test
