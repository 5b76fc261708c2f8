/*
 * Drives the receiver of print jobs sent by phones, first alone with recorded callbacks and then
 * through its provider with a fake print client. In the fixture, handle queues a job, pumping the
 * loop lets it start, and finishRunning ends it, so the test decides when the next one may begin.
 * The provider test replaces the clock and the job source to cover the time limit of a job that
 * hangs.
 */
#include "pdv/printing/remote_print_receiver.h"

#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <deque>
#include <memory>
#include <stdexcept>

#include "base/async/signal.h"
#include "base/time/virtual_time.h"
#include "core/providers/time_providers.h"
#include "core/sync/sync_providers.h"
#include "pdv/workflow/ports/toast_port.h"
#include "tests/pdv/printing/fake_print_client.h"
#include "tests/pdv/workflow/support/recording_ports.h"
#include "tests/support/log_capture.h"
#include "tests/support/main_loop_pump.h"

namespace pdv {
namespace remote_print_receiver_test {
namespace {

using boost::json::object;

// In the fixture this text merely marks which callback ran, but the provider test compares it with
// the toast really shown, so it has to match the application's wording exactly.
constexpr const char* kFailure = "Uma impressão enviada pelo celular falhou neste computador.";
constexpr const char* kOutdated = "Atualize o print client para imprimir a conta da mesa";

PrintJobEvent job(const char* print, const char* store = "store-a", object data = {{"n", 1}}) {
  return PrintJobEvent{.branch = store, .print = print, .data = std::move(data)};
}

// The receiver with every outside step recorded and held by the test.
class RemotePrintReceiverTest : public ::testing::Test {
 protected:
  // The jobs name the store in lower case, so they run only because the comparison ignores case.
  std::optional<std::string> printStore_ = "STORE-A";
  std::optional<std::string> version_ = "1.9.0";
  std::vector<std::pair<std::string, object>> started_;
  // One entry for each job started and not yet finished, oldest first.
  std::deque<Completer<bool>> running_;
  std::vector<std::string> toasts_;
  bool throwOnRun_ = false;

  // Declared after the members its callbacks reach through this, so those exist before the
  // receiver and outlive the fixture's hold on it.
  std::shared_ptr<RemotePrintReceiver> receiver_ =
      std::make_shared<RemotePrintReceiver>(RemotePrintCallbacks{
          .printStoreId = [this] { return printStore_; },
          .runJob = [this](std::string type, object data) -> Task<bool> {
            // The lambda is no coroutine, so this exception leaves the call itself before any task
            // exists. The receiver has to cope with that as well as with a task that yields false.
            if (throwOnRun_) {
              throw std::runtime_error("print client vanished");
            }
            started_.emplace_back(std::move(type), std::move(data));
            running_.emplace_back();
            return running_.back().task();
          },
          .printClientVersion = [this] { return ready(version_); },
          .showFailure = [this] { toasts_.emplace_back(kFailure); },
          .showOutdated = [this] { toasts_.emplace_back(kOutdated); },
      });

