// The order workflow over the application's file-backed outgoing queue: what
// an operator saves is on disk before the workflow reports success, reaches
// the server through the queue, and a save the queue refuses leaves nothing
// behind.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/sync/queue/file_queue_store.h"
#include "pdv/workflow/order_submission_handler.h"
#include "tests/pdv/workflow/workflow_harness.h"

namespace pdv {
namespace order_workflow_file_queue_test {
namespace {

namespace fs = std::filesystem;
using test::pumpUntil;

// Runs the same workflow with real queue files, so tests look at the disk and the server's pushes
// instead of a fake queue's list.
class OrderWorkflowFileQueueTest : public test::WorkflowHarness {
 protected:
  OrderWorkflowFileQueueTest() : WorkflowHarness(QueueKind::file) {}

  bool submit(const std::string& tab) {
    return await(OrderSubmissionHandler::submitOrder(screen(tab), container_));
  }

  // Returns the text of each .json file directly in the tenant's queue folder and skips everything
  // else. A missing folder gives an empty list, because directory_iterator would throw on it.
  static std::vector<std::string> queueFileContents() {
    std::vector<std::string> contents;
    const fs::path dir = AppPaths::dataDir() / "sync_queue" / "tenant-1";
    if (!fs::exists(dir)) {
      return contents;
    }
    for (const auto& entry : fs::directory_iterator(dir)) {
      if (entry.is_regular_file() && entry.path().extension() == ".json") {
        std::ifstream in(entry.path());
        contents.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      }
    }
    return contents;
  }
};

TEST_F(OrderWorkflowFileQueueTest, SavedOrderIsOnDiskAndReachesTheServer) {
  ASSERT_TRUE(connect());
  setStore(true);
  calls_->setNextControl("store-1", 41);
  const std::string tab = openNewOrder();

  ASSERT_TRUE(submit(tab));

  auto all = orders()->getByStore("store-1");
  ASSERT_EQ(all.size(), 1u);
  const std::string id = all.front()->id;
  const std::vector<std::string> files = queueFileContents();
  // Read straight after submit() and before any further pumping, so a file written later would not
  // be there yet.
  ASSERT_EQ(files.size(), 1u) << "written before the save was reported";
  EXPECT_NE(files[0].find(id), std::string::npos);

  // Looks for the id in the serialized payload, so the check does not depend on how the push is
  // laid out. The wait gives up after kHangGuard and returns false.
  const bool pushed = pumpUntil(
      [&] {
        for (const auto& push : server_->pushes()) {
          if (push.resourceKey == "orders" &&
              boost::json::serialize(push.data).find(id) != std::string::npos) {
            return true;
          }
        }
        return false;
      },
      test::kHangGuard, &time_);
  EXPECT_TRUE(pushed) << "the queue sends the order once connected";
  auto queue = container_.read(syncQueueServiceProvider);
  // Reaching the server and leaving the queue are separate steps, so the pending count gets its
  // own wait down to 0.
  EXPECT_TRUE(pumpUntil([&] { return test::runToCompletion(queue->getPendingCount()) == 0; },
                        test::kHangGuard, &time_));
}

TEST_F(OrderWorkflowFileQueueTest, AnOrderTooLargeForTheQueueIsNotSavedAndTheDraftStays) {
  setStore(false);
  const std::string tab = openNewOrder();
  OrderItem huge = test::line("p2", 100, 1);
  // The note alone is as long as the largest payload allowed, so the record with its other fields
  // must exceed the limit.
  huge.observation = std::string(FileQueueStore::kMaxPayloadBytes, 'x');
  draft(tab).addCustomizedItem(huge);

  EXPECT_FALSE(submit(tab));

  ASSERT_EQ(ports_.toasts->toasts.size(), 1u);
  EXPECT_EQ(ports_.toasts->toasts.at(0).kind, "error");
  EXPECT_TRUE(orders()->getByStore("store-1").empty());
  // A refused order must leave no file either, or it could still be sent although the operator was
  // told it failed.
  EXPECT_TRUE(queueFileContents().empty());
  EXPECT_TRUE(draft(tab).state().id.empty()) << "still a new order";
  EXPECT_EQ(container_.read(openOrdersProvider).tabs.size(), 1u);
}

}  // namespace
}  // namespace order_workflow_file_queue_test
}  // namespace pdv
