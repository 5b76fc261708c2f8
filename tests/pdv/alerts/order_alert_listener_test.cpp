// The order alert listener against the real container: the stand-in server
// pushes orders over a real socket, the repositories live in a temporary
// HOME and every timer runs on virtual time.
#include "pdv/alerts/order_alert_listener.h"

#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/models/json/utc_date_time_converter.h"
#include "core/models/order/order_model.h"
#include "core/providers/core_providers.h"
#include "core/providers/repository_providers.h"
#include "core/providers/time_providers.h"
#include "core/repositories/order_repository.h"
#include "core/store/preferences_store.h"
#include "core/sync/server_clock.h"
#include "core/sync/sync_providers.h"
#include "pdv/alerts/alert_providers.h"
#include "pdv/bindings/pdv_data_overrides.h"
#include "pdv/dispute/dispute_drawer_ui.h"
#include "pdv/session/session_providers.h"
#include "pdv/settings/settings_notifier.h"
#include "tests/core/app_data_home.h"
#include "tests/core/sync/sync_test_harness.h"
#include "tests/pdv/alerts/recording_alert_player.h"

namespace pdv {
namespace order_alert_listener_test {
namespace {

using boost::json::array;
using boost::json::object;
using namespace std::chrono_literals;

// Collects the control numbers that would appear on the desktop, so a test can check which orders
// asked for a notification.
class RecordingLocalNotifications : public LocalNotificationService {
 public:
  std::vector<std::string> cancellationFailures;
  Task<void> showCancellationFailedNotification(std::string controlNumber) override {
    cancellationFailures.push_back(std::move(controlNumber));
    return ready();
  }
};

// Describes an order for order() and push(). The defaults give a waiting marketplace delivery of
// the active store, which rings; a test names only what differs. Designated initializers must
// follow the order of declaration, so moving a field can break the calls below.
struct Shape {
  std::string id;
  std::string status = "open";
  std::string channel = "ifood";
  std::string type = "delivery";
  std::string store = "store-1";
  std::optional<std::string> onlinePayment{};  // the payment's status
  std::optional<std::string> disputeId{};
  std::optional<object> food99{};
  std::optional<array> history{};
};

// The client, the server and the virtual time belong to the base class, which is destroyed after
// the members here. That matters because the container refers to them without owning them.
class OrderAlertListenerTest : public test::SyncHarness {
 protected:
  OrderAlertListenerTest() {
    // What the sync orchestrator does with every data frame: newer-wins
    // upsert. Subscribed first, so the store has the rows before the
    // listener hears of them.
    storing_ = client_->syncDataEvents().listen([this](const SyncEvent& event) {
      if (event.resource != ResourceType(ResourceType::orders) || !event.data) {
        return;
      }
      std::vector<std::shared_ptr<OrderModel>> rows;
      for (const auto& row : event.data->as_array()) {
        // A row that cannot be parsed is left out, so the other rows of the same frame are still
        // stored.
        try {
          rows.push_back(std::make_shared<OrderModel>(OrderModel::fromWireJson(row.as_object())));
        } catch (const std::exception&) {
        }
      }
      orders()->saveAllFromSyncWithUpsert(rows);
    });
    // The subscription above reaches the repository through container_ when an event arrives, so
    // the container has to exist before the first frame is delivered.
    container_ = std::make_unique<ProviderContainer>(overrides());
    // Automatic acceptance silences arriving orders, so it is off for all tests but the one that
    // turns it on.
    container_->read(settingsRepositoryProvider)->setAutoAcceptOrders(false);
  }

  // The container is taken down while the player, the preferences and the harness still exist; the
  // pump then runs the work it left behind.
  ~OrderAlertListenerTest() override {
    container_.reset();
    test::pumpPending();
  }

