/*
 * Checks how unsent fiscal records in the sync queue turn into warnings. The first two tests cover
 * the pure part: age, retries and status decide whether a transmission alerts or is critical, and
 * the queue item's payload decides its kind and label. The binding test then runs the provider
 * over a real file queue, with virtual time and a store value the test can change. There each
 * queue change, periodic re-read or store change is expected to bring a new health value, which
 * the fixture collects in seen_.
 */
#include "pdv/ports/fiscal_transmission_health.h"

#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/async/value.h"
#include "base/time/virtual_time.h"
#include "core/models/store/store_model.h"
#include "core/providers/core_providers.h"
#include "core/providers/repository_providers.h"
#include "core/providers/time_providers.h"
#include "core/sync/queue/file_sync_queue_service.h"
#include "pdv/fiscal/fiscal_transmission_health_binding.h"
#include "tests/core/app_data_home.h"
#include "tests/support/main_loop_pump.h"

namespace pdv {
namespace fiscal_transmission_health_test {
namespace {

using namespace std::chrono_literals;
using K = FiscalPendingKind;

// A fixed instant, so the ages in the cases are exact and a limit can be tested to the minute.
const UtcTime kNow{std::chrono::hours(500'000)};

FiscalPendingTransmission transmission(K kind, std::chrono::minutes age, std::int64_t retries,
                                       std::string status) {
  FiscalPendingTransmission t;
  // Named after the age in minutes, so a 90-minute-old item is "ev-90". Items in one list need
  // different ages to be told apart.
  t.eventId = "ev-" + std::to_string(age.count());
  t.createdAt = kNow - age;
  t.retryCount = retries;
  t.status = std::move(status);
  t.kind = kind;
  return t;
}

TEST(FiscalTransmissionHealthTest, WhichTransmissionsAlertAndWhichAreCritical) {
  struct Case {
    const char* why;
    K kind;
    std::chrono::minutes age;
    std::int64_t retries;
    const char* status;
    bool alerting;
    bool critical;
  };
  // Only a signed note has a deadline, 24 h after it was created. It alerts from 20 h of age on,
  // from the second retry, or once failed, and each of these is critical as well. The other kinds
  // alert only when failed, and that is never critical.
  const Case cases[] = {
      {"signed, most of the day left", K::signedNote, 60min, 0, "pending", false, false},
      {"signed, 4 h 1 min left", K::signedNote, 19h + 59min, 0, "pending", false, false},
      {"signed, exactly 4 h left", K::signedNote, 20h, 0, "pending", true, true},
      {"signed, past the deadline", K::signedNote, 25h, 0, "pending", true, true},
      {"signed, one retry is not yet a refusal", K::signedNote, 60min, 1, "pending", false, false},
      {"signed, refused twice", K::signedNote, 60min, 2, "pending", true, true},
      {"signed, failed", K::signedNote, 60min, 0, "failed", true, true},
      {"identity, old and retried: no deadline", K::noteIdentity, 30h, 5, "pending", false, false},
      {"identity, failed", K::noteIdentity, 60min, 0, "failed", true, false},
      {"numbering, failed", K::numbering, 60min, 0, "failed", true, false},
      {"numbering, old and retried: no deadline", K::numbering, 30h, 3, "pending", false, false},
  };
  for (const Case& c : cases) {
    const FiscalPendingTransmission t = transmission(c.kind, c.age, c.retries, c.status);
    EXPECT_EQ(t.isAlerting(kNow), c.alerting) << c.why;
    EXPECT_EQ(t.isCritical(kNow), c.critical) << c.why;
    // A health holding a single item must give the same verdict as the item itself.
    const FiscalTransmissionHealth alone{{t}};
    EXPECT_EQ(alone.hasAlert(kNow), c.alerting) << c.why;
    EXPECT_EQ(alone.isCritical(kNow), c.critical) << c.why;
  }

  // The list keeps queue order and leaves the quiet items out; time alone
  // turns a waiting signed note into an alert.
  const FiscalTransmissionHealth health{{
      transmission(K::numbering, 90min, 0, "failed"),
      transmission(K::signedNote, 60min, 0, "pending"),
      transmission(K::noteIdentity, 30min, 0, "failed"),
  }};
  auto ids = [](const std::vector<FiscalPendingTransmission>& items) {
    std::vector<std::string> out;
    for (const auto& item : items) {
      out.push_back(item.eventId);
    }
    return out;
  };
  EXPECT_EQ(ids(health.alerting(kNow)), (std::vector<std::string>{"ev-90", "ev-30"}));
  // Two failed items are alerting here, but neither is a signed note, so the whole is not
  // critical.
  EXPECT_FALSE(health.isCritical(kNow));
  // The signed note was 60 minutes old, so 19 h later it reaches 20 h and joins the list in its
  // queue position, between the other two.
  EXPECT_EQ(ids(health.alerting(kNow + 19h)),
            (std::vector<std::string>{"ev-90", "ev-60", "ev-30"}));
  EXPECT_TRUE(health.isCritical(kNow + 19h));
  EXPECT_FALSE(FiscalTransmissionHealth{}.hasAlert(kNow));
}

TEST(FiscalTransmissionHealthTest, QueueItemsReadAsTransmissions) {
  struct Case {
    const char* data;
    K kind;
    const char* orderId;
    const char* label;
    // Defaults to false, so only the rows with a broken payload have to name it.
    bool unreadable = false;
  };
  // Contingency with XML is a signed note, contingency without it is a note identity, and other
  // statuses give numbering even when XML is present. Numbers may arrive as decimals or text: 12.7
  // shows as 12 and "7" as 7. If the series is missing, the label falls back to the general one.
  const Case cases[] = {
      {R"({"status":"contingency","xml_base64":null,"serie":1.0,"n_nf":12.7})", K::noteIdentity, "",
       "Série 1 · nº 12"},
      {R"({"status":"contingency","xml_base64":"PD94","order_id":"o-1","serie":1,"n_nf":42})",
       K::signedNote, "o-1", "Série 1 · nº 42"},
      {R"({"status":"contingency","serie":"2","n_nf":"7"})", K::noteIdentity, "", "Série 2 · nº 7"},
      {R"({"status":"issued","xml_base64":"PD94","serie":3,"n_nf":9})", K::numbering, "",
       "Série 3 · nº 9"},
      {R"({"status":"contingency","xml_base64":"PD94","n_nf":9})", K::signedNote, "",
       "Nota fiscal"},
      {"não é JSON", K::numbering, "", "Nota fiscal", true},
      {"[1,2]", K::numbering, "", "Nota fiscal", true},
  };
  for (const Case& c : cases) {
    SyncQueueItem item;
    item.resource = "fiscal-documents";
    item.data = c.data;
    item.eventId = "ev-1";
    // Each case is failed, retried three times and five minutes old, so any difference in the
    // result comes from the payload alone.
    item.retryCount = 3;
    item.status = SyncItemStatus::failed;
    item.lastError = "timeout";
    item.createdAt = IsoDateTime::utc(kNow - 5min);
    const FiscalPendingTransmission t = FiscalPendingTransmission::fromQueueItem(item);
    EXPECT_EQ(t.kind, c.kind) << c.data;
    EXPECT_EQ(t.orderId, c.orderId) << c.data;
    EXPECT_EQ(t.label(), c.label) << c.data;
    EXPECT_EQ(t.eventId, "ev-1");
    EXPECT_EQ(t.retryCount, 3);
    EXPECT_EQ(t.status, "failed");
    EXPECT_EQ(t.lastError, "timeout");
    EXPECT_EQ(t.createdAt, kNow - 5min);
    // A payload nobody can read may hide a note near its deadline.
    EXPECT_EQ(t.unreadable, c.unreadable) << c.data;
    // Broken payloads are read as numbering, and failed numbering is otherwise not critical, so it
    // is the unreadable flag that raises them.
    EXPECT_EQ(t.isCritical(kNow), c.unreadable || c.kind == K::signedNote) << c.data;
    EXPECT_TRUE(t.isRefused());
    EXPECT_TRUE(FiscalPendingTransmission::from(item).has_value());
    // The payload stays the same; the resource name alone decides whether an item counts as a
    // fiscal transmission.
    item.resource = "orders";
    EXPECT_FALSE(FiscalPendingTransmission::from(item).has_value());
  }
}

// The application's binding over the real file queue of tenant "t1", on
// virtual time.
class FiscalHealthBindingTest : public ::testing::Test {
 protected:
  // Declared first, so it is destroyed last among the fixture's members and runs the work that
  // tearing down the others leaves pending.
  struct PumpOnExit {
    ~PumpOnExit() { test::pumpPending(); }
  } pumpOnExit_;
  // The queue's files go under the data directory of this HOME.
  test::AppDataHome home_;
  std::shared_ptr<VirtualTime> time_ =
      std::make_shared<VirtualTime>(std::chrono::sys_seconds{std::chrono::seconds{1797260400}});
  // Starts with a store that issues notes, so the binding has something to follow from the
  // beginning.
  std::shared_ptr<Value<std::optional<StoreModel>>> store_ =
      std::make_shared<Value<std::optional<StoreModel>>>(storeIssuing("nfce"));
  ProviderContainer container_{{
      fiscalTransmissionHealthOverride(),
      overrideWithValue(schedulerProvider, std::shared_ptr<Scheduler>(time_)),
      overrideWithValue(clockProvider, std::shared_ptr<Clock>(time_)),
      overrideWithValue(sessionTenantIdProvider, std::optional<std::string>("t1")),
      overrideWith(activeStoreConfigProvider,
                   [this](Ref&) { return StreamSource<std::optional<StoreModel>>(store_); }),
  }};
  // The cast gives null if the provider returns another kind of queue, which is why the test
  // checks queue_ before using it.
  std::shared_ptr<FileSyncQueueService> queue_ =
      std::dynamic_pointer_cast<FileSyncQueueService>(container_.read(syncQueueServiceProvider));
  // Must come before listening_: the subscription delivers the current value while it is being set
  // up, and the callback appends to this list.
  std::vector<FiscalTransmissionHealth> seen_;
  ProviderSubscription listening_ = container_.listen(
      fiscalTransmissionHealthProvider,
      [this](const FiscalTransmissionHealth& health) { seen_.push_back(health); }, true);

  static std::optional<StoreModel> storeIssuing(std::string noteType) {
    StoreModel store;
    store.id = "store-1";
    store.fiscal = StoreFiscal{};
    store.fiscal->noteType = std::move(noteType);
    return store;
  }

  // Gives back the event id, by which the test later recognises the item in the health.
  std::string enqueue(boost::json::object record, ResourceType resource) {
    return test::runToCompletion(queue_->enqueue(std::move(record), resource));
  }

  // The queue writes its files on worker threads and announces a change
  // 50 ms of (virtual) time later: each step lets the real work finish
  // (the writes handed back), then moves virtual time by that 50 ms, far
  // below the 30 s re-read.
  bool settleUntil(const std::function<bool()>& done) {
    // Forty steps of 50 ms move virtual time by 2 s at most in one call, so a condition that never
    // comes true ends in a failure and not in a hang.
    for (int step = 0; step < 40; ++step) {
      EXPECT_TRUE(test::pumpUntilIdle()) << "the queue's work never ended";
      if (done()) {
        return true;
      }
      time_->advance(FileQueueStore::kChangeCoalescing);
    }
    // The last step moved time after its check, so the work this released gets one more chance to
    // finish.
    EXPECT_TRUE(test::pumpUntilIdle());
    return done();
  }

  // Until the latest health holds `count` items.
  bool waitForItems(std::size_t count) {
    // Looks only at the newest value, so a count that was right earlier and has since changed does
    // not pass.
    return settleUntil([&] { return !seen_.empty() && seen_.back().items.size() == count; });
  }

  UtcTime now() const { return std::chrono::floor<std::chrono::microseconds>(time_->nowUtc()); }
};

TEST_F(FiscalHealthBindingTest, FollowsTheTenantsUnsentFiscalItemsWhileTheStoreIssuesNotes) {
  ASSERT_NE(queue_, nullptr);
  ASSERT_FALSE(seen_.empty());
  EXPECT_TRUE(seen_.front().items.empty()) << "empty before the first read";

  const std::string signedNote =
      enqueue({{"status", "contingency"}, {"xml_base64", "PD94"}, {"serie", 1}, {"n_nf", 42}},
              ResourceType::fiscalDocuments);
  // Queued between the two fiscal records to show that it is filtered out without disturbing their
  // order.
  enqueue({{"id", "o-1"}}, ResourceType::orders);
  const std::string numbering =
      enqueue({{"status", "issued"}, {"serie", 1}, {"n_nf", 43}}, ResourceType::fiscalDocuments);
  ASSERT_TRUE(waitForItems(2)) << "only the fiscal items, read after the queue changed";
  // Refers to an element of seen_, which may move when the next value is appended, so it is not
  // used once the queue changes again.
  const FiscalTransmissionHealth& read = seen_.back();
  EXPECT_EQ(read.items[0].eventId, signedNote);
  EXPECT_EQ(read.items[0].kind, K::signedNote);
  EXPECT_EQ(read.items[1].eventId, numbering);
  EXPECT_EQ(read.items[1].kind, K::numbering);
  // Both records are new and pending, far from the 20 h at which a signed note starts to alert.
  EXPECT_FALSE(read.hasAlert(now()));

  // A failed record alerts at the next change of the queue.
  test::runToCompletion(queue_->store().markAsFailed(numbering));
  // The size is compared first, so the second item is never indexed in a shorter list.
  ASSERT_TRUE(settleUntil(
      [&] { return seen_.back().items.size() == 2 && seen_.back().items[1].isFailed(); }));
  EXPECT_TRUE(seen_.back().hasAlert(now()));
  // The failed record is the numbering one, and the signed note is still waiting with most of its
  // day left.
  EXPECT_FALSE(seen_.back().isCritical(now()));

  // Without a change the queue is read again every 30 s, so deadlines move.
  const std::size_t before = seen_.size();
  const UtcTime readBefore = seen_.back().readAt;
  time_->advance(kFiscalHealthRereadPeriod);
  ASSERT_TRUE(test::pumpUntil([&] { return seen_.size() > before; }));
  EXPECT_GT(seen_.back().readAt, readBefore);
  EXPECT_EQ(seen_.back().items.size(), 2u);

  // Without a store, or with one that issues no fiscal notes, nothing shows,
  // whatever is queued.
  store_->set(std::nullopt);
  ASSERT_TRUE(waitForItems(0));
  // Brings the two items back before the next switch. Without this the list would already be
  // empty, and the last wait would pass without showing anything about "none".
  store_->set(storeIssuing("nfce"));
  ASSERT_TRUE(waitForItems(2));
  store_->set(storeIssuing("none"));
  EXPECT_TRUE(waitForItems(0));
}

}  // namespace
}  // namespace fiscal_transmission_health_test
}  // namespace pdv
