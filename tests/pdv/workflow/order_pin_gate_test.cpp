#include "pdv/workflow/order_pin_gate.h"

#include <gtest/gtest.h>

#include "core/models/people/group_model.h"
#include "core/models/people/permission_model.h"
#include "core/repositories/group_repository.h"
#include "core/repositories/permission_repository.h"
#include "pdv/workflow/order_submission_handler.h"
#include "pdv/workflow/pin_verification_service.h"
#include "tests/pdv/workflow/workflow_harness.h"

namespace pdv {
namespace order_pin_gate_test {
namespace {

// Takes its arguments by value because a coroutine may outlive the call that started it. The frame
// then owns the strings and keeps the service alive while the check is suspended.
Task<bool> typePin(std::shared_ptr<PinVerificationService> service, std::string pin,
                   std::string key) {
  Task<PinCheckResult> checking = service->verify(std::move(pin), std::move(key));
  // co_await binds tighter than ==, so the awaited result is compared. Every outcome other than
  // authorized becomes false, which is why the dialog alone can't tell a wrong PIN from a lock.
  co_return co_await std::move(checking) == PinCheckResult::authorized;
}

class OrderPinGateTest : public test::WorkflowHarness {
 protected:
  // The signed-in user's grant lists `groupIds`; one group "managers" that
  // asks a PIN for `confirmable` when pinSet.
  void givePermissions(bool grant, bool pinSet, std::vector<std::string> confirmable,
                       std::vector<std::string> groupIds = {"managers"}) {
    auto permissions = container_.read(permissionRepositoryProvider);
    auto groups = container_.read(groupRepositoryProvider);
    // Clears the grant of an earlier call first, so that grant == false really leaves the user
    // without one.
    permissions->removeFromSync({"grant-1"});
    if (grant) {
      auto permission = std::make_shared<PermissionModel>();
      permission->id = "grant-1";
      permission->userId = "user-1";
      permission->tenantId = "tenant-1";
      permission->groupIds = std::move(groupIds);
      permission->isActive = true;
      permissions->saveAllFromSyncWithUpsert({permission});
    }
    auto group = std::make_shared<GroupModel>();
    group->id = "managers";
    group->tenantId = "tenant-1";
    group->pinSet = pinSet;
    group->confirmable = std::move(confirmable);
    // Each call stamps the group later than the one before, even within the same clock tick: the
    // first gets now + 1 s, the second now + 2 s. Without this, a rewrite of "managers" could tie
    // with the stored record.
    group->updatedAt = ServerClock::now() + std::chrono::seconds(++version_);
    groups->saveAllFromSyncWithUpsert({group});
  }

  void typeWhenAsked(std::string pin) {
    auto service = container_.read(pinVerificationServiceProvider);
    // The handler captures the service and PIN by value since it runs long after this function has
    // returned. The key comes from the gate, so a wrong key would reach the server and show up in
    // the test.
    ports_.dialogs->pinHandler = [service, pin](std::string, std::string key) {
      return typePin(service, pin, std::move(key));
    };
  }

  bool authorizeCancel() {
    return await(OrderPinGate::authorizeCancel(screen("tab-1"), container_));
  }

