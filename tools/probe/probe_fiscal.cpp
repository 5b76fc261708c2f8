// The fiscal documents' pure rules: numbering ids, the operator's messages,
// the signer's reply and its update check.

#include <boost/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>

#include "base/providers/providers.h"
#include "core/models/catalog/category_model.h"
#include "core/models/catalog/complement_model.h"
#include "core/models/catalog/ingredient_model.h"
#include "core/models/catalog/product_model.h"
#include "core/models/json/iso_date_time.h"
#include "core/models/order/order_model.h"
#include "core/models/sync/sync_queue_item.h"
#include "core/providers/repository_providers.h"
#include "core/repositories/category_repository.h"
#include "core/repositories/complement_repository.h"
#include "core/repositories/ingredient_repository.h"
#include "core/repositories/product_repository.h"
#include "core/repositories/tax_profile_repository.h"
#include "pdv/fiscal/fiscal_allocator.h"
#include "pdv/fiscal/fiscal_cli_installer.h"
#include "pdv/fiscal/fiscal_cli_service.h"
#include "pdv/fiscal/fiscal_contingency_signer.h"
#include "pdv/fiscal/fiscal_taxation_resolver.h"
#include "pdv/fiscal/sync_fiscal_service.h"
#include "pdv/ports/fiscal_messages.h"
#include "pdv/ports/fiscal_transmission_health.h"
#include "tools/probe/probe_areas.h"
#include "tools/probe/probe_registry.h"

