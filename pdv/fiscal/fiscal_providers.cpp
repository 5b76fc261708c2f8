/*
 * Exposes the fiscal settings and one order's fiscal documents as providers the screens can watch.
 * Two stream families follow the document repository through the change bus, one for the settled
 * note and one for the refused attempt. Plain value families flatten each stream to an optional,
 * and the pending refusal is derived from those two values. A change to the fiscal documents
 * therefore travels from the bus through the stream and its value to the screen.
 */
#include "pdv/fiscal/fiscal_providers.h"

#include <memory>

#include "core/data/data_change_notifier.h"
#include "core/models/store/store_model.h"
#include "core/providers/core_providers.h"
#include "core/providers/repository_providers.h"
#include "core/repositories/fiscal_document_repository.h"
#include "core/store/preferences_service.h"

namespace pdv {

namespace {

using MaybeFiscalDocument = std::optional<FiscalDocumentModel>;
using FiscalDocumentPick =
    FiscalDocumentRepository::Ptr (FiscalDocumentRepository::*)(std::string_view) const;

// Shared by both streams: `pick` is the repository member function that chooses which document of
// the order to follow, so note and refusal are read in the same way.
StreamSource<MaybeFiscalDocument> followOrderFiscalDocument(Ref& ref, const std::string& orderId,
                                                            FiscalDocumentPick pick) {
  std::shared_ptr<FiscalDocumentRepository> documents = ref.watch(fiscalDocumentRepositoryProvider);
  std::shared_ptr<DataChangeNotifier> bus = ref.watch(dataChangeNotifierProvider);
  // The reader owns its order id and a share of the repository, since it runs again after this
  // function has returned.
  return bus->readOnChange<MaybeFiscalDocument>(
      ResourceType::fiscalDocuments, [documents, orderId, pick] {
        auto found = ((*documents).*pick)(orderId);
        // An order without such a document is a value too, an empty optional, and not an error.
        return ready(found ? MaybeFiscalDocument(*found) : std::nullopt);
      });
}

// `ref` is taken by value so that the coroutine frame holds its own copy.
Task<FiscalEmissionMode> readFiscalEmissionMode(Ref ref) {
  std::shared_ptr<PreferencesService> preferences = ref.read(preferencesServiceProvider);
  co_return fiscalEmissionModeFromString(preferences->getFiscalEmissionModeRaw().value_or(""));
}

}  // namespace

const Provider<FiscalConfig> fiscalConfigProvider{
    "fiscalConfigProvider", [](Ref& ref) { return ref.watch(appConfigProvider).fiscalConfig; }};

const Provider<bool> fiscalEnabledProvider{
    "fiscalEnabledProvider", [](Ref& ref) {
      // The value is not used; watching it makes this provider evaluate again when the fiscal
      // configuration changes.
      ref.watch(fiscalConfigProvider);
      const auto& store = ref.watch(activeStoreConfigProvider);
      // The order matters: the first test excludes loading and failure, the second an absent
      // store, and only then is the store dereferenced.
      return store.hasValue() && store.value().has_value() && store.value()->issuesFiscalNotes();
    }};

const FutureProvider<FiscalEmissionMode> fiscalEmissionModeProvider{"fiscalEmissionModeProvider",
                                                                    &readFiscalEmissionMode};

const ProviderFamily<StreamProvider<MaybeFiscalDocument>, std::string> orderFiscalNoteProvider{
    "orderFiscalNoteProvider", [](Ref& ref, const std::string& orderId) {
      return followOrderFiscalDocument(ref, orderId, &FiscalDocumentRepository::noteForOrder);
    }};

const ProviderFamily<Provider<MaybeFiscalDocument>, std::string> orderFiscalNoteValueProvider{
    "orderFiscalNoteValueProvider",
    [](Ref& ref, const std::string& orderId) -> MaybeFiscalDocument {
      const auto& note = ref.watch(orderFiscalNoteProvider(orderId));
      // Loading, an error and "no document" all become an empty optional here; a caller that must
      // tell them apart needs the stream.
      return note.hasValue() ? note.value() : std::nullopt;
    },
    {.autoDispose = true}};

const ProviderFamily<StreamProvider<MaybeFiscalDocument>, std::string>
    orderFiscalRefusedAttemptProvider{
        "orderFiscalRefusedAttemptProvider", [](Ref& ref, const std::string& orderId) {
          return followOrderFiscalDocument(ref, orderId,
                                           &FiscalDocumentRepository::refusedForOrder);
        }};

const ProviderFamily<Provider<MaybeFiscalDocument>, std::string>
    orderFiscalRefusedAttemptValueProvider{
        "orderFiscalRefusedAttemptValueProvider",
        [](Ref& ref, const std::string& orderId) -> MaybeFiscalDocument {
          const auto& refused = ref.watch(orderFiscalRefusedAttemptProvider(orderId));
          return refused.hasValue() ? refused.value() : std::nullopt;
        },
        {.autoDispose = true}};

const ProviderFamily<Provider<MaybeFiscalDocument>, std::string> orderFiscalPendingRefusalProvider{
    "orderFiscalPendingRefusalProvider",
    [](Ref& ref, const std::string& orderId) -> MaybeFiscalDocument {
      // The note is looked at first and the refusal is only watched without one. While the note is
      // still loading it counts as absent, so a refusal that is already known can show until the
      // note arrives.
      if (ref.watch(orderFiscalNoteValueProvider(orderId))) {
        return std::nullopt;
      }
      return ref.watch(orderFiscalRefusedAttemptValueProvider(orderId));
    },
    {.autoDispose = true}};

}  // namespace pdv
