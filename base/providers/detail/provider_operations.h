#pragma once

#include <concepts>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "base/providers/detail/container_core.h"
#include "base/providers/detail/element.h"
#include "base/providers/provider_subscription.h"

namespace pdv::detail {

// What the container needs from anything that can be read: Provider,
// NotifierProvider (and its notifier()), FutureProvider, StreamProvider, and
// the members their families hand out.
template <class P>
concept ProviderHandle = requires(const P& p, typename P::ElementType& element, ContainerCore& core,
                                  ProviderIdentity identity) {
  { p.key() } -> std::convertible_to<const ProviderKey&>;
  { p.name() } -> std::convertible_to<const std::string&>;
  { p.options() } -> std::convertible_to<const ProviderOptions&>;
  { p.makeElement(core, std::move(identity)) } -> std::convertible_to<std::shared_ptr<ElementBase>>;
  P::access(element);
  { P::channel } -> std::convertible_to<std::uint8_t>;
};

// A handle whose value listeners can follow (everything but notifier()).
template <class P>
concept ListenableHandle = ProviderHandle<P> && requires {
  typename P::ValueType;
};

template <class F, class V>
concept ValueListener = std::invocable<F&, const V&> || std::invocable<F&, const V*, const V&>;

template <class F>
concept ErrorListener = std::invocable<F&, std::exception_ptr>;

template <class V, class F>
std::function<void(const void*, const void*)> adaptListener(F&& listener) {
  using Stored = std::decay_t<F>;
  if constexpr (std::invocable<Stored&, const V*, const V&>) {
    return [f = Stored(std::forward<F>(listener))](const void* previous, const void* next) mutable {
      f(static_cast<const V*>(previous), *static_cast<const V*>(next));
    };
  } else {
    return [f = Stored(std::forward<F>(listener))](const void*, const void* next) mutable {
      f(*static_cast<const V*>(next));
    };
  }
}

// Brings the provider up to date and returns its value. Outside of a build
// the changes this pulls are delivered before returning, and the value is
// taken after them, so the reference is not stale on arrival.
template <ProviderHandle P>
decltype(auto) readFresh(ContainerCore& core, const P& provider) {
  for (int attempt = 0;; ++attempt) {
    std::shared_ptr<typename P::ElementType> element = core.obtain(provider);
    core.batch([&] { core.ensureFresh(*element); });
    if (element->current() || attempt >= 16) {
      return P::access(*element);
    }
  }
}

template <ListenableHandle P, class F, class E>
ProviderSubscription listenProvider(ContainerCore& core, const P& provider, F&& onChange,
                                    E&& onError, bool fireImmediately) {
  using V = typename P::ValueType;
  auto entry = std::make_shared<ListenerEntry>();
  entry->onChange = adaptListener<V>(std::forward<F>(onChange));
  if constexpr (!std::is_same_v<std::decay_t<E>, std::nullptr_t>) {
    entry->onError = std::function<void(std::exception_ptr)>(std::forward<E>(onError));
  }
  std::shared_ptr<typename P::ElementType> element = core.obtain(provider);
  const std::uint64_t id = core.batch([&] {
    core.ensureFresh(*element);
    return core.addListener(*element, entry);
  });
  ProviderSubscription subscription(element, id);
  if (fireImmediately && entry->active) {
    const void* value = nullptr;
    try {
      value = &P::access(*element);
    } catch (...) {
      if (entry->onError) {
        entry->onError(std::current_exception());
      }
      return subscription;
    }
    entry->onChange(nullptr, value);
  }
  return subscription;
}

template <ProviderHandle P>
void invalidateProvider(ContainerCore& core, const P& provider) {
  core.checkUsable(provider.name());
  if (std::shared_ptr<ElementBase> element = core.find(provider.key())) {
    core.invalidate(*element);
  }
}

}  // namespace pdv::detail
