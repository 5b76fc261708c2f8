#include <gtest/gtest.h>

#include <algorithm>

#include "core/models/json/utc_date_time_converter.h"
#include "tests/core/sync/sync_test_harness.h"

namespace pdv::test {
namespace sync_client_calls_test {
namespace {

using namespace std::chrono_literals;
using standin::PushReply;
using standin::RpcCall;
using standin::RpcReply;

class SyncClientCallsTest : public SyncHarness {};

TEST_F(SyncClientCallsTest, RemoteCallRepliesBecomeResults) {
  ASSERT_TRUE(connect(true));
  server_->handleRpc("next-control", [](const RpcCall& call) -> std::optional<RpcReply> {
    // Echoing store_id shows that call parameters travel at the top level of the frame, beside
    // type, action and eventId.
    return RpcReply::result(
        boost::json::object{{"control", 42}, {"store", call.frame.at("store_id")}});
  });
  server_->handleRpc("pin-verify", [](const RpcCall&) -> std::optional<RpcReply> {
    // The second argument is JSON text; the client's result holds only the message inside it.
    return RpcReply::error("invalid_pin", R"({"message":"PIN incorreto"})");
  });
  server_->handleRpc(
      "bare", [](const RpcCall&) -> std::optional<RpcReply> { return RpcReply::bareError(); });
  server_->handleRpc("list-data", [](const RpcCall&) -> std::optional<RpcReply> {
    return RpcReply::result(boost::json::array{1, 2});
  });

  const RpcResult ok = await(client_->sendRpcRequest(
      "next-control", boost::json::object{{"store_id", "s1"}, {"type", "not-rpc"}}));
  EXPECT_TRUE(ok.success);
  EXPECT_EQ(ok.data, (boost::json::object{{"control", 42}, {"store", "s1"}}));
  // The call's own keys win over parameters of the same name.
  const auto& frame = server_->rpcCalls().at(0).frame;
  EXPECT_EQ(frame.at("type"), "rpc");
  EXPECT_EQ(frame.at("action"), "next-control");
  // 36 characters is the length of a UUID in text form: 32 hex digits and 4 dashes.
  EXPECT_EQ(frame.at("eventId").as_string().size(), 36u);

  const struct {
    const char* action;
    bool success;
    const char* code;
    const char* message;
  } cases[] = {
      {"pin-verify", false, "invalid_pin", "PIN incorreto"},
      {"bare", false, "internal", "Erro desconhecido"},
      {"list-data", true, "", ""},
      {"unknown-call", false, "not_found", "Unknown rpc action: unknown-call"},
  };
  // Nothing handles "unknown-call", so the server itself answers not_found. "list-data" succeeds
  // but yields no data, because an array is not an object.
  for (const auto& c : cases) {
    const RpcResult r = await(client_->sendRpcRequest(c.action, {}));
    EXPECT_EQ(r.success, c.success) << c.action;
    EXPECT_EQ(r.code, c.code) << c.action;
    EXPECT_EQ(r.message, c.message) << c.action;
    EXPECT_TRUE(r.data.empty()) << c.action;
  }
  // Each answered call, failed or not, must have removed its entry from the pending ones.
  EXPECT_EQ(client_->pendingRpcCount(), 0u);
}

TEST_F(SyncClientCallsTest, ASilentServerTimesOutAndItsLateReplyIsLoggedAsUnknown) {
  ASSERT_TRUE(connect(true));
  // An empty optional means that the server sends no reply at all.
  server_->handleRpc("freight-quote", [](const RpcCall&) { return std::optional<RpcReply>(); });
  const auto start = time_.elapsed();
  const RpcResult r = await(client_->sendRpcRequest("freight-quote", {}, 4s));
  EXPECT_FALSE(r.success);
  EXPECT_EQ(r.code, "timeout");
  EXPECT_EQ(r.message, "O servidor demorou para responder");
  EXPECT_EQ(time_.elapsed() - start, 4s);
  EXPECT_TRUE(logs_.contains(spdlog::level::warn, "rpc request timeout: action=freight-quote"));

  // The call has already ended with its timeout, so this id matches nothing the client waits for.
  // The late reply is logged and must not disturb anything else.
  const std::string eventId(server_->rpcCalls().at(0).eventId);
  server_->sendRpcReply(eventId, RpcReply::result());
  ASSERT_TRUE(pumpRealOnly([&] {
    return logs_.contains(spdlog::level::warn, "rpc frame for unknown eventId=" + eventId);
  }));
}

TEST_F(SyncClientCallsTest, AnUnreadableReplyLeavesTheCallToItsTimeLimit) {
  ASSERT_TRUE(connect(true));
  server_->handleRpc("pin-verify", [](const RpcCall& call) -> std::optional<RpcReply> {
    // The eventId is right but the action is a number, so the frame cannot be read as a reply. The
    // error is logged, and the call stays pending until its default limit ends it.
    return RpcReply::raw(
        boost::json::object{{"type", "rpc"}, {"eventId", call.eventId}, {"action", 5}});
  });
  const RpcResult r = await(client_->sendRpcRequest("pin-verify", {}));
  EXPECT_EQ(r.code, "timeout");
  EXPECT_TRUE(logs_.contains(spdlog::level::err, "Error parsing message"));
  EXPECT_EQ(client_->pendingRpcCount(), 0u);
}

TEST_F(SyncClientCallsTest, ADelayedReplyWithinTheLimitStillCounts) {
  ASSERT_TRUE(connect(true));
  server_->handleRpc("set-store-status", [](const RpcCall&) -> std::optional<RpcReply> {
    // The reply comes 11 s into a limit of 12 s, so it must still win over the timeout.
    return RpcReply::result(boost::json::object{{"open", true}}).after(11s);
  });
  const RpcResult r = await(client_->sendRpcRequest("set-store-status", {}, 12s));
  EXPECT_TRUE(r.success);
}

TEST_F(SyncClientCallsTest, LosingTheConnectionEndsWaitingCallsAtOnce) {
  ASSERT_TRUE(connect(true));
  server_->handleRpc("fiscal-emit", [](const RpcCall&) { return std::optional<RpcReply>(); });
  // Held instead of awaited, so that the connection can be dropped while the call is still open.
  auto call = client_->sendRpcRequest("fiscal-emit", {}, 20s);
  // The request has to reach the server first; otherwise the drop could come before the call was
  // under way and test another case.
  ASSERT_TRUE(pumpRealOnly([&] { return server_->rpcCalls().size() == 1u; }));
  const auto start = time_.elapsed();
  server_->dropConnections();
  const RpcResult r = await(std::move(call));
  EXPECT_EQ(r.code, "disconnected");
  EXPECT_EQ(r.message, "Conexão perdida durante chamada rpc");
  // Less than its own limit of 20 s, so the lost connection ended the call and not the timeout.
  EXPECT_LT(time_.elapsed() - start, 20s);

  // The same through disconnect().
  ASSERT_TRUE(pumpFor([&] { return client_->isRealtime(); }));
  // The client has come back by itself after the drop; the test did not call connect() again.
  auto second = client_->sendRpcRequest("fiscal-emit", {}, 20s);
  ASSERT_TRUE(pumpRealOnly([&] { return server_->rpcCalls().size() == 2u; }));
  auto disconnecting = client_->disconnect();
  // Awaited before the disconnect itself: the open call has to end as part of it.
  EXPECT_EQ(await(std::move(second)).code, "disconnected");
  await(std::move(disconnecting));

  // Not connected: refused without touching the socket.
  const RpcResult offline = await(client_->sendRpcRequest("next-control", {}));
  EXPECT_EQ(offline.code, "not_connected");
  EXPECT_EQ(offline.message, "Sem conexão com o sync-server");
  // Still the two fiscal-emit calls, so the refused one never reached the server.
  EXPECT_EQ(server_->rpcCalls().size(), 2u);
}

TEST_F(SyncClientCallsTest, PushesAreConfirmedRefusedOrTimedOut) {
  ASSERT_TRUE(connect(true));
  const boost::json::object order{{"id", "o1"}, {"total_cents", 1500}};
  const PushResult confirmed = await(client_->pushToServer(order, "ev-1", ResourceType::orders));
  EXPECT_TRUE(confirmed.success);
  ASSERT_EQ(server_->pushes().size(), 1u);
  EXPECT_EQ(server_->pushes()[0].resourceKey, "orders");
  EXPECT_EQ(server_->pushes()[0].eventId, "ev-1");
  // One object was pushed, and the server records it as an array of one.
  EXPECT_EQ(server_->pushes()[0].data, (boost::json::array{order}));
  // What was confirmed is served on the next pull.
  EXPECT_EQ(server_->rows(ResourceType::orders).size(), 1u);

  server_->setPushHandler([](const standin::ReceivedPush& push) {
    // "ev-2" is refused with a message and "ev-3" gets no answer, so one handler serves both cases
    // below.
    return push.eventId == "ev-2" ? PushReply::error("Pedido inválido") : PushReply::silence();
  });
  const PushResult refused = await(client_->pushToServer(order, "ev-2", ResourceType::orders));
  EXPECT_FALSE(refused.success);
  EXPECT_EQ(refused.message, "Pedido inválido");

  const auto start = time_.elapsed();
  const PushResult silent = await(client_->pushToServer(order, "ev-3", ResourceType::orders));
  EXPECT_EQ(silent.message, "Timeout waiting for server confirmation");
  // No limit is passed to pushToServer, so this fixes its default at 30 s.
  EXPECT_EQ(time_.elapsed() - start, 30s);

  // A push frame names "print" for the prints resource.
  server_->setPushHandler(nullptr);
  // With the handler removed, the server confirms pushes by itself again, even one with empty
  // data.
  EXPECT_TRUE(await(client_->pushToServer({}, "ev-4", ResourceType::prints)).success);
  EXPECT_EQ(server_->pushes().back().resourceKey, "print");
}

TEST_F(SyncClientCallsTest, APushWaitingOnALostConnectionFailsAtOnce) {
  ASSERT_TRUE(connect(true));
  server_->setPushHandler([](const standin::ReceivedPush&) { return PushReply::silence(); });
  auto push = client_->pushToServer({{"id", "c1"}}, "ev-9", ResourceType::customers);
  // As with calls, the push must be at the server before the connection goes.
  ASSERT_TRUE(pumpRealOnly([&] { return server_->pushes().size() == 1u; }));
  auto disconnecting = client_->disconnect();
  EXPECT_EQ(await(std::move(push)).message, "Connection lost");
  await(std::move(disconnecting));
  // The messages tell the cases apart: "Connection lost" for a push already under way, "Not
  // connected" for one made after the disconnect.
  EXPECT_EQ(await(client_->pushToServer({}, "ev-10", ResourceType::customers)).message,
            "Not connected");
}

TEST_F(SyncClientCallsTest, DataEventsAskingForConfirmationAreConfirmedWithTheirStream) {
  ASSERT_TRUE(connect(true));
  std::vector<SyncEvent> data;
  auto onData = client_->syncDataEvents().listen([&](const SyncEvent& e) {
    data.push_back(e);
    // The eventId is optional and is dereferenced unchecked, which holds here because the one
    // event sent has an id. The stream id is passed back just as it came.
    client_->confirmEvent(*e.eventId, e.streamId);
  });
  // The last argument asks for a confirmation; the client's event shows it as
  // requiresConfirmation.
  server_->sendData(ResourceType::orders, boost::json::array{}, "ev-7", "stream-1", true);
  ASSERT_TRUE(pumpRealOnly([&] { return !server_->confirmations().empty(); }));
  EXPECT_TRUE(data.at(0).requiresConfirmation);
  EXPECT_EQ(server_->confirmations()[0].first, "ev-7");
  EXPECT_EQ(server_->confirmations()[0].second, "stream-1");
}

class SyncClientClockTest : public SyncHarness {};

TEST_F(SyncClientClockTest, LearnsTheServerOffsetFromDataTimestamps) {
  serverAhead_ = std::chrono::minutes(5);
  ASSERT_TRUE(connect(true));
  std::vector<SyncEvent> data;
  auto onData = client_->syncDataEvents().listen([&](const SyncEvent& e) { data.push_back(e); });
  server_->sendData(ResourceType::tables, boost::json::array{});
  ASSERT_TRUE(pumpRealOnly([&] { return !data.empty(); }));
  // The offset is server time minus device time, so a server running ahead gives a positive value.
  EXPECT_EQ(client_->timeTracker().offset(), std::chrono::minutes(5));
  EXPECT_EQ(client_->serverNow(), serverNow());
}

TEST_F(SyncClientClockTest, ADeviceClockJumpAsksTheServerForTheTime) {
  ASSERT_TRUE(connect(true));
  server_->sendToAll(boost::json::object{{"type", "ping"},
                                         {"timestamp", UtcDateTimeConverter::toJson(serverNow())}});
  // A baseline is learned first: with both clocks equal the offset is 0, so the later change can
  // only come from the jump.
  ASSERT_TRUE(pumpRealOnly([&] { return client_->timeTracker().hasLearned(); }));
  EXPECT_EQ(client_->timeTracker().offset(), std::chrono::microseconds(0));

  // The device clock is set 10 minutes ahead; the server's stays right.
  serverAhead_ = -std::chrono::minutes(10);
  // Both values move together so that server time stands still: a device going from 12:00 to 12:10
  // with a server 10 minutes behind it still gives 12:00.
  time_.setNowUtc(time_.nowUtc() + std::chrono::minutes(10));
  // Counts pings the client has sent; the one the test sent above went the other way and is not
  // among them.
  auto pings = [&] {
    return std::count_if(server_->receivedFrames().begin(), server_->receivedFrames().end(),
                         [](const boost::json::object& f) { return f.at("type") == "ping"; });
  };
  ASSERT_TRUE(pumpFor([&] { return pings() == 1; }));
  // The client's ping has no timestamp: it asks for the time and does not report its own.
  EXPECT_EQ(server_->receivedFrames().back(), (boost::json::object{{"type", "ping"}}));
  EXPECT_TRUE(logs_.contains(spdlog::level::warn, "Device clock moved 600.0s on its own"));
  // The server answers; the offset corrects the device clock again.
  ASSERT_TRUE(
      pumpFor([&] { return client_->timeTracker().offset() == -std::chrono::minutes(10); }));
  // The device reads 10 minutes too late and the offset is minus 10 minutes, so the sum is server
  // time again.
  EXPECT_EQ(client_->serverNow(), serverNow());
}

}  // namespace
}  // namespace sync_client_calls_test
}  // namespace pdv::test
