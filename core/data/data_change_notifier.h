#pragma once
// The change bus: writers say which resource changed, listeners re-read.
// An event carries no data. Deliveries are asynchronous (never inside
// notify) and in emit order; nothing is buffered for later listeners.

#include <array>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "base/async/async_chain.h"
#include "base/async/signal.h"
#include "base/async/subscription.h"
#include "base/async/task.h"
#include "base/providers/stream_source.h"
#include "core/sync/resource_type.h"

namespace pdv {

// A stream of bare events: subscribe with an event and an error callback.
using EventStream = std::function<Subscription(std::function<void()> onEvent,
                                               std::function<void(std::exception_ptr)> onError)>;

// One stream carrying the events of all the given streams.
EventStream mergeEvents(std::vector<EventStream> streams);

namespace detail {

template <class T>
struct ReadOnEventsState {
  std::function<Task<T>()> read;
  typename StreamSource<T>::DataFn onData;
  typename StreamSource<T>::ErrorFn onError;
  AsyncChain chain;
  Subscription upstream;
  bool closed = false;
};

template <class T>
Task<void> readOnceInto(std::shared_ptr<ReadOnEventsState<T>> state, bool fromListen) {
  if (fromListen) {
    // The first value never arrives inside listen(): a provider being built
    // must not change in the middle of its build.
    co_await yieldToLoop();
    if (state->closed) {
      co_return;
    }
  }
  std::optional<T> value;
  std::exception_ptr error;
  try {
    Task<T> pending = state->read();
    value.emplace(co_await pending);
  } catch (...) {
    error = std::current_exception();
  }
  if (state->closed) {
    co_return;
  }
  if (error) {
    state->onError(error);
  } else {
    state->onData(*value);
  }
}

template <class T>
void queueRead(const std::shared_ptr<ReadOnEventsState<T>>& state, bool fromListen = false) {
  auto work = [state, fromListen] { return readOnceInto<T>(state, fromListen); };
  state->chain.run(std::move(work)).detach();
}

}  // namespace detail

// A stream of the values of `read`: one read right after the stream is
// listened to (from the main loop, never inside listen) and one more per
// event, strictly one after another (no coalescing), so values arrive in
// event order. A failed read becomes an error of the stream; later events
// read again. Cancelling the listener ends the stream; a read still running
// then adds nothing.
template <class T>
StreamSource<T> readOnEvents(EventStream events, std::function<Task<T>()> read) {
  return StreamSource<T>(
      [events = std::move(events), read = std::move(read)](
          typename StreamSource<T>::DataFn onData, typename StreamSource<T>::ErrorFn onError) {
        auto state = std::make_shared<detail::ReadOnEventsState<T>>();
        state->read = read;
        state->onData = std::move(onData);
        state->onError = std::move(onError);
        std::weak_ptr<detail::ReadOnEventsState<T>> weak = state;
        state->upstream = events(
            [weak] {
              if (auto live = weak.lock(); live && !live->closed) {
                detail::queueRead<T>(live);
              }
            },
            [weak](std::exception_ptr error) {
              if (auto live = weak.lock(); live && !live->closed) {
                live->onError(error);
              }
            });
        detail::queueRead<T>(state, true);
        return Subscription([state] {
          state->closed = true;
          state->upstream.cancel();
        });
      });
}

class DataChangeNotifier {
 public:
  DataChangeNotifier() = default;
  DataChangeNotifier(const DataChangeNotifier&) = delete;
  DataChangeNotifier& operator=(const DataChangeNotifier&) = delete;

  // One event on the resource's source; nothing when nobody ever watched it.
  void notify(ResourceType resource);
  // One event on every existing source, in declaration order of the types.
  void notifyAll();
  // The resource's events; creates its source on first use.
  EventStream watch(ResourceType resource);

  template <class T>
  StreamSource<T> readOnChange(ResourceType resource, std::function<Task<T>()> read) {
    return readOnEvents<T>(watch(resource), std::move(read));
  }

 private:
  std::array<std::shared_ptr<Signal<void>>, ResourceType::kCount> sources_;
};

}  // namespace pdv
