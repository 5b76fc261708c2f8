#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "base/providers/detail/element.h"
#include "base/providers/detail/family_traits.h"
#include "base/providers/detail/provider_key.h"
#include "base/providers/detail/value_equality.h"
#include "base/providers/notifier.h"
#include "base/providers/provider_error.h"
#include "base/providers/provider_options.h"
#include "base/providers/provider_override.h"
#include "base/providers/ref.h"

namespace pdv {

namespace detail {

template <class N>
class NotifierElement final : public ElementBase {
 public:
  using State = typename N::StateType;
  using Factory = std::function<std::shared_ptr<N>()>;

  NotifierElement(ContainerCore& core, ProviderIdentity identity, Factory factory)
      : ElementBase(core, std::move(identity)), factory_(std::move(factory)) {}

  N& notifier() {
    valueOrThrow();
    return *notifier_;
  }

 protected:
  std::shared_ptr<const void> produce(Ref& ref) override {
    std::shared_ptr<N> created = factory_();
    if (!created) {
      throw ProviderError(name() + ": the notifier factory returned no notifier");
    }
    Notifier<State>& notifier = *created;
    notifier.attach(*this, ref);
    try {
      notifier.state_ = std::make_shared<State>(notifier.build(ref));
    } catch (...) {
      notifier.detach();
      throw;
    }
    notifier_ = std::move(created);
    return notifier.state_;
  }

  bool equalValues(const void* a, const void* b) const override {
    return valuesEqual(*static_cast<const State*>(a), *static_cast<const State*>(b));
  }

  void releaseState() override {
    if (notifier_) {
      static_cast<Notifier<State>&>(*notifier_).detach();
      if (ContainerCore* owner = core()) {
        owner->retire(std::move(notifier_));
      }
      notifier_.reset();
    }
  }

  bool hasInstanceChannel() const override { return true; }

 private:
  Factory factory_;
  std::shared_ptr<N> notifier_;
};

}  // namespace detail

template <class N>
class NotifierHandle;

// A provider whose state is held by a notifier of class N (derived from
// Notifier<State>). Reading it gives the state; notifier() gives the
// notifier, to call its methods:
//   inline const NotifierProvider<CounterNotifier> counterProvider{"counterProvider"};
//   container.read(counterProvider.notifier()).increment();
template <class N>
class NotifierProvider {
 public:
  using NotifierType = N;
  using State = typename N::StateType;
  using ValueType = State;
  using ElementType = detail::NotifierElement<N>;
  using Factory = std::function<std::shared_ptr<N>()>;
  static constexpr std::uint8_t channel = detail::kValueChannel;

  static_assert(std::derived_from<N, Notifier<State>>, "N must derive from Notifier<State>");

  explicit NotifierProvider(std::string name,
                            ProviderOptions options = {}) requires std::default_initializable<N>
      : NotifierProvider(
            std::move(name), [] { return std::make_shared<N>(); }, options) {}

  NotifierProvider(std::string name, Factory factory, ProviderOptions options = {})
      : def_(std::make_shared<const Definition>(
            Definition{std::move(name), options, std::move(factory)})),
        key_(def_, nullptr) {}

  // A notifier the app (or a test) must supply through overrideWith.
  static NotifierProvider mustOverride(std::string name, ProviderOptions options = {}) {
    std::string message = name;
    return NotifierProvider(
        std::move(name),
        [message]() -> std::shared_ptr<N> { throw ProviderNotOverriddenError(message); }, options);
  }

  NotifierHandle<N> notifier() const { return NotifierHandle<N>(*this); }

  const std::string& name() const { return def_->name; }
  const ProviderOptions& options() const { return def_->options; }
  const detail::ProviderKey& key() const { return key_; }

