#pragma once
// The stand-in server on loopback and a sync client for it, for screen tests
// whose screens talk to the server. Listed as a base before the widget
// fixture, so the fixture's container can bind the client; the test adds
// the server's calls it needs, then connects.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "base/time/virtual_time.h"
#include "core/sync/sync_client.h"
#include "tests/support/main_loop_pump.h"
#include "tools/standin-server/standin_server.h"

namespace pdv::test {

struct StandinClientBackend {
  StandinClientBackend()
      : server_(std::make_unique<standin::StandinServer>(
            standin::StandinOptions{.scheduler = &serverTime_})),
        client_(std::make_shared<SyncClient>(
            SyncConfig{
                .wsUrl = server_->wsUrl(), .apiBaseUrl = server_->baseUrl(), .webPanelUrl = ""},
            true,
            SyncClient::Dependencies{.scheduler = serverTime_,
                                     .clock = serverTime_,
                                     .preferences = nullptr,
                                     .jitter = [] { return 1.0; }})) {}

  // Signs the client in as terminal 7 of tenant 1 and waits for the server
  // to take it.
  void connectClient() {
    const bool connected = runToCompletion(
        client_->connect([] { return ready(std::optional<std::string>("standin-token")); },
                         "terminal-7", false, "tenant-1"),
        kHangGuard, nullptr);
    EXPECT_TRUE(connected);
  }

  // Delayed server answers wait for this clock; the client's own time
  // limits run on it too and so never pass on their own.
  VirtualTime serverTime_;
  std::unique_ptr<standin::StandinServer> server_;
  std::shared_ptr<SyncClient> client_;
};

}  // namespace pdv::test
