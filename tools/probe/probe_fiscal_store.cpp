// What this terminal keeps of its NFC-e: the fiscal documents repository's
// numbering queries and the contingency certificate cache's rules of use.
//
// Documents travel as a list in their stored form, kept in that order (the
// store's order); the certificate cache entry as the secret store holds it.

#include <boost/json.hpp>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/time/virtual_time.h"
#include "core/data/data_change_notifier.h"
#include "core/data/entity_store.h"
#include "core/models/fiscal/fiscal_document_model.h"
#include "core/models/json/json_text.h"
#include "core/repositories/fiscal_document_repository.h"
#include "core/store/in_memory_secret_store.h"
#include "pdv/fiscal/fiscal_certificate_cache.h"
#include "tools/probe/probe_areas.h"
#include "tools/probe/probe_main_loop.h"
#include "tools/probe/probe_record_args.h"
#include "tools/probe/probe_registry.h"

namespace pdv::probe {

namespace {

using boost::json::array;
using boost::json::object;
using boost::json::value;

// A repository over its own store holding `documents` in the given order.
struct FiscalStoreFixture {
  EntityStore<FiscalDocumentModel> store{ResourceType::fiscalDocuments};
  DataChangeNotifier changes;
  FiscalDocumentRepository repository{store, changes};

  explicit FiscalStoreFixture(const value& documents) {
    for (FiscalDocumentModel& document : recordsArg<FiscalDocumentModel>(documents)) {
      store.upsert(std::move(document));
    }
  }

  array ids() const {
    array out;
    for (const auto& document : store.all()) {
      out.emplace_back(document->id);
    }
    return out;
  }
};

}  // namespace

void registerFiscalStoreEntries(ProbeRegistry& registry) {
  registry.addFunction("FiscalDocumentRepository.highestNumber",
                       [](value documents, std::int64_t series) {
                         return FiscalStoreFixture(documents).repository.highestNumber(series);
                       });
  // The blocking document in its stored form, or null.
  registry.addFunction("FiscalDocumentRepository.blockingRestart",
                       [](value documents, std::int64_t fromNumber, std::int64_t series) -> value {
                         const auto blocking =
                             FiscalStoreFixture(documents).repository.blockingRestart(fromNumber,
                                                                                      series);
                         return blocking ? value(blocking->toJson()) : value(nullptr);
                       });
  // {"removed": the ids it returned, "remaining": the ids left in the store}.
  registry.addFunction(
      "FiscalDocumentRepository.discardUnissued",
      [](value documents, std::int64_t fromNumber, std::int64_t series) {
        FiscalStoreFixture fixture(documents);
        array removed;
        for (const std::string& id : fixture.repository.discardUnissued(fromNumber, series)) {
          removed.emplace_back(id);
        }
        return object{{"removed", std::move(removed)}, {"remaining", fixture.ids()}};
      });
  // Reads the cache for `storeId` when the clock reads `now`. The entry is
  // what the secret store holds under "fiscal_certificate": an object (kept
  // as its JSON text), any other text as it is, or null for none.
  // {"certificate": the usable entry as read, without its content and
  // password, or null; "kept": whether the entry is still stored afterwards}.
  registry.addFunction("FiscalCertificateCache.read", [](value entry, std::string storeId,
                                                         UtcTime now) {
    auto secrets = std::make_shared<InMemorySecretStore>();
    if (entry.is_object()) {
      probeRunLoop(secrets->write(FiscalCertificateCache::kKey, toJsonText(entry)));
    } else if (entry.is_string()) {
      probeRunLoop(secrets->write(FiscalCertificateCache::kKey, std::string(entry.get_string())));
    } else if (!entry.is_null()) {
      throw UsageError("argument 1: expected an object, a text or null");
    }
    FiscalCertificateCache cache(nullptr, secrets, std::make_shared<VirtualTime>(now));
    const std::optional<CachedCertificate> read = probeRunLoop(cache.read(storeId));
    value shown = nullptr;
    if (read) {
      object fields;
      for (const auto& field : read->toJson()) {
        if (field.key() != "content_base64" && field.key() != "password") {
          fields.emplace(field.key(), field.value());
        }
      }
      shown = std::move(fields);
    }
    return object{{"certificate", std::move(shown)},
                  {"kept", secrets->entries().contains(FiscalCertificateCache::kKey)}};
  });
}

}  // namespace pdv::probe
