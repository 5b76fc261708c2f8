#pragma once

#include <exception>
#include <memory>
#include <utility>
#include <vector>

#include "base/providers/detail/container_core.h"
#include "base/providers/detail/provider_operations.h"
#include "base/providers/provider_options.h"
#include "base/providers/provider_override.h"
#include "base/providers/provider_subscription.h"

namespace pdv {

// Holds the state of every provider read through it. Built once at start-up
// with the ordered override list (later entries win); tests build one per
// case with their fakes. UI thread only.
//
// Changes propagate synchronously: when setState, invalidate or
// disposeScope returns, every listened dependent has been rebuilt once, in
// dependency order, and every listener whose value really changed has been
// called once. Values returned by reference stay valid until that
// provider's state next changes or is disposed; copy what must outlive that.
class ProviderContainer {
 public:
  explicit ProviderContainer(std::vector<Override> overrides = {});
  ~ProviderContainer();
  ProviderContainer(const ProviderContainer&) = delete;
  ProviderContainer& operator=(const ProviderContainer&) = delete;

  // The provider's value (a notifier provider's state, an async provider's
  // AsyncValue, the notifier for provider.notifier()); builds it on first
  // read and rethrows what its builder threw.
  template <detail::ProviderHandle P>
  decltype(auto) read(const P& provider) {
    return detail::readFresh(*core_, provider);
  }

  // Calls onChange with each new value (and onError with each build
  // failure) until the subscription ends. onChange takes the value, or
  // (const V* previous, const V& next); previous is null when there is none.
  template <detail::ListenableHandle P, detail::ValueListener<typename P::ValueType> F>
  [[nodiscard]] ProviderSubscription listen(const P& provider, F&& onChange,
                                            bool fireImmediately = false) {
    return detail::listenProvider(*core_, provider, std::forward<F>(onChange), nullptr,
                                  fireImmediately);
  }

  template <detail::ListenableHandle P, detail::ValueListener<typename P::ValueType> F,
            detail::ErrorListener E>
  [[nodiscard]] ProviderSubscription listen(const P& provider, F&& onChange, E&& onError,
                                            bool fireImmediately = false) {
    return detail::listenProvider(*core_, provider, std::forward<F>(onChange),
                                  std::forward<E>(onError), fireImmediately);
  }

  // Disposes the provider's state (running its onDispose callbacks); it is
  // rebuilt at once when listened or watched, else on its next read.
  template <detail::ProviderHandle P>
  void invalidate(const P& provider) {
    detail::invalidateProvider(*core_, provider);
  }

  // Every member of a family.
  template <class Family>
  requires requires(const Family& family) { family.familyKey(); }
  void invalidate(const Family& family) { core_->invalidateFamily(family.familyKey().origin()); }

  template <detail::ProviderHandle P>
  decltype(auto) refresh(const P& provider) {
    invalidate(provider);
    return read(provider);
  }

  // Whether the provider currently has a built state in this container.
  template <detail::ProviderHandle P>
  bool exists(const P& provider) const {
    std::shared_ptr<detail::ElementBase> element = core_->find(provider.key());
    return element && element->built();
  }

  // Disposes every built provider of the scope and everything depending on
  // them, each onDispose running once; listened ones are rebuilt fresh.
  void disposeScope(ProviderScope scope) { core_->disposeScope(scope); }

  // Disposes everything; the container can no longer be used. Rethrows the
  // first error an onDispose callback raised.
  void dispose();
  bool disposed() const { return core_->disposed(); }

  // Container plumbing, for holders that must not outlive it.
  std::weak_ptr<detail::ContainerCore> weakCore() const { return core_; }

 private:
  std::shared_ptr<detail::ContainerCore> core_;
};

}  // namespace pdv
