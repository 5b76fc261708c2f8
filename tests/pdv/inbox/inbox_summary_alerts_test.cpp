// The customer summaries and the inbox alert feed in the application's
// container against the stand-in inbox: one request per customer while it
// loads, five minutes of freshness, the last request winning, invalidation
// by a saved order; the alert sound only for conversations that start
// waiting after the list loaded, and only while the inbox is on.
#include <gtest/gtest.h>

#include "core/repositories/customer_repository.h"
#include "pdv/alerts/alert_providers.h"
#include "pdv/alerts/audio_notification_settings.h"
#include "pdv/alerts/inbox_alert_wiring.h"
#include "pdv/bindings/workflow_port_bindings.h"
#include "pdv/inbox/customer_summary_store.h"
#include "pdv/inbox/inbox_settings_notifier.h"
#include "pdv/workflow/ports/inbox_port.h"
#include "tests/pdv/inbox/inbox_state_harness.h"

namespace pdv {
namespace inbox_summary_alerts_test {
namespace {

using namespace std::chrono_literals;
using standin::RpcCall;
using standin::RpcReply;

constexpr const char* kSummary =
    R"({"orders_count":7,"canceled_count":1,"average_ticket_cents":6890,
        "first_order_at":"2025-08-02T19:30:00.000Z","last_order_at":"2026-01-10T20:05:00.000Z",
        "recent_orders":[],"top_products":[]})";

// The summary for "cust-1" is registered in the constructor, before a test calls start(). A test
// that needs slow, missing or failing answers replaces the reply with its own handler after
// start().
class CustomerSummaryStoreTest : public test::InboxStateHarness {
 protected:
  CustomerSummaryStoreTest() { inbox_->setCustomerSummary("cust-1", json(kSummary)); }

