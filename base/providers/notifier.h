#pragma once

#include <memory>
#include <optional>
#include <utility>

#include "base/async/alive_token.h"
#include "base/providers/detail/container_core.h"
#include "base/providers/detail/element.h"
#include "base/providers/detail/value_equality.h"
#include "base/providers/provider_error.h"
#include "base/providers/ref.h"

namespace pdv {

namespace detail {

template <class N>
class NotifierElement;

// The part of a notifier that does not depend on its state type.
class NotifierBase {
 public:
  NotifierBase() = default;
  virtual ~NotifierBase() = default;
  NotifierBase(const NotifierBase&) = delete;
  NotifierBase& operator=(const NotifierBase&) = delete;

  // False once the provider's state this notifier belongs to was disposed;
  // its updates are then dropped.
  bool mounted() const { return element_ != nullptr; }

 protected:
  // The Ref of the build that created this notifier.
  Ref& ref() {
    if (!ref_) {
      throw ProviderError("A notifier's ref is only available once its provider builds it");
    }
    return *ref_;
  }
  // Continuations of this notifier's async work test the guard before
  // touching it: it ends when the notifier's state is disposed.
  AliveToken::Guard aliveGuard() const { return alive_ ? alive_->guard() : AliveToken::Guard{}; }

  ElementBase* element() const { return element_; }

 private:
  template <class N>
  friend class NotifierElement;

  void attach(ElementBase& element, Ref ref) {
    element_ = &element;
    ref_.emplace(std::move(ref));
    alive_.emplace();
  }
  void detach() {
    element_ = nullptr;
    alive_.reset();
  }

  ElementBase* element_ = nullptr;
  std::optional<Ref> ref_;
  std::optional<AliveToken> alive_;
};

}  // namespace detail

// Holds a provider's state, an immutable value replaced as a whole by
// setState. Listeners and dependents hear of a new state only when it
// differs (by operator== when State has one, otherwise always). The few
// states changed in place use mutableState() and then notifyChanged().
// A notifier lives for one build of its provider: invalidation, a watched
// provider's change or scope disposal make a new one.
template <class State>
class Notifier : public detail::NotifierBase {
 public:
  using StateType = State;

  const State& state() const {
    if (!state_) {
      throw ProviderError("A notifier's state was read before build() returned");
    }
    return *state_;
  }

  void setState(State next) {
    detail::ContainerCore* core = liveCore();
    if (core == nullptr) {
      return;
    }
    if constexpr (detail::deepEqualityComparable<State>) {
      if (*state_ == next) {
        return;
      }
    }
    state_ = std::make_shared<State>(std::move(next));
    core->publish(*element(), state_, detail::ContainerCore::Publish::changed);
  }

 protected:
  // The initial state; may watch other providers through ref.
  virtual State build(Ref& ref) = 0;

  // For the states that are changed in place; call notifyChanged() after.
  State& mutableState() {
    if (!state_) {
      throw ProviderError("A notifier's state was changed before build() returned");
    }
    return *state_;
  }

  // Republishes the current state after an in-place change; listeners are
  // called even though the object is the same.
  void notifyChanged() {
    if (detail::ContainerCore* core = liveCore()) {
      core->publish(*element(), state_, detail::ContainerCore::Publish::force);
    }
  }

 private:
  template <class N>
  friend class detail::NotifierElement;

  detail::ContainerCore* liveCore() {
    detail::ElementBase* owner = element();
    if (owner == nullptr || owner->core() == nullptr) {
      return nullptr;
    }
    if (!state_) {
      throw ProviderError(owner->name() + " cannot change its state before build() returned");
    }
    owner->core()->requireCanChange(*owner);
    return owner->core();
  }

  std::shared_ptr<State> state_;
};

}  // namespace pdv
