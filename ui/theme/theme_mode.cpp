/*
 * Holds the theme mode and the low-end flag as observable state. Setters publish first and store
 * afterwards, rolling back if storing throws.
 */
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
  // Only 0 to 2 are ThemeMode values; a missing or other number, such as 3, leaves the current
  // mode.
  if (stored && *stored >= 0 && *stored <= 2) {
    self->setState(static_cast<ThemeMode>(*stored));
  }
}

Task<void> ThemeModeNotifier::setThemeMode(ThemeMode mode) {
  const ThemeMode previous = state();
  setState(mode);
  try {
    ref().read(preferencesStoreProvider)->setInt(kPreferenceKey, static_cast<int>(mode));
  } catch (...) {
    // What is on screen stays what a restart would show.
    setState(previous);
    return failed<void>(std::current_exception());
  }
  return ready();
}

Task<void> ThemeModeNotifier::toggleTheme() {
  // The system mode turns dark even when the desktop already shows dark.
  return setThemeMode(state() == ThemeMode::dark ? ThemeMode::light : ThemeMode::dark);
}

void ThemeModeNotifier::desktopPreferenceChanged() {
  if (state() == ThemeMode::system) {
    // The state stays system, so listeners must be told explicitly.
    notifyChanged();
  }
}

bool LowEndModeNotifier::build(Ref& ref) {
  return ref.read(performanceConfigServiceProvider)->lowEndMode();
}

Task<void> LowEndModeNotifier::setEnabled(bool enabled) {
  const bool previous = state();
  setState(enabled);
  auto service = ref().read(performanceConfigServiceProvider);
  AliveToken::Guard alive = aliveGuard();
  std::exception_ptr failure;
  try {
    co_await service->setLowEndMode(enabled);
  } catch (...) {
    // Kept for after the handler, where the rollback is decided.
    failure = std::current_exception();
  }
  if (failure) {
    // Rolls back only its own value: if setEnabled(true) fails after a later call published false,
    // that false stays.
    if (alive.alive() && state() == enabled) {
      setState(previous);
    }
    std::rethrow_exception(failure);
  }
}

}  // namespace pdv
