/*
 * Holds the chosen store as provider state and mirrors its id into preferences: setStore() and
 * clear() change both, while restore() matches the stored id against the caller's stores.
 */
#include "pdv/session/active_store_notifier.h"

#include <stdexcept>

#include "core/providers/core_providers.h"

namespace pdv {

std::optional<AuthStore> ActiveStoreNotifier::build(Ref& ref) {
  // Without overridden preferences the notifier still builds: restore() then finds nothing, while
  // setStore() and clear() throw.
  try {
    preferences_ = ref.read(preferencesServiceProvider);
  } catch (const ProviderNotOverriddenError&) {
    preferences_ = nullptr;
  }
  return std::nullopt;
}

Task<std::optional<AuthStore>> ActiveStoreNotifier::restore(std::vector<AuthStore> stores) {
  if (stores.empty() || !preferences_) {
    return ready(std::optional<AuthStore>());
  }
  const std::optional<std::string> stored = preferences_->getActiveStoreId();
  if (!stored) {
    return ready(std::optional<AuthStore>());
  }
  for (const AuthStore& store : stores) {
    // With "b" stored and stores a and b given, the second becomes the value; an id that matches
    // none stays stored.
    if (store.id == *stored) {
      setState(store);
      return ready(std::optional<AuthStore>(store));
    }
  }
  return ready(std::optional<AuthStore>());
}

Task<void> ActiveStoreNotifier::setStore(AuthStore store) {
  // Copied first, because store is moved from in the next step.
  const std::string id = store.id;
  setState(std::move(store));
  if (!preferences_) {
    throw std::logic_error("ActiveStoreNotifier needs preferencesServiceProvider");
  }
  preferences_->saveActiveStoreId(id);
  co_return;
}

Task<void> ActiveStoreNotifier::autoSelect(AuthStore store) {
  Task<void> set = setStore(std::move(store));
  co_await std::move(set);
}

Task<void> ActiveStoreNotifier::clear() {
  setState(std::nullopt);
  if (!preferences_) {
    throw std::logic_error("ActiveStoreNotifier needs preferencesServiceProvider");
  }
  preferences_->clearActiveStoreId();
  co_return;
}

const NotifierProvider<ActiveStoreNotifier> activeStoreNotifierProvider{
    "activeStoreNotifierProvider"};

}  // namespace pdv
