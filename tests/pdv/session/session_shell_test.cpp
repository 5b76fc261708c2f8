/*
 * Drives the session shell through restore, store choice and sign-out over the application's own
 * provider bindings, with a recorder in place of the sync engine. A stored session is written
 * first, then the shell starts and reacts to provider changes while the tests pump the main loop
 * and move virtual time. What the shell decided is read from the recorder's ordered call list, and
 * its effects from the providers, preferences and secrets.
 */
#include <gtest/gtest.h>

#include "pdv/bindings/pdv_app_overrides.h"
#include "pdv/bindings/session_shell.h"
#include "pdv/router/gate_state.h"
#include "pdv/session/active_store_notifier.h"
#include "pdv/session/session_sync_port.h"
#include "tests/pdv/session/auth_test_support.h"

namespace pdv {
namespace session_shell_test {
namespace {

// Answers each request at once with a finished task, so the shell never waits on a network. The
// list keeps the order of the calls, which the tests compare as a whole.
class RecordingSyncPort : public SessionSyncPort {
 public:
  std::vector<std::string> calls;
  bool connected = false;

  Task<bool> connect(SyncClient::TokenProvider tokens, std::string, std::string tenantId,
                     bool) override {
    // Only the tenant id goes into the entry. Choosing store s1 or s2 of the same tenant therefore
    // records the same text.
    calls.push_back("connect:" + tenantId);
    connected = true;
    (void)tokens;
    return ready(true);
  }
  Task<void> disconnect(bool forget) override {
    // The flag becomes part of the text, so a sign-out that forgets the session can be told from a
    // plain disconnect.
    calls.push_back(forget ? "disconnect:forget" : "disconnect");
    connected = false;
    return ready();
  }
  Task<void> dispose() override { return ready(); }
  Task<void> fullSync() override {
    calls.push_back("fullSync");
    return ready();
  }
  bool isConnected() const override { return connected; }
};

// The shell over the application's own session bindings, with the sync
// engine recorded.
class SessionShellTest : public test::SessionFixture {
 protected:
  // Overrides are added in the order application, fixture, port. The recorder has to be the port
  // the shell ends up with, or the call list would stay empty.
  SessionShellTest() : port_(std::make_shared<RecordingSyncPort>()) {
    std::vector<Override> all = pdvAppOverrides();
    for (auto& entry : overrides()) {
      all.push_back(std::move(entry));
    }
    all.push_back(overrideWithValue(sessionSyncPortProvider, std::shared_ptr<SessionSyncPort>(port_)));
    app_ = std::make_unique<ProviderContainer>(std::move(all));
  }
  // The shell was given a reference to the container, so it must be destroyed before it.
  ~SessionShellTest() override {
    shell_.reset();
    app_.reset();
  }

  void startShell() {
    SessionShellHooks hooks;
    // The handshake wait is replaced by a finished task, so connecting goes straight on to the
    // full sync.
    hooks.settleHandshake = [](ProviderContainer&) { return ready(); };
    shell_ = std::make_unique<SessionShell>(*app_, hooks);
  }

  bool pumpUntil(const std::function<bool()>& done) {
    return test::pumpUntil(done, test::kHangGuard, &time_);
  }

  std::shared_ptr<RecordingSyncPort> port_;
  std::unique_ptr<ProviderContainer> app_;
  std::unique_ptr<SessionShell> shell_;
};

// The session must be stored before the shell starts, since the shell is meant to find it there.
// With one store there is nothing to choose, so s1 becomes active by itself.
TEST_F(SessionShellTest, ARestoredSessionWithOneStoreConnectsOnceAndSignOutDisconnectsForGood) {
  storeSession(1);
  startShell();
  ASSERT_TRUE(pumpUntil([&] { return port_->calls.size() >= 2; }));
  EXPECT_EQ(port_->calls, (std::vector<std::string>{"connect:t1", "fullSync"}));
  EXPECT_EQ(app_->read(activeStoreNotifierProvider), (AuthStore{"s1", "Loja 1"}));
  EXPECT_EQ(preferences_->getActiveStoreId(), "s1");
  EXPECT_TRUE(app_->read(sessionActiveProvider));
  EXPECT_EQ(app_->read(sessionTenantIdProvider), "t1");
  EXPECT_EQ(app_->read(activeStoreIdProvider), "s1");

  // Further passes (any input change) connect no second time.
  app_->read(authNotifierProvider.notifier()).clearOfflineMode();
  test::pumpPending();
  EXPECT_EQ(port_->calls.size(), 2u);

  test::runToCompletion(shell_->signOut(), test::kHangGuard, &time_);
  EXPECT_EQ(port_->calls.at(2), "disconnect:forget");
  EXPECT_FALSE(app_->read(sessionActiveProvider));
  EXPECT_TRUE(secretStore_->entries().empty()) << "tokens and verifier cleared";
  // The stored store id may be cleared after signOut has completed, hence the pumping instead of a
  // direct check.
  ASSERT_TRUE(pumpUntil([&] { return !preferences_->getActiveStoreId(); }));
  EXPECT_EQ(app_->read(activeStoreNotifierProvider), std::nullopt);
  EXPECT_FALSE(port_->connected);
  // A later pass (the network coming back, any change) does not reconnect.
  test::pumpPending();
  EXPECT_EQ(std::count(port_->calls.begin(), port_->calls.end(), "connect:t1"), 1);
}

// The two-store answer is installed before the shell starts, so the first store request already
// gets it.
TEST_F(SessionShellTest, TwoStoresWaitForTheOperatorsChoiceBeforeConnecting) {
  auth_->onStores = [](const std::string&) {
    return std::vector<AuthStore>{{"s1", "Loja 1"}, {"s2", "Loja 2"}};
  };
  storeSession(1);
  startShell();
  ASSERT_TRUE(pumpUntil([&] { return app_->read(userStoresProvider).size() == 2; }));
  // A minute passes without a choice: still nothing connects.
  ASSERT_TRUE(test::pumpUntilIdle());
  // Idle is reached before and after the jump, so neither pending work nor a timer due within that
  // minute could have connected unnoticed.
  time_.advance(std::chrono::minutes(1));
  ASSERT_TRUE(test::pumpUntilIdle());
  EXPECT_TRUE(port_->calls.empty());
  EXPECT_FALSE(app_->read(gateStateProvider).storeResolved());

  test::runToCompletion(
      app_->read(activeStoreNotifierProvider.notifier()).setStore({"s2", "Loja 2"}));
  ASSERT_TRUE(pumpUntil([&] { return port_->calls.size() >= 2; }));
  EXPECT_EQ(port_->calls, (std::vector<std::string>{"connect:t1", "fullSync"}));
}

}  // namespace
}  // namespace session_shell_test
}  // namespace pdv
