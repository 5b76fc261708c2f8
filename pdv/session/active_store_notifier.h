#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "base/providers/providers.h"
#include "core/models/auth/auth_user.h"
#include "core/store/preferences_service.h"

namespace pdv {

// The store this terminal works for; none on every creation. The chosen
// store's id is kept under "active_store_id" so the next start can choose it
// again. A preferences failure reaches the caller after the value changed.
class ActiveStoreNotifier : public Notifier<std::optional<AuthStore>> {
 public:
  std::optional<AuthStore> build(Ref& ref) override;

  // The first store of `stores` with the stored id becomes the value and is
  // returned; otherwise nothing, and the value stays.
  Task<std::optional<AuthStore>> restore(std::vector<AuthStore> stores);
  Task<void> setStore(AuthStore store);
  // The same as setStore; used when the user has exactly one store.
  Task<void> autoSelect(AuthStore store);
  // No store, and the stored id removed.
  Task<void> clear();

 private:
  std::shared_ptr<PreferencesService> preferences_;
};

extern const NotifierProvider<ActiveStoreNotifier> activeStoreNotifierProvider;

}  // namespace pdv
