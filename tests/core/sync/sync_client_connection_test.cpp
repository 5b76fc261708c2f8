#include <gtest/gtest.h>

#include <algorithm>

#include "core/store/preferences_service.h"
#include "core/store/preferences_store.h"
#include "tests/core/sync/sync_test_harness.h"

namespace pdv::test {
namespace sync_client_connection_test {
namespace {

using namespace std::chrono_literals;
using standin::UpgradeMode;

// GoogleTest constructs this fixture anew for each test, so no test may count on requests or
// statuses left by an earlier one.
class SyncClientConnectionTest : public SyncHarness {};

TEST_F(SyncClientConnectionTest, FirstConnectSendsTheAddressAndTokenThenSyncsIntoRealtime) {
  // Both options are set before connecting because they travel in the upgrade URL. Changing one on
  // a live realtime connection makes the client reconnect, which a later test covers.
  client_->setInboxOptIn(true);
  client_->setPrintStore("loja/1&x=2");
  // With false the client stops at authenticated and waits for a sync session. Tests that need
  // realtime straight away pass true instead.
  ASSERT_TRUE(connect(false, "terminal 7"));
  EXPECT_EQ(state(), SyncConnectionState::authenticated);

  ASSERT_EQ(server_->upgradeRequests().size(), 1u);
  const auto& upgrade = server_->upgradeRequests()[0];
  // Every value is percent-encoded, in the fixed parameter order.
  EXPECT_EQ(upgrade.pathAndQuery,
            "/ws?device_id=terminal%207&replay=false&inbox=1&print_store=loja%2F1%26x%3D2");
  EXPECT_EQ(upgrade.authorization, "Bearer standin-token");
  EXPECT_EQ(upgrade.queryValue("print_store"), "loja/1&x=2");

  server_->setRows(ResourceType::categories, boost::json::array{boost::json::object{{"id", "c1"}},
                                                                boost::json::object{{"id", "c2"}}});
  std::vector<SyncEvent> data;
  std::vector<SyncEndEvent> ends;
  // Listening begins before the pull is sent, so no event of it can be missed.
  auto onData = client_->syncDataEvents().listen([&](const SyncEvent& e) { data.push_back(e); });
  auto onEnd = client_->syncEndEvents().listen([&](const SyncEndEvent& e) { ends.push_back(e); });

  client_->initSyncSession({ResourceType::categories});
  await(client_->startSync());
  EXPECT_EQ(state(), SyncConnectionState::syncing);
  await(client_->pullResource(ResourceType::categories, std::nullopt));
  ASSERT_TRUE(pumpFor([&] { return !ends.empty(); }));
  // Both rows arrive in a single data event, so one event is counted here while the session counts
  // two items.
  ASSERT_EQ(data.size(), 1u);
  EXPECT_EQ(data[0].data->as_array().size(), 2u);
  EXPECT_EQ(ends[0].resource, ResourceType::categories);
  EXPECT_EQ(ends[0].cursor, "2");
  ASSERT_TRUE(pumpFor([&] {
    const auto* s = client_->currentSyncSession().statusOf(ResourceType::categories);
    return s != nullptr && s->itemsReceived == 2;
  }));

  await(client_->completeSync());
  ASSERT_TRUE(pumpFor([&] { return state() == SyncConnectionState::realtime; }));
  // A pull without a cursor carries no "cursor" key at all.
  const auto& frames = server_->receivedFrames();
  // startSync() ran before the pull and sent its own frame, which puts the pull at index 1;
  // completeSync() accounts for the third.
  ASSERT_GE(frames.size(), 3u);
  EXPECT_EQ(frames[1], (boost::json::object{
                           {"type", "sync"}, {"action", "pull"}, {"resource", "categories"}}));
}

TEST_F(SyncClientConnectionTest, RepeatedDropsBackOffAndReconnectWithReplay) {
  ASSERT_TRUE(connect());
  // Three refused attempts after the drop, then the server takes it again.
  server_->queueUpgradeModes(
      {UpgradeMode::refuse500, UpgradeMode::refuse500, UpgradeMode::refuse500});
  // Taken before the drop, so the elapsed time checked below covers the whole series of delays.
  const auto dropAt = time_.elapsed();
  server_->dropConnections();
  // Five requests are the first connect, the three refused attempts and the one that is accepted.
  ASSERT_TRUE(pumpFor([&] { return server_->upgradeRequests().size() == 5u; }));
  ASSERT_TRUE(pumpFor([&] { return state() == SyncConnectionState::realtime; }));

  const auto& upgrades = server_->upgradeRequests();
  EXPECT_EQ(upgrades[0].queryValue("replay"), "false");
  for (std::size_t i = 1; i < upgrades.size(); ++i) {
    EXPECT_EQ(upgrades[i].queryValue("replay"), "true") << i;
  }
  // Nominal delays 5, 10, 20, 40 s between the attempts.
  const std::chrono::seconds gaps[] = {5s, 10s, 20s, 40s};
  // duration_cast cuts off fractions, so a gap may run slightly long but not short: 10.4 s counts
  // as 10 and passes, 9.9 s counts as 9 and fails.
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(std::chrono::duration_cast<std::chrono::seconds>(upgrades[i + 1].at - upgrades[i].at),
              gaps[i])
        << "gap " << i;
  }
  // 5 + 10 + 20 + 40 = 75 s from the drop to the accepted attempt.
  EXPECT_GE(time_.elapsed() - dropAt, 75s);

