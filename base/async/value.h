#pragma once

#include <type_traits>
#include <utility>

#include "base/async/signal.h"

namespace pdv {

// A current value plus the stream of its changes. listen() first delivers the
// value current at the time of the call, then every later set(), all
// asynchronously and in order, exactly like a Signal's deliveries.
template <class T>
class Value {
 public:
  Value() requires std::is_default_constructible_v<T>
  = default;
  explicit Value(T initial) : value_(std::move(initial)) {}
  Value(const Value&) = delete;
  Value& operator=(const Value&) = delete;

  const T& get() const { return value_; }

  void set(T value) {
    value_ = std::move(value);
    changes_.emit(value_);
  }

  // Sets and notifies only when the new value differs. True when it did.
  bool setIfChanged(T value) {
    if (!(value != value_)) {
      return false;
    }
    set(std::move(value));
    return true;
  }

  // set(fn(get())): derive the next value from the current one.
  template <class F>
  void update(F&& fn) {
    set(std::forward<F>(fn)(std::as_const(value_)));
  }

  [[nodiscard]] Subscription listen(std::function<void(const T&)> fn) {
    auto [entry, subscription] = changes_.subscribe(std::move(fn));
    changes_.postTo(entry, value_);
    return std::move(subscription);
  }

 private:
  T value_{};
  Signal<T> changes_;
};

}  // namespace pdv
