#pragma once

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
#include "base/providers/provider_error.h"
#include "base/providers/provider_options.h"
#include "base/providers/provider_override.h"
#include "base/providers/ref.h"

namespace pdv {

namespace detail {

template <class T>
std::shared_ptr<const T> makeValue(auto&& produceValue) {
  if constexpr (std::is_move_constructible_v<T>) {
    return std::make_shared<const T>(produceValue());
  } else {
    // Built in place: the builder's prvalue initialises the object directly.
    return std::shared_ptr<const T>(new T(produceValue()));
  }
}

template <class T>
class ValueElement final : public ElementBase {
 public:
  using Producer = std::function<std::shared_ptr<const T>(Ref&)>;

  ValueElement(ContainerCore& core, ProviderIdentity identity, Producer producer)
      : ElementBase(core, std::move(identity)), producer_(std::move(producer)) {}

 protected:
  std::shared_ptr<const void> produce(Ref& ref) override { return producer_(ref); }
  bool equalValues(const void* a, const void* b) const override {
    return valuesEqual(*static_cast<const T*>(a), *static_cast<const T*>(b));
  }

 private:
  Producer producer_;
};

}  // namespace detail

// A value computed on first read by its builder and kept until it is
// disposed. Declare providers at namespace scope:
//   inline const Provider<int> answerProvider{"answerProvider", [](Ref&) { return 42; }};
// Copies share the identity of the declaration they were copied from.
template <class T>
class Provider {
 public:
  using ValueType = T;
  using ElementType = detail::ValueElement<T>;
  using Builder = std::function<T(Ref&)>;
  static constexpr std::uint8_t channel = detail::kValueChannel;

  Provider(std::string name, Builder builder, ProviderOptions options = {})
      : def_(std::make_shared<const Definition>(
            Definition{std::move(name), options, producerOf(std::move(builder))})),
        key_(def_, nullptr) {}

  // A provider without a default: reading it in a container that does not
  // override it throws ProviderNotOverriddenError naming it.
  static Provider mustOverride(std::string name, ProviderOptions options = {}) {
    std::string message = name;
    return Provider(
        std::move(name), [message](Ref&) -> T { throw ProviderNotOverriddenError(message); },
        options);
  }

  const std::string& name() const { return def_->name; }
  const ProviderOptions& options() const { return def_->options; }
  const detail::ProviderKey& key() const { return key_; }

  // Container plumbing.
  Provider(detail::ProviderIdentity identity, typename ElementType::Producer producer)
      : def_(std::make_shared<const Definition>(
            Definition{std::move(identity.name), identity.options, std::move(producer)})),
        key_(std::move(identity.key)) {}
  std::shared_ptr<detail::ElementBase> makeElement(detail::ContainerCore& core,
                                                   detail::ProviderIdentity identity) const {
    return std::make_shared<ElementType>(core, std::move(identity), def_->producer);
  }
  static const T& access(ElementType& element) {
    return *static_cast<const T*>(element.valueOrThrow());
  }
  static typename ElementType::Producer producerOf(Builder builder) {
    return [builder = std::move(builder)](Ref& ref) {
      return detail::makeValue<T>([&]() -> T { return builder(ref); });
    };
  }

 private:
  struct Definition {
    std::string name;
    ProviderOptions options;
    typename ElementType::Producer producer;
  };

  std::shared_ptr<const Definition> def_;
  detail::ProviderKey key_;
};

// Binds a provider to a fixed value in one container.
template <class T>
Override overrideWithValue(const Provider<T>& provider, std::type_identity_t<T> value) {
  auto shared = std::make_shared<const T>(std::move(value));
  return Override(provider.key(), false,
                  [shared](detail::ContainerCore& core, detail::ProviderIdentity identity) {
                    return std::make_shared<detail::ValueElement<T>>(
                        core, std::move(identity), [shared](Ref&) { return shared; });
                  });
}

// Replaces a provider's builder in one container.
template <class T, class F>
requires std::is_invocable_r_v<T, F&, Ref&> Override overrideWith(const Provider<T>& provider,
                                                                  F builder) {
  auto producer = Provider<T>::producerOf(typename Provider<T>::Builder(std::move(builder)));
  return Override(provider.key(), false,
                  [producer](detail::ContainerCore& core, detail::ProviderIdentity identity) {
                    return std::make_shared<detail::ValueElement<T>>(core, std::move(identity),
                                                                     producer);
                  });
}

namespace detail {

template <class T, class Arg>
struct FamilyTraits<Provider<T>, Arg> {
  using Builder = std::function<T(Ref&, const Arg&)>;
  using Definition = FamilyDefinition<Builder>;

  static typename ValueElement<T>::Producer producerFor(std::shared_ptr<const Builder> builder,
                                                        Arg arg) {
    return [builder = std::move(builder), arg = std::move(arg)](Ref& ref) {
      return makeValue<T>([&]() -> T { return (*builder)(ref, arg); });
    };
  }

  static Provider<T> member(const std::shared_ptr<const Definition>& family,
                            ProviderIdentity identity, const Arg& arg) {
    std::shared_ptr<const Builder> builder(family, &family->builder);
    return Provider<T>(std::move(identity), producerFor(std::move(builder), arg));
  }

  static ElementFactory familyFactory(Builder builder) {
    auto shared = std::make_shared<const Builder>(std::move(builder));
    return [shared](ContainerCore& core, ProviderIdentity identity) {
      const Arg& arg = static_cast<const ArgHolder<Arg>&>(*identity.key.arg()).value();
      auto producer = producerFor(shared, arg);
      return std::make_shared<ValueElement<T>>(core, std::move(identity), std::move(producer));
    };
  }
};

}  // namespace detail

}  // namespace pdv