  // Counts the calls of givePermissions within one test. Each test gets a new fixture and starts
  // again at 0.
  int version_ = 0;
};

TEST_F(OrderPinGateTest, OnlyAGrantedGroupWithAPinAndTheKeyAsksForIt) {
  struct Case {
    const char* name;
    bool signedIn;
    bool grant;
    bool pinSet;
    std::vector<std::string> confirmable;
    std::vector<std::string> groupIds;
    bool asks;
  };
  // Each of the first five rows breaks exactly one condition and keeps the others true, so a
  // failing row points at the condition that was ignored. The last row meets them all and also
  // shows that the key need not come first in the list.
  const std::vector<Case> cases{
      {"nobody signed in", false, true, true, {"cancel_orders"}, {"managers"}, false},
      {"no active grant", true, false, true, {"cancel_orders"}, {"managers"}, false},
      {"grant without the group", true, true, true, {"cancel_orders"}, {"cashiers"}, false},
      {"group without a PIN", true, true, false, {"cancel_orders"}, {"managers"}, false},
      {"group without the key", true, true, true, {"delete_items_orders"}, {"managers"}, false},
      {"all of it", true, true, true, {"delete_items_orders", "cancel_orders"}, {"managers"}, true},
  };
  for (const Case& c : cases) {
    // All rows share one container, so the user is replaced each time and nothing is left from the
    // previous row. The ids must match those in givePermissions, or the grant would not be found.
    ports_.session->user = c.signedIn ? std::make_optional(AuthUser{}) : std::nullopt;
    if (c.signedIn) {
      ports_.session->user->id = "user-1";
      ports_.session->user->tenant.id = "tenant-1";
    }
    givePermissions(c.grant, c.pinSet, c.confirmable, c.groupIds);
    EXPECT_EQ(OrderPinGate::requiresPin(container_, "cancel_orders"), c.asks) << c.name;
  }
}

TEST_F(OrderPinGateTest, OnlineOutcomesOfTheServerCheck) {
  ASSERT_TRUE(connect());
  calls_->requirePin("cancel_orders", "4321");
  givePermissions(true, true, {"cancel_orders"});

  // Not required: no dialog, no call.
  givePermissions(true, false, {"cancel_orders"});
  EXPECT_TRUE(authorizeCancel());
  EXPECT_TRUE(ports_.dialogs->calls.empty());
  EXPECT_EQ(rpcCount("pin-verify"), 0u);

  // Turns the group's PIN back on; from here each authorizeCancel() opens the dialog.
  givePermissions(true, true, {"cancel_orders"});
  typeWhenAsked("4321");
  EXPECT_TRUE(authorizeCancel()) << "authorised";
  const auto& frame = server_->rpcCalls().back().frame;
  // The "role" field carries the key of the action, not a role of the user.
  EXPECT_EQ(frame.at("role"), "cancel_orders");
  EXPECT_EQ(frame.at("pin"), "4321");

  // Three wrong attempts in a row are needed to reach the lock, so these calls must stay together
  // and come before the right PIN is typed again.
  typeWhenAsked("0000");
  EXPECT_FALSE(authorizeCancel()) << "invalid";
  EXPECT_FALSE(authorizeCancel());
  EXPECT_FALSE(authorizeCancel());
  typeWhenAsked("4321");
  EXPECT_FALSE(authorizeCancel()) << "locked after three wrong PINs, even with the right one";
  // One accepted, three wrong and one locked attempt make five. The dialog therefore still opens
  // while locked, and the call that needed no PIN is not counted.
  EXPECT_EQ(ports_.dialogs->calls.size(), 5u);
  EXPECT_TRUE(toasts().empty()) << "the dialog tells the operator, the gate adds nothing";
}

TEST_F(OrderPinGateTest, VerifyGivesEveryOutcomeAsAValue) {
  auto service = container_.read(pinVerificationServiceProvider);
  // Must run before connect(): without a connection the service answers offline at once and sends
  // no call.
  EXPECT_EQ(await(service->verify("1", "cancel_orders")), PinCheckResult::offline);
  EXPECT_EQ(rpcCount("pin-verify"), 0u);

  ASSERT_TRUE(connect());
  calls_->requirePin("cancel_orders", "4321");
  struct Case {
    const char* pin;
    std::optional<standin::RpcReply> reply;  // none: the stand-in's PIN table
    PinCheckResult result;
  };
  // The rows without a reply must come first. Once a row installs a handler for "pin-verify" it
  // stays in place, and the PIN table would no longer be reached. The row with required = false is
  // authorized even though the table rejects 1111.
  const std::vector<Case> cases{
      {"4321", std::nullopt, PinCheckResult::authorized},
      {"1111", std::nullopt, PinCheckResult::invalid},
      {"1111", standin::RpcReply::result(boost::json::object{{"required", false}}),
       PinCheckResult::authorized},
      {"1111", standin::RpcReply::result(boost::json::object{{"required", true}}),
       PinCheckResult::invalid},
      {"1111", standin::RpcReply::error("pin_locked", "Bloqueado"), PinCheckResult::locked},
      {"1111", standin::RpcReply::error("not_connected", "x"), PinCheckResult::offline},
      {"1111", standin::RpcReply::error("server_busy", "Ocupado"), PinCheckResult::failed},
  };
  for (const Case& c : cases) {
    if (c.reply) {
      // The copy lets the handler own its reply, independent of the table it came from.
      standin::RpcReply reply = *c.reply;
      server_->handleRpc("pin-verify",
                         [reply](const standin::RpcCall&) { return std::optional(reply); });
    }
    EXPECT_EQ(await(service->verify(c.pin, "cancel_orders")), c.result)
        << c.pin << " → " << pinCheckResultName(c.result);
  }
  // The unexpected server_busy code is reduced to failed for the caller, so the log is where the
  // code itself can still be seen.
  EXPECT_TRUE(
      logs_.contains(spdlog::level::warn, "PIN check for cancel_orders failed: server_busy"));
  EXPECT_FALSE(logs_.contains("1111")) << "the PIN is never logged";
}

TEST_F(OrderPinGateTest, OfflineARequiredPinRefusesWithoutAskingAndAnEditIsNotSaved) {
  givePermissions(true, true, {"cancel_orders", "delete_items_orders"});
  setStore(false);

  // connect() is not called in this test. A required PIN that can't be checked counts as a
  // refusal, not as permission.
  EXPECT_FALSE(authorizeCancel());
  EXPECT_EQ(toasts(),
            std::vector<std::string>{"Não foi possível solicitar o PIN agora. Tente novamente."});
  EXPECT_TRUE(ports_.dialogs->calls.empty());

  // An edit that removes a line already sent.
  OrderModel stored;
  stored.id = "order-1";
  stored.storeId = "store-1";
  stored.control = "77";
  stored.items = {test::line("p1", 1000, 1), test::line("p2", 500, 1)};
  container_.read(openOrdersProvider.notifier()).openExistingTab(stored);
  // Indexes start at 0, so this removes p2 and leaves p1. Removing a stored line is what brings
  // the PIN for "delete_items_orders" into the save.
  draft("order-1").removeItem(1);
  // Drops the toast from the refused cancel; the next comparison expects exactly one.
  ports_.toasts->toasts.clear();

  EXPECT_FALSE(await(OrderSubmissionHandler::submitOrder(screen("order-1"), container_)));
  EXPECT_EQ(toasts(),
            std::vector<std::string>{"Não foi possível solicitar o PIN agora. Tente novamente."});
  EXPECT_TRUE(queue_->items.empty());
  EXPECT_EQ(draft("order-1").state().items.size(), 1u) << "the edit stays in the tab";
}

}  // namespace
}  // namespace order_pin_gate_test
}  // namespace pdv
