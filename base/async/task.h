#pragma once
// Task<T>: the result of an asynchronous operation on the UI thread, written
// as a C++20 coroutine.
//
// - Eager: calling a coroutine runs its body until the first suspension.
// - The handle is move-only and owns nothing but the result: dropping it does
//   not stop the coroutine, which runs to its end; an error nobody consumed is
//   reported through setUnhandledTaskErrorHandler (TaskCancelled excepted).
// - A task has one consumer: `co_await` or onComplete, once.
// - `co_await task` yields the value or rethrows. The awaiting coroutine is
//   resumed from a fresh dispatch of the default GLib main context, never
//   inside the code that completed the task; when the task is already
//   finished it continues inline.
// - `co_await guarded(std::move(task), guard)`: if the guard's owner is gone
//   when the awaiter would be resumed, it is not resumed: its frame is
//   destroyed (destructors run, no user code) and its own Task fails with
//   TaskCancelled for whoever awaits it.
// - Coroutine lambdas: captures live in the lambda object, not in the frame.
//   Pass what the body needs as parameters, or keep the lambda alive.
// - GCC 12 destroys twice the captures of a lambda (and the members of a
//   braced aggregate temporary) written inside a co_await expression. Bind
//   such a temporary to a local before the co_await statement.

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "base/async/alive_token.h"
#include "base/async/task_state.h"
#include "base/async/unhandled_error.h"

namespace pdv {

template <class T = void>
class Task;
template <class T = void>
class Completer;
template <class T>
Task<T> ready(T value);
Task<void> ready();
template <class T = void>
Task<T> failed(std::exception_ptr error);
Task<void> yieldToLoop();

namespace detail {

template <class T>
class TaskAwaiter {
 public:
  explicit TaskAwaiter(std::shared_ptr<TaskState<T>> state) : state_(std::move(state)) {}

  bool await_ready() const noexcept { return state_->ready() && state_->guardsAlive(); }

  void await_suspend(std::coroutine_handle<> awaiting) {
    state_->setContinuation([awaiting](TaskStateBase&, bool ownerAlive) {
      if (ownerAlive) {
        awaiting.resume();
      } else {
        awaiting.destroy();
      }
    });
  }

  T await_resume() { return state_->take(); }

 private:
  std::shared_ptr<TaskState<T>> state_;
};

// Publishes only after the frame is gone, so whoever observes completion
// finds every local of the coroutine already destroyed.
struct TaskFinalAwaiter {
  bool await_ready() const noexcept { return false; }
  template <class Promise>
  void await_suspend(std::coroutine_handle<Promise> frame) noexcept {
    auto state = frame.promise().releaseState();
    frame.destroy();
    state->publish();
  }
  void await_resume() const noexcept {}
};

template <class T>
class TaskPromiseBase {
 public:
  TaskPromiseBase() : state_(std::make_shared<TaskState<T>>()) {}
  TaskPromiseBase(const TaskPromiseBase&) = delete;
  TaskPromiseBase& operator=(const TaskPromiseBase&) = delete;

  // Reached with a live state only when the frame is destroyed while
  // suspended, which is what a guarded await does to a dead owner's frame.
  ~TaskPromiseBase() {
    if (state_) {
      state_->fail(std::make_exception_ptr(TaskCancelled{}));
      state_->publish();
    }
  }

  Task<T> get_return_object();
  std::suspend_never initial_suspend() const noexcept { return {}; }
  TaskFinalAwaiter final_suspend() const noexcept { return {}; }
  void unhandled_exception() noexcept { state_->fail(std::current_exception()); }

  std::shared_ptr<TaskState<T>> releaseState() noexcept { return std::move(state_); }

 protected:
  std::shared_ptr<TaskState<T>> state_;
};

template <class T>
class TaskPromise final : public TaskPromiseBase<T> {
 public:
  void return_value(T value) { this->state_->setValue(std::move(value)); }
};

template <>
class TaskPromise<void> final : public TaskPromiseBase<void> {
 public:
  void return_void() { state_->setValue(); }
};

}  // namespace detail

template <class T>
class [[nodiscard]] Task {
 public:
  using promise_type = detail::TaskPromise<T>;
  using value_type = T;

  // An empty handle (valid() is false); awaiting it throws.
  Task() = default;
  Task(Task&&) noexcept = default;
  Task& operator=(Task&&) noexcept = default;
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task() = default;

  bool valid() const { return state_ != nullptr; }
  bool isReady() const { return state_ && state_->ready(); }

  // The value of a finished task, or its error rethrown. For tests and code
  // that has seen isReady(); throws std::logic_error before that.
  std::add_lvalue_reference_t<T> get() & {
    requireReady();
    return state_->peek();
  }
  T get() && {
    requireReady();
    return state_->take();
  }

  // Calls `fn(TaskResult<T>)` on the main context once the task is finished
  // (never inline, even when it already is). Not called when a guard of the
  // task died first. This is the task's one consumer.
  template <class F>
  void onComplete(F fn) {
    requireValid();
    auto shared = std::make_shared<F>(std::move(fn));
    state_->setContinuation([shared](detail::TaskStateBase& base, bool ownerAlive) {
      if (!ownerAlive) {
        return;
      }
      auto& state = static_cast<detail::TaskState<T>&>(base);
      try {
        (*shared)(state.takeResult());
      } catch (...) {
        reportUnhandledTaskError(std::current_exception());
      }
    });
  }