  void finishRunning(bool printed) {
    ASSERT_FALSE(running_.empty());
    // Taken out of the queue before it is completed, because completing it lets the receiver start
    // the next job, which adds to running_.
    Completer<bool> job = std::move(running_.front());
    running_.pop_front();
    job.complete(printed);
    test::pumpPending();
  }
};

TEST_F(RemotePrintReceiverTest, JobsRunOneAtATimeInArrivalOrder) {
  receiver_->handle(job("order", "store-a", {{"n", 1}}));
  receiver_->handle(job("production", "store-a", {{"n", 2}}));
  test::pumpPending();
  ASSERT_EQ(started_.size(), 1u);
  EXPECT_EQ(started_[0].first, "order");
  // The running job is not counted; waiting covers those behind it.
  EXPECT_EQ(receiver_->waiting(), 1u);

  receiver_->handle(job("nfce", "store-a", {{"n", 3}}));
  finishRunning(true);
  ASSERT_EQ(started_.size(), 2u);
  EXPECT_EQ(started_[1], (std::pair<std::string, object>{"production", {{"n", 2}}}));
  // A job that reports false shows one toast and does not hold up the third.
  finishRunning(false);
  ASSERT_EQ(started_.size(), 3u);
  finishRunning(true);
  EXPECT_FALSE(receiver_->draining());
  EXPECT_EQ(toasts_, std::vector<std::string>{kFailure});
}

// Jobs are for this computer only while its print store is theirs; one
// withdrawn while jobs wait drops them without a word.
TEST_F(RemotePrintReceiverTest, OnlyThePrintStoresJobsRun) {
  receiver_->handle(job("order", "store-b"));
  test::pumpPending();
  EXPECT_TRUE(started_.empty());

  receiver_->handle(job("order"));
  // These three queue up behind the running order while the store still matches.
  for (int i = 0; i < 3; ++i) {
    receiver_->handle(job("production"));
  }
  test::pumpPending();
  ASSERT_EQ(started_.size(), 1u);
  // The store is read again when a job's turn comes. With none set, the three waiting jobs are
  // dropped once the running one ends.
  printStore_.reset();
  finishRunning(true);
  EXPECT_EQ(started_.size(), 1u);
  EXPECT_FALSE(receiver_->draining());
  EXPECT_TRUE(toasts_.empty());
}

TEST_F(RemotePrintReceiverTest, TableJobsNeedAPrintClientThatPrintsTableBills) {
  struct Case {
    std::optional<std::string> version;
    bool runs;
  };
  // A version that cannot be determined is treated like one that is too old.
  for (const Case& c : {Case{"1.9.0", true}, Case{"1.8.4", false}, Case{std::nullopt, false}}) {
    version_ = c.version;
    toasts_.clear();
    // started_ grows from case to case, so the count is compared with the one before this job.
    const std::size_t before = started_.size();
    receiver_->handle(job("table"));
    test::pumpPending();
    EXPECT_EQ(started_.size(), before + (c.runs ? 1 : 0)) << c.version.value_or("none");
    if (c.runs) {
      finishRunning(true);
      EXPECT_TRUE(toasts_.empty());
    } else {
      EXPECT_EQ(toasts_, std::vector<std::string>{kOutdated});
    }
  }
}

// What a phone may not ask: an unknown type, one that reads as an option,
// a payload beyond the cap. Refused with the failure toast; the queue goes
// on.
TEST_F(RemotePrintReceiverTest, UnsafeJobsAreRefused) {
  test::LogCapture logs;
  // The string alone already has the length of the cap, so with its key and quotes the payload
  // goes beyond it.
  const object huge{{"x", std::string(RemotePrintReceiver::kMaxPayloadBytes, 'a')}};
  receiver_->handle(job("--version"));
  receiver_->handle(job("shell"));
  // The default version 1.9.0 can print table bills, so the refusal comes from the size and shows
  // the failure toast, not the outdated one.
  receiver_->handle(job("table", "store-a", huge));
  receiver_->handle(job("order"));
  test::pumpPending();
  ASSERT_EQ(started_.size(), 1u);
  EXPECT_EQ(started_[0].first, "order");
  EXPECT_EQ(toasts_, (std::vector<std::string>{kFailure, kFailure, kFailure}));
  EXPECT_TRUE(logs.contains(spdlog::level::warn, "Remote print job of an unknown type refused"));
  finishRunning(true);

  // The fourth toast is this job's, 3 + 1. That draining ends shows that an exception does not
  // leave the queue stuck.
  throwOnRun_ = true;
  receiver_->handle(job("order"));
  test::pumpPending();
  EXPECT_TRUE(logs.contains(spdlog::level::warn, "Remote print job failed"));
  EXPECT_EQ(toasts_.size(), 4u);
  EXPECT_FALSE(receiver_->draining());
}

// Through the provider, with the fake print client: a job that hangs is
// killed after 30 s, the failure is shown and the next job prints.
TEST(RemotePrintReceiverProviderTest, HungPhoneJobIsKilledAndTheNextOnePrints) {
  test::FakePrintClient fake;
  fake.scenario({{"jobs", {{"order", {{"hang", true}}}, {"production", {{"exit", 0}}}}}});
  auto time = std::make_shared<VirtualTime>();
  const auto start = time->nowUtc();
  auto toasts = std::make_shared<testing::RecordingToasts>();
  // Declared before the container, whose job source captures it by reference.
  Signal<PrintJobEvent> jobs;
  ProviderContainer container({
      overrideWithValue(schedulerProvider, std::shared_ptr<Scheduler>(time)),
      overrideWithValue(syncPrintStoreProvider, std::optional<std::string>("store-a")),
      overrideWithValue(toastPortProvider, std::shared_ptr<ToastPort>(toasts)),
      overrideWithValue(printJobsProvider,
                        PrintJobSource([&jobs](auto onJob) { return jobs.listen(onJob); })),
  });
  // Reading the provider creates the receiver that listens to the signal, so it must come before
  // the first emit.
  auto receiver = container.read(remotePrintReceiverProvider);
  jobs.emit(job("order"));
  jobs.emit(job("production", "store-a", {{"ticket", 2}}));
  // The hung job has to be running before the clock moves, otherwise its limit would not be set
  // yet.
  ASSERT_TRUE(test::pumpUntil([&] { return !fake.calls().empty(); }));
  const object hung = fake.calls().front();
  // Only the hung job's limit passes, never the next job's as well.
  ASSERT_TRUE(time->timeUntilNextTimer());
  time->advanceToNextTimer();
  ASSERT_TRUE(test::pumpUntil([&] { return test::FakePrintClient::gone(hung); }));
  // Two calls alone would not prove the end of the second job; draining must be over as well.
  ASSERT_TRUE(test::pumpUntil([&] { return fake.calls().size() == 2 && !receiver->draining(); }));
  EXPECT_EQ(fake.calls()[1].at("payload"), (object{{"ticket", 2}}));
  EXPECT_EQ(toasts->messages(), std::vector<std::string>{kFailure});
  // The phone's limit, not the 60 s of the terminal's own jobs.
  EXPECT_GE(time->nowUtc() - start, std::chrono::seconds(30));
  EXPECT_LT(time->nowUtc() - start, std::chrono::seconds(60));
}

}  // namespace
}  // namespace remote_print_receiver_test
}  // namespace pdv