  // Container plumbing.
  NotifierProvider(detail::ProviderIdentity identity, Factory factory)
      : def_(std::make_shared<const Definition>(
            Definition{std::move(identity.name), identity.options, std::move(factory)})),
        key_(std::move(identity.key)) {}
  std::shared_ptr<detail::ElementBase> makeElement(detail::ContainerCore& core,
                                                   detail::ProviderIdentity identity) const {
    return std::make_shared<ElementType>(core, std::move(identity), def_->factory);
  }
  static const State& access(ElementType& element) {
    return *static_cast<const State*>(element.valueOrThrow());
  }

 private:
  struct Definition {
    std::string name;
    ProviderOptions options;
    Factory factory;
  };

  std::shared_ptr<const Definition> def_;
  detail::ProviderKey key_;
};

// The notifier of a NotifierProvider, as a readable handle. A provider that
// watches it is rebuilt when a new notifier replaces the old one (not when
// the state changes).
template <class N>
class NotifierHandle {
 public:
  using ElementType = detail::NotifierElement<N>;
  static constexpr std::uint8_t channel = detail::kInstanceChannel;

  explicit NotifierHandle(NotifierProvider<N> provider) : provider_(std::move(provider)) {}

  const std::string& name() const { return provider_.name(); }
  const ProviderOptions& options() const { return provider_.options(); }
  const detail::ProviderKey& key() const { return provider_.key(); }
  std::shared_ptr<detail::ElementBase> makeElement(detail::ContainerCore& core,
                                                   detail::ProviderIdentity identity) const {
    return provider_.makeElement(core, std::move(identity));
  }
  static N& access(ElementType& element) { return element.notifier(); }

 private:
  NotifierProvider<N> provider_;
};

namespace detail {

template <class N, class F>
typename NotifierProvider<N>::Factory notifierFactoryOf(F factory) {
  return [factory = std::move(factory)]() mutable -> std::shared_ptr<N> { return factory(); };
}

}  // namespace detail

// Replaces the notifier in one container, typically by a fake derived from N.
template <class N, class F>
requires std::is_invocable_v<F&> &&
    std::convertible_to<std::invoke_result_t<F&>, std::shared_ptr<N>>
        Override overrideWith(const NotifierProvider<N>& provider, F factory) {
  auto made = detail::notifierFactoryOf<N>(std::move(factory));
  return Override(provider.key(), false,
                  [made](detail::ContainerCore& core, detail::ProviderIdentity identity) {
                    return std::make_shared<detail::NotifierElement<N>>(core, std::move(identity),
                                                                        made);
                  });
}

namespace detail {

template <class N, class Arg>
struct FamilyTraits<NotifierProvider<N>, Arg> {
  using Builder = std::function<std::shared_ptr<N>(const Arg&)>;
  using Definition = FamilyDefinition<Builder>;

  static Builder defaultBuilder() requires std::constructible_from<N, const Arg&> {
    return [](const Arg& arg) { return std::make_shared<N>(arg); };
  }

  static typename NotifierProvider<N>::Factory factoryFor(std::shared_ptr<const Builder> builder,
                                                          Arg arg) {
    return [builder = std::move(builder), arg = std::move(arg)] { return (*builder)(arg); };
  }

  static NotifierProvider<N> member(const std::shared_ptr<const Definition>& family,
                                    ProviderIdentity identity, const Arg& arg) {
    std::shared_ptr<const Builder> builder(family, &family->builder);
    return NotifierProvider<N>(std::move(identity), factoryFor(std::move(builder), arg));
  }

  static ElementFactory familyFactory(Builder builder) {
    auto shared = std::make_shared<const Builder>(std::move(builder));
    return [shared](ContainerCore& core, ProviderIdentity identity) {
      const Arg& arg = static_cast<const ArgHolder<Arg>&>(*identity.key.arg()).value();
      auto factory = factoryFor(shared, arg);
      return std::make_shared<NotifierElement<N>>(core, std::move(identity), std::move(factory));
    };
  }
};

}  // namespace detail

}  // namespace pdv