  // The same task, bound to the lifetime behind `guard` (see guarded()).
  Task guardedBy(AliveToken::Guard guard) && {
    requireValid();
    state_->addGuard(std::move(guard));
    return std::move(*this);
  }

  // Fire and forget, said out loud: the coroutine goes on, the result is
  // dropped and an error in it is reported as unhandled.
  void detach() && { state_.reset(); }

  detail::TaskAwaiter<T> operator co_await() & {
    requireValid();
    return detail::TaskAwaiter<T>(state_);
  }
  detail::TaskAwaiter<T> operator co_await() && {
    requireValid();
    return detail::TaskAwaiter<T>(std::move(state_));
  }

 private:
  template <class>
  friend class detail::TaskPromiseBase;
  template <class>
  friend class Completer;
  template <class U>
  friend Task<U> ready(U value);
  friend Task<void> ready();
  template <class U>
  friend Task<U> failed(std::exception_ptr error);
  friend Task<void> yieldToLoop();

  explicit Task(std::shared_ptr<detail::TaskState<T>> state) : state_(std::move(state)) {}

  void requireValid() const {
    if (!state_) {
      throw std::logic_error("pdv::Task: empty task handle");
    }
  }
  void requireReady() const {
    requireValid();
    if (!state_->ready()) {
      throw std::logic_error("pdv::Task: result read before the task finished");
    }
  }

  std::shared_ptr<detail::TaskState<T>> state_;
};

template <class T>
Task<T> detail::TaskPromiseBase<T>::get_return_object() {
  return Task<T>(state_);
}

// Binds the awaiting coroutine to an owner's lifetime: if `guard` is dead when
// `task` finishes, the awaiter is not resumed (see the top of this file).
template <class T>
Task<T> guarded(Task<T> task, AliveToken::Guard guard) {
  return std::move(task).guardedBy(std::move(guard));
}

// Bridges callback APIs to Task: hand task() to the caller once, then
// complete() or fail() from the callback. Copies share the same task; the
// first outcome wins and later ones return false. When the last copy goes
// away without an outcome the task fails with TaskAbandoned, so nobody waits
// forever on a callback that will never come.
template <class T>
class Completer {
  using Payload = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

 public:
  Completer() : link_(std::make_shared<Link>()) {}

  // The task, once; a second call throws std::logic_error.
  Task<T> task() {
    if (link_->taskTaken) {
      throw std::logic_error("pdv::Completer: task() already taken");
    }
    link_->taskTaken = true;
    return Task<T>(link_->state);
  }

  bool complete(Payload value) requires(!std::is_void_v<T>) {
    if (isCompleted()) {
      return false;
    }
    link_->state->setValue(std::move(value));
    link_->state->publish();
    return true;
  }

  bool complete() requires std::is_void_v<T> {
    if (isCompleted()) {
      return false;
    }
    link_->state->setValue();
    link_->state->publish();
    return true;
  }

  bool fail(std::exception_ptr error) {
    if (isCompleted() || !error) {
      return false;
    }
    link_->state->fail(std::move(error));
    link_->state->publish();
    return true;
  }

  bool isCompleted() const { return link_->state->hasOutcome(); }

 private:
  struct Link {
    Link() : state(std::make_shared<detail::TaskState<T>>()) {}
    Link(const Link&) = delete;
    Link& operator=(const Link&) = delete;
    ~Link() {
      if (!state->hasOutcome()) {
        state->fail(std::make_exception_ptr(TaskAbandoned{}));
        state->publish();
      }
    }
    std::shared_ptr<detail::TaskState<T>> state;
    bool taskTaken = false;
  };
  std::shared_ptr<Link> link_;
};

// A task that is already finished with `value`.
template <class T>
Task<T> ready(T value) {
  auto state = std::make_shared<detail::TaskState<T>>();
  state->setValue(std::move(value));
  state->publish();
  return Task<T>(std::move(state));
}

Task<void> ready();

// A task that is already finished with `error`.
template <class T>
Task<T> failed(std::exception_ptr error) {
  auto state = std::make_shared<detail::TaskState<T>>();
  state->fail(std::move(error));
  state->publish();
  return Task<T>(std::move(state));
}

// Finishes on a later iteration of the main loop: lets pending I/O, timers
// and other continuations run before the awaiter goes on.
Task<void> yieldToLoop();

namespace detail {
template <class T>
Task<std::vector<T>> whenAllValues(std::vector<Task<T>> tasks) {
  std::vector<std::optional<T>> values;
  values.reserve(tasks.size());
  std::exception_ptr firstError;
  for (auto& task : tasks) {
    try {
      T value = co_await task;
      values.emplace_back(std::move(value));
    } catch (...) {
      values.emplace_back();
      if (!firstError) {
        firstError = std::current_exception();
      }
    }
  }
  if (firstError) {
    std::rethrow_exception(firstError);
  }
  std::vector<T> result;
  result.reserve(values.size());
  for (auto& value : values) {
    result.push_back(std::move(*value));
  }
  co_return result;
}

Task<void> whenAllVoid(std::vector<Task<void>> tasks);
}  // namespace detail

// Waits for every task (they already run: tasks are eager) and gives their
// values in the order of `tasks`. When some fail, it still waits for all and
// then rethrows the error of the first failing task in that order; the other
// errors count as observed.
template <class T>
auto whenAll(std::vector<Task<T>> tasks) {
  if constexpr (std::is_void_v<T>) {
    return detail::whenAllVoid(std::move(tasks));
  } else {
    return detail::whenAllValues(std::move(tasks));
  }
}

}  // namespace pdv
