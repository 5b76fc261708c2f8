#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/async/task.h"
#include "base/async/unhandled_error.h"
#include "base/providers/async_value.h"
#include "base/providers/detail/container_core.h"
#include "base/providers/detail/element.h"
#include "base/providers/detail/family_traits.h"
#include "base/providers/detail/provider_key.h"
#include "base/providers/provider_error.h"
#include "base/providers/provider_options.h"
#include "base/providers/provider_override.h"
#include "base/providers/ref.h"

namespace pdv {

namespace detail {

template <class T>
class FutureElement final : public ElementBase {
 public:
  using Value = AsyncValue<T>;
  using Builder = std::function<Task<T>(Ref)>;

  FutureElement(ContainerCore& core, ProviderIdentity identity,
                std::shared_ptr<const Builder> builder)
      : ElementBase(core, std::move(identity)), builder_(std::move(builder)) {}
  FutureElement(ContainerCore& core, ProviderIdentity identity, Value fixed)
      : ElementBase(core, std::move(identity)),
        fixed_(std::make_shared<const Value>(std::move(fixed))) {}

  // The next data or error this provider settles on: at once when it has
  // one, else when its current (or a later) build finishes. Fails with
  // TaskAbandoned when the provider goes away first.
  Task<T> nextSettled() {
    const auto& current = *static_cast<const Value*>(valueOrThrow());
    if (!current.isLoading()) {
      return current.hasError() ? failed<T>(current.error()) : ready<T>(current.value());
    }
    Completer<T> completer;
    Task<T> task = completer.task();
    waiters_.push_back(std::move(completer));
    return task;
  }

 protected:
  std::shared_ptr<const void> produce(Ref& ref) override {
    if (fixed_) {
      settleWaiters(*fixed_);
      return fixed_;
    }
    const auto* previous = static_cast<const Value*>(refreshSource());
    Task<T> task;
    try {
      task = (*builder_)(ref);
      if (!task.valid()) {
        throw ProviderError(name() + ": the builder returned an empty task");
      }
      // Finished without suspending: no loading state to go through.
      if (task.isReady()) {
        return settled(Value::data(std::move(task).get()));
      }
    } catch (...) {
      return settled(Value::failure(std::current_exception()));
    }
    std::weak_ptr<ElementBase> weak = weak_from_this();
    const std::uint64_t build = generation();
    // The builder is kept until the task ends: a coroutine lambda's captures
    // live in the lambda object, not in the coroutine frame.
    task.onComplete([weak, build, keep = builder_](TaskResult<T> result) {
      auto self = std::static_pointer_cast<FutureElement>(weak.lock());
      if (!self || self->generation() != build || self->core() == nullptr) {
        return;  // a result of a state that is gone
      }
      self->complete(result ? Value::data(std::move(*result)) : Value::failure(result.error()));
    });
    return std::make_shared<const Value>(previous != nullptr ? previous->refreshing()
                                                             : Value::loading());
  }

  bool equalValues(const void* a, const void* b) const override {
    return valuesEqual(*static_cast<const Value*>(a), *static_cast<const Value*>(b));
  }
  bool hasInstanceChannel() const override { return true; }
  bool hasWaiters() const override { return !waiters_.empty(); }

 private:
  std::shared_ptr<const Value> settled(Value value) {
    settleWaiters(value);
    return std::make_shared<const Value>(std::move(value));
  }

  void settleWaiters(const Value& value) {
    if (value.isLoading()) {
      return;
    }
    std::vector<Completer<T>> waiters = std::move(waiters_);
    waiters_.clear();
    for (auto& waiter : waiters) {
      if (value.hasError()) {
        waiter.fail(value.error());
      } else {
        waiter.complete(value.value());
      }
    }
  }

  void complete(Value value) {
    settleWaiters(value);
    try {
      core()->publish(*this, std::make_shared<const Value>(std::move(value)),
                      ContainerCore::Publish::compare);
    } catch (...) {
      reportUnhandledTaskError(std::current_exception());
    }
  }

  std::shared_ptr<const Builder> builder_;
  std::shared_ptr<const Value> fixed_;
  std::vector<Completer<T>> waiters_;
};

}  // namespace detail

template <class T>
class FutureHandle;

// A value computed by an asynchronous builder, read as AsyncValue<T>:
// loading until the task finishes, then data or error. The builder takes
// its Ref by value (a coroutine keeps its parameters, never a reference):
//   inline const FutureProvider<Version> versionProvider{
//       "versionProvider", [](Ref ref) -> Task<Version> { co_return co_await ...; }};
// A result that arrives after its state was disposed is dropped.
template <class T>
class FutureProvider {
 public:
  using ValueType = AsyncValue<T>;
  using ElementType = detail::FutureElement<T>;
  using Builder = std::function<Task<T>(Ref)>;
  static constexpr std::uint8_t channel = detail::kValueChannel;

  template <class F>
  FutureProvider(std::string name, F builder, ProviderOptions options = {})
      : def_(std::make_shared<const Definition>(
            Definition{std::move(name), options, checkedBuilder(std::move(builder))})),
        key_(def_, nullptr) {}

