#pragma once

#include <algorithm>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "base/async/main_context.h"
#include "base/async/subscription.h"
#include "base/async/unhandled_error.h"

namespace pdv {

template <class T>
class Value;

namespace detail {

template <class T>
struct SignalTraits {
  using Payload = T;
  using Listener = std::function<void(const T&)>;
  static void call(const Listener& fn, const Payload& value) { fn(value); }
};

template <>
struct SignalTraits<void> {
  using Payload = std::monostate;
  using Listener = std::function<void()>;
  static void call(const Listener& fn, const Payload&) { fn(); }
};

}  // namespace detail

// A broadcast stream of events on the UI thread.
//
// emit() never calls a listener itself: each emit posts one delivery to the
// main context. Deliveries run in emit order; each goes, in subscription
// order, to the listeners that were subscribed at the time of the emit and are
// still subscribed when it runs. So a listener may cancel itself or others,
// subscribe new ones (they hear only later emits) or emit again (delivered
// after the current one) without surprises. Destroying the Signal drops the
// deliveries still pending. An exception from a listener is reported as an
// unhandled error and the other listeners still run.
template <class T = void>
class Signal {
  using Traits = detail::SignalTraits<T>;

 public:
  using Payload = typename Traits::Payload;
  using Listener = typename Traits::Listener;

  Signal() : core_(std::make_shared<Core>()) {}
  Signal(const Signal&) = delete;
  Signal& operator=(const Signal&) = delete;
  Signal(Signal&&) noexcept = default;
  Signal& operator=(Signal&&) noexcept = default;
  ~Signal() = default;

  [[nodiscard]] Subscription listen(Listener fn) { return subscribe(std::move(fn)).second; }

  void emit(Payload value) requires(!std::is_void_v<T>) { post(std::move(value)); }

  void emit() requires std::is_void_v<T> { post(Payload{}); }

  std::size_t listenerCount() const { return core_ ? core_->entries.size() : 0; }

 private:
  template <class>
  friend class Value;

  struct Entry {
    explicit Entry(Listener listener) : fn(std::move(listener)) {}
    Listener fn;
    bool subscribed = true;
  };
  struct Core {
    std::vector<std::shared_ptr<Entry>> entries;
  };

  std::pair<std::shared_ptr<Entry>, Subscription> subscribe(Listener fn) {
    auto entry = std::make_shared<Entry>(std::move(fn));
    core_->entries.push_back(entry);
    Subscription subscription(
        [weakCore = std::weak_ptr<Core>(core_), weakEntry = std::weak_ptr<Entry>(entry)] {
          auto entry = weakEntry.lock();
          if (!entry) {
            return;
          }
          entry->subscribed = false;
          if (auto core = weakCore.lock()) {
            std::erase(core->entries, entry);
          }
        });
    return {std::move(entry), std::move(subscription)};
  }

  void post(Payload value) {
    if (!core_ || core_->entries.empty()) {
      return;
    }
    postToMainContext([weakCore = std::weak_ptr<Core>(core_), targets = core_->entries,
                       value = std::move(value)] { deliver(weakCore, targets, value); });
  }

  // Initial delivery to one listener only (Value gives its current value).
  void postTo(const std::shared_ptr<Entry>& entry, Payload value) {
    postToMainContext([weakCore = std::weak_ptr<Core>(core_), targets = std::vector{entry},
                       value = std::move(value)] { deliver(weakCore, targets, value); });
  }

  static void deliver(const std::weak_ptr<Core>& weakCore,
                      const std::vector<std::shared_ptr<Entry>>& targets, const Payload& value) {
    for (const auto& entry : targets) {
      // Checked before every call: any listener may end the signal or other
      // subscriptions.
      if (weakCore.expired()) {
        return;
      }
      if (!entry->subscribed) {
        continue;
      }
      try {
        Traits::call(entry->fn, value);
      } catch (...) {
        reportUnhandledTaskError(std::current_exception());
      }
    }
  }

  std::shared_ptr<Core> core_;
};

}  // namespace pdv