  std::vector<int> attempts;
  for (const auto& status : statuses_) {
    if (status.state == SyncConnectionState::reconnecting) {
      attempts.push_back(status.attempt);
    }
  }
  // The same attempt may be published more than once in a row. std::unique removes only
  // neighbouring repeats, so a counter that fell back, such as 1, 2, 1, would still show up and
  // fail the comparison.
  attempts.erase(std::unique(attempts.begin(), attempts.end()), attempts.end());
  EXPECT_EQ(attempts, (std::vector<int>{1, 2, 3, 4}));
  // A successful connect resets the counter.
  EXPECT_EQ(client_->currentConnectionStatus().attempt, 0);
}

TEST_F(SyncClientConnectionTest, TwoRejectedTokensInARowStopReconnecting) {
  // This mode holds for each upgrade until it is changed, whereas queued modes are used up one per
  // attempt.
  server_->setUpgradeMode(UpgradeMode::refuse401);
  std::vector<std::string> authErrors;
  auto sub = client_->authErrors().listen([&](const std::string& m) { authErrors.push_back(m); });

  // The call returns false on the first rejection. The second rejection comes from a reconnect the
  // client makes by itself, so the test has to pump for it.
  EXPECT_FALSE(await(client_->connect(token(), "d", false, "t")));
  ASSERT_TRUE(pumpFor([&] { return authErrors.size() == 2u; }));
  // Hours later nothing has tried again.
  time_.advance(std::chrono::hours(2));
  pumpPending();
  // Still the same two requests: after the second rejection no timer is left, unlike after an
  // ordinary failure, which keeps retrying.
  EXPECT_EQ(server_->upgradeRequests().size(), 2u);
  EXPECT_EQ(authErrors, (std::vector<std::string>{"Sessão expirada. Faça login novamente.",
                                                  "Sessão expirada. Faça login novamente."}));
  EXPECT_EQ(state(), SyncConnectionState::error);
  EXPECT_TRUE(logs_.contains(spdlog::level::warn, "Token rejected twice; not reconnecting again"));

  // A 403 counts as a rejection too, and a successful connect clears the flag.
  server_->setUpgradeMode(UpgradeMode::accept);
  // An explicit connect works from the error state as well; only the automatic retries had
  // stopped.
  ASSERT_TRUE(connect());
  server_->queueUpgradeModes({UpgradeMode::refuse403});
  server_->dropConnections();
  // One 403 adds one error to the two above, and the retry after it is accepted. Had the earlier
  // rejections still counted, this one would have been the second in a row and realtime would not
  // be reached.
  ASSERT_TRUE(pumpFor([&] { return authErrors.size() == 3u; }));
  ASSERT_TRUE(pumpFor([&] { return state() == SyncConnectionState::realtime; }));
}

TEST_F(SyncClientConnectionTest, AStalledUpgradeFailsAfterTenSecondsOfVirtualTime) {
  // The server leaves the upgrade unanswered, so only the client's own timeout can end this
  // attempt.
  server_->setUpgradeMode(UpgradeMode::stall);
  const auto start = time_.elapsed();
  EXPECT_FALSE(await(client_->connect(token(), "d", false, "t")));
  EXPECT_GE(time_.elapsed() - start, 10s);
  // The upper bound shows that the timeout itself ended the wait and that no reconnect delay is
  // included in it.
  EXPECT_LT(time_.elapsed() - start, 11s);
  EXPECT_TRUE(logs_.contains(spdlog::level::err, "Connection failed:"));
  // Not a rejection: an ordinary reconnect is scheduled.
  EXPECT_EQ(state(), SyncConnectionState::reconnecting);
  // The number names the attempt now scheduled, so it is already 1 before any retry has gone out.
  EXPECT_EQ(client_->currentConnectionStatus().attempt, 1);
}

TEST_F(SyncClientConnectionTest, SignOutStaysSignedOut) {
  ASSERT_TRUE(connect());
  // Forgetting the credentials also withdraws the wish to be connected, and that is what makes the
  // forced reconnect below a no-op.
  await(client_->disconnect(SyncClient::Credentials::forget));
  EXPECT_EQ(state(), SyncConnectionState::disconnected);
  EXPECT_FALSE(client_->isConnectionWanted());

  client_->forceReconnectNow();
  // Ten minutes is far beyond the longest delay seen in the back-off test (40 s), so a leftover
  // timer would have fired by now.
  time_.advance(std::chrono::minutes(10));
  pumpPending();
  EXPECT_EQ(server_->upgradeRequests().size(), 1u);
  EXPECT_EQ(state(), SyncConnectionState::disconnected);
}

TEST_F(SyncClientConnectionTest,
       ADisconnectKeepsCredentialsButAConnectivityChangeDoesNotReconnect) {
  ASSERT_TRUE(connect());
  // Without an argument the credentials are kept, yet the connection is no longer wanted, so the
  // connectivity event is ignored just as after a sign-out.
  await(client_->disconnect());
  client_->forceReconnectNow();
  pumpPending();
  EXPECT_EQ(server_->upgradeRequests().size(), 1u);

  // A new connect wants the connection again; then connectivity events count.
  ASSERT_TRUE(connect());
  client_->forceReconnectNow();
  // Two explicit connects and one forced reconnect make three. The forced one goes out although
  // the connection was still up.
  ASSERT_TRUE(pumpFor([&] { return server_->upgradeRequests().size() == 3u; }));
  // A reconnect the client starts itself asks for a replay, while a first connect sends
  // replay=false.
  EXPECT_EQ(server_->upgradeRequests()[2].queryValue("replay"), "true");
  EXPECT_TRUE(logs_.contains("Force-reconnect triggered by connectivity event"));
}

TEST_F(SyncClientConnectionTest, ASecondConnectWhileOneRunsReturnsFalse) {
  auto first = client_->connect(token(), "d", false, "t");
  // Called before the first is awaited, so it finds an attempt in progress. It gives up with false
  // and sends no upgrade of its own.
  auto second = client_->connect(token(), "d", false, "t");
  EXPECT_TRUE(await(std::move(first)));
  EXPECT_FALSE(await(std::move(second)));
  EXPECT_EQ(server_->upgradeRequests().size(), 1u);
}

TEST_F(SyncClientConnectionTest, NoTokenMeansErrorAndAScheduledReconnect) {
  // The provider succeeds but yields no token, which is a different case from a token the server
  // rejects.
  auto noToken = [] { return ready(std::optional<std::string>()); };
  EXPECT_FALSE(await(client_->connect(noToken, "d", false, "t")));
  pumpPending();
  EXPECT_EQ(state(), SyncConnectionState::reconnecting);
  // The error state is passed through on the way to reconnecting, so it must be looked up in the
  // recorded history; the current state no longer shows it.
  EXPECT_TRUE(std::any_of(statuses_.begin(), statuses_.end(), [](const ConnectionStatus& s) {
    return s.state == SyncConnectionState::error && s.error == "No access token";
  }));
  EXPECT_TRUE(server_->upgradeRequests().empty());
}

TEST_F(SyncClientConnectionTest, AHandshakeChangeInRealtimeReconnectsWithTheNewValues) {
  ASSERT_TRUE(connect(true));
  ASSERT_EQ(state(), SyncConnectionState::realtime);
  client_->setInboxOptIn(true);
  ASSERT_TRUE(pumpFor([&] { return server_->upgradeRequests().size() == 2u; }));
  ASSERT_TRUE(pumpFor([&] { return state() == SyncConnectionState::realtime; }));
  // No print store was set, so its parameter is absent from the URL instead of being sent empty.
  EXPECT_EQ(server_->upgradeRequests()[1].pathAndQuery,
            "/ws?device_id=terminal-7&replay=true&inbox=1");
  EXPECT_TRUE(logs_.contains("Handshake changed (inbox push on); reconnecting"));
}

TEST_F(SyncClientConnectionTest, UnreadableFramesAreDroppedOneByOne) {
  ASSERT_TRUE(connect(true));
  std::vector<SyncEvent> data;
  auto onData = client_->syncDataEvents().listen([&](const SyncEvent& e) { data.push_back(e); });
  // Four frames fail in different ways: broken JSON, an unknown type, an action that is not a
  // string, and bytes that are not UTF-8. The readable frame goes last, so its arrival shows that
  // the connection outlived them.
  server_->sendRawText("{not json");
  server_->sendRawText(R"({"type":"bogus"})");
  server_->sendRawText(R"({"type":"sync","action":7})");
  server_->sendBinary(std::string("\xff\xfe{}", 4));
  // Binary frames carry UTF-8 JSON like text frames.
  server_->sendBinary(R"({"type":"sync","action":"data","resource":"tables","data":{"id":"t1"}})");
  ASSERT_TRUE(pumpFor([&] { return !data.empty(); }));
  // The first event published is the readable frame, so none of the bad ones reached the listeners
  // in some half-read form.
  EXPECT_EQ(data[0].resource, ResourceType::tables);
  EXPECT_TRUE(logs_.contains(spdlog::level::warn, "Ignoring frame with unknown type: bogus"));
  EXPECT_TRUE(logs_.contains(spdlog::level::err, "Error parsing message"));
  EXPECT_TRUE(client_->isRealtime());
}

TEST_F(SyncClientConnectionTest, AFrameOfTwoHundredKibibytesArrivesWhole) {
  ASSERT_TRUE(connect(true));
  boost::json::array rows;
  const std::string filler(1000, 'x');
  // A row with a three-digit id takes 1024 bytes as JSON with its comma (1000 of filler, 24 around
  // it), so 200 rows come to about 200 KiB.
  for (int i = 0; i < 200; ++i) {
    rows.push_back(boost::json::object{{"id", "p" + std::to_string(i)}, {"name", filler}});
  }
  std::vector<SyncEvent> data;
  auto onData = client_->syncDataEvents().listen([&](const SyncEvent& e) { data.push_back(e); });
  server_->sendData(ResourceType::products, rows);
  // A small frame sent after the big one still comes after it.
  server_->sendData(ResourceType::tables, boost::json::array{});
  ASSERT_TRUE(pumpFor([&] { return data.size() == 2u; }));
  EXPECT_EQ(data[0].resource, ResourceType::products);
  // Compares each row and their order, so a piece lost or swapped while the message is put
  // together would be noticed.
  EXPECT_EQ(data[0].data->as_array(), rows);
  EXPECT_EQ(data[1].resource, ResourceType::tables);
  EXPECT_TRUE(client_->isRealtime());
}

TEST_F(SyncClientConnectionTest, ResyncAndPullErrorsArePublished) {
  ASSERT_TRUE(connect(true));
  int resyncs = 0;
  std::vector<std::string> pullErrors;
  auto onResync = client_->resyncRequested().listen([&] { ++resyncs; });
  auto onError =
      client_->pullErrors().listen([&](const std::string& m) { pullErrors.push_back(m); });
  server_->sendToAll(boost::json::object{{"type", "sync"}, {"action", "resync"}});
  server_->sendToAll(boost::json::object{{"type", "sync"}, {"action", "error"}});
  ASSERT_TRUE(pumpFor([&] { return resyncs == 1 && pullErrors.size() == 1u; }));
  // The error frame carries no message of its own, so the client publishes this default text.
  EXPECT_EQ(pullErrors[0], "Sync error");
}

TEST_F(SyncClientConnectionTest, ADisposedClientClosesAndIgnoresFurtherConnects) {
  ASSERT_TRUE(connect(true));
  await(client_->dispose());
  EXPECT_EQ(state(), SyncConnectionState::disconnected);
  ASSERT_TRUE(pumpRealOnly([&] { return server_->connectionCount() == 0u; }));
  // connect() reports failure like any refused attempt, and the request count below stays at the
  // one made before disposal.
  EXPECT_FALSE(connect());
  EXPECT_EQ(server_->upgradeRequests().size(), 1u);
  // Not connected any more: nothing goes out.
  await(client_->pullResource(ResourceType::orders, std::nullopt));
  EXPECT_TRUE(logs_.contains(spdlog::level::warn, "Cannot pull: not in sync state"));
}

TEST_F(SyncClientConnectionTest, RealtimeStoresActivityAndAResyncClearsTheTenantsCursors) {
  auto preferences = std::make_shared<PreferencesService>(PreferencesStore::inMemory());
  // Replaces the harness's client with one that writes to the preferences, and must happen before
  // connect(). The jitter is fixed at 1.0, so no random factor enters the delays.
  client_ = std::make_unique<SyncClient>(
      SyncConfig{.wsUrl = server_->wsUrl(), .apiBaseUrl = "", .webPanelUrl = ""}, true,
      SyncClient::Dependencies{
          .scheduler = time_, .clock = time_, .preferences = preferences, .jitter = [] {
            return 1.0;
          }});
  // "tenant-1" is a prefix of "tenant-10". Clearing by a bare text prefix would take the second
  // tenant's cursor too, and the check after the resync would catch it.
  preferences->saveSyncCursor("tenant-1", "orders", "c-1");
  preferences->saveSyncCursor("tenant-10", "orders", "c-2");
  ASSERT_TRUE(connect(true));
  // The stored time has microsecond precision, so the clock's value is floored to the same unit
  // before comparing.
  EXPECT_EQ(preferences->getLastConnectionActivityAt("tenant-1"),
            std::chrono::floor<std::chrono::microseconds>(time_.nowUtc()));

  int resyncs = 0;
  auto onResync = client_->resyncRequested().listen([&] { ++resyncs; });
  server_->sendToAll(boost::json::object{{"type", "sync"}, {"action", "resync"}});
  ASSERT_TRUE(pumpRealOnly([&] { return resyncs == 1; }));
  EXPECT_FALSE(preferences->getSyncCursor("tenant-1", "orders").has_value());
  EXPECT_EQ(preferences->getSyncCursor("tenant-10", "orders"), "c-2");

  // Frames keep the stored time at most 30 s old.
  time_.advance(std::chrono::seconds(100));
  // 100 s have passed since the connect, more than the 30 s allowed, so this one frame has to
  // refresh the stored time.
  server_->sendData(ResourceType::tables, boost::json::array{});
  const auto frameTime = std::chrono::floor<std::chrono::microseconds>(time_.nowUtc());
  ASSERT_TRUE(
      pumpFor([&] { return preferences->getLastConnectionActivityAt("tenant-1") == frameTime; }));
}

}  // namespace
}  // namespace sync_client_connection_test
}  // namespace pdv::test
