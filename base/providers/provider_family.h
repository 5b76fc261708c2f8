#pragma once

#include <memory>
#include <string>
#include <utility>

#include "base/providers/detail/family_traits.h"
#include "base/providers/detail/provider_key.h"
#include "base/providers/provider_options.h"
#include "base/providers/provider_override.h"

namespace pdv {

// Providers of one kind keyed by an argument: family(arg) is the provider
// for that argument, and two calls with equal arguments (by == and hash) are
// the same provider. Kind is Provider<T>, NotifierProvider<N>,
// FutureProvider<T> or StreamProvider<T>; the builder also takes the
// argument:
//   inline const ProviderFamily<Provider<int>, std::string> lengthProvider{
//       "lengthProvider", [](Ref&, const std::string& s) { return int(s.size()); }};
// A notifier family without a builder constructs N from the argument.
template <class Kind, class Arg>
class ProviderFamily {
  using Traits = detail::FamilyTraits<Kind, Arg>;

 public:
  using KindType = Kind;
  using ArgType = Arg;
  using Builder = typename Traits::Builder;

  ProviderFamily(std::string name, Builder builder, ProviderOptions options = {})
      : def_(std::make_shared<const Definition>(
            Definition{std::move(name), options, std::move(builder)})) {}

  explicit ProviderFamily(std::string name, ProviderOptions options = {}) requires requires {
    Traits::defaultBuilder();
  } : ProviderFamily(std::move(name), Traits::defaultBuilder(), options) {
  }

  Kind operator()(Arg arg) const {
    auto holder = std::make_shared<const detail::ArgHolder<Arg>>(std::move(arg));
    std::string memberName = def_->name + "(" + holder->describe() + ")";
    detail::ProviderIdentity identity{detail::ProviderKey(def_, holder), std::move(memberName),
                                      def_->options};
    return Traits::member(def_, std::move(identity), holder->value());
  }

  const std::string& name() const { return def_->name; }
  const ProviderOptions& options() const { return def_->options; }
  // Container plumbing: the key shared by all members, without argument.
  detail::ProviderKey familyKey() const { return detail::ProviderKey(def_, nullptr); }

 private:
  using Definition = detail::FamilyDefinition<Builder>;
  std::shared_ptr<const Definition> def_;
};

// Replaces how every member of a family is built in one container (a single
// member is overridden through overrideWith(family(arg), ...)).
template <class Kind, class Arg>
Override overrideWith(const ProviderFamily<Kind, Arg>& family,
                      typename ProviderFamily<Kind, Arg>::Builder builder) {
  return Override(family.familyKey(), true,
                  detail::FamilyTraits<Kind, Arg>::familyFactory(std::move(builder)));
}

}  // namespace pdv
