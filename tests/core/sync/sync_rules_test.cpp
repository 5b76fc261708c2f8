/*
 * Pins down the sync rules that need no socket: the connection address, the reconnect delay, the
 * server time offset, and the state and result values shown to users or logs. The inputs are plain
 * values or a VirtualTime, so limits such as the 2 s tolerance and the 30 s interval are tested
 * exactly at their edges. The time tracker keeps state between calls, so the order of steps inside
 * its tests matters.
 */
#include <gtest/gtest.h>

#include "base/time/virtual_time.h"
#include "core/sync/connection_status.h"
#include "core/sync/rpc_result.h"
#include "core/sync/server_time_tracker.h"
#include "core/sync/sync_address.h"
#include "core/sync/sync_session_state.h"

namespace pdv {
namespace sync_rules_test {
namespace {

using namespace std::chrono_literals;

TEST(SyncAddressTest, BuildsTheQueryInOrderWithEncodedValues) {
  // The replay flag is sent either way, while inbox appears only when on. A store of nullopt
  // leaves the parameter out, but an empty string still sends it with no value. Encoding keeps a
  // device id such as "a&replay=true" from adding a parameter of its own, and ç becomes its two
  // UTF-8 bytes, %C3%A7.
  const struct {
    const char* device;
    bool replay;
    bool inbox;
    std::optional<std::string> store;
    const char* expected;
  } cases[] = {
      {"d1", false, false, std::nullopt, "wss://h/ws?device_id=d1&replay=false"},
      {"d1", true, true, std::nullopt, "wss://h/ws?device_id=d1&replay=true&inbox=1"},
      {"d1", true, false, "s-1", "wss://h/ws?device_id=d1&replay=true&print_store=s-1"},
      {"a&replay=true", false, false, std::nullopt,
       "wss://h/ws?device_id=a%26replay%3Dtrue&replay=false"},
      {"ç ~._-", false, false, "", "wss://h/ws?device_id=%C3%A7%20~._-&replay=false&print_store="},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(syncSocketAddress("wss://h/ws", c.device, c.replay, c.inbox, c.store), c.expected);
  }
}

TEST(ReconnectDelayTest, DoublesFromFiveSecondsUpToAMinuteWithJitter) {
  // The delay is 5 s times 2 to the power n, so n = 4 would give 80 s and is cut to 60 s.
  const std::chrono::milliseconds nominal[] = {5s, 10s, 20s, 40s, 60s, 60s, 60s};
  for (int n = 0; n < 7; ++n) {
    EXPECT_EQ(reconnectDelay(n, 1.0), nominal[n]) << n;
  }
  EXPECT_EQ(reconnectDelay(0, 0.8), 4s);
  EXPECT_EQ(reconnectDelay(3, 1.2), 48s);
  // The cap holds after the jitter too, and for any counter value.
  EXPECT_EQ(reconnectDelay(4, 1.19), 60s);
  // The cap also applies before the jitter: 60 s times 0.8 is 48 s, whereas 80 s times 0.8 would
  // be 64 s and end up at 60 s.
  EXPECT_EQ(reconnectDelay(4, 0.8), 48s);
  EXPECT_EQ(reconnectDelay(30, 1.1), 60s);
  // A counter this large would overflow a plain doubling, so the result must come from the cap.
  EXPECT_EQ(reconnectDelay(1000, 1.0), 60s);
}

TEST(ServerTimeTrackerTest, IgnoresSmallDifferencesAndLearnsLargeOnes) {
  VirtualTime time;
  ServerTimeTracker tracker(time);
  const auto device = std::chrono::floor<std::chrono::microseconds>(time.nowUtc());
  // A difference of exactly 2 s already counts. All rows go through one tracker, so they also show
  // that a new answer replaces the old offset: after -5 s, a difference of -1999 ms brings it back
  // to 0 instead of keeping -5 s.
  const struct {
    std::chrono::microseconds serverAhead;
    std::chrono::microseconds offset;
  } cases[] = {
      {1900ms, 0ms}, {2000ms, 2000ms}, {-5s, -5s}, {-1999ms, 0ms}, {10min, 10min},
  };
  for (const auto& c : cases) {
    tracker.learn(device + c.serverAhead, tracker.read());
    EXPECT_EQ(tracker.offset(), c.offset) << c.serverAhead.count();
    EXPECT_EQ(tracker.now(), device + c.offset);
  }
}

TEST(ServerTimeTrackerTest, UsesTheArrivalReadingAndAsksAtMostEveryThirtySeconds) {
  VirtualTime time;
  ServerTimeTracker tracker(time);
  EXPECT_EQ(tracker.deviceClockJump(), 0us);
  EXPECT_FALSE(tracker.shouldAskServer());

  // The frame waited 3 s in the chain: its arrival reading still matches.
  const auto arrival = tracker.read();
  const auto serverAtArrival = arrival.device;
  time.advance(3s);
  // Compared with the current device time, the server would seem 3 s behind, which is enough to be
  // learned as an offset. Using the arrival reading gives a difference of 0.
  tracker.learn(serverAtArrival, arrival);
  EXPECT_EQ(tracker.offset(), 0us);

  time.advance(10s);
  EXPECT_EQ(tracker.deviceClockJump(), 0us);
  // Advancing time moves the wall clock and the elapsed time together, so it is no jump. Setting
  // only the wall clock forward makes them disagree by 10 minutes.
  time.setNowUtc(time.nowUtc() + 10min);
  EXPECT_EQ(tracker.deviceClockJump(), 10min);
  // A true answer also starts the 30 s wait: the jump is still there at 29 s, yet the next call
  // says no, and at 30 s it says yes again.
  EXPECT_TRUE(tracker.shouldAskServer());
  time.advance(29s);
  EXPECT_FALSE(tracker.shouldAskServer());
  time.advance(1s);
  EXPECT_TRUE(tracker.shouldAskServer());
  // An answer resets the jump.
  tracker.learn(std::chrono::floor<std::chrono::microseconds>(time.nowUtc()) - 10min,
                tracker.read());
  EXPECT_EQ(tracker.deviceClockJump(), 0us);
  EXPECT_FALSE(tracker.shouldAskServer());
}

TEST(SyncSessionStateTest, CopiesKeepFieldsButNotTheErrorAndPrintProgress) {
  const UtcTime start{std::chrono::seconds(1705320000)};
  // With 24 resources, 5 completed ones give 20.83 %, which the text below shows as 20.8%.
  std::vector<ResourceType> list(ResourceType::pullableInOrder().begin(),
                                 ResourceType::pullableInOrder().begin() + 24);
  auto state = SyncSessionState::starting(list, start);
  EXPECT_EQ(state.phase, SyncSessionPhase::started);
  EXPECT_EQ(state.totalResources, 24);
  EXPECT_EQ(state.resourceStatus.size(), 24u);
  EXPECT_EQ(state.startedAt, start);

  state = state.copyWith({.phase = SyncSessionPhase::pulling,
                          .currentResource = ResourceType::orders,
                          .completedResources = 5});
  EXPECT_EQ(state.toString(),
            "SyncSessionState(phase: SyncSessionPhase.pulling, progress: 20.8%, current: orders)");
  const auto failed = state.copyWith({.phase = SyncSessionPhase::failed, .error = "boom"});
  EXPECT_EQ(failed.error, "boom");
  // The error is dropped unless it is passed again, even when the phase stays failed; the current
  // resource is carried over.
  EXPECT_FALSE(failed.copyWith({.phase = SyncSessionPhase::failed}).error.has_value());
  EXPECT_EQ(failed.currentResource, ResourceType::orders);
  // An empty list has a total of 0, and progress must then print as 0.0% and not as the result of
  // a division by zero.
  EXPECT_EQ(SyncSessionState::starting({}, start).toString(),
            "SyncSessionState(phase: SyncSessionPhase.started, progress: 0.0%, current: null)");
  EXPECT_EQ((ResourceSyncStatus{ResourceType::prints, ResourceSyncState::syncing, 3}).toString(),
            "ResourceSyncStatus(print: ResourceSyncState.syncing, items: 3)");

  for (auto phase :
       {SyncSessionPhase::idle, SyncSessionPhase::complete, SyncSessionPhase::failed}) {
    EXPECT_FALSE(state.copyWith({.phase = phase}).inProgress());
  }
  EXPECT_TRUE(state.copyWith({.phase = SyncSessionPhase::completing}).inProgress());
}

TEST(SyncResultsTest, MessagesAreMadeReadable) {
  EXPECT_EQ(RpcResult::error("x", R"({"message":"Loja fechada"})").message, "Loja fechada");
  EXPECT_EQ(RpcResult::error("x", "").message, "Erro desconhecido");
  EXPECT_EQ((ConnectionStatus{SyncConnectionState::reconnecting, "boom", 3}).toString(),
            "ConnectionStatus(state: SyncConnectionState.reconnecting, error: boom, attempt: 3)");
  EXPECT_EQ(ConnectionStatus{}.toString(),
            "ConnectionStatus(state: SyncConnectionState.disconnected, error: null, attempt: 0)");
}

}  // namespace
}  // namespace sync_rules_test
}  // namespace pdv
