// The queue screen's manual operations over the application's file-backed
// queue, the real sync client and the stand-in server refusing pushes: a
// refused item ends failed, a retry comes back only after the pass that
// tried it again, and discarding or resolving asks the manager PIN, names
// the signed-in user and leaves a warning in the log.
#include "pdv/developer/sync_queue_actions.h"

#include <gtest/gtest.h>

#include "core/models/people/group_model.h"
#include "core/models/people/permission_model.h"
#include "core/repositories/group_repository.h"
#include "core/repositories/permission_repository.h"
#include "tests/pdv/workflow/workflow_harness.h"
#include "tests/support/log_capture.h"

namespace pdv {
namespace sync_queue_actions_test {
namespace {

using test::pumpUntil;

// Runs the actions against the harness's own container, client and server. The helpers cover the
// three places where an action leaves its mark: failedOrder brings an item to the failed state,
// stored reads it back from the queue, and pushesOf counts what reached the server. A push handler
// that refuses must be set before failedOrder is called, or no item ever ends up failed.
class SyncQueueActionsTest : public test::WorkflowHarness {
 protected:
  SyncQueueActionsTest() : WorkflowHarness(QueueKind::file) {}

  std::shared_ptr<SyncQueueService> queue() { return container_.read(syncQueueServiceProvider); }

  // The user's group asks the manager PIN for cancellations.
  void requirePin() {
    // The permission puts the user in the group "managers", and the group has a PIN set and lists
    // "cancel_orders" as needing it. The two records are tied together only by the group id, so it
    // must be the same in both.
    auto permission = std::make_shared<PermissionModel>();
    permission->id = "grant-1";
    permission->userId = "user-1";
    permission->tenantId = "tenant-1";
    permission->groupIds = {"managers"};
    permission->isActive = true;
    container_.read(permissionRepositoryProvider)->saveAllFromSyncWithUpsert({permission});
    auto group = std::make_shared<GroupModel>();
    group->id = "managers";
    group->tenantId = "tenant-1";
    group->pinSet = true;
    group->confirmable = {"cancel_orders"};
    group->updatedAt = ServerClock::now();
    container_.read(groupRepositoryProvider)->saveAllFromSyncWithUpsert({group});
  }

  // An order the server refuses until it has given up on it.
  SyncQueueItem failedOrder(const std::string& id) {
    // The queue gives the item its own ids, so it is found by looking for the order's id in the
    // stored payload. That is a plain substring search: ids used in one test must not contain one
    // another, as "o-1" would also match "o-10".
    await(queue()->enqueue(boost::json::object{{"id", id}}, ResourceType::orders));
    std::vector<SyncQueueItem> failed;
    // EXPECT and not ASSERT, since a fatal assertion can't be used in a function that returns a
    // value. After a timeout the search below finds nothing and an empty item is returned.
    EXPECT_TRUE(test::pumpUntil(
        [&] {
          // The list of the last poll is kept outside the lambda, so the loop after the wait
          // searches the very list that ended it.
          failed = test::runToCompletion(queue()->getFailedItems());
          return std::any_of(failed.begin(), failed.end(), [&](const SyncQueueItem& item) {
            return item.data.find(id) != std::string::npos;
          });
        },
        test::kHangGuard, &time_));
    for (const SyncQueueItem& item : failed) {
      if (item.data.find(id) != std::string::npos) {
        return item;
      }
    }
    return {};
  }

  // Items held by a test are copies taken earlier, so the state after an action has to be read
  // again from the queue. None is returned if the event is no longer there.
  std::optional<SyncQueueItem> stored(const std::string& eventId) {
    for (const SyncQueueItem& item : await(queue()->getAllItems())) {
      if (item.eventId == eventId) {
        return item;
      }
    }
    return std::nullopt;
  }

