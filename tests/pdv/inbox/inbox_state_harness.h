#pragma once
// The inbox's state holders in the application's container against the
// stand-in server's inbox, on one VirtualTime: the sync engine connects for
// real over 127.0.0.1 and carries the inbox calls and pushes.

#include <boost/json.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/models/json/json_text.h"
#include "core/providers/time_providers.h"
#include "pdv/inbox/inbox_controller.h"
#include "pdv/inbox/inbox_events.h"
#include "tests/core/sync/sync_orchestrator_test_support.h"
#include "tools/standin-server/inbox_calls.h"

namespace pdv::test {

class InboxStateHarness : public OrchestratorHarness {
 protected:
  InboxStateHarness() : inbox_(standin::InboxCalls::install(*server_)) {
    time_.setLocalZone(date::locate_zone("America/Sao_Paulo"));
    inbox_->addInstance(json(R"({"instance":"loja-1","name":"Loja","store_ids":["s1"],
                               "store_address":"5511999990000","connected":true})"));
    inbox_->addConversation(json(R"({"id":"c1","instance_name":"loja-1","state":"waiting",
        "store_id":"s1","customer_phone":"5511988887777","unread_count":0,
        "customer_avatar_url":"https://img/c1.png",
        "last_message_at":"2023-05-01T12:00:00Z"})"));
    inbox_->addConversation(json(R"({"id":"c2","instance_name":"loja-1","state":"bot",
        "store_id":"s1","last_message_at":"2023-05-01T13:00:00Z"})"));
  }

  static boost::json::object json(std::string_view text) { return parseJsonText(text).as_object(); }

  // The application's container with the inbox opted in; `extra` overrides
  // come last. Connected unless asked not to.
  void start(std::vector<Override> extra = {}, bool connect = true) {
    std::vector<Override> overrides = commonOverrides();
    overrides.push_back(
        overrideWithValue(syncQueueServiceProvider, std::shared_ptr<SyncQueueService>(queue_)));
    overrides.push_back(overrideWithValue(
        schedulerProvider, std::shared_ptr<Scheduler>(std::shared_ptr<void>(), &time_)));
    overrides.push_back(
        overrideWithValue(clockProvider, std::shared_ptr<Clock>(std::shared_ptr<void>(), &time_)));
    overrides.push_back(overrideWithValue(syncInboxOptInProvider, true));
    overrides.push_back(overrideWithValue(activeStoreIdProvider, std::optional<std::string>("s1")));
    overrides.push_back(overrideWith(syncAppConfigProvider, [](Ref&) {
      return SyncAppConfig{.resources = applicationPullList(),
                           .onOrdersSynced = [](const std::vector<OrderModel>&) { return ready(); },
                           .onReconnected = [] {}};
    }));
    for (Override& o : extra) {
      overrides.push_back(std::move(o));
    }
    startContainer(std::move(overrides));
    listWatch_.emplace(container_->listen(inboxControllerProvider, [](const InboxState&) {}));
    if (connect) {
      // The opening's time limit runs on virtual time: only real I/O runs
      // until the connection stands, so a busy machine cannot use it up.
      ASSERT_TRUE(awaitRealOnly(orchestrator_->connect(token(), "terminal-7", kTenant)));
      await(orchestrator_->fullSync());
      await(orchestrator_->whenApplied());
    }
  }

  const InboxState& list() { return container_->read(inboxControllerProvider); }
  InboxController& controller() { return container_->read(inboxControllerProvider.notifier()); }

  // The calls of one action the server received so far.
  std::vector<standin::RpcCall> calls(std::string_view action) const {
    std::vector<standin::RpcCall> out;
    for (const auto& call : server_->rpcCalls()) {
      if (call.action == action) {
        out.push_back(call);
      }
    }
    return out;
  }

  bool realtime() { return controller().realtime(); }

  // Lets real I/O run, without moving virtual time, until none is in flight.
  void settle() { EXPECT_TRUE(pumpUntilIdle()); }

  // Cuts the connection and keeps the server refusing until reconnect().
  void goOffline() {
    server_->setUpgradeMode(standin::UpgradeMode::refuse500);
    server_->dropConnections();
    ASSERT_TRUE(pumpRealOnly([&] { return !realtime(); }));
  }
  void reconnect() { server_->setUpgradeMode(standin::UpgradeMode::accept); }

  std::shared_ptr<standin::InboxCalls> inbox_;
  std::optional<ProviderSubscription> listWatch_;
};

}  // namespace pdv::test
