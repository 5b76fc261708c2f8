/*
 * Connects three printing preferences to providers. The remote printing switch is a notifier that
 * build fills from the store and setEnabled changes, while the prompt mode and the ask-after-order
 * flag are futures that read the preferences service. A failed read of the switch is logged and
 * counts as off; the two futures have no such fallback.
 */
#include "pdv/printing/remote_print_settings_notifier.h"

#include <exception>

#include "core/logging/logger.h"
#include "core/providers/core_providers.h"
#include "core/store/preference_keys.h"

namespace pdv {

bool RemotePrintSettingsNotifier::build(Ref& ref) {
  bool enabled = false;
  try {
    const auto preferences = ref.read(preferencesServiceProvider);
    enabled = preferences->store().get(PreferenceKeys::kRemotePrintReceiveEnabled).value_or(false);
  } catch (const std::exception& error) {
    createLogger("RemotePrint")
        ->warn("Remote print setting unreadable; keeping it off: {}", error.what());
    enabled = false;
  }
  // The preferences are read synchronously, so the first read has ended here.
  loaded_.complete();
  // Reached after a failed read as well, so whoever waits on loaded() is released in both cases.
  return enabled;
}

void RemotePrintSettingsNotifier::setEnabled(bool enabled) {
  // The state changes before the write, so listeners do not wait for storage; a write that throws
  // does not undo it.
  setState(enabled);
  ref()
      .read(preferencesServiceProvider)
      ->store()
      .setBool(PreferenceKeys::kRemotePrintReceiveEnabled.name, enabled);
}

const NotifierProvider<RemotePrintSettingsNotifier> remotePrintEnabledProvider{
    "remotePrintEnabledProvider", [] { return std::make_shared<RemotePrintSettingsNotifier>(); }};

namespace {

Task<PrintPromptMode> readPrintPromptMode(Ref ref) {
  co_return loadPrintPromptMode(*ref.read(preferencesServiceProvider));
}

Task<bool> readAskToPrintAfterOrder(Ref ref) {
  co_return ref.read(preferencesServiceProvider)->getAskToPrintAfterOrder();
}

}  // namespace

const FutureProvider<PrintPromptMode> printPromptModeProvider{"printPromptModeProvider",
                                                              &readPrintPromptMode};
const FutureProvider<bool> askToPrintAfterOrderProvider{"askToPrintAfterOrderProvider",
                                                        &readAskToPrintAfterOrder};

}  // namespace pdv
