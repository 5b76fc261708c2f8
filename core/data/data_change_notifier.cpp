/*
 * Routes bare change events through one signal per resource, created when that resource is first
 * watched. Streams from watch() share the signal, while mergeEvents() ties several streams to one
 * subscription.
 */
#include "core/data/data_change_notifier.h"

namespace pdv {

EventStream mergeEvents(std::vector<EventStream> streams) {
  return [streams = std::move(streams)](std::function<void()> onEvent,
                                        std::function<void(std::exception_ptr)> onError) {
    auto parts = std::make_shared<std::vector<Subscription>>();
    for (const EventStream& stream : streams) {
      parts->push_back(stream(onEvent, onError));
    }
    return Subscription([parts] { parts->clear(); });
  };
}

void DataChangeNotifier::notify(ResourceType resource) {
  if (const auto& source = sources_[static_cast<std::size_t>(resource.position())]) {
    source->emit();
  }
}

void DataChangeNotifier::notifyAll() {
  for (ResourceType resource : ResourceType::values()) {
    notify(resource);
  }
}

EventStream DataChangeNotifier::watch(ResourceType resource) {
  auto& source = sources_[static_cast<std::size_t>(resource.position())];
  if (!source) {
    source = std::make_shared<Signal<void>>();
  }
  // Held weakly, so a stream kept longer than the notifier does not keep the signal alive;
  // listening then gives an empty Subscription. The error callback is dropped, since these signals
  // carry events only.
  std::weak_ptr<Signal<void>> weak = source;
  return [weak](std::function<void()> onEvent, std::function<void(std::exception_ptr)>) {
    if (auto signal = weak.lock()) {
      return signal->listen(std::move(onEvent));
    }
    return Subscription();
  };
}

}  // namespace pdv
