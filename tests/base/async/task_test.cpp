/*
 * Tests Task and Completer: eager start, resumption through the main loop, transport of errors,
 * cancellation by a guard, and the report of errors that nobody consumed. Small helper coroutines
 * await a task that the test controls, so a test can stop between the stages: call the helper,
 * settle the Completer, pump the loop, then look at the log or the result. Several helpers carry
 * an InstanceCounter token in their frame, and a live count of 0 shows that those frames were
 * destroyed.
 */
#include "base/async/task.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "base/thrown_type_name.h"
#include "tests/support/instance_counter.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/unhandled_error_capture.h"

namespace pdv {
namespace task_test {
namespace {

using test::InstanceCounter;
using test::pumpPending;

class TaskTest : public ::testing::Test {
 protected:
  void TearDown() override { pumpPending(); }

  test::UnhandledErrorCapture unhandled_;
  InstanceCounter frames_;
  std::vector<std::string> log_;
};

// The unnamed token is stored in the coroutine frame and counts it as live until the frame is
// destroyed. log is a raw pointer, so the vector must outlive the coroutine.
Task<int> awaitAndAdd(Task<int> inner, int add, std::vector<std::string>* log,
                      InstanceCounter::Token) {
  log->push_back("before");
  int value = co_await std::move(inner);
  log->push_back("after " + std::to_string(value));
  co_return value + add;
}

// With a pending inner task, the throw happens on resumption from the loop, after the call that
// created this task has returned.
Task<int> throwAfterAwait(Task<void> inner, InstanceCounter::Token) {
  co_await std::move(inner);
  throw std::runtime_error("boom");
}

Task<std::string> passThrough(Task<std::string> inner) {
  std::string value = co_await std::move(inner);
  co_return value;
}

Task<int> passThroughInt(Task<int> inner) {
  int value = co_await std::move(inner);
  co_return value;
}

// The elements of an initializer list can only be copied out, while push_back moves the tasks in.
std::vector<Task<void>> tasksOf(Task<void> a, Task<void> b) {
  std::vector<Task<void>> tasks;
  tasks.push_back(std::move(a));
  tasks.push_back(std::move(b));
  return tasks;
}

TEST_F(TaskTest, RunsEagerlyAndResumesFromTheLoopNotInsideComplete) {
  Completer<int> completer;
  Task<int> outer = awaitAndAdd(completer.task(), 1, &log_, frames_.track());
  EXPECT_EQ(log_, (std::vector<std::string>{"before"}));

  EXPECT_TRUE(completer.complete(41));
  EXPECT_EQ(log_.size(), 1u) << "the awaiter must not run inside complete()";
  EXPECT_FALSE(outer.isReady());

  pumpPending();
  EXPECT_EQ(log_, (std::vector<std::string>{"before", "after 41"}));
  ASSERT_TRUE(outer.isReady());
  EXPECT_EQ(outer.get(), 42);
  EXPECT_EQ(frames_.live(), 0);
}

TEST_F(TaskTest, AwaitingAFinishedTaskContinuesInline) {
  Task<int> outer = awaitAndAdd(ready(1), 1, &log_, frames_.track());
  // Nothing is pumped before this check: ready(1) has already finished, so the await doesn't
  // suspend and outer is done when the call returns.
  EXPECT_TRUE(outer.isReady());
  EXPECT_EQ(std::move(outer).get(), 2);
  EXPECT_EQ(frames_.live(), 0);
}

TEST_F(TaskTest, ErrorsReachTheAwaiterWithTheirType) {
  Completer<void> completer;
  Task<int> failing = throwAfterAwait(completer.task(), frames_.track());
  completer.complete();
  EXPECT_THROW(test::runToCompletion(std::move(failing)), std::runtime_error);

  // The second route for an error: no coroutine throws it first. fail() stores it as an
  // exception_ptr and the co_await in passThrough rethrows it.
  Completer<std::string> bridged;
  Task<std::string> outer = passThrough(bridged.task());
  bridged.fail(std::make_exception_ptr(std::out_of_range("range")));
  EXPECT_THROW(test::runToCompletion(std::move(outer)), std::out_of_range);
  EXPECT_EQ(frames_.live(), 0);
  EXPECT_TRUE(unhandled_.errors().empty());
}

TEST_F(TaskTest, CompleterTakesTheFirstOutcomeOnly) {
  Completer<int> completer;
  // Copies share one state. The task can be taken once across both, and an outcome set through
  // either settles it for both, so the later complete(2) and fail() return false.
  Completer<int> copy = completer;
  Task<int> task = completer.task();
  EXPECT_THROW((void)copy.task(), std::logic_error);
  EXPECT_TRUE(copy.complete(1));
  EXPECT_FALSE(completer.complete(2));
  EXPECT_FALSE(completer.fail(std::make_exception_ptr(std::runtime_error("late"))));
  EXPECT_TRUE(completer.isCompleted());
  EXPECT_EQ(test::runToCompletion(std::move(task)), 1);
}

TEST_F(TaskTest, DestroyingEveryCompleterFailsTheTaskAsAbandoned) {
  Task<std::string> outer;
  {
    Completer<std::string> completer;
    // The block's end destroys the last Completer, so nothing could settle this task any more. The
    // waiting coroutine gets TaskAbandoned instead of staying suspended.
    outer = passThrough(completer.task());
  }
  EXPECT_THROW(test::runToCompletion(std::move(outer)), TaskAbandoned);
}

TEST_F(TaskTest, DroppingTheHandleLetsTheCoroutineFinish) {
  Completer<int> completer;
  awaitAndAdd(completer.task(), 1, &log_, frames_.track()).detach();
  { (void)awaitAndAdd(ready(5), 0, &log_, frames_.track()); }
  // The coroutine awaiting ready(5) ran to its end inline, so the one frame left is the detached
  // one that still waits for completer.
  EXPECT_EQ(frames_.live(), 1);
  completer.complete(7);
  pumpPending();
  EXPECT_EQ(log_.back(), "after 7");
  EXPECT_EQ(frames_.live(), 0);
  EXPECT_TRUE(unhandled_.errors().empty());
}

TEST_F(TaskTest, ReportsErrorsNobodyConsumedExactlyOnce) {
  Completer<void> first;
  Completer<void> second;
  Completer<void> third;
  throwAfterAwait(first.task(), frames_.track()).detach();             // dropped: reported
  Task<int> kept = throwAfterAwait(second.task(), frames_.track());    // read: not reported
  Task<int> ignored = throwAfterAwait(third.task(), frames_.track());  // reported on drop
  first.complete();
  second.complete();
  third.complete();
  pumpPending();
  // All three have failed by now, but just the detached one is reported: kept and ignored still
  // have a handle that could consume the error.
  EXPECT_EQ(unhandled_.messages(), (std::vector<std::string>{"boom"}));
  // Reading the error through get() counts as consuming it, so kept adds no report.
  EXPECT_THROW(std::move(kept).get(), std::runtime_error);
  // Assigning an empty Task drops the last handle to an unread error, which brings the second
  // report.
  ignored = Task<int>();
  EXPECT_EQ(unhandled_.messages(), (std::vector<std::string>{"boom", "boom"}));
  EXPECT_EQ(frames_.live(), 0);
}

struct TaskTestNotAStdException {};

// What the log can say about an error that is not a std::exception: its type.
TEST(ThrownTypeName, NamesWhatWasThrown) {
  EXPECT_EQ(thrownTypeName(std::make_exception_ptr(42)), "int");
  EXPECT_EQ(thrownTypeName(std::make_exception_ptr(TaskTestNotAStdException{})),
            "pdv::task_test::(anonymous namespace)::TaskTestNotAStdException");
  EXPECT_EQ(thrownTypeName(std::make_exception_ptr(std::runtime_error("x"))),
            "std::runtime_error");
  // A null exception_ptr gives an empty name instead of an error.
  EXPECT_EQ(thrownTypeName(nullptr), "");
}

TEST_F(TaskTest, OnCompleteIsAsynchronousAndGetsValueOrError) {
  std::vector<std::string> seen;
  Task<int> value = ready(3);
  value.onComplete([&](TaskResult<int> r) { seen.push_back("value " + std::to_string(*r)); });
  Task<int> error = failed<int>(std::make_exception_ptr(std::runtime_error("bad")));
  error.onComplete([&](TaskResult<int> r) {
    try {
      // r.error() is an exception_ptr, so the message can be read only by rethrowing and catching.
      std::rethrow_exception(r.error());
    } catch (const std::exception& e) {
      seen.push_back(std::string("error ") + e.what());
    }
  });
  Completer<void> later;
  Task<void> pending = later.task();
  pending.onComplete([&](TaskResult<void> r) { seen.push_back(r ? "void ok" : "void failed"); });
  EXPECT_TRUE(seen.empty()) << "onComplete never calls back inline";
  later.complete();
  pumpPending();
  // The first two tasks had finished before onComplete was called, so their callbacks were queued
  // at once. The third joins the queue when later completes.
  EXPECT_EQ(seen, (std::vector<std::string>{"value 3", "error bad", "void ok"}));
  EXPECT_TRUE(unhandled_.errors().empty());
}

TEST_F(TaskTest, ATaskHasASingleConsumer) {
  Completer<int> completer;
  Task<int> task = completer.task();
  task.onComplete([](TaskResult<int>) {});
  EXPECT_THROW(task.onComplete([](TaskResult<int>) {}), std::logic_error);
  // The consumer slot moves along with the task: onComplete has taken it, so the co_await inside
  // awaitAndAdd throws.
  Task<int> outer = awaitAndAdd(std::move(task), 0, &log_, frames_.track());
  completer.complete(1);
  // The second consumer's await failed inside the coroutine.
  EXPECT_THROW(test::runToCompletion(std::move(outer)), std::logic_error);

  // get() doesn't wait: on an empty task as on an unfinished one it throws logic_error.
  Task<int> empty;
  EXPECT_FALSE(empty.valid());
  EXPECT_THROW(empty.get(), std::logic_error);
  Completer<int> notYet;
  Task<int> pending = notYet.task();
  EXPECT_THROW(pending.get(), std::logic_error);
}

TEST_F(TaskTest, ContinuationsRunInCompletionOrder) {
  Completer<int> a;
  Completer<int> b;
  Completer<int> c;
  Task<int> ta = awaitAndAdd(a.task(), 0, &log_, frames_.track());
  Task<int> tb = awaitAndAdd(b.task(), 0, &log_, frames_.track());
  Task<int> tc = awaitAndAdd(c.task(), 0, &log_, frames_.track());
  // Drops the three "before" entries of the eager starts, so the log holds just the resumptions.
  log_.clear();
  b.complete(2);
  c.complete(3);
  a.complete(1);
  pumpPending();
  EXPECT_EQ(log_, (std::vector<std::string>{"after 2", "after 3", "after 1"}));
}

// name is taken by value because the frame outlives the call. A reference to the temporary string
// made from "a" would dangle after the first yield.
Task<void> yieldingCounter(std::string name, int rounds, std::vector<std::string>* log) {
  for (int i = 0; i < rounds; ++i) {
    log->push_back(name + std::to_string(i));
    co_await yieldToLoop();
  }
}

TEST_F(TaskTest, YieldToLoopInterleavesCoroutines) {
  Task<void> a = yieldingCounter("a", 3, &log_);
  Task<void> b = yieldingCounter("b", 3, &log_);
  // Both coroutines ran their first round during the call and stopped at the yield.
  EXPECT_EQ(log_, (std::vector<std::string>{"a0", "b0"}));
  test::runToCompletion(whenAll(tasksOf(std::move(a), std::move(b))));
  // A yielding coroutine goes behind the one already waiting, so the rounds alternate.
  EXPECT_EQ(log_, (std::vector<std::string>{"a0", "b0", "a1", "b1", "a2", "b2"}));
}

Task<int> addOne(Task<int> inner) {
  int value = co_await std::move(inner);
  co_return value + 1;
}

TEST_F(TaskTest, LongAwaitChainsUnwindWithoutRecursion) {
  // Each level resumes from its own dispatch, so the stack stays flat however
  // long the chain of awaiting coroutines is.
  Completer<int> bottom;
  Task<int> top = bottom.task();
  for (int i = 0; i < 20000; ++i) {
    // bottom is pending, so each addOne suspends at once and the loop builds 20000 nested
    // awaiters. On the way back each adds 1 to the initial 0.
    top = addOne(std::move(top));
  }
  bottom.complete(0);
  EXPECT_EQ(test::runToCompletion(std::move(top)), 20000);
}

TEST_F(TaskTest, WhenAllKeepsOrderAndWaitsForEveryTask) {
  Completer<int> slow;
  std::vector<Task<int>> tasks;
  // The slowest task stands first: gathered in completion order, the results would be 2, 3, 1.
  tasks.push_back(passThroughInt(slow.task()));
  tasks.push_back(ready(2));
  tasks.push_back(ready(3));
  Task<std::vector<int>> all = whenAll(std::move(tasks));
  pumpPending();
  EXPECT_FALSE(all.isReady());
  slow.complete(1);
  EXPECT_EQ(test::runToCompletion(std::move(all)), (std::vector<int>{1, 2, 3}));

  std::vector<Task<int>> mixed;
  Completer<int> last;
  // Two tasks have failed before whenAll starts, with unrelated exception types, so the final
  // check can tell which error wins: the first in the vector.
  mixed.push_back(failed<int>(std::make_exception_ptr(std::runtime_error("first"))));
  mixed.push_back(failed<int>(std::make_exception_ptr(std::logic_error("second"))));
  mixed.push_back(last.task());
  Task<std::vector<int>> failing = whenAll(std::move(mixed));
  pumpPending();
  EXPECT_FALSE(failing.isReady()) << "waits for the tasks still running";
  last.complete(3);
  EXPECT_THROW(test::runToCompletion(std::move(failing)), std::runtime_error);
  EXPECT_TRUE(unhandled_.errors().empty()) << "the other errors count as observed";
}

// --- Cancellation through AliveToken -----------------------------------------

struct Owner {
  // Dies with the Owner, which ends the guards taken from it.
  AliveToken token;
  std::vector<std::string> log;
};

// Owner is a raw pointer. The first log entry is written during the call, while the owner exists;
// what follows the await depends on the guard.
Task<int> ownerWork(Owner* owner, Task<int> inner, InstanceCounter::Token) {
  owner->log.push_back("start");
  // If the guard has died when the inner task finishes or the resume runs, the frame is destroyed
  // in place of being resumed, and whoever awaits this task gets TaskCancelled.
  int value = co_await guarded(std::move(inner), owner->token.guard());
  // Only reached while the owner is alive: touching it is safe.
  owner->log.push_back("got " + std::to_string(value));
  co_return value;
}

// Has no guard of its own, so it does resume. The log entry proves that the cancellation arrived
// here as an exception, and the rethrow passes it on to the test.
Task<std::string> awaitOwnerWork(Task<int> work, std::vector<std::string>* log) {
  try {
    int value = co_await std::move(work);
    co_return "value " + std::to_string(value);
  } catch (const TaskCancelled&) {
    log->push_back("cancelled");
    throw;
  }
}

TEST_F(TaskTest, GuardedAwaitResumesWhileTheOwnerLives) {
  Owner owner;
  Completer<int> completer;
  Task<int> work = ownerWork(&owner, completer.task(), frames_.track());
  completer.complete(5);
  EXPECT_EQ(test::runToCompletion(std::move(work)), 5);
  EXPECT_EQ(owner.log, (std::vector<std::string>{"start", "got 5"}));
}

TEST_F(TaskTest, GuardedAwaitDestroysTheFrameOnceTheOwnerIsGone) {
  struct Case {
    const char* name;
    bool completeWithError;
    bool ownerGoneBeforeCompletion;
  };
  const Case cases[] = {
      {"value, owner gone first", false, true},
      {"error, owner gone first", true, true},
      {"value, owner gone between completion and resume", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto owner = std::make_unique<Owner>();
    std::vector<std::string> outerLog;
    Completer<int> completer;
    Task<std::string> outer =
        awaitOwnerWork(ownerWork(owner.get(), completer.task(), frames_.track()), &outerLog);
    // Only ownerWork carries a token; the outer coroutine isn't counted.
    EXPECT_EQ(frames_.live(), 1);
    auto complete = [&] {
      if (c.completeWithError) {
        completer.fail(std::make_exception_ptr(std::runtime_error("inner")));
      } else {
        completer.complete(9);
      }
    };
    if (c.ownerGoneBeforeCompletion) {
      owner.reset();
      complete();
    } else {
      complete();
      owner.reset();  // the resume is already posted, not yet run
    }
    // TaskCancelled takes the place of the inner outcome, in the error case too: the runtime_error
    // from fail() doesn't come through.
    EXPECT_THROW(test::runToCompletion(std::move(outer)), TaskCancelled);
    EXPECT_EQ(outerLog, (std::vector<std::string>{"cancelled"}));
    EXPECT_EQ(frames_.live(), 0) << "the stopped frame's locals are destroyed";
  }
  EXPECT_TRUE(unhandled_.errors().empty()) << "dropped results are not unhandled errors";
}

TEST_F(TaskTest, CancelledTasksNobodyAwaitsStaySilent) {
  auto owner = std::make_unique<Owner>();
  Completer<int> completer;
  ownerWork(owner.get(), completer.task(), frames_.track()).detach();
  owner.reset();
  completer.complete(1);
  pumpPending();
  EXPECT_EQ(frames_.live(), 0);
  // Cancellation is exempt from the report of unconsumed errors, unlike the "boom" of a detached
  // task.
  EXPECT_TRUE(unhandled_.errors().empty());
}

TEST_F(TaskTest, OnCompleteIsSkippedWhenTheGuardDied) {
  auto owner = std::make_unique<Owner>();
  bool called = false;
  Completer<int> completer;
  // guardedBy puts the guard on the task itself, so a plain callback is covered without a
  // coroutine.
  Task<int> task = completer.task().guardedBy(owner->token.guard());
  task.onComplete([&](TaskResult<int>) { called = true; });
  completer.complete(1);
  // renew() ends the guards handed out earlier although the Owner lives on. The task is already
  // complete here, so the guard is still checked when the callback is due.
  owner->token.renew();  // a reset owner drops its stale work too
  pumpPending();
  EXPECT_FALSE(called);
}

}  // namespace
}  // namespace task_test
}  // namespace pdv