  CustomerSummaryStore& store() {
    return container_->read(customerSummaryStoreProvider.notifier());
  }
  // Copies the entry out of the map, so a test can hold it while the store changes. Nullopt means
  // that the store has no entry at all, which is how an invalidated customer looks; it is not the
  // same as an entry that is loading.
  std::optional<CustomerSummaryEntry> entry(const std::string& id = "cust-1") {
    const CustomerSummaryMap& map = container_->read(customerSummaryStoreProvider);
    auto it = map.find(id);
    return it == map.end() ? std::nullopt : std::optional(it->second);
  }
  // A failed entry counts as settled too, so the tests still check the status after waiting.
  // Without an entry the answer is false, and a wait on a customer nobody requested would not end
  // by itself.
  bool settled(const std::string& id = "cust-1") {
    auto e = entry(id);
    return e && e->status != CustomerSummaryStatus::loading;
  }
};

TEST_F(CustomerSummaryStoreTest, OneRequestWhileLoadingThenFreshForFiveMinutes) {
  start();
  store().request("cust-1");
  // The first request is still on its way, so this one must not start another; the single recorded
  // call below proves it.
  store().request("cust-1");
  EXPECT_EQ(entry()->status, CustomerSummaryStatus::loading);
  ASSERT_TRUE(pumpFor([&] { return settled(); }));
  EXPECT_EQ(calls("customer-summary").size(), 1u);
  EXPECT_EQ(entry()->status, CustomerSummaryStatus::ready);
  EXPECT_EQ(entry()->summary->ordersCount, 7);

  // Freshness ends exactly at the limit: after 299 seconds a request is answered from the stored
  // entry, and one more second, 300 in all, makes the next request fetch again.
  time_.advance(299s);
  store().request("cust-1");
  EXPECT_EQ(calls("customer-summary").size(), 1u);
  time_.advance(1s);
  store().request("cust-1");
  EXPECT_EQ(entry()->status, CustomerSummaryStatus::loading);  // the old summary is not shown
  ASSERT_TRUE(pumpFor([&] { return settled(); }));
  EXPECT_EQ(calls("customer-summary").size(), 2u);
}

TEST_F(CustomerSummaryStoreTest, TheLastRequestWinsAndInvalidationDropsLateAnswers) {
  // The overrides bind the workflow ports in the container. The end of the test invalidates
  // through inboxPortProvider, the way the order workflow does, and not through the store itself.
  start({workflowPortOverrides()});
  int answered = 0;
  server_->handleRpc("customer-summary", [&](const RpcCall&) {
    // The first answer is the slowest.
    const auto wait = ++answered == 1 ? 3s : 1s;
    return std::optional<RpcReply>(RpcReply::result(json(kSummary)).after(wait));
  });
  store().request("cust-1");
  // The second argument forces a fetch even though one is running. Each fetch takes the next seq,
  // so this one is number 2.
  store().request("cust-1", true);
  ASSERT_TRUE(pumpFor([&] { return settled(); }));
  EXPECT_EQ(entry()->seq, 2);
  ASSERT_TRUE(pumpFor([&] { return answered == 2; }));
  // Five seconds take the clock past the 3-second answer of request 1. If the store accepted it,
  // the entry would no longer carry seq 2.
  time_.advance(5s);
  settle();
  EXPECT_EQ(entry()->seq, 2);

  // A saved order drops the summary through the order workflow's port,
  // also while a fetch is on its way.
  store().request("cust-1", true);
  container_->read(inboxPortProvider)->invalidateCustomerSummary("cust-1");
  EXPECT_EQ(entry(), std::nullopt);
  // The forced fetch above is answered after 1 second, well inside these five. Its answer finds
  // the entry erased and must not bring it back.
  time_.advance(5s);
  settle();
  EXPECT_EQ(entry(), std::nullopt);
}

TEST_F(CustomerSummaryStoreTest, SilenceAndRefusalsFail) {
  start();
  server_->handleRpc("customer-summary", [](const RpcCall& call) {
    // An empty optional sends no reply at all, so "quiet" can fail only by the request giving up,
    // while "missing" fails through an explicit error. Both must end in the same status.
    if (call.frame.at("customer_id") == "quiet") {
      return std::optional<RpcReply>();
    }
    return std::optional<RpcReply>(RpcReply::error("not_found", "Cliente não encontrado"));
  });
  store().request("quiet");
  store().request("missing");
  ASSERT_TRUE(pumpFor([&] { return settled("quiet") && settled("missing"); }));
  EXPECT_EQ(entry("quiet")->status, CustomerSummaryStatus::failed);
  EXPECT_EQ(entry("missing")->status, CustomerSummaryStatus::failed);
  EXPECT_EQ(entry("missing")->summary, std::nullopt);
  // A failed entry is fetched again on the next request.
  store().request("missing");
  // The clock has not moved since the failure, so a failed entry gets none of the five minutes of
  // freshness that a ready one has.
  EXPECT_EQ(entry("missing")->status, CustomerSummaryStatus::loading);
}

TEST_F(CustomerSummaryStoreTest, TheConversationsCustomerFollowsTheLocalCustomers) {
  // Added before start(), so that the first load of the list already contains it.
  inbox_->addConversation(json(R"({"id":"anon","state":"waiting","store_id":"s1"})"));
  start();
  ASSERT_TRUE(pumpFor([&] { return list().loaded; }));
  std::vector<std::shared_ptr<const CustomerModel>> seen;
  auto c1 = container_->listen(
      customerForConversationProvider("c1"),
      [&](const AsyncValue<std::shared_ptr<const CustomerModel>>& value) {
        // States without a value are skipped. An empty vector therefore means "no answer yet",
        // while a null pointer in it means "answered: no such customer"; the waits below depend on
        // the difference.
        if (value.hasValue()) {
          seen.push_back(value.value());
        }
      },
      true);
  // The empty callback is enough: the subscription keeps this provider running, so its settled
  // value can be read at the end of the test.
  auto anon = container_->listen(customerForConversationProvider("anon"),
                                 [](const AsyncValue<std::shared_ptr<const CustomerModel>>&) {});
  ASSERT_TRUE(pumpFor([&] { return !seen.empty(); }));
  EXPECT_EQ(seen.back(), nullptr);

  CustomerModel maria;
  maria.id = "cust-1";
  maria.tenantId = kTenant;
  maria.storeId = "s1";
  maria.name = "Maria Souza";
  maria.phone = "(11) 98888-7777";
  // Nothing refreshes the provider by hand after this save. The non-null value awaited next can
  // come only from the provider following the local customers.
  await(container_->read(customerRepositoryProvider)->saveCustomer(maria));
  ASSERT_TRUE(pumpFor([&] { return seen.back() != nullptr; }));
  EXPECT_EQ(seen.back()->name, "Maria Souza");
  // No phone and no WhatsApp id: nobody, whoever is saved.
  EXPECT_EQ(container_->read(customerForConversationProvider("anon")).valueIfAny(),
            std::optional<std::shared_ptr<const CustomerModel>>(nullptr));
}

// Notes each asset it is asked to play and finishes at once, so the tests can count sounds without
// any audio output.
class RecordingAlertPlayer final : public InboxAlertPlayer {
 public:
  std::vector<std::string> played;
  Task<void> play(std::string asset) override {
    played.push_back(std::move(asset));
    return ready();
  }
  Task<void> stop() override { return ready(); }
  Task<void> dispose() override { return ready(); }
};

class InboxAlertFeedTest : public test::InboxStateHarness {
 protected:
  // The list of sounds comes from a Completer, so it stays unresolved until a test completes it.
  // That lets a test see the service work before the list is there. The opt-in is overridden as a
  // plain value, which makes it known from the first read.
  void startWithAlerts(bool optedIn = true) {
    start({overrideWithValue(inboxAlertPlayerProvider, std::shared_ptr<InboxAlertPlayer>(player_)),
           overrideWith(audioNotificationOptionsProvider, [this](Ref) { return sounds_.task(); }),
           overrideWithValue(syncInboxOptInProvider, optedIn)});
    alerts_.emplace(keepInboxAlerts(*container_));
  }
  InboxAlertService& service() { return *container_->read(inboxAlertServiceProvider); }

