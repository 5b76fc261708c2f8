#pragma once
// One action at a time per key, app-wide. Keys are order tab ids (the
// editor) or order ids (the board, the batch finishing); a saved order's tab
// id is its order id, so both kinds of caller meet on one key. The busy keys
// are the published state, so buttons and cards can show that an action is
// under way.

#include <exception>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "base/async/task.h"
#include "base/providers/providers.h"

namespace pdv {

class OrderActionLock : public Notifier<std::set<std::string>> {
 public:
  bool isBusy(const std::string& key) const { return state().contains(key); }

  // Runs the action when the key is free and gives its result; gives
  // nothing at once, without running it, when the key is busy. A failing
  // action frees the key and its error reaches the caller unchanged.
  template <class T>
  Task<std::optional<T>> run(std::string key, std::function<Task<T>()> action) {
    if (isBusy(key)) {
      co_return std::nullopt;
    }
    acquire(key);
    const AliveToken::Guard alive = aliveGuard();
    std::exception_ptr failure;
    std::optional<T> result;
    try {
      Task<T> running = action();
      result.emplace(co_await std::move(running));
    } catch (...) {
      failure = std::current_exception();
    }
    if (alive) {
      release(key);
    }
    if (failure) {
      std::rethrow_exception(failure);
    }
    co_return result;
  }

 protected:
  std::set<std::string> build(Ref&) override { return {}; }

 private:
  void acquire(const std::string& key);
  void release(const std::string& key);
};

// Created on first use and kept for the life of the application.
extern const NotifierProvider<OrderActionLock> orderActionLockProvider;

}  // namespace pdv
