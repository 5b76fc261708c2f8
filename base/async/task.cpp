#include "base/async/task.h"

#include "base/async/main_context.h"

namespace pdv {
namespace detail {

TaskStateBase::~TaskStateBase() {
  if (!error_ || consumed_) {
    return;
  }
  // A cancelled task is the expected end of work whose owner left; nobody
  // needs to hear about it.
  try {
    std::rethrow_exception(error_);
  } catch (const TaskCancelled&) {
    return;
  } catch (...) {
  }
  reportUnhandledTaskError(error_);
}

void TaskStateBase::publish() {
  if (ready_ || !hasOutcome_) {
    return;
  }
  ready_ = true;
  if (continuation_) {
    schedule();
  }
}

void TaskStateBase::publishNow() {
  if (ready_ || !hasOutcome_) {
    return;
  }
  ready_ = true;
  if (continuation_) {
    // The continuation may drop the last other reference to this state.
    auto self = shared_from_this();
    runContinuation();
  }
}

void TaskStateBase::setContinuation(Continuation continuation) {
  if (hasConsumer_ || taken_) {
    throw std::logic_error("pdv::Task: a task has one consumer (co_await or onComplete)");
  }
  hasConsumer_ = true;
  continuation_ = std::move(continuation);
  if (ready_) {
    schedule();
  }
}

bool TaskStateBase::guardsAlive() const {
  for (const auto& guard : guards_) {
    if (!guard.alive()) {
      return false;
    }
  }
  return true;
}

void TaskStateBase::beginTake() {
  if (taken_) {
    throw std::logic_error("pdv::Task: result already taken");
  }
  taken_ = true;
}

void TaskStateBase::consumeOrThrow() {
  consumed_ = true;
  if (error_) {
    std::rethrow_exception(error_);
  }
}

std::exception_ptr TaskStateBase::consumeError() {
  consumed_ = true;
  return error_;
}

void TaskStateBase::schedule() {
  postToMainContext([self = shared_from_this()] { self->runContinuation(); });
}

void TaskStateBase::runContinuation() {
  Continuation continuation = std::move(continuation_);
  continuation_ = nullptr;
  if (!continuation) {
    return;
  }
  const bool ownerAlive = guardsAlive();
  if (!ownerAlive) {
    // The owner is gone: its outcome is dropped on purpose, not unhandled.
    consumed_ = true;
  }
  continuation(*this, ownerAlive);
}

Task<void> whenAllVoid(std::vector<Task<void>> tasks) {
  std::exception_ptr firstError;
  for (auto& task : tasks) {
    try {
      co_await task;
    } catch (...) {
      if (!firstError) {
        firstError = std::current_exception();
      }
    }
  }
  if (firstError) {
    std::rethrow_exception(firstError);
  }
}

}  // namespace detail

Task<void> ready() {
  auto state = std::make_shared<detail::TaskState<void>>();
  state->setValue();
  state->publish();
  return Task<void>(std::move(state));
}

Task<void> yieldToLoop() {
  auto state = std::make_shared<detail::TaskState<void>>();
  // Completed by the loop itself, so resuming right there re-enters nobody
  // and costs one dispatch instead of two.
  postToMainContext([state] {
    state->setValue();
    state->publishNow();
  });
  return Task<void>(std::move(state));
}

}  // namespace pdv
