#pragma once

#include <memory>

#include "base/providers/providers.h"
#include "core/store/preferences_service.h"

namespace pdv {

// The switch that unlocks the developer tools of the settings page, kept
// under "developer_mode_unlocked". False until the stored value is loaded.
class DeveloperModeNotifier : public Notifier<bool> {
 public:
  bool build(Ref& ref) override;
  // The state changes at once; a failed write puts the previous state back
  // and reaches the caller.
  Task<void> set(bool value);

 private:
  Task<void> load();
  std::shared_ptr<PreferencesService> preferences_;
};

extern const NotifierProvider<DeveloperModeNotifier> developerModeProvider;

}  // namespace pdv