namespace pdv::probe {

namespace {

// Each record of catalog[key] (stored form) into the repository's store.
template <class Model, class Repository>
void loadFiscalCatalog(const boost::json::object& catalog, const char* key,
                       Repository& repository) {
  // A missing or non-array key leaves that repository empty, so a call needs to name only the
  // records its case depends on. Inside a list the check is strict: a record that is not an object
  // throws.
  const boost::json::value* records = catalog.if_contains(key);
  if (records == nullptr || !records->is_array()) {
    return;
  }
  for (const boost::json::value& record : records->get_array()) {
    repository.store().upsert(Model::fromJson(record.as_object()));
  }
}

// Finds the status by asking each one for its name, so the names live in one place and this
// function needs no table of its own.
FiscalEmissionStatus probeEmissionStatusNamed(std::string_view name) {
  // The walk relies on the enum's values running from 0 without gaps and on serviceDown being the
  // last. A status added after it would be rejected here as unknown until this bound is moved.
  for (int value = 0; value <= static_cast<int>(FiscalEmissionStatus::serviceDown); ++value) {
    const auto status = static_cast<FiscalEmissionStatus>(value);
    if (fiscalEmissionStatusName(status) == name) {
      return status;
    }
  }
  throw std::invalid_argument("unknown emission status: " + std::string(name));
}

}  // namespace

// Holds the entries about issuing, cancelling and contingency apart from the rest;
// registerFiscalEntries calls it first, so one call still registers them all.
static void registerFiscalEmissionEntries(ProbeRegistry& registry) {
  // The status goes out by name, not by number, so reordering the enum does not change what a
  // caller sees. A null outcome is passed on to the rule.
  registry.addFunction(
      "SyncFiscalService.statusForOutcome", [](std::optional<std::string> outcome) {
        return std::string(fiscalEmissionStatusName(SyncFiscalService::statusForOutcome(outcome)));
      });
  registry.addFunction("SyncFiscalService.statusForError", [](std::optional<std::string> code) {
    return std::string(fiscalEmissionStatusName(SyncFiscalService::statusForError(code)));
  });
  // {"status": name, "document": fiscal document (stored form) or null}.
  registry.addFunction("SyncFiscalService.isConclusive", [](boost::json::object result) {
    // Only the status and the document are filled in; the other fields keep their defaults, so the
    // verdict rests on these two inputs.
    FiscalEmissionResult given;
    given.status = probeEmissionStatusNamed(result.at("status").as_string());
    // A null or missing document leaves the result without one, which lets the same status be
    // tried with and without a document.
    if (const boost::json::value* document = result.if_contains("document");
        document != nullptr && document->is_object()) {
      given.document = FiscalDocumentModel::fromJson(document->get_object());
    }
    return SyncFiscalService::isConclusive(given);
  });
  registry.addFunction("SyncFiscalService.cancellationJustification", [](std::string text) {
    // An empty result means the rule yields no justification for this text, and is shown as null.
    // The text returned is what the rule would send, which may differ from what was typed.
    std::optional<std::string> sent = SyncFiscalService::cancellationJustification(text);
    return sent ? boost::json::value(*sent) : boost::json::value(nullptr);
  });
  registry.addFunction(
      "SyncFiscalService.allocationReport",
      [](boost::json::object order, boost::json::object document, std::string status) {
        return SyncFiscalService::allocationReport(OrderModel::fromJson(order),
                                                   FiscalDocumentModel::fromJson(document), status);
      });
  registry.addFunction(
      "SyncFiscalService.contingencyRecord",
      [](boost::json::object order, boost::json::object document, std::string reason) {
        return SyncFiscalService::contingencyRecord(
            OrderModel::fromJson(order), FiscalDocumentModel::fromJson(document), reason);
      });
  // The signer's document, the order and the allocated document (stored
  // forms), the original key or null, and the ISO instant of "now".
  registry.addFunction(
      "FiscalContingencySigner.documentFrom",
      [](boost::json::object signerDocument, boost::json::object order,
         std::optional<std::string> originalKey, boost::json::object allocated, std::string now) {
        // The instant is passed in, not read from a clock, so the same input gives the same
        // document time. It is turned into UTC first: "2024-01-01T09:00:00-03:00" and
        // "2024-01-01T12:00:00Z" name the same moment.
        return FiscalContingencySigner::documentFrom(
                   std::move(signerDocument), OrderModel::fromJson(order), originalKey,
                   FiscalDocumentModel::fromJson(allocated), IsoDateTime::parse(now).toUtc())
            .toJson();
      });
}

void registerFiscalEntries(ProbeRegistry& registry) {
  registerFiscalEmissionEntries(registry);
  // The argument order is number, series, store. The first two have the same type, so swapping
  // them raises no error and gives the id of another document.
  registry.addFunction("FiscalNumbering.documentIdFor",
                       [](std::int64_t nNf, std::int64_t serie, std::string storeId) {
                         return FiscalNumbering::documentIdFor(nNf, serie, storeId);
                       });
  registry.addFunction("FiscalMessages.forErrorCode", [](std::optional<std::string> code) {
    return FiscalMessages::forErrorCode(code);
  });
  // Cancellation has its own lookup, so the same code can be asked of both entries to compare the
  // two messages.
  registry.addFunction("FiscalMessages.forCancellationErrorCode",
                       [](std::optional<std::string> code) {
                         return FiscalMessages::forCancellationErrorCode(code);
                       });
  // A queue item (stored form) at an ISO instant to its classification;
  // null for an item of another resource.
  registry.addFunction(
      "FiscalPendingTransmission.from", [](boost::json::object item, std::string now) {
        const std::optional<FiscalPendingTransmission> t =
            FiscalPendingTransmission::from(SyncQueueItem::fromJson(item));
        // This check comes before the instant is parsed, so an item of another resource gives null
        // even when the second argument is not a valid time.
        if (!t) {
          return boost::json::value(nullptr);
        }
        const UtcTime at = IsoDateTime::parse(now).toUtc();
        // The last branch takes every kind that is not named before it. A new kind would be shown
        // as "numbering" until it gets its own branch.
        const char* kind = t->kind == FiscalPendingKind::signedNote     ? "signedNote"
                           : t->kind == FiscalPendingKind::noteIdentity ? "noteIdentity"
                                                                        : "numbering";
        // The remaining time and the expired, alerting and critical flags are all worked out for
        // the same instant, so they describe one moment. Whole seconds are cut towards zero: 1500
        // ms gives 1, and any remainder under one second gives 0. A 0 alone therefore does not
        // show that the deadline has passed; isExpired does.
        return boost::json::value{
            {"kind", kind},
            {"label", t->label()},
            {"deadline", IsoDateTime::utc(t->deadline()).toIso()},
            {"remainingSeconds",
             std::chrono::duration_cast<std::chrono::seconds>(t->remaining(at)).count()},
            {"isExpired", t->isExpired(at)},
            {"isRefused", t->isRefused()},
            {"isAlerting", t->isAlerting(at)},
            {"isCritical", t->isCritical(at)},
            {"unreadable", t->unreadable},
        };
      });
  // The "taxations" block of an order (stored form) for a store, over a
  // catalog {"tax_profiles", "products", "categories", "ingredients",
  // "complements"}, each a list of records in their stored form.
  registry.addFunction("FiscalTaxationResolver.resolve",
                       [](std::optional<std::string> defaultTaxProfileId, boost::json::object order,
                          std::string storeId, boost::json::object catalog) {
                         // Each call builds its own container, so no record from an earlier
                         // catalog can influence the result. It has to live until resolve returns,
                         // since the resolver is read from it.
                         ProviderContainer container;
                         // All five catalogs are loaded before the resolver is used. It gets its
                         // data through the same container, so a catalog filled after resolve
                         // would come too late to count.
                         loadFiscalCatalog<TaxProfileModel>(
                             catalog, "tax_profiles",
                             *container.read(taxProfileRepositoryProvider));
                         loadFiscalCatalog<ProductModel>(
                             catalog, "products", *container.read(productRepositoryProvider));
                         loadFiscalCatalog<CategoryModel>(
                             catalog, "categories", *container.read(categoryRepositoryProvider));
                         loadFiscalCatalog<IngredientModel>(
                             catalog, "ingredients", *container.read(ingredientRepositoryProvider));
                         loadFiscalCatalog<ComplementModel>(
                             catalog, "complements", *container.read(complementRepositoryProvider));
                         // The default profile id may be null, which allows trying an order whose
                         // taxes have to come from the catalog alone.
                         return container.read(fiscalTaxationResolverProvider)
                             ->resolve(defaultTaxProfileId, OrderModel::fromJson(order), storeId);
                       });
  // The signer's standard output to its reply (null for none).
  registry.addFunction("FiscalCliService.parseReply", [](std::string output) {
    // Output in which no reply is found gives null. A reply that is an empty object stays an
    // object, so the two cases remain distinct.
    std::optional<boost::json::object> reply = FiscalCliService::parseReply(output);
    return reply ? boost::json::value(std::move(*reply)) : boost::json::value(nullptr);
  });
  // {"installed": text or null, "latest": text or null} to whether the
  // feed's release is newer.
  registry.addFunction("FiscalCliUpdate.available", [](boost::json::object update) {
    // Reads one version text from the argument. A missing key, a null and a value of another type
    // all count as an unknown version, so {"latest": "1.2.0"} alone describes a terminal with
    // nothing known to be installed.
    const auto text = [&](const char* key) -> std::optional<std::string> {
      const boost::json::value* v = update.if_contains(key);
      return v != nullptr && v->is_string() ? std::optional<std::string>(v->get_string().c_str())
                                            : std::nullopt;
    };
    // Both versions are handed over as they were read, and the comparison, including the case
    // where one is unknown, is left to available().
    return FiscalCliUpdate{.installed = text("installed"), .latest = text("latest")}.available();
  });
}

}  // namespace pdv::probe
