// The slot request over a real sync connection to the stand-in server.
#include <gtest/gtest.h>

#include "core/models/json/json_text.h"
#include "pdv/order/scheduling_slots_service.h"
#include "tests/core/sync/sync_test_harness.h"

namespace pdv::test {
namespace scheduling_slots_sync_test {
namespace {

using namespace std::chrono_literals;
using standin::RpcCall;
using standin::RpcReply;

class SchedulingSlotsOverSync : public SyncHarness {
 protected:
  SchedulingSlotsService service() {
    // The callback holds a plain pointer, so the service must not outlive the harness's client.
    SyncClient* client = client_.get();
    return SchedulingSlotsService(
        [client](std::string action, boost::json::object params, std::chrono::milliseconds t) {
          return client->sendRpcRequest(std::move(action), std::move(params), t);
        });
  }
};

TEST_F(SchedulingSlotsOverSync, ResultErrorTimeoutAndNoConnection) {
  ASSERT_TRUE(connect(true));
  server_->handleRpc("scheduling-slots", [](const RpcCall&) -> std::optional<RpcReply> {
    return RpcReply::result(parseJsonText(R"({"enabled": true, "slots": [
        {"start": "2024-03-05T22:30:00Z", "end": "2024-03-05T23:00:00Z",
         "release_at": "2024-03-05T21:50:00Z", "remaining_items": 4}]})")
                                .as_object());
  });
  const auto loaded = await(service().fetch("delivery", "s1", {"A"}));
  ASSERT_TRUE(std::holds_alternative<SlotsLoaded>(loaded));
  EXPECT_EQ(std::get<SlotsLoaded>(loaded).slots.at(0).remainingItems, 4);
  const auto& frame = server_->rpcCalls().at(0).frame;
  // The parameters sit in the frame beside the action, not in an object of their own.
  EXPECT_EQ(frame.at("action"), "scheduling-slots");
  EXPECT_EQ(frame.at("storeId"), "s1");
  EXPECT_EQ(frame.at("kind"), "delivery");

  // Registering the same action again replaces the earlier handler.
  server_->handleRpc("scheduling-slots", [](const RpcCall&) -> std::optional<RpcReply> {
    return RpcReply::error("store_closed", "Loja fechada");
  });
  EXPECT_TRUE(
      std::holds_alternative<SlotsUnavailable>(await(service().fetch("balcony", "s1", {}))));

  // An empty optional means the server never answers, so only the client's time limit can end the
  // request.
  server_->handleRpc("scheduling-slots", [](const RpcCall&) { return std::optional<RpcReply>(); });
  const auto start = time_.elapsed();
  EXPECT_TRUE(
      std::holds_alternative<SlotsUnavailable>(await(service().fetch("balcony", "s1", {}))));
  // The limit runs on virtual time, so the wait can be checked to the exact second.
  EXPECT_EQ(time_.elapsed() - start, 5s);

  await(client_->disconnect());
  const auto offlineStart = time_.elapsed();
  EXPECT_TRUE(
      std::holds_alternative<SlotsUnavailable>(await(service().fetch("balcony", "s1", {}))));
  // Offline, the request must fail at once. If it waited for the time limit the outcome would be
  // the same, and only the unmoved clock tells the two apart.
  EXPECT_EQ(time_.elapsed(), offlineStart);
}

}  // namespace
}  // namespace scheduling_slots_sync_test
}  // namespace pdv::test
