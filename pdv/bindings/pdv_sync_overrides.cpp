/*
 * Binds the sync engine's configuration and its two handshake values to the application's
 * settings. The configuration is built from the seams given by the caller, with defaults for those
 * left unset. The opt-in and the print store are derived from watched providers, so a settings
 * change yields a new value.
 */
#include "pdv/bindings/pdv_sync_overrides.h"

#include <optional>
#include <string>
#include <utility>

#include "core/providers/core_providers.h"
#include "core/sync/print_store_rules.h"
#include "core/sync/sync_providers.h"
#include "pdv/inbox/inbox_settings_notifier.h"
#include "pdv/printing/print_client_cli_service.h"
#include "pdv/printing/printer_config_notifier.h"
#include "pdv/printing/remote_print_settings_notifier.h"
#include "pdv/sync/auto_accept_bindings.h"

namespace pdv {

Override pdvSyncConfigOverride(SyncConfigSeams seams) {
  // An empty std::function throws when called, so a harmless one takes its place. onOrdersSynced
  // cannot be filled here because its default needs the container, known once the provider is
  // built.
  if (!seams.onReconnected) {
    seams.onReconnected = [] {};
  }
  return overrideWith(syncAppConfigProvider, [seams = std::move(seams)](Ref& ref) {
    return SyncAppConfig{.resources = applicationPullList(),
                         .onOrdersSynced = seams.onOrdersSynced
                                               ? seams.onOrdersSynced
                                               : autoAcceptOrdersSynced(ref.container()),
                         .onReconnected = seams.onReconnected};
  });
}

Override pdvInboxOptInOverride() {
  return overrideWith(syncInboxOptInProvider,
                      [](Ref& ref) { return ref.watch(inboxSettingsProvider).enabled; });
}

Override pdvPrintStoreOverride() {
  return overrideWith(syncPrintStoreProvider, [](Ref& ref) {
    // The four inputs are watched before any decision is made, so a change in one of them is
    // noticed even when another already rules out a print store.
    const bool remotePrintEnabled = ref.watch(remotePrintEnabledProvider);
    const AsyncValue<bool> installed = ref.watch(printClientInstalledProvider);
    const std::optional<PrinterConfig> printers = ref.watch(printerConfigNotifierProvider);
    const std::optional<std::string> activeStoreId = ref.watch(activeStoreIdProvider);
    return resolvePrintStore(PrintStoreInputs{
        .remotePrintEnabled = remotePrintEnabled,
        .printClientInstalled =
            installed.hasValue() ? std::optional<bool>(installed.value()) : std::nullopt,
        .printerConfig = printers ? &*printers : nullptr,
        .activeStoreId = activeStoreId,
    });
  });
}

}  // namespace pdv
