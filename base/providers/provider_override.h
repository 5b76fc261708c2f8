#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "base/providers/detail/element.h"
#include "base/providers/detail/provider_key.h"

namespace pdv {

namespace detail {
using ElementFactory =
    std::function<std::shared_ptr<ElementBase>(ContainerCore&, ProviderIdentity)>;
}

// One binding in a container's override list, made by overrideWith or
// overrideWithValue next to the provider kind it applies to. It replaces how
// the provider (one family member, or every member of a family) is built in
// that container; the provider keeps its name, scope and identity.
class Override {
 public:
  Override(detail::ProviderKey target, bool wholeFamily, detail::ElementFactory factory)
      : target_(std::move(target)), wholeFamily_(wholeFamily), factory_(std::move(factory)) {}

  const detail::ProviderKey& target() const { return target_; }
  bool wholeFamily() const { return wholeFamily_; }
  const detail::ElementFactory& factory() const { return factory_; }

 private:
  detail::ProviderKey target_;
  bool wholeFamily_;
  detail::ElementFactory factory_;
};

}  // namespace pdv
