/*
 * Gathers the probe's areas into one registry: a single call passes the same ProbeRegistry by
 * reference through one registration function after another, and each adds its own named entries
 * to it. This function keeps no state and returns nothing, so the filled registry is its whole
 * result. The verb runners declared in probe_areas.h, such as runSyncVerb, take command arguments
 * and return an int, so they are not part of this chain.
 */
#include "tools/probe/probe_areas.h"

#include "tools/probe/probe_registry.h"

namespace pdv::probe {

// An area that is declared and defined but not called here still compiles and links, yet its names
// do not reach the registry through this call. An exception from one area leaves the areas below
// it unregistered, because nothing is caught here.
void registerAllProbeEntries(ProbeRegistry& registry) {
  registerEnumEntries(registry);
  registerConventionEntries(registry);
  registerMoneyEntries(registry);
  registerOrderLineEntries(registry);
  registerOrderEntries(registry);
  registerOperationsEntries(registry);
  registerCatalogEntries(registry);
  registerOrderWorkflowEntries(registry);
  registerOrderOperationEntries(registry);
  registerPeopleEntries(registry);
  registerPlatformEntries(registry);
  registerThemeEntries(registry);
  registerSyncEntries(registry);
  registerStoreAndInputEntries(registry);
  registerDataStoreEntries(registry);
  registerComposeEntries(registry);
  registerOrderActionEntries(registry);
  registerAutoAcceptEntries(registry);
  registerUpdateEntries(registry);
  registerChromeEntries(registry);
  registerFormEntries(registry);
  registerDisplayEntries(registry);
  registerDialogEntries(registry);
  registerPrintingEntries(registry);
  registerInboxEntries(registry);
  registerInboxStateEntries(registry);
  registerInboxScreenEntries(registry);
  registerInboxActionEntries(registry);
  registerInboxMediaEntries(registry);
  registerPrintJobEntries(registry);
  registerTicketLayoutEntries(registry);
  registerPrintSetupEntries(registry);
  registerComandaEntries(registry);
  registerComandaEditorEntries(registry);
  registerBoardEntries(registry);
  registerBoardCardEntries(registry);
  registerCashierEntries(registry);
  registerCashierScreenEntries(registry);
  registerAlertEntries(registry);
  registerOrderEditorEntries(registry);
  registerCourierEntries(registry);
  registerCourierScreenEntries(registry);
  registerConfiguratorEntries(registry);
  registerFiscalEntries(registry);
  registerFiscalStoreEntries(registry);
  registerComboGroupEntries(registry);
  registerCartEntries(registry);
  registerPaperEntries(registry);
  registerPrintBannerEntries(registry);
  registerPrinterSettingsEntries(registry);
  registerCheckoutEntries(registry);
  registerOrderTypeEntries(registry);
  registerOrderDetailsEntries(registry);
  registerSecondaryPagesEntries(registry);
  registerDisputeEntries(registry);
  registerFreightSelectionEntries(registry);
  registerSettingsPageEntries(registry);
  registerSettingsFiscalEntries(registry);
  registerDeveloperScreenEntries(registry);
}

}  // namespace pdv::probe
