#pragma once

#include <exception>
#include <type_traits>

#include "base/providers/providers.h"
#include "core/logging/logger.h"

namespace pdv {

// Watches `provider`, answering `fallback` when it cannot be built: the
// chrome shows a neutral form for a missing source instead of failing the
// whole page (a session-less container in screen tests, a service that is
// not bound yet).
template <class P, class T>
std::decay_t<T> watchOr(ProviderSubscriptionSet& watches, const P& provider, T fallback) {
  try {
    return watches.watch(provider);
  } catch (const std::exception& e) {
    createLogger("Chrome")->debug("{} unavailable: {}", provider.name(), e.what());
    return fallback;
  }
}

// The value of an asynchronous source, or `fallback` while it loads or after
// it failed.
template <class P, class T>
std::decay_t<T> watchValueOr(ProviderSubscriptionSet& watches, const P& provider, T fallback) {
  try {
    const auto& value = watches.watch(provider);
    if (value.hasValue()) {
      return value.value();
    }
  } catch (const std::exception& e) {
    createLogger("Chrome")->debug("{} unavailable: {}", provider.name(), e.what());
  }
  return fallback;
}

}  // namespace pdv
