#pragma once
// Internals of Task/Completer: the shared completion state. Not for direct use.

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <tl/expected.hpp>
#include <utility>
#include <vector>

#include "base/async/alive_token.h"

namespace pdv {

// What the awaiter of a coroutine sees when the coroutine was stopped at a
// guarded await because the guard's owner was gone.
class TaskCancelled : public std::runtime_error {
 public:
  TaskCancelled() : std::runtime_error("task cancelled: its owner is gone") {}
};

// What the awaiter of a Completer's task sees when every copy of the
// Completer was destroyed without completing it.
class TaskAbandoned : public std::logic_error {
 public:
  TaskAbandoned()
      : std::logic_error("task abandoned: its completer was destroyed without a result") {}
};

// A task's outcome handed to non-coroutine code: the value or the error.
template <class T>
using TaskResult = tl::expected<T, std::exception_ptr>;

namespace detail {

// Outcome, single consumer and owner guards of one task. Shared by the
// producer (coroutine frame or Completer) and the consumer (Task handle), so
// either side may go first. UI thread only.
class TaskStateBase : public std::enable_shared_from_this<TaskStateBase> {
 public:
  // Runs on the main context once the task is published. `ownerAlive` is
  // false when a guard died: the consumer must then drop the outcome.
  using Continuation = std::function<void(TaskStateBase& state, bool ownerAlive)>;

  TaskStateBase() = default;
  TaskStateBase(const TaskStateBase&) = delete;
  TaskStateBase& operator=(const TaskStateBase&) = delete;
  virtual ~TaskStateBase();

  bool hasOutcome() const { return hasOutcome_; }
  bool ready() const { return ready_; }
  bool failed() const { return error_ != nullptr; }

  void fail(std::exception_ptr error) {
    if (hasOutcome_) {
      return;
    }
    error_ = std::move(error);
    hasOutcome_ = true;
  }

  // Makes the stored outcome visible and posts the continuation, if any, to
  // the main context.
  void publish();
  // Same, but runs the continuation right here. Only for code that itself is
  // a main-loop dispatch, where nothing of the caller is on the stack.
  void publishNow();

  // Sets the one consumer. Throws std::logic_error for a second one.
  void setContinuation(Continuation continuation);

  void addGuard(AliveToken::Guard guard) { guards_.push_back(std::move(guard)); }
  bool guardsAlive() const;

 protected:
  void markOutcome() { hasOutcome_ = true; }
  // Starts the consumer's single read; throws std::logic_error for a second.
  void beginTake();
  // Marks the outcome as seen by its consumer and rethrows a stored error.
  void consumeOrThrow();
  std::exception_ptr consumeError();

 private:
  void schedule();
  void runContinuation();

  std::exception_ptr error_;
  Continuation continuation_;
  std::vector<AliveToken::Guard> guards_;
  bool hasOutcome_ = false;
  bool ready_ = false;
  bool consumed_ = false;
  bool hasConsumer_ = false;
  bool taken_ = false;
};

template <class T>
class TaskState final : public TaskStateBase {
 public:
  void setValue(T value) {
    if (hasOutcome()) {
      return;
    }
    value_.emplace(std::move(value));
    markOutcome();
  }

  // The consumer's single read: moves the value out or rethrows.
  T take() {
    beginTake();
    consumeOrThrow();
    return std::move(*value_);
  }

  // A look without taking (tests reading a finished task).
  T& peek() {
    consumeOrThrow();
    return *value_;
  }

  TaskResult<T> takeResult() {
    beginTake();
    if (failed()) {
      return tl::unexpected(consumeError());
    }
    consumeOrThrow();
    return std::move(*value_);
  }

 private:
  std::optional<T> value_;
};

template <>
class TaskState<void> final : public TaskStateBase {
 public:
  void setValue() { markOutcome(); }
  void take() {
    beginTake();
    consumeOrThrow();
  }
  void peek() { consumeOrThrow(); }
  TaskResult<void> takeResult() {
    beginTake();
    if (failed()) {
      return tl::unexpected(consumeError());
    }
    consumeOrThrow();
    return {};
  }
};

}  // namespace detail
}  // namespace pdv
