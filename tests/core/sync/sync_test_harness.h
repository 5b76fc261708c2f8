#pragma once
// A sync client and the stand-in server in one process, on one GLib main
// loop, over a real socket on 127.0.0.1. Timers of both run on one
// VirtualTime, so reconnect back-off and time limits take no real time.

#include <glib.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/async/subscription.h"
#include "base/time/virtual_time.h"
#include "core/sync/sync_client.h"
#include "tests/support/log_capture.h"
#include "tests/support/main_loop_pump.h"
#include "tools/standin-server/standin_server.h"

namespace pdv::test {

class SyncHarness : public ::testing::Test {
 protected:
  SyncHarness()
      : server_(std::make_unique<standin::StandinServer>(standin::StandinOptions{
            .scheduler = &time_,
            .clock = [this] { return serverNow(); },
        })) {
    client_ = makeClient();
    statusSubscription_ = client_->connectionState().listen(
        [this](const ConnectionStatus& status) { statuses_.push_back(status); });
  }

  ~SyncHarness() override {
    statusSubscription_.cancel();
    client_.reset();
    server_.reset();
    // Closing sockets finishes over a few loop iterations of real I/O.
    pumpUntilIdle();
  }

  std::unique_ptr<SyncClient> makeClient(bool stopsAfterRepeatedRejection = true) {
    return std::make_unique<SyncClient>(
        SyncConfig{.wsUrl = server_->wsUrl(), .apiBaseUrl = server_->baseUrl(), .webPanelUrl = ""},
        stopsAfterRepeatedRejection,
        SyncClient::Dependencies{
            .scheduler = time_, .clock = time_, .preferences = nullptr, .jitter = [] {
              return 1.0;
            }});
  }

  UtcTime serverNow() const {
    return std::chrono::floor<std::chrono::microseconds>(time_.nowUtc()) + serverAhead_;
  }

  static SyncClient::TokenProvider token(std::string value = "standin-token") {
    return [value] { return ready(std::optional<std::string>(value)); };
  }

  // Real I/O only: virtual time stands still, so no time limit can pass
  // while the machine is slow.
  bool connect(bool replay = false, const std::string& device = "terminal-7") {
    return runToCompletion(client_->connect(token(), device, replay, "tenant-1"), kHangGuard,
                           nullptr);
  }

  // For calls whose only time limits run on virtual time: virtual time stands
  // still, so no limit can pass while an answer is merely on its way.
  template <class T>
  T awaitRealOnly(Task<T> task) {
    if (!pumpRealOnly([&] { return task.isReady(); })) {
      throw TaskTimeout();
    }
    return std::move(task).get();
  }

  template <class T>
  T await(Task<T> task) {
    if (!pumpFor([&] { return task.isReady(); })) {
      throw TaskTimeout();
    }
    return std::move(task).get();
  }

  // Virtual time moves only while nothing real is in flight: no request or
  // answer on its way over the loopback socket (see pumpUntil).
  bool pumpFor(const std::function<bool()>& done) { return pumpUntil(done, kHangGuard, &time_); }

  // Runs only real I/O: virtual time stays where it is.
  bool pumpRealOnly(const std::function<bool()>& done) {
    return pumpUntil(done, kHangGuard, nullptr);
  }

  SyncConnectionState state() const { return client_->currentConnectionStatus().state; }

  VirtualTime time_;
  std::chrono::microseconds serverAhead_{0};
  std::unique_ptr<standin::StandinServer> server_;
  std::unique_ptr<SyncClient> client_;
  std::vector<ConnectionStatus> statuses_;
  Subscription statusSubscription_;
  LogCapture logs_;
};

}  // namespace pdv::test