  // Counts each arrival of the event, including those the server refused.
  std::size_t pushesOf(const std::string& eventId) const {
    std::size_t n = 0;
    for (const auto& push : server_->pushes()) {
      n += push.eventId == eventId ? 1 : 0;
    }
    return n;
  }
};

TEST_F(SyncQueueActionsTest, ARefusedItemFailsAndARetryEndsAfterThePassThatTriedItAgain) {
  ASSERT_TRUE(connect());
  server_->setPushHandler(
      [](const standin::ReceivedPush&) { return standin::PushReply::error("pedido inválido"); });
  const SyncQueueItem item = failedOrder("o-1");
  // Fatal, so that the test stops here if the helper timed out and handed back an empty item.
  ASSERT_EQ(item.status, SyncItemStatus::failed);
  EXPECT_EQ(item.lastError, "pedido inválido");
  // The refusals that made the item fail are already counted, so the retry is measured as a
  // difference from here.
  const std::size_t before = pushesOf(item.eventId);

  await(SyncQueueActions::retry(container_, item));
  EXPECT_EQ(pushesOf(item.eventId), before + 1) << "the pass ran before the retry completed";
  const auto again = stored(item.eventId);
  ASSERT_TRUE(again.has_value());
  // The server still refuses, yet the item is pending and not failed, because the retry started
  // the count again from zero and the new refusal made it one.
  EXPECT_EQ(again->status, SyncItemStatus::pending);
  EXPECT_EQ(again->retryCount, 1) << "a fresh series: one more refusal";
  EXPECT_TRUE(ports_.dialogs->calls.empty()) << "a retry asks nothing";
}

TEST_F(SyncQueueActionsTest, DiscardAndResolveAskThePinNameTheUserAndWarn) {
  ASSERT_TRUE(connect());
  requirePin();
  server_->setPushHandler(
      [](const standin::ReceivedPush&) { return standin::PushReply::error("recusado"); });
  // Two items are needed, as one is discarded and the other resolved.
  const SyncQueueItem sale = failedOrder("o-2");
  const SyncQueueItem other = failedOrder("o-3");
  test::LogCapture logs;
  auto screen = std::make_shared<testing::FakeUiContext>();

  // The answers are set anew before each operation, one for each PIN question it is expected to
  // ask.
  ports_.dialogs->pinAnswers = {false};
  EXPECT_FALSE(await(SyncQueueActions::discard(screen, container_, sale)));
  EXPECT_EQ(stored(sale.eventId)->status, SyncItemStatus::failed) << "a refused PIN keeps it";
  EXPECT_EQ(ports_.dialogs->calls, std::vector<std::string>{"pin:cancel_orders"});

  ports_.dialogs->pinAnswers = {true};
  EXPECT_TRUE(await(SyncQueueActions::discard(screen, container_, sale)));
  // Discarding changes the status but doesn't remove the item, which can still be read from the
  // queue.
  EXPECT_EQ(stored(sale.eventId)->status, SyncItemStatus::discarded);
  EXPECT_TRUE(logs.contains(spdlog::level::warn, "discarded by Ana"));

  ports_.dialogs->pinAnswers = {true};
  EXPECT_TRUE(await(SyncQueueActions::resolve(screen, container_, other, "lançado no painel")));
  const auto resolved = stored(other.eventId);
  ASSERT_TRUE(resolved.has_value());
  EXPECT_EQ(resolved->status, SyncItemStatus::resolved);
  EXPECT_EQ(resolved->resolvedBy, "Ana") << "the signed-in user, not a fixed word";
  EXPECT_EQ(resolved->resolutionNote, "lançado no painel");
  EXPECT_TRUE(logs.contains(spdlog::level::warn, "marked as resolved by Ana"));

  // No value means the cleanup was refused, while zero means it ran and removed nothing: the items
  // discarded and resolved a moment ago are left in place.
  ports_.dialogs->pinAnswers = {false};
  EXPECT_EQ(await(SyncQueueActions::cleanup(screen, container_)), std::nullopt);
  ports_.dialogs->pinAnswers = {true};
  EXPECT_EQ(await(SyncQueueActions::cleanup(screen, container_)), std::optional<std::int64_t>(0));
  EXPECT_TRUE(logs.contains(spdlog::level::warn, "cleaned up by Ana"));
  // Two questions for the discard, one for the resolve and two for the cleanup, the refused ones
  // included.
  EXPECT_EQ(ports_.dialogs->calls.size(), 5u) << "every destructive operation asked";
}

TEST_F(SyncQueueActionsTest, OfflineThePinCannotBeAskedAndNothingIsDiscarded) {
  ASSERT_TRUE(connect());
  requirePin();
  server_->setPushHandler(
      [](const standin::ReceivedPush&) { return standin::PushReply::error("recusado"); });
  const SyncQueueItem sale = failedOrder("o-4");
  // The disconnect is started without waiting for its result. The pump below waits until the
  // client reports itself offline, as a discard begun earlier could still find the connection up.
  client_->disconnect().detach();
  ASSERT_TRUE(pumpUntil([&] { return !client_->isConnected(); }));

  EXPECT_FALSE(await(SyncQueueActions::discard(std::make_shared<testing::FakeUiContext>(),
                                               container_, sale)));
  EXPECT_EQ(stored(sale.eventId)->status, SyncItemStatus::failed);
  // The discard gave up before any dialog was opened; no PIN answer was prepared either.
  EXPECT_TRUE(ports_.dialogs->calls.empty());
}

}  // namespace
}  // namespace sync_queue_actions_test
}  // namespace pdv