  std::vector<Override> overrides() {
    std::vector<Override> list = pdvDataStoreOverrides();
    // These pointers alias time_ without owning it, as the one for client_ does below, so dropping
    // the container deletes neither.
    auto scheduler = std::shared_ptr<Scheduler>(std::shared_ptr<Scheduler>{}, &time_);
    auto clock = std::shared_ptr<Clock>(std::shared_ptr<Clock>{}, &time_);
    list.push_back(overrideWithValue(schedulerProvider, scheduler));
    list.push_back(overrideWithValue(clockProvider, clock));
    // Sync gets the same scheduler and clock as the alerts, so advancing time_ moves the timers of
    // both together.
    list.push_back(overrideWithValue(syncTimeSourceProvider, SyncTimeSource{scheduler, clock}));
    list.push_back(overrideWithValue(preferencesServiceProvider, preferences_));
    // Tenant t1 and store-1 match what order() writes by default; an order for another store has
    // to name it.
    list.push_back(overrideWithValue(sessionTenantIdProvider, std::optional<std::string>("t1")));
    list.push_back(overrideWithValue(currentTenantIdProvider, std::optional<std::string>("t1")));
    list.push_back(overrideWithValue(activeStoreIdProvider, std::optional<std::string>("store-1")));
    list.push_back(overrideWithValue(
        syncClientProvider,
        std::shared_ptr<SyncClient>(std::shared_ptr<SyncClient>{}, client_.get())));
    // One player is handed out each time, so rings() counts the plays of everyone who asked the
    // factory.
    list.push_back(overrideWithValue(alertAudioPlayerFactoryProvider,
                                     AlertAudioPlayerFactory([this] { return player_; })));
    list.push_back(overrideWithValue(localNotificationServiceProvider,
                                     std::shared_ptr<LocalNotificationService>(local_)));
    return list;
  }

  std::shared_ptr<OrderRepository> orders() { return container_->read(orderRepositoryProvider); }
  std::shared_ptr<OrderNotificationService> alerts() {
    return container_->read(orderNotificationServiceProvider);
  }
  // Reading the provider creates the listener if there is none, so a bare listener() call in a
  // test marks the moment it starts to work. After an invalidate the same call builds a new one.
  std::shared_ptr<OrderAlertListener> listener() {
    return container_->read(orderNotificationListenerProvider);
  }
  std::vector<std::string> alerting() { return alerts()->alertingOrderIds(); }
  // Sound starts: every start loads nothing new, it seeks to 0 and plays.
  long rings() const { return player_->count("play"); }

  // The wire form of an order; every call is newer than the one before.
  object order(const Shape& shape) {
    // updated_at runs ahead of the server time by a counter: the first order gets +1 s, the second
    // +2 s. Without it two pushes at the same virtual time would carry the same stamp, and the
    // newer-wins upsert could not tell them apart.
    const std::string at = UtcDateTimeConverter::toJson(serverNow() + seconds_++ * 1s);
    object json{{"id", shape.id},
                {"tenant_id", "t1"},
                {"store_id", shape.store},
                {"saleschannel", shape.channel},
                {"type", shape.type},
                {"control", "C-" + shape.id},
                {"status_current", shape.status},
                {"items", array{}},
                {"sub_total_cents", 1000},
                {"total_price_cents", 1000},
                {"created_at", UtcDateTimeConverter::toJson(serverNow())},
                {"updated_at", at}};
    // Blocks the shape does not set are left out of the JSON altogether instead of being sent as
    // null. The payment covers the whole total of 1000 cents.
    if (shape.onlinePayment) {
      json["payments"] = array{object{{"id", "pay-1"},
                                      {"payment_id", "pm-pix"},
                                      {"type", "pix"},
                                      {"amount_cents", 1000},
                                      {"online", true},
                                      {"status", *shape.onlinePayment}}};
    }
    if (shape.disputeId) {
      json["ifood"] = object{{"handshake", object{{"dispute_id", *shape.disputeId}}}};
    }
    if (shape.food99) {
      json["food99"] = *shape.food99;
    }
    if (shape.history) {
      json["status_history"] = *shape.history;
    }
    return json;
  }

  // A realtime frame from the server, handled once the listener heard it.
  void push(std::vector<Shape> shapes) {
    array rows;
    for (const Shape& shape : shapes) {
      rows.push_back(order(shape));
    }
    pushRows(std::move(rows));
  }
  void pushRows(array rows) {
    bool heard = false;
    // The probe subscribes anew for each frame and so comes last. Once it has heard the event, the
    // store and an already running listener have been served.
    Subscription probe =
        client_->syncDataEvents().listen([&heard](const SyncEvent&) { heard = true; });
    server_->sendData(ResourceType::orders, std::move(rows));
    // Waits without moving virtual time, so no repeat of an alert slips into the ring counts. A
    // failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_TRUE(pumpRealOnly([&] { return heard; }));
    test::pumpPending();
  }

