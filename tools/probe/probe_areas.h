#pragma once
// One registration function per area. To add an area: declare its function
// here, define it in the area's own file (probe_<area>.cpp in this folder),
// and call it from registerAllProbeEntries in probe_areas.cpp.

#include <string>
#include <vector>

namespace pdv::probe {

class ProbeRegistry;

void registerAllProbeEntries(ProbeRegistry& registry);

// Shared enumerations: `enum` lookups and the E.fromString calls.
void registerEnumEntries(ProbeRegistry& registry);
// The JSON converters and the record-conventions sample record.
void registerConventionEntries(ProbeRegistry& registry);
// Money, quantity and date texts, and the clock-time parser.
void registerMoneyEntries(ProbeRegistry& registry);
// Order lines, payments and their pricing, fee, discount and totals rules.
void registerOrderLineEntries(ProbeRegistry& registry);
// The order, its modality and marketplace blocks, totals and conversions.
void registerOrderEntries(ProbeRegistry& registry);
// Queue items, log levels, cash, fiscal, kitchen and the local documents.
void registerOperationsEntries(ProbeRegistry& registry);
// Catalog records and rules: payment methods, products, combos, dividers, tax
// profiles, campaigns, freight rules and zones, schedule groups.
void registerCatalogEntries(ProbeRegistry& registry);

// The order editor's pure rules: cart grouping, scheduling, pricing steps.
void registerOrderWorkflowEntries(ProbeRegistry& registry);
// Saving, finishing and showing orders: validation, display filter, printing
// on creation, invoice requests.
void registerOrderOperationEntries(ProbeRegistry& registry);

// Store, people, customer, courier and courier-service records.
void registerPeopleEntries(ProbeRegistry& registry);
// `pdv-probe geo distance|contains ...`.
int runGeoVerb(const std::vector<std::string>& args);
// The configurators: product line builder, combo offers and assembly,
// divider compatibility and assembly.
void registerComposeEntries(ProbeRegistry& registry);
// `pdv-probe compose [--wire]`: a catalog fixture and a choice list on stdin.
int runComposeVerb(const std::vector<std::string>& args);
// The automatic-acceptance rules and the cursor commit plan.
void registerAutoAcceptEntries(ProbeRegistry& registry);
// `pdv-probe sync --api URL --ws URL --token TOKEN --tenant T --store S
// --home DIR`: one full sync with snapshot files and cursors under DIR.
int runSyncVerb(const std::vector<std::string>& args);
// `pdv-probe fiscal-numbering SERIE NEXT`: this HOME's terminal gets that
// NFC-e series and next number, each unless it has one.
int runFiscalNumberingVerb(const std::vector<std::string>& args);
// Error texts, validators and the offline password verifier.
void registerPlatformEntries(ProbeRegistry& registry);
void registerThemeEntries(ProbeRegistry& registry);
// The sync conversation: resource kinds, frames, addresses, back-off, the
// server clock, push readers and legacy address ids.
void registerSyncEntries(ProbeRegistry& registry);
// The store's opening schedule and business day, place matching, input masks
// and money input, the freight quote and geocode replies.
void registerStoreAndInputEntries(ProbeRegistry& registry);
void registerDialogEntries(ProbeRegistry& registry);
// The order operations: quick actions, cancellation scope and reasons,
// 99Food fee rows and the delivered batch's summary.
void registerOrderActionEntries(ProbeRegistry& registry);
// Data store: availability filter, phone forms, snapshot groups, tenant
// folder names, legacy address ids.
void registerDataStoreEntries(ProbeRegistry& registry);
// Self-update: version comparison, the release manifest, release notes and
// the update screen's texts.
void registerUpdateEntries(ProbeRegistry& registry);
// Shell chrome: sidebar sections, initials and badge, indicator texts and
// colours, the terminal status sheet and the store status panel.
void registerChromeEntries(ProbeRegistry& registry);
// Customer, address and cancellation forms.
void registerFormEntries(ProbeRegistry& registry);
// Display texts: dates, order badges, table cards and the money field.
void registerDisplayEntries(ProbeRegistry& registry);
// Printed documents: receipt texts, code pages, printer models, the writer's
// sizes and the ESC/POS projection.
void registerPrintingEntries(ProbeRegistry& registry);
// `pdv-probe escpos project|sheet ...`.
int runEscPosVerb(const std::vector<std::string>& args);
// The WhatsApp inbox: records, call failures and replies, number options,
// phone display, message formatting, palette and avatar rules.
void registerInboxEntries(ProbeRegistry& registry);
void registerInboxStateEntries(ProbeRegistry& registry);
// The inbox screens' texts, wall entries and connection gate.
void registerInboxScreenEntries(ProbeRegistry& registry);
// The conversation's actions, customer card, ignored numbers, new
// conversation and order shortcut rules.
void registerInboxActionEntries(ProbeRegistry& registry);
// The inbox media cache, download and bubble rules.
void registerInboxMediaEntries(ProbeRegistry& registry);
// Print client jobs: payloads, store header, additions, table bills, cash
// reports.
void registerPrintJobEntries(ProbeRegistry& registry);
// The printer configuration file, the CUPS listing and the companion
// installers' feed and archive rules.
void registerPrintSetupEntries(ProbeRegistry& registry);
// `pdv-probe print payload TYPE [--new-items ID,...]`: a stored order (a
// table bill map for "table") on stdin, the job's payload on stdout.
int runPrintVerb(const std::vector<std::string>& args);
// Ticket layouts: the layout document's blocks, the shared sections' rules,
// the customer copy's value rows and the table bill's names.
void registerTicketLayoutEntries(ProbeRegistry& registry);
// The ticket layout document's editing rules, the Bluetooth printer's
// ticket settings, the layout-test payloads and the samples.
void registerComandaEntries(ProbeRegistry& registry);
// The ticket layout editor's state, loaded and changed by its own notifier.
void registerComandaEditorEntries(ProbeRegistry& registry);
// `pdv-probe print render order|production|table ...`: a stored order (a
// table bill map for "table") on stdin, the ticket's bytes on stdout.
int runPrintRenderVerb(const std::vector<std::string>& args);
// The orders board: status columns, grouping, the board list's ranking and
// filters, the search index, route dispatchability and table counts.
void registerBoardEntries(ProbeRegistry& registry);
// The board's view rules: order card texts, kanban entries, grid and filter texts.
void registerBoardCardEntries(ProbeRegistry& registry);
// The cash register's expected cash and report figures.
void registerCashierEntries(ProbeRegistry& registry);
// The cash register screens' texts and the movement filter.
void registerCashierScreenEntries(ProbeRegistry& registry);
// The order alerts: the sound an alert plays.
void registerAlertEntries(ProbeRegistry& registry);
// The order editor's frame and catalog: routes and tab chips, catalog
// layout, listing and card prices, the modality tag, the conversation link.
void registerOrderEditorEntries(ProbeRegistry& registry);
// Route cards: grouping orders by courier route, stop and collect texts,
// the map link of a coordinate.
void registerCourierEntries(ProbeRegistry& registry);
// The courier screens of the orders board: strip, assembly, dispatch sheet,
// route card and shift conference texts.
void registerCourierScreenEntries(ProbeRegistry& registry);

// The product configurator's sections: slot layout rules, add-on search,
// composition group cards, complements, flavour chips, header and button.
void registerConfiguratorEntries(ProbeRegistry& registry);
// The combo configurator's group rules.
void registerComboGroupEntries(ProbeRegistry& registry);
// The cart columns' rows and card texts and the line dialogs' figures.
void registerCartEntries(ProbeRegistry& registry);
// The checkout's payments, summary rows and main button.
void registerCheckoutEntries(ProbeRegistry& registry);
// The checkout's order type panel: fields, tables and schedule rows.
void registerOrderTypeEntries(ProbeRegistry& registry);
// A saved order's details bar, status history and marketplace sections.
void registerOrderDetailsEntries(ProbeRegistry& registry);
// The tables page, the order history, the customers and profile pages.
void registerSecondaryPagesEntries(ProbeRegistry& registry);
// The iFood dispute drawer's texts and answer, the evidence pictures' caps.
void registerDisputeEntries(ProbeRegistry& registry);
// The delivery pickers: freight prices and quotes, the freight panel's
// helpers, the customer and courier pickers' rules.
void registerFreightSelectionEntries(ProbeRegistry& registry);

// Fiscal documents: the fiscal signer's reply and update check.
void registerFiscalEntries(ProbeRegistry& registry);
// The NFC-e kept on this terminal: the repository's numbering queries and
// the contingency certificate cache's rules of use.
void registerFiscalStoreEntries(ProbeRegistry& registry);

// The ticket preview's paper layout and block frames, and the message
// field's printable input filter.
void registerPaperEntries(ProbeRegistry& registry);
// The print client status banner's choice of strip.
void registerPrintBannerEntries(ProbeRegistry& registry);
// The printers card's texts, the printer edit dialog's form rules and the
// print queue page's cards.
void registerPrinterSettingsEntries(ProbeRegistry& registry);
// The settings page's layout and the texts and rules of its cards.
void registerSettingsPageEntries(ProbeRegistry& registry);
// The NFC-e card's and the courier-app settings' rules and texts.
void registerSettingsFiscalEntries(ProbeRegistry& registry);
// The developer screens' texts: record labels, log badges, queue summaries.
void registerDeveloperScreenEntries(ProbeRegistry& registry);

}  // namespace pdv::probe
