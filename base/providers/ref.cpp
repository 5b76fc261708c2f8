#include "base/providers/ref.h"

#include <string>

namespace pdv {

std::shared_ptr<detail::ElementBase> Ref::mountedElement(const char* operation) const {
  std::shared_ptr<detail::ElementBase> element = element_.lock();
  if (!element || element->core() == nullptr) {
    throw ProviderError(std::string("ref.") + operation + " on a provider whose container is gone");
  }
  if (element->generation() != generation_) {
    throw ProviderError(std::string("ref.") + operation + " on " + element->name() +
                        " after the state it belonged to was disposed");
  }
  return element;
}

void Ref::onDispose(std::function<void()> fn) {
  std::shared_ptr<detail::ElementBase> element = element_.lock();
  if (!element || element->core() == nullptr) {
    fn();
    return;
  }
  element->core()->addDisposer(*element, generation_, std::move(fn));
}

void Ref::invalidateSelf() {
  std::shared_ptr<detail::ElementBase> element = element_.lock();
  if (!element || element->core() == nullptr || element->generation() != generation_) {
    return;
  }
  element->core()->invalidate(*element);
}

bool Ref::mounted() const {
  std::shared_ptr<detail::ElementBase> element = element_.lock();
  return element && element->core() != nullptr && element->generation() == generation_;
}

ProviderContainer& Ref::container() const {
  return mountedElement("container")->core()->owner();
}

}  // namespace pdv
