#include "ui/theme/theme_mode.h"

#include "ui/app/ui_providers.h"

namespace pdv {

ThemeMode ThemeModeNotifier::build(Ref&) {
  loadStored(this, aliveGuard()).detach();
  return ThemeMode::light;
}

Task<void> ThemeModeNotifier::loadStored(ThemeModeNotifier* self, AliveToken::Guard alive) {
  co_await guarded(yieldToLoop(), alive);
  auto stored = self->ref().read(preferencesStoreProvider)->getInt(kPreferenceKey);
  if (stored && *stored >= 0 && *stored <= 2) {
    self->setState(static_cast<ThemeMode>(*stored));
  }
}

Task<void> ThemeModeNotifier::setThemeMode(ThemeMode mode) {
  setState(mode);
  ref().read(preferencesStoreProvider)->setInt(kPreferenceKey, static_cast<int>(mode));
  return ready();
}

Task<void> ThemeModeNotifier::toggleTheme() {
  return setThemeMode(state() == ThemeMode::dark ? ThemeMode::light : ThemeMode::dark);
}

bool LowEndModeNotifier::build(Ref& ref) {
  return ref.read(performanceConfigServiceProvider)->lowEndMode();
}

Task<void> LowEndModeNotifier::setEnabled(bool enabled) {
  setState(enabled);
  auto service = ref().read(performanceConfigServiceProvider);
  co_await service->setLowEndMode(enabled);
}

}  // namespace pdv
