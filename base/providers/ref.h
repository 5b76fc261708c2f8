#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "base/providers/detail/container_core.h"
#include "base/providers/detail/element.h"
#include "base/providers/detail/provider_operations.h"
#include "base/providers/provider_error.h"
#include "base/providers/provider_subscription.h"

namespace pdv {

class ProviderContainer;

// A provider's handle on the container, given to its builder (and kept by a
// notifier). It belongs to one build: once that state is disposed the Ref
// is no longer mounted and using it throws, so async work that outlives its
// state fails loudly instead of touching the next session's data. Copy it
// into callbacks; never capture the builder's parameter by reference.
class Ref {
 public:
  Ref(std::weak_ptr<detail::ElementBase> element, std::uint64_t generation)
      : element_(std::move(element)), generation_(generation) {}

  // Reads a provider and rebuilds this one when it changes. Only during the
  // build.
  template <detail::ProviderHandle P>
  decltype(auto) watch(const P& provider) {
    std::shared_ptr<detail::ElementBase> self = mountedElement("watch");
    if (!self->building()) {
      throw ProviderError("ref.watch(" + provider.name() + ") called outside the build of " +
                          self->name() + "; use ref.read there");
    }
    detail::ContainerCore& core = *self->core();
    auto dependency = core.obtain(provider);
    core.ensureFresh(*dependency);
    core.watch(*self, *dependency, P::channel);
    return P::access(*dependency);
  }

  // Reads a provider without depending on it.
  template <detail::ProviderHandle P>
  decltype(auto) read(const P& provider) {
    std::shared_ptr<detail::ElementBase> self = mountedElement("read");
    return detail::readFresh(*self->core(), provider);
  }

  // Listens to a provider for as long as this state lives.
  template <detail::ListenableHandle P, detail::ValueListener<typename P::ValueType> F>
  void listen(const P& provider, F&& onChange, bool fireImmediately = false) {
    listen(provider, std::forward<F>(onChange), nullptr, fireImmediately);
  }

  template <detail::ListenableHandle P, detail::ValueListener<typename P::ValueType> F, class E>
  requires detail::ErrorListener<E> || std::is_same_v<std::decay_t<E>, std::nullptr_t>
  void listen(const P& provider, F&& onChange, E&& onError, bool fireImmediately = false) {
    std::shared_ptr<detail::ElementBase> self = mountedElement("listen");
    detail::ContainerCore& core = *self->core();
    auto subscription = std::make_shared<ProviderSubscription>(detail::listenProvider(
        core, provider, std::forward<F>(onChange), std::forward<E>(onError), fireImmediately));
    core.addDisposer(*self, generation_, [subscription] { subscription->cancel(); });
  }

  template <detail::ProviderHandle P>
  void invalidate(const P& provider) {
    std::shared_ptr<detail::ElementBase> self = mountedElement("invalidate");
    detail::invalidateProvider(*self->core(), provider);
  }

  // Runs once when this state is disposed (invalidation, a dependency's
  // change, scope or container disposal). Registered after the disposal, it
  // runs at once.
  void onDispose(std::function<void()> fn);

  // Disposes this state; it is rebuilt at once when listened, else on the
  // next read. Does nothing once the state is gone.
  void invalidateSelf();

  bool mounted() const;
  ProviderContainer& container() const;

 private:
  std::shared_ptr<detail::ElementBase> mountedElement(const char* operation) const;

  std::weak_ptr<detail::ElementBase> element_;
  std::uint64_t generation_;
};

}  // namespace pdv
