#pragma once
// The order-screen settings document for the screens: loaded once, written
// through the repository by the settings page and republished after every
// change. A failed write fails the setter's task and leaves the last stored
// document in place (the failed state only when nothing was ever loaded).

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/providers/providers.h"
#include "core/models/settings/settings_model.h"
#include "core/repositories/settings_repository.h"

namespace pdv {

extern const Provider<std::shared_ptr<SettingsRepository>> settingsRepositoryProvider;

class SettingsNotifier : public Notifier<AsyncValue<SettingsModel>> {
 public:
  AsyncValue<SettingsModel> build(Ref& ref) override;

  Task<void> setAutoAcceptOrders(bool value);
  Task<void> setAutoAcceptHolds(std::vector<std::string> categoryIds,
                                std::vector<std::string> paymentIds);
  Task<void> setAutoAcceptPrintTargets(bool printOrder, bool printProduction);
  Task<void> setAutoAcceptTableOrders(AutoAcceptTableOrderSettings settings);
  Task<void> setAdditionPrintTargets(bool printOrder, bool printProduction);
  Task<void> setFilterSettings(OrderFilterSettings settings);

 private:
  Task<void> loadSettings();
  template <class Write>
  Task<void> writeThenReload(Write write);

  std::shared_ptr<SettingsRepository> repository_;
  bool disposed_ = false;
};

extern const NotifierProvider<SettingsNotifier> settingsNotifierProvider;
// The loaded document; none while loading or after a failure.
extern const Provider<std::optional<SettingsModel>> currentSettingsProvider;
extern const Provider<std::optional<OrderFilterSettings>> filterSettingsProvider;
extern const Provider<std::optional<AutoAcceptTableOrderSettings>> autoAcceptTableOrdersProvider;
// Read once when first watched; kept until invalidated.
extern const Provider<bool> balconyFinishNowProvider;
extern const Provider<bool> confirmBeforeFinishProvider;

}  // namespace pdv
