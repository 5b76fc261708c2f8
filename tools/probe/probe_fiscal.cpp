// The fiscal documents' pure rules: numbering ids, the operator's messages,
// the signer's reply and its update check.

#include <boost/json.hpp>
#include <optional>
#include <string>

#include "base/providers/providers.h"
#include "core/models/json/iso_date_time.h"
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
#include "pdv/fiscal/fiscal_messages.h"
#include "pdv/fiscal/fiscal_taxation_resolver.h"
#include "pdv/ports/fiscal_transmission_health.h"
#include "tools/probe/probe_areas.h"
#include "tools/probe/probe_registry.h"

namespace pdv::probe {

namespace {

// Each record of catalog[key] (stored form) into the repository's store.
template <class Model, class Repository>
void loadFiscalCatalog(const boost::json::object& catalog, const char* key,
                       Repository& repository) {
  const boost::json::value* records = catalog.if_contains(key);
  if (records == nullptr || !records->is_array()) {
    return;
  }
  for (const boost::json::value& record : records->get_array()) {
    repository.store().upsert(Model::fromJson(record.as_object()));
  }
}

}  // namespace

void registerFiscalEntries(ProbeRegistry& registry) {
  registry.addFunction("FiscalNumbering.documentIdFor",
                       [](std::int64_t nNf, std::int64_t serie, std::string storeId) {
                         return FiscalNumbering::documentIdFor(nNf, serie, storeId);
                       });
  registry.addFunction("FiscalMessages.forErrorCode", [](std::optional<std::string> code) {
    return FiscalMessages::forErrorCode(code);
  });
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
        if (!t) {
          return boost::json::value(nullptr);
        }
        const UtcTime at = IsoDateTime::parse(now).toUtc();
        const char* kind = t->kind == FiscalPendingKind::signedNote     ? "signedNote"
                           : t->kind == FiscalPendingKind::noteIdentity ? "noteIdentity"
                                                                        : "numbering";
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
                         ProviderContainer container;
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
                         return container.read(fiscalTaxationResolverProvider)
                             ->resolve(defaultTaxProfileId, OrderModel::fromJson(order), storeId);
                       });
  // The signer's standard output to its reply (null for none).
  registry.addFunction("FiscalCliService.parseReply", [](std::string output) {
    std::optional<boost::json::object> reply = FiscalCliService::parseReply(output);
    return reply ? boost::json::value(std::move(*reply)) : boost::json::value(nullptr);
  });
  // {"installed": text or null, "latest": text or null} to whether the
  // feed's release is newer.
  registry.addFunction("FiscalCliUpdate.available", [](boost::json::object update) {
    const auto text = [&](const char* key) -> std::optional<std::string> {
      const boost::json::value* v = update.if_contains(key);
      return v != nullptr && v->is_string() ? std::optional<std::string>(v->get_string().c_str())
                                            : std::nullopt;
    };
    return FiscalCliUpdate{.installed = text("installed"), .latest = text("latest")}.available();
  });
}

}  // namespace pdv::probe
