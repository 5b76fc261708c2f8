/*
 * Starts with compact chips, then swaps in the stored choice from a callback posted to the main
 * context. setEnabled shows a new choice before writing it and rolls back if the write throws.
 */
#include "pdv/order/compact_payment_chips_notifier.h"

#include "base/async/main_context.h"
#include "core/providers/core_providers.h"
#include "core/store/preference_keys.h"

namespace pdv {

bool CompactPaymentChipsNotifier::build(Ref& ref) {
  *disposed_ = false;
  // The callbacks hold the flag itself, so they can read it without going through the notifier.
  std::shared_ptr<bool> disposed = disposed_;
  ref.onDispose([disposed] { *disposed = true; });
  // The read must not change the state inside this build.
  AliveToken::Guard guard = aliveGuard();
  postToMainContext([this, guard, disposed] {
    // Both checks come before load(), which uses members of the notifier.
    if (guard.alive() && !*disposed) {
      load();
    }
  });
  return true;
}

void CompactPaymentChipsNotifier::load() {
  const std::shared_ptr<PreferencesService> preferences = ref().read(preferencesServiceProvider);
  const std::optional<bool> stored = preferences->store().get(PreferenceKeys::kCompactPaymentChips);
  // With nothing stored, the value from build stays.
  if (!*disposed_ && stored) {
    setState(*stored);
  }
}

Task<void> CompactPaymentChipsNotifier::setEnabled(bool enabled) {
  const bool previous = state();
  setState(enabled);
  try {
    const std::shared_ptr<PreferencesService> preferences = ref().read(preferencesServiceProvider);
    preferences->store().setBool(PreferenceKeys::kCompactPaymentChips.name, enabled);
  } catch (...) {
    // The screen keeps showing what is stored.
    setState(previous);
    // The error is handed over in the returned task instead of being thrown at the caller.
    return failed<void>(std::current_exception());
  }
  return ready();
}

}  // namespace pdv
