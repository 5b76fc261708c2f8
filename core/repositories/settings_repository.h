#pragma once
// The terminal's order-screen settings document, kept as JSON text under
// "app_settings" in the preferences. Local only; nothing is announced.
// The preferences are written through before a call returns, so the calls
// are plain synchronous ones.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/time/clock.h"
#include "core/models/settings/settings_model.h"
#include "core/store/preferences_store.h"

namespace pdv {

class SettingsRepository {
 public:
  static constexpr std::string_view kKey = "app_settings";

  SettingsRepository(std::shared_ptr<PreferencesStore> preferences, const Clock& deviceClock);

  // The cached document; on first use the stored one, or the defaults
  // written for the first time. DatabaseException QUERY_FAILED when the
  // stored text is not a readable document (it is never overwritten).
  SettingsModel getSettings();

  // Each setter: DatabaseException SAVE_FAILED, leaving text and cache as
  // they were.
  void setFilterSettings(OrderFilterSettings filterSettings);
  void setAdditionPrintTargets(bool printOrder, bool printProduction);
  void setAutoAcceptOrders(bool value);
  void setAutoAcceptHolds(std::vector<std::string> categoryIds,
                          std::vector<std::string> paymentIds);
  void setAutoAcceptPrintTargets(bool printOrder, bool printProduction);
  void setAutoAcceptTableOrders(AutoAcceptTableOrderSettings settings);

 private:
  void save(SettingsModel::Changes changes);
  void persist(const SettingsModel& document);

  std::shared_ptr<PreferencesStore> preferences_;
  const Clock& clock_;
  std::optional<SettingsModel> cached_;
};

}  // namespace pdv
