#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "base/async/subscription.h"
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
#include "base/providers/stream_source.h"

namespace pdv {

namespace detail {

template <class T>
class StreamElement final : public ElementBase {
 public:
  using Value = AsyncValue<T>;
  using Builder = std::function<StreamSource<T>(Ref&)>;

  StreamElement(ContainerCore& core, ProviderIdentity identity,
                std::shared_ptr<const Builder> builder)
      : ElementBase(core, std::move(identity)), builder_(std::move(builder)) {}
  StreamElement(ContainerCore& core, ProviderIdentity identity, Value fixed)
      : ElementBase(core, std::move(identity)),
        fixed_(std::make_shared<const Value>(std::move(fixed))) {}

 protected:
  std::shared_ptr<const void> produce(Ref& ref) override {
    if (fixed_) {
      return fixed_;
    }
    const auto* previous = static_cast<const Value*>(refreshSource());
    try {
      StreamSource<T> source = (*builder_)(ref);
      std::weak_ptr<ElementBase> weak = weak_from_this();
      const std::uint64_t build = generation();
      subscription_ =
          source.listen([weak, build](const T& value) { deliver(weak, build, Value::data(value)); },
                        [weak, build](std::exception_ptr error) {
                          deliver(weak, build, Value::failure(std::move(error)));
                        });
      source_.emplace(std::move(source));
    } catch (...) {
      return std::make_shared<const Value>(Value::failure(std::current_exception()));
    }
    return std::make_shared<const Value>(previous != nullptr ? previous->refreshing()
                                                             : Value::loading());
  }

  bool equalValues(const void* a, const void* b) const override {
    return valuesEqual(*static_cast<const Value*>(a), *static_cast<const Value*>(b));
  }

  void releaseState() override {
    subscription_.cancel();
    source_.reset();
  }

 private:
  static void deliver(const std::weak_ptr<ElementBase>& weak, std::uint64_t build, Value value) {
    std::shared_ptr<ElementBase> self = weak.lock();
    if (!self || self->generation() != build || self->core() == nullptr) {
      return;
    }
    try {
      self->core()->publish(*self, std::make_shared<const Value>(std::move(value)),
                            ContainerCore::Publish::compare);
    } catch (...) {
      reportUnhandledTaskError(std::current_exception());
    }
  }

  std::shared_ptr<const Builder> builder_;
  std::shared_ptr<const Value> fixed_;
  std::optional<StreamSource<T>> source_;
  Subscription subscription_;
};

}  // namespace detail

// A provider fed by a stream of events, read as AsyncValue<T>: loading until
// the first event, then data with each event (or error, from a source that
// reports them). The subscription lives as long as the provider's state:
//   inline const StreamProvider<int> queueSizeProvider{
//       "queueSizeProvider",
//       [](Ref& ref) -> StreamSource<int> { return ref.watch(queueProvider)->sizeValue(); }};
template <class T>
class StreamProvider {
 public:
  using ValueType = AsyncValue<T>;
  using ElementType = detail::StreamElement<T>;
  using Builder = std::function<StreamSource<T>(Ref&)>;
  static constexpr std::uint8_t channel = detail::kValueChannel;

  StreamProvider(std::string name, Builder builder, ProviderOptions options = {})
      : def_(std::make_shared<const Definition>(
            Definition{std::move(name), options, std::move(builder)})),
        key_(def_, nullptr) {}

  static StreamProvider mustOverride(std::string name, ProviderOptions options = {}) {
    std::string message = name;
    return StreamProvider(
        std::move(name),
        [message](Ref&) -> StreamSource<T> { throw ProviderNotOverriddenError(message); }, options);
  }

  const std::string& name() const { return def_->name; }
  const ProviderOptions& options() const { return def_->options; }
  const detail::ProviderKey& key() const { return key_; }

  // Container plumbing.
  StreamProvider(detail::ProviderIdentity identity, Builder builder)
      : def_(std::make_shared<const Definition>(
            Definition{std::move(identity.name), identity.options, std::move(builder)})),
        key_(std::move(identity.key)) {}
  std::shared_ptr<detail::ElementBase> makeElement(detail::ContainerCore& core,
                                                   detail::ProviderIdentity identity) const {
    return std::make_shared<ElementType>(core, std::move(identity),
                                         std::shared_ptr<const Builder>(def_, &def_->builder));
  }
  static const AsyncValue<T>& access(ElementType& element) {
    return *static_cast<const AsyncValue<T>*>(element.valueOrThrow());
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

template <class T>
Override overrideWithValue(const StreamProvider<T>& provider, AsyncValue<T> value) {
  return Override(
      provider.key(), false,
      [value = std::move(value)](detail::ContainerCore& core, detail::ProviderIdentity identity) {
        return std::make_shared<detail::StreamElement<T>>(core, std::move(identity), value);
      });
}

template <class T, class F>
requires std::is_invocable_r_v<StreamSource<T>, F&, Ref&> Override
overrideWith(const StreamProvider<T>& provider, F builder) {
  auto shared = std::make_shared<const typename StreamProvider<T>::Builder>(std::move(builder));
  return Override(provider.key(), false,
                  [shared](detail::ContainerCore& core, detail::ProviderIdentity identity) {
                    return std::make_shared<detail::StreamElement<T>>(core, std::move(identity),
                                                                      shared);
                  });
}

namespace detail {

template <class T, class Arg>
struct FamilyTraits<StreamProvider<T>, Arg> {
  using Builder = std::function<StreamSource<T>(Ref&, const Arg&)>;
  using Definition = FamilyDefinition<Builder>;

  static typename StreamProvider<T>::Builder bind(std::shared_ptr<const Builder> builder, Arg arg) {
    return [builder = std::move(builder), arg = std::move(arg)](Ref& ref) {
      return (*builder)(ref, arg);
    };
  }

  static StreamProvider<T> member(const std::shared_ptr<const Definition>& family,
                                  ProviderIdentity identity, const Arg& arg) {
    std::shared_ptr<const Builder> builder(family, &family->builder);
    return StreamProvider<T>(std::move(identity), bind(std::move(builder), arg));
  }

  static ElementFactory familyFactory(Builder builder) {
    auto shared = std::make_shared<const Builder>(std::move(builder));
    return [shared](ContainerCore& core, ProviderIdentity identity) {
      const Arg& arg = static_cast<const ArgHolder<Arg>&>(*identity.key.arg()).value();
      auto bound = std::make_shared<const typename StreamProvider<T>::Builder>(bind(shared, arg));
      return std::make_shared<StreamElement<T>>(core, std::move(identity), std::move(bound));
    };
  }
};

}  // namespace detail

}  // namespace pdv
