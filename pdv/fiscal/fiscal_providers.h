#pragma once
// Whether the active store issues NFC-e, the operator's emission mode, and
// the fiscal documents of one order as the screens follow them.

#include <optional>
#include <string>

#include "base/providers/providers.h"
#include "core/config/fiscal_config.h"
#include "core/models/fiscal/fiscal_document_model.h"
#include "pdv/workflow/ports/fiscal_emission_mode.h"

namespace pdv {

// The fiscal part of the application configuration; rebuilt with it.
extern const Provider<FiscalConfig> fiscalConfigProvider;

// The active store is loaded and its fiscal note type is present and not
// "none"; false while it loads, failed or is absent.
extern const Provider<bool> fiscalEnabledProvider;

// The stored "fiscal_emission_mode" by exact name; anything else is confirm.
extern const FutureProvider<FiscalEmissionMode> fiscalEmissionModeProvider;

// The order's newest settled document, read again on every change of the
// fiscal documents.
extern const ProviderFamily<StreamProvider<std::optional<FiscalDocumentModel>>, std::string>
    orderFiscalNoteProvider;
// Its current value; none while loading or after an error.
extern const ProviderFamily<Provider<std::optional<FiscalDocumentModel>>, std::string>
    orderFiscalNoteValueProvider;
// The order's newest rejected document, followed like the note.
extern const ProviderFamily<StreamProvider<std::optional<FiscalDocumentModel>>, std::string>
    orderFiscalRefusedAttemptProvider;
extern const ProviderFamily<Provider<std::optional<FiscalDocumentModel>>, std::string>
    orderFiscalRefusedAttemptValueProvider;
// The refused attempt while the order has no note.
extern const ProviderFamily<Provider<std::optional<FiscalDocumentModel>>, std::string>
    orderFiscalPendingRefusalProvider;

}  // namespace pdv
