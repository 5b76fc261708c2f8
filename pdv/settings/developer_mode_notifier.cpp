/*
 * Holds one on/off value that starts as false and is then filled from the preferences store.
 * build() fetches the service and starts load() detached; load() yields to the loop before it
 * reads, and set() writes through the same preferences_. That pointer is null when the provider is
 * not overridden: load() then leaves false in place, and set() returns a failed task.
 */
#include "pdv/settings/developer_mode_notifier.h"

#include "core/logging/logger.h"
#include "core/providers/core_providers.h"
#include "core/store/preference_keys.h"

namespace pdv {

bool DeveloperModeNotifier::build(Ref& ref) {
  try {
    preferences_ = ref.read(preferencesServiceProvider);
  } catch (const ProviderNotOverriddenError&) {
    preferences_ = nullptr;
  }
  load().detach();
  return false;
}

Task<void> DeveloperModeNotifier::load() {
  // The state may only change once build() has returned.
  co_await guarded(yieldToLoop(), aliveGuard());
  if (!preferences_) {
    co_return;
  }
  try {
    setState(preferences_->store().get(PreferenceKeys::kDeveloperModeUnlocked).value_or(false));
  } catch (const std::exception& e) {
    createLogger("DeveloperMode")->warn("Developer mode unreadable: {}", e.what());
  }
}

// `previous` is taken before the state changes so the handler can restore it; the exception
// travels in the returned task and is not thrown at the call.
Task<void> DeveloperModeNotifier::set(bool value) {
  const bool previous = state();
  setState(value);
  try {
    if (!preferences_) {
      throw std::logic_error("DeveloperModeNotifier needs preferencesServiceProvider");
    }
    preferences_->store().setBool(PreferenceKeys::kDeveloperModeUnlocked.name, value);
  } catch (...) {
    // Shown only what a restart would show.
    setState(previous);
    return failed<void>(std::current_exception());
  }
  return ready();
}

const NotifierProvider<DeveloperModeNotifier> developerModeProvider{"developerModeProvider"};

}  // namespace pdv