  // Connects and runs a full pull of the orders into realtime.
  void syncIntoRealtime(bool replay = false) {
    ASSERT_TRUE(connect(replay));
    // The pull sits between startSync() and completeSync(), and the wait for realtime comes last.
    // The test of automatic acceptance takes the same steps by hand because it needs an order to
    // arrive during the pull.
    client_->initSyncSession({ResourceType::orders});
    await(client_->startSync());
    await(client_->pullResource(ResourceType::orders, std::nullopt));
    await(client_->completeSync());
    ASSERT_TRUE(pumpFor([&] { return client_->isRealtime(); }));
    test::pumpPending();
  }

  test::AppDataHome home_;
  std::shared_ptr<PreferencesService> preferences_ =
      std::make_shared<PreferencesService>(PreferencesStore::inMemory());
  std::shared_ptr<test::RecordingAlertPlayer> player_ =
      std::make_shared<test::RecordingAlertPlayer>();
  std::shared_ptr<RecordingLocalNotifications> local_ =
      std::make_shared<RecordingLocalNotifications>();
  // Gives code that asks for the server's time the harness's value, the same one order() uses for
  // its timestamps.
  ScopedServerClockSource serverClock_{[this] { return serverNow(); }};
  Subscription storing_;
  std::unique_ptr<ProviderContainer> container_;
  int seconds_ = 1;
};

TEST_F(OrderAlertListenerTest, ANewMarketplaceOrderRingsOnceAndItsStatusChangesFollow) {
  syncIntoRealtime();
  listener();
  push({{.id = "o-1"}});
  EXPECT_EQ(alerting(), std::vector<std::string>{"o-1"});
  EXPECT_EQ(rings(), 1);

  // The same order again, unchanged, and then still open: no second ring.
  push({{.id = "o-1"}});
  push({{.id = "o-1"}});
  EXPECT_EQ(rings(), 1);
  EXPECT_FALSE(alerts()->wasRecentlyChanged("o-1"));

  // Accepted on another terminal: the card flashes and the alert ends.
  push({{.id = "o-1", .status = "pending"}});
  EXPECT_TRUE(alerting().empty());
  EXPECT_TRUE(alerts()->wasRecentlyChanged("o-1"));
  // Pushed again in "pending": handled, no highlight recorded anew, no ring.
  time_.advance(7s);
  push({{.id = "o-1", .status = "pending"}});
  // The 7 s have outlasted the first highlight, so a true result here could only come from the
  // repeated push.
  EXPECT_FALSE(alerts()->wasRecentlyChanged("o-1"));
  EXPECT_EQ(rings(), 1);

  // Back to waiting rings again; cancellation requested keeps the alert;
  // ready ends it.
  push({{.id = "o-1", .status = "new_items"}});
  EXPECT_EQ(alerting(), std::vector<std::string>{"o-1"});
  EXPECT_EQ(rings(), 2);
  push({{.id = "o-1", .status = "cancellation_requested"}});
  EXPECT_EQ(alerting(), std::vector<std::string>{"o-1"});
  push({{.id = "o-1", .status = "ready"}});
  EXPECT_TRUE(alerting().empty());
}

TEST_F(OrderAlertListenerTest, WhatArrivesWithoutRinging) {
  syncIntoRealtime();
  listener();
  // Four orders in one frame, each silent for its own reason: another store, an online payment
  // still awaited, a scheduled order, and one that is already past waiting.
  push({{.id = "other-store", .store = "store-2"},
        {.id = "held", .onlinePayment = "pending"},
        {.id = "later", .status = "scheduled"},
        {.id = "kitchen", .status = "pending"}});
  EXPECT_TRUE(alerting().empty());
  EXPECT_EQ(rings(), 0);

  // The payment came through; the scheduled order came due: each rings once.
  push({{.id = "held", .onlinePayment = "paid"}, {.id = "later"}});
  EXPECT_EQ(alerting(), (std::vector<std::string>{"held", "later"}));
  // Each order starts the sound itself, so two of them in a single frame take the count from 0 to
  // 2.
  EXPECT_EQ(rings(), 2);
  push({{.id = "held", .onlinePayment = "paid"}, {.id = "later"}});
  EXPECT_EQ(rings(), 2);

  // An alerting order whose payment is awaited again loses its alert.
  push({{.id = "held", .onlinePayment = "pending"}});
  EXPECT_EQ(alerting(), std::vector<std::string>{"later"});
}

TEST_F(OrderAlertListenerTest, AutomaticAcceptanceSilencesOnlyARealtimeArrival) {
  container_->read(settingsRepositoryProvider)->setAutoAcceptOrders(true);
  ASSERT_TRUE(connect());
  client_->initSyncSession({ResourceType::orders});
  await(client_->startSync());
  // This order waits on the server and arrives through the pull, before the client is realtime. It
  // alerts although automatic acceptance is on.
  server_->setRows(ResourceType::orders, array{order({.id = "pulled", .channel = "pdv"})});
  listener();
  await(client_->pullResource(ResourceType::orders, std::nullopt));
  ASSERT_TRUE(pumpFor([&] { return !alerting().empty(); }));
  EXPECT_EQ(alerting(), std::vector<std::string>{"pulled"});

  await(client_->completeSync());
  ASSERT_TRUE(pumpFor([&] { return client_->isRealtime(); }));
  // The same kind of order, now arriving in realtime: it adds no alert, and only the pulled one
  // remains.
  push({{.id = "live", .channel = "pdv"}});
  EXPECT_EQ(alerting(), std::vector<std::string>{"pulled"});
  // Silenced, not missed: the listener has noted the status, which later changes are compared
  // with.
  EXPECT_EQ(listener()->memory().lastStatus.at("live"), "open");
}

TEST_F(OrderAlertListenerTest, DisputesAndMarketplaceProblemsAlertOncePerEvent) {
  syncIntoRealtime();
  listener();
  // "delivered" does not ring by itself, so this ring comes from the dispute alone.
  push({{.id = "if-1", .status = "delivered", .disputeId = "d-1"}});
  EXPECT_EQ(alerting(), std::vector<std::string>{"if-1"});
  EXPECT_EQ(rings(), 1);
  push({{.id = "if-1", .status = "delivered", .disputeId = "d-1"}});
  EXPECT_EQ(rings(), 1);
  // The dispute was answered; then a second one arrives.
  container_->read(orderNotificationServiceProvider)->acknowledgeOrder("if-1").detach();
  // The acknowledgement was detached; the pump lets it finish so that the next push finds the
  // order quiet.
  test::pumpPending();
  // The order and its status are the same as before. Only the new dispute id makes this a new
  // event.
  push({{.id = "if-1", .status = "delivered", .disputeId = "d-2"}});
  EXPECT_EQ(alerting(), std::vector<std::string>{"if-1"});
  EXPECT_EQ(rings(), 2);

  // The drawer's flag around an answer.
  auto& drawer = container_->read(disputeDrawerUiProvider.notifier());
  drawer.setSubmitting(true);
  EXPECT_TRUE(container_->read(disputeDrawerUiProvider).submitting);
  drawer.setSubmitting(false);
  EXPECT_FALSE(container_->read(disputeDrawerUiProvider).submitting);

  // Builds the marketplace block with a cancel status, a cancellation request, both or neither.
  // The expiry is relative to the server time: -1s gives a request that ran out a second ago, 300s
  // one that stays open.
  const auto food99 = [this](std::optional<std::int64_t> cancelStatus,
                             std::optional<std::chrono::seconds> applyExpiresIn) {
    object block{{"food99_order_id", "99-1"}};
    if (cancelStatus) {
      block["cancel_status"] = *cancelStatus;
    }
    if (applyExpiresIn) {
      block["cancel_apply"] =
          object{{"apply_id", "ap-1"},
                 {"expires_at", UtcDateTimeConverter::toJson(serverNow() + *applyExpiresIn)}};
    }
    return block;
  };
  // The count is 2 here; the checks below are relative to it.
  const long before = rings();
  // An expired request raises nothing; a cancel status 922 plays once.
  push({{.id = "99-a", .status = "pending", .channel = "food99", .food99 = food99({}, -1s)}});
  EXPECT_EQ(rings(), before);
  push({{.id = "99-a", .status = "pending", .channel = "food99", .food99 = food99(922, {})}});
  push({{.id = "99-a", .status = "pending", .channel = "food99", .food99 = food99(922, {})}});
  EXPECT_EQ(rings(), before + 1);
  // The cancel status plays its sound without turning 99-a into an alerting order.
  EXPECT_EQ(alerting(), std::vector<std::string>{"if-1"});
  // An open request alerts like a dispute, once; "cancellation_requested"
  // keeps the alert across pushes.
  push({{.id = "99-b",
         .status = "cancellation_requested",
         .channel = "food99",
         .food99 = food99({}, 300s)}});
  push({{.id = "99-b",
         .status = "cancellation_requested",
         .channel = "food99",
         .food99 = food99({}, 300s)}});
  EXPECT_EQ(alerting(), (std::vector<std::string>{"if-1", "99-b"}));
  // One ring for the cancel status of 99-a and one for the request of 99-b; the repeated pushes
  // add none.
  EXPECT_EQ(rings(), before + 2);
  // A partial cancellation in the history plays once per entry.
  const array partial{object{{"status", "pending"},
                             {"created_at", "2026-12-14T15:00:00Z"},
                             {"code", "food99_partial_cancel"}}};
  push({{.id = "99-c",
         .status = "pending",
         .channel = "food99",
         .food99 = food99({}, {}),
         .history = partial}});
  // The order is newer through its updated_at, but the history entry is the same one, so the count
  // stays at before + 3.
  push({{.id = "99-c",
         .status = "pending",
         .channel = "food99",
         .food99 = food99({}, {}),
         .history = partial}});
  EXPECT_EQ(rings(), before + 3);
}

TEST_F(OrderAlertListenerTest, AnOrderGoneFromTheStoreLosesItsOneShotKeys) {
  syncIntoRealtime();
  listener();
  push({{.id = "if-9", .status = "delivered", .disputeId = "d-1"}});
  EXPECT_EQ(rings(), 1);
  container_->read(orderNotificationServiceProvider)->acknowledgeOrder("if-9").detach();
  orders()->removeFromSync({"if-9"});
  // An order that is silent itself. Handling its frame gives the listener the occasion to drop the
  // keys of orders that are no longer stored.
  push({{.id = "unrelated", .status = "pending"}});
  EXPECT_FALSE(listener()->memory().seen.count("if-9"));
  push({{.id = "if-9", .status = "delivered", .disputeId = "d-1"}});
  // The same dispute id as before rings again, from 1 to 2, because its key went away with the
  // order.
  EXPECT_EQ(rings(), 2);
}

TEST_F(OrderAlertListenerTest, AFailedIfoodCancellationAsksForADesktopNotification) {
  syncIntoRealtime();
  listener();
  // Three endings of "canceling": if-c falls back to "pending", pdv-c does the same on another
  // channel, and if-d is really canceled. Only the first leads to a notification.
  push({{.id = "if-c", .status = "canceling"}});
  push({{.id = "if-c", .status = "pending"}});
  push({{.id = "pdv-c", .status = "canceling", .channel = "pdv"}});
  push({{.id = "pdv-c", .status = "pending", .channel = "pdv"}});
  push({{.id = "if-d", .status = "canceling"}});
  push({{.id = "if-d", .status = "canceled"}});
  // order() builds the control number from "C-" and the id, so if-c appears as C-if-c.
  EXPECT_EQ(local_->cancellationFailures, std::vector<std::string>{"C-if-c"});
}

TEST_F(OrderAlertListenerTest, AnUnreadableRecordIsLoggedByIdOnlyAndTheOthersAreHandled) {
  syncIntoRealtime();
  listener();
  object broken = order({.id = "bad"});
  // A number where a text belongs makes the record unreadable. It stands first in the frame, so
  // the alert for "good" shows that handling goes on after the failure.
  broken["status_current"] = 42;
  // Customer data placed in the failing record, so that a log line quoting its content would be
  // caught by the checks below.
  broken["customer"] = object{{"name", "Maria Segredo"}, {"phone", "11999990000"}};
  pushRows(array{broken, order({.id = "good"})});
  EXPECT_EQ(alerting(), std::vector<std::string>{"good"});
  EXPECT_TRUE(logs_.contains("Failed to parse order bad from sync event"));
  EXPECT_FALSE(logs_.contains("Maria Segredo"));
  EXPECT_FALSE(logs_.contains("11999990000"));
}

// After a reconnect the server replays what changed meanwhile; a listener
// that starts afresh (a new sync client) reconciles with the stored orders
// and rings only for orders nobody handled. Rings are counted only across
// steps that leave virtual time alone (the alert repeats every 10 s).
TEST_F(OrderAlertListenerTest, AlertsAreReconciledAfterAReconnect) {
  syncIntoRealtime();
  listener();
  push({{.id = "a"}, {.id = "b"}});
  ASSERT_EQ(alerting(), (std::vector<std::string>{"a", "b"}));

  server_->dropConnections();
  // The first upgrade request came from connecting, the second is the client's own reconnect,
  // which asks for the replay.
  ASSERT_TRUE(pumpFor([&] { return server_->upgradeRequests().size() == 2u; }));
  ASSERT_TRUE(pumpFor([&] { return client_->isRealtime(); }));
  EXPECT_EQ(server_->upgradeRequests()[1].queryValue("replay"), "true");
  // Taken only after the reconnect, since the waits above may have moved virtual time and let the
  // alert repeat.
  long before = rings();
  // Meanwhile a was accepted, b is unchanged and c is new, so the single ring belongs to c.
  push({{.id = "a", .status = "pending"}, {.id = "b"}, {.id = "c"}});
  EXPECT_EQ(alerting(), (std::vector<std::string>{"b", "c"}));
  EXPECT_EQ(rings(), before + 1);

  // A new listener over a quiet alert service: the stored orders that wait
  // alert again, the accepted one stays quiet.
  container_->invalidate(orderNotificationListenerProvider);
  // The predicate keeps no order, which ends the running alerts. What alerts afterwards was raised
  // by the new listener.
  alerts()->retainAlerts([](const std::string&) { return false; }).detach();
  test::pumpPending();
  before = rings();
  listener();
  test::pumpPending();
  EXPECT_EQ(alerting(), (std::vector<std::string>{"b", "c"}));
  // One ring each for b and c, the stored orders still waiting.
  EXPECT_EQ(rings(), before + 2);
  // Reconciling marks b as seen but notes no last status for it. The push below therefore has to
  // be recognised by the seen entry.
  EXPECT_TRUE(listener()->memory().seen.count("b"));
  EXPECT_FALSE(listener()->memory().lastStatus.count("b"));
  // Pushed again unchanged, a reconciled order does not ring a second time.
  push({{.id = "b"}});
  EXPECT_EQ(rings(), before + 2);
}

TEST_F(OrderAlertListenerTest, TurningAChannelOffDropsItsAlertsAtOnce) {
  syncIntoRealtime();
  listener();
  push({{.id = "if-1"}, {.id = "pdv-1", .channel = "pdv"}});
  ASSERT_EQ(alerting().size(), 2u);

  // Only one channel is switched off; the others keep their defaults, which let the "pdv" order
  // through.
  OrderFilterSettings filter;
  filter.enabled = true;
  filter.ifood = false;
  await(container_->read(settingsNotifierProvider.notifier()).setFilterSettings(filter));
  // No frame is pushed here: the change of the settings alone makes the listener drop the alert.
  ASSERT_TRUE(pumpFor([&] { return alerting().size() == 1; }));
  EXPECT_EQ(alerting(), std::vector<std::string>{"pdv-1"});
  // The hidden order is also forgotten as seen, not just silenced.
  EXPECT_FALSE(listener()->memory().seen.count("if-1"));
  // Hidden orders pushed again raise nothing.
  push({{.id = "if-2"}});
  EXPECT_EQ(alerting(), std::vector<std::string>{"pdv-1"});
}

// Driven directly: a reconciliation that finds itself superseded stops
// before its next order.
TEST_F(OrderAlertListenerTest, ASupersededReconciliationStopsBeforeItsNextOrder) {
  std::vector<std::shared_ptr<OrderModel>> stored;
  for (const char* id : {"r-1", "r-2", "r-3"}) {
    stored.push_back(std::make_shared<OrderModel>(OrderModel::fromWireJson(order({.id = id}))));
  }
  // Stored directly, without a connection or a listener, so the reconciliation called below is
  // what raises the alert.
  orders()->saveAllFromSyncWithUpsert(stored);
  auto memory = std::make_shared<OrderAlertMemory>();
  auto service = alerts();
  OrderAlertReconcileInputs inputs;
  inputs.storeId = "store-1";
  // Holds only while nothing alerts, so the first order raised makes the run count as superseded.
  // With three orders stored, the check fails before the second one.
  inputs.isCurrent = [service] { return service->alertingOrderIds().empty(); };
  inputs.memory = memory;
  inputs.service = service;
  inputs.orders = orders();
  inputs.tenantId = "t1";
  inputs.now = serverNow();
  inputs.zone = time_.localZone();
  test::runToCompletion(reconcileOrderAlerts(inputs));
  // One of the three orders got through; which one is left open, as the test does not depend on
  // the order of reading.
  EXPECT_EQ(service->alertingOrderIds().size(), 1u);
  // The two orders that were not reached are not marked as seen either, so nothing records them as
  // handled.
  EXPECT_EQ(memory->seen.size(), 1u);
}

}  // namespace
}  // namespace order_alert_listener_test
}  // namespace pdv
