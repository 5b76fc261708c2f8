#pragma once
// NFC-e documents of orders. Local only: nothing here is queued; the fiscal
// service exchanges documents with the server itself and stores results.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/data_change_notifier.h"
#include "core/models/fiscal/fiscal_document_model.h"
#include "core/repositories/base_repository.h"

namespace pdv {

class FiscalDocumentRepository : public BaseRepository<FiscalDocumentModel> {
 public:
  FiscalDocumentRepository(EntityStore<FiscalDocumentModel>& store, DataChangeNotifier& notifier)
      : BaseRepository(store, "FiscalDocumentRepository"), notifier_(notifier) {}

  void apply(FiscalDocumentModel document);
  // A pending document of that number; `documentId` is the numbering's id
  // of (number, series, store), so staging a number again replaces it.
  Ptr stagePending(std::string documentId, std::int64_t number, std::string orderId,
                   std::int64_t series, std::string storeId, std::string tenantId);

  // Latest created first.
  std::vector<Ptr> forOrder(std::string_view orderId) const;
  Ptr noteForOrder(std::string_view orderId) const;
  Ptr refusedForOrder(std::string_view orderId) const;
  Ptr openForOrder(std::string_view orderId) const;
  std::optional<std::int64_t> highestNumber(std::int64_t series) const;
  Ptr blockingRestart(std::int64_t fromNumber, std::int64_t series) const;
  std::vector<std::string> discardUnissued(std::int64_t fromNumber, std::int64_t series);

 private:
  template <typename Test>
  Ptr pick(std::string_view orderId, bool newest, Test&& test) const;

  DataChangeNotifier& notifier_;
};

}  // namespace pdv