  static FutureProvider mustOverride(std::string name, ProviderOptions options = {}) {
    std::string message = name;
    return FutureProvider(
        std::move(name), [message](Ref) -> Task<T> { throw ProviderNotOverriddenError(message); },
        options);
  }

  // The next settled value as a Task, to await a (re)load:
  //   T v = co_await container.read(versionProvider.future());
  FutureHandle<T> future() const { return FutureHandle<T>(*this); }

  const std::string& name() const { return def_->name; }
  const ProviderOptions& options() const { return def_->options; }
  const detail::ProviderKey& key() const { return key_; }

  // Container plumbing.
  FutureProvider(detail::ProviderIdentity identity, Builder builder)
      : def_(std::make_shared<const Definition>(
            Definition{std::move(identity.name), identity.options, std::move(builder)})),
        key_(std::move(identity.key)) {}
  std::shared_ptr<detail::ElementBase> makeElement(detail::ContainerCore& core,
                                                   detail::ProviderIdentity identity) const {
    return std::make_shared<ElementType>(core, std::move(identity), builderHandle());
  }
  static const AsyncValue<T>& access(ElementType& element) {
    return *static_cast<const AsyncValue<T>*>(element.valueOrThrow());
  }
  std::shared_ptr<const Builder> builderHandle() const { return {def_, &def_->builder}; }

  template <class F>
  static Builder checkedBuilder(F builder) {
    static_assert(std::is_invocable_r_v<Task<T>, F&, Ref>,
                  "A FutureProvider builder is Task<T>(Ref ref): take the Ref by value, the "
                  "coroutine keeps its parameters");
    return Builder(std::move(builder));
  }

 private:
  struct Definition {
    std::string name;
    ProviderOptions options;
    Builder builder;
  };

  std::shared_ptr<const Definition> def_;
  detail::ProviderKey key_;
};

// provider.future(): reading it gives a Task<T>. A provider watching it is
// rebuilt whenever the future provider rebuilds.
template <class T>
class FutureHandle {
 public:
  using ElementType = detail::FutureElement<T>;
  static constexpr std::uint8_t channel = detail::kInstanceChannel;

  explicit FutureHandle(FutureProvider<T> provider) : provider_(std::move(provider)) {}

  const std::string& name() const { return provider_.name(); }
  const ProviderOptions& options() const { return provider_.options(); }
  const detail::ProviderKey& key() const { return provider_.key(); }
  std::shared_ptr<detail::ElementBase> makeElement(detail::ContainerCore& core,
                                                   detail::ProviderIdentity identity) const {
    return provider_.makeElement(core, std::move(identity));
  }
  static Task<T> access(ElementType& element) { return element.nextSettled(); }

 private:
  FutureProvider<T> provider_;
};

// Binds an async provider to a fixed state (data, error or endless loading).
template <class T>
Override overrideWithValue(const FutureProvider<T>& provider, AsyncValue<T> value) {
  return Override(
      provider.key(), false,
      [value = std::move(value)](detail::ContainerCore& core, detail::ProviderIdentity identity) {
        return std::make_shared<detail::FutureElement<T>>(core, std::move(identity), value);
      });
}

template <class T, class F>
requires std::is_invocable_r_v<Task<T>, F&, Ref> Override
overrideWith(const FutureProvider<T>& provider, F builder) {
  auto shared = std::make_shared<const typename FutureProvider<T>::Builder>(std::move(builder));
  return Override(provider.key(), false,
                  [shared](detail::ContainerCore& core, detail::ProviderIdentity identity) {
                    return std::make_shared<detail::FutureElement<T>>(core, std::move(identity),
                                                                      shared);
                  });
}

namespace detail {

template <class T, class Arg>
struct FamilyTraits<FutureProvider<T>, Arg> {
  // The argument by value too: the coroutine keeps it.
  using Builder = std::function<Task<T>(Ref, Arg)>;
  using Definition = FamilyDefinition<Builder>;

  static typename FutureProvider<T>::Builder bind(std::shared_ptr<const Builder> builder, Arg arg) {
    return [builder = std::move(builder), arg = std::move(arg)](Ref ref) {
      return (*builder)(std::move(ref), arg);
    };
  }

  static FutureProvider<T> member(const std::shared_ptr<const Definition>& family,
                                  ProviderIdentity identity, const Arg& arg) {
    std::shared_ptr<const Builder> builder(family, &family->builder);
    return FutureProvider<T>(std::move(identity), bind(std::move(builder), arg));
  }

  static ElementFactory familyFactory(Builder builder) {
    auto shared = std::make_shared<const Builder>(std::move(builder));
    return [shared](ContainerCore& core, ProviderIdentity identity) {
      const Arg& arg = static_cast<const ArgHolder<Arg>&>(*identity.key.arg()).value();
      auto bound = std::make_shared<const typename FutureProvider<T>::Builder>(bind(shared, arg));
      return std::make_shared<FutureElement<T>>(core, std::move(identity), std::move(bound));
    };
  }
};

}  // namespace detail

}  // namespace pdv
