#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <utility>

#include "base/async/signal.h"
#include "base/async/subscription.h"
#include "base/async/value.h"

namespace pdv {

// Where a StreamProvider gets its events: a Signal or Value someone else
// owns (a service's), one handed over to the provider state (shared_ptr),
// or any subscribe function that can also report errors.
template <class T>
class StreamSource {
 public:
  using DataFn = std::function<void(const T&)>;
  using ErrorFn = std::function<void(std::exception_ptr)>;
  using SubscribeFn = std::function<Subscription(DataFn, ErrorFn)>;

  // Borrowed: the signal may die first (the subscription then just ends).
  StreamSource(Signal<T>& signal)  // NOLINT(google-explicit-constructor)
      : subscribe_([&signal](DataFn onData, ErrorFn) { return signal.listen(std::move(onData)); }) {
  }
  StreamSource(Value<T>& value)  // NOLINT(google-explicit-constructor)
      : subscribe_([&value](DataFn onData, ErrorFn) { return value.listen(std::move(onData)); }) {}
  // Owned by the provider state from now on.
  StreamSource(std::shared_ptr<Signal<T>> signal)  // NOLINT(google-explicit-constructor)
      : subscribe_([raw = signal.get()](DataFn onData, ErrorFn) {
          return raw->listen(std::move(onData));
        }),
        keepAlive_(std::move(signal)) {}
  StreamSource(std::shared_ptr<Value<T>> value)  // NOLINT(google-explicit-constructor)
      : subscribe_(
            [raw = value.get()](DataFn onData, ErrorFn) { return raw->listen(std::move(onData)); }),
        keepAlive_(std::move(value)) {}
  // Anything else; keepAlive is held as long as the provider state.
  explicit StreamSource(SubscribeFn subscribe, std::shared_ptr<void> keepAlive = nullptr)
      : subscribe_(std::move(subscribe)), keepAlive_(std::move(keepAlive)) {}

  Subscription listen(DataFn onData, ErrorFn onError) const {
    return subscribe_(std::move(onData), std::move(onError));
  }

 private:
  SubscribeFn subscribe_;
  std::shared_ptr<void> keepAlive_;
};

}  // namespace pdv
