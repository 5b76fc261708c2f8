#pragma once

#include <functional>
#include <memory>
#include <unordered_map>

#include "base/providers/detail/container_core.h"
#include "base/providers/detail/provider_key.h"
#include "base/providers/detail/provider_operations.h"
#include "base/providers/provider_container.h"
#include "base/providers/provider_error.h"
#include "base/providers/provider_subscription.h"

typedef struct _GSource GSource;

namespace pdv {

// What a widget holds to follow providers: watch() returns a provider's
// value and subscribes to it, and any number of changes to the watched
// providers lead to one onChange call on the next main-loop iteration (a
// redraw per frame, not per change). The call is an idle source on the
// default main context, ahead of GTK's redraw.
class ProviderSubscriptionSet {
 public:
  ProviderSubscriptionSet(ProviderContainer& container, std::function<void()> onChange);
  ~ProviderSubscriptionSet();
  ProviderSubscriptionSet(const ProviderSubscriptionSet&) = delete;
  ProviderSubscriptionSet& operator=(const ProviderSubscriptionSet&) = delete;

  template <detail::ListenableHandle P>
  decltype(auto) watch(const P& provider) {
    std::shared_ptr<detail::ContainerCore> core = lockCore(provider.name());
    if (!subscriptions_.contains(provider.key())) {
      subscriptions_.emplace(provider.key(),
                             detail::listenProvider(
                                 *core, provider, [this](const auto&) { scheduleChange(); },
                                 [this](std::exception_ptr) { scheduleChange(); }, false));
    }
    return detail::readFresh(*core, provider);
  }

  // Stops following every provider (a pending onChange still runs).
  void clear() { subscriptions_.clear(); }
  std::size_t size() const { return subscriptions_.size(); }
  bool changePending() const { return source_ != nullptr; }

 private:
  std::shared_ptr<detail::ContainerCore> lockCore(const std::string& providerName) const;
  void scheduleChange();
  static int onIdle(void* data);

  std::weak_ptr<detail::ContainerCore> core_;
  std::function<void()> onChange_;
  std::unordered_map<detail::ProviderKey, ProviderSubscription, detail::ProviderKeyHash>
      subscriptions_;
  GSource* source_ = nullptr;
};

}  // namespace pdv
