#pragma once

#include <concepts>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

#include "base/async/alive_token.h"
#include "base/async/task.h"

namespace pdv {

namespace detail {

// One computation handed to a worker thread. run() is the only part that
// executes on the worker; finish() runs back on the UI thread.
class BackgroundJob {
 public:
  virtual ~BackgroundJob() = default;
  virtual void run() noexcept = 0;
  virtual void finish() noexcept = 0;
};

// Queues `job` on GIO's worker pool; finish() is dispatched from the default
// main context afterwards.
void startBackgroundJob(std::unique_ptr<BackgroundJob> job);

template <class F, class R>
class BackgroundJobFor final : public BackgroundJob {
 public:
  BackgroundJobFor(F fn, Completer<R> completer)
      : fn_(std::in_place, std::move(fn)), completer_(std::move(completer)) {}

  void run() noexcept override {
    try {
      if constexpr (std::is_void_v<R>) {
        (*fn_)();
      } else {
        result_.emplace((*fn_)());
      }
    } catch (...) {
      error_ = std::current_exception();
    }
    // Captured inputs (often large) are freed here, off the UI thread.
    fn_.reset();
  }

  void finish() noexcept override {
    if (error_) {
      completer_.fail(error_);
    } else if constexpr (std::is_void_v<R>) {
      completer_.complete();
    } else {
      completer_.complete(std::move(*result_));
    }
  }

 private:
  std::optional<F> fn_;
  std::conditional_t<std::is_void_v<R>, std::monostate, std::optional<R>> result_;
  std::exception_ptr error_;
  Completer<R> completer_;
};

}  // namespace detail

// Computes `fn(args...)` on a worker thread and finishes the task back on the
// UI thread with its value or its exception. `fn` must be pure computation
// over what it receives by value: it must not touch stores, widgets,
// providers or anything else the UI thread uses. `fn`, its captures and
// `args` are destroyed on the worker.
//
// Prefer a plain function (or a lambda without captures) plus `args` over a
// capturing lambda written inside a co_await expression: GCC 12 destroys the
// captures of such a lambda twice (see task.h).
template <class F, class... Args>
requires std::invocable<F&, Args&...> Task<std::invoke_result_t<F&, Args&...>> runInBackground(
    F fn, Args... args) {
  using R = std::invoke_result_t<F&, Args&...>;
  auto call = [fn = std::move(fn), ... args = std::move(args)]() mutable -> R {
    return std::invoke(fn, args...);
  };
  Completer<R> completer;
  Task<R> task = completer.task();
  detail::startBackgroundJob(std::make_unique<detail::BackgroundJobFor<decltype(call), R>>(
      std::move(call), std::move(completer)));
  return task;
}

// The same, bound to an owner: when the owner behind `guard` is gone by the
// time the result is back, the result is dropped and the awaiting coroutine
// is not resumed (see guarded()).
template <class F, class... Args>
requires std::invocable<F&, Args&...> Task<std::invoke_result_t<F&, Args&...>> runInBackground(
    AliveToken::Guard guard, F fn, Args... args) {
  return guarded(runInBackground(std::move(fn), std::move(args)...), std::move(guard));
}

}  // namespace pdv