  std::shared_ptr<RecordingAlertPlayer> player_ = std::make_shared<RecordingAlertPlayer>();
  Completer<std::vector<AudioNotificationOption>> sounds_;
  // Declared last and so destroyed first: the alert subscription ends before the Completer and the
  // player go, and before the harness with its container.
  std::optional<ProviderSubscription> alerts_;
};

TEST_F(InboxAlertFeedTest, OnlyConversationsThatStartWaitingAfterTheLoadSound) {
  // The preference holds the sound's file name and is written before start(), so the service finds
  // it when it is first built.
  preferences_->store().setString("inbox_sound_option_id", "sino.mp3");
  startWithAlerts();
  // Both conditions matter. Until the service is seeded with the loaded list, it has no known
  // states to tell a conversation that was already waiting from one that starts to wait.
  ASSERT_TRUE(pumpFor([&] { return list().loaded && service().seeded(); }));
  EXPECT_TRUE(service().enabled());
  // The list of sounds is still unresolved here, so the path is derived from the stored file name
  // alone.
  EXPECT_EQ(service().soundAsset, "assets/sounds/sino.mp3");
  EXPECT_EQ(service().storeFilter, "s1");
  EXPECT_TRUE(player_->played.empty());  // c1 was already waiting

  // The chosen option is found by its file, "sino.mp3", and its asset then replaces the derived
  // path. The asset is named differently on purpose, so that the switch can be seen.
  sounds_.complete(
      {{.file = "cristal.mp3", .name = "Cristal", .asset = "assets/sounds/cristal.mp3"},
       {.file = "sino.mp3", .name = "Sino", .asset = "assets/sounds/sino-v2.mp3"}});
  ASSERT_TRUE(pumpFor([&] { return service().soundAsset == "assets/sounds/sino-v2.mp3"; }));

  inbox_->receive("c2", "Atendente, por favor");
  ASSERT_TRUE(pumpFor([&] { return player_->played.size() == 1; }));
  inbox_->receive("c2", "Oi?");  // still waiting: no second sound
  // An unread count of 2 proves that the second message has been handled. Checking the sounds any
  // earlier would pass even if another one were about to play.
  ASSERT_TRUE(pumpFor([&] { return list().conversations.at("c2").unreadCount == 2; }));
  EXPECT_EQ(player_->played.size(), 1u);

  await(container_->read(inboxSettingsProvider.notifier()).setEnabled(false));
  EXPECT_FALSE(service().enabled());
}

TEST_F(InboxAlertFeedTest, PushesNeverReachTheServiceWhileOptedOut) {
  startWithAlerts(false);
  settle();
  EXPECT_FALSE(service().seeded());
  inbox_->receive("c2", "Oi");
  settle();
  // The check on the sounds alone could pass for other reasons, such as a conversation taken for
  // one already waiting. An unknown state shows that the push did not get as far as the service.
  EXPECT_EQ(service().knownState("c2"), std::nullopt);
  EXPECT_TRUE(player_->played.empty());
}

}  // namespace
}  // namespace inbox_summary_alerts_test
}  // namespace pdv
