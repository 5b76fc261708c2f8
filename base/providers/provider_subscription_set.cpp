#include "base/providers/provider_subscription_set.h"

#include <glib.h>

#include <utility>

#include "base/async/unhandled_error.h"

namespace pdv {

ProviderSubscriptionSet::ProviderSubscriptionSet(ProviderContainer& container,
                                                 std::function<void()> onChange)
    : core_(container.weakCore()), onChange_(std::move(onChange)) {}

ProviderSubscriptionSet::~ProviderSubscriptionSet() {
  subscriptions_.clear();
  if (source_ != nullptr) {
    g_source_destroy(source_);
    g_source_unref(source_);
  }
}

std::shared_ptr<detail::ContainerCore> ProviderSubscriptionSet::lockCore(
    const std::string& providerName) const {
  std::shared_ptr<detail::ContainerCore> core = core_.lock();
  if (!core) {
    throw ProviderError("ProviderSubscriptionSet outlived its container; cannot watch " +
                        providerName);
  }
  return core;
}

void ProviderSubscriptionSet::scheduleChange() {
  if (source_ != nullptr) {
    return;
  }
  source_ = g_idle_source_new();
  // Before GDK's redraw (G_PRIORITY_HIGH_IDLE + 20), so the widget updates
  // land in the frame being drawn.
  g_source_set_priority(source_, G_PRIORITY_HIGH_IDLE + 10);
  g_source_set_callback(source_, &ProviderSubscriptionSet::onIdle, this, nullptr);
  g_source_attach(source_, nullptr);
}

int ProviderSubscriptionSet::onIdle(void* data) {
  auto* self = static_cast<ProviderSubscriptionSet*>(data);
  g_source_unref(self->source_);
  self->source_ = nullptr;
  // Last: the callback may destroy this set (a widget going away).
  if (self->onChange_) {
    std::function<void()> callback = self->onChange_;
    try {
      callback();
    } catch (...) {
      reportUnhandledTaskError(std::current_exception());
    }
  }
  return G_SOURCE_REMOVE;
}

}  // namespace pdv
