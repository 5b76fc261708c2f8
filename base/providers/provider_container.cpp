#include "base/providers/provider_container.h"

#include <glib.h>

namespace pdv {

ProviderContainer::ProviderContainer(std::vector<Override> overrides)
    : core_(std::make_shared<detail::ContainerCore>(*this, std::move(overrides))) {}

ProviderContainer::~ProviderContainer() {
  if (std::exception_ptr error = core_->disposeAll()) {
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& e) {
      g_warning("Provider onDispose failed while the container was destroyed: %s", e.what());
    } catch (...) {
      g_warning("Provider onDispose failed while the container was destroyed");
    }
  }
}

void ProviderContainer::dispose() {
  if (std::exception_ptr error = core_->disposeAll()) {
    std::rethrow_exception(error);
  }
}

}  // namespace pdv
