#include "base/providers/provider_container.h"

#include "base/async/unhandled_error.h"

namespace pdv {

ProviderContainer::ProviderContainer(std::vector<Override> overrides)
    : core_(std::make_shared<detail::ContainerCore>(*this, std::move(overrides))) {}

ProviderContainer::~ProviderContainer() {
  if (std::exception_ptr error = core_->disposeAll()) {
    reportUnhandledTaskError(error);
  }
}

void ProviderContainer::dispose() {
  if (std::exception_ptr error = core_->disposeAll()) {
    std::rethrow_exception(error);
  }
}

}  // namespace pdv
