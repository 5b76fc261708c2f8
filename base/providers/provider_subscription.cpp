#include "base/providers/provider_subscription.h"

#include "base/providers/detail/container_core.h"

namespace pdv {

void ProviderSubscription::cancel() noexcept {
  const std::uint64_t id = std::exchange(id_, 0);
  std::shared_ptr<detail::ElementBase> element = element_.lock();
  element_.reset();
  if (id == 0 || !element) {
    return;
  }
  if (detail::ContainerCore* core = element->core()) {
    core->removeListener(*element, id);
  }
}

bool ProviderSubscription::active() const {
  std::shared_ptr<detail::ElementBase> element = element_.lock();
  return id_ != 0 && element && element->core() != nullptr;
}

}  // namespace pdv
