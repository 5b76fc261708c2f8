/*
 * Keeps fiscal documents in the local store and answers questions about them by order or by number
 * within a series. Each write notifies listeners after the store has changed, and nothing here
 * goes through a sync queue. The per-order lookups share one scan that differs only in its test
 * and in taking the newest or oldest match. The two restart methods split the same number range by
 * whether a document has a key.
 */
#include "core/repositories/fiscal_document_repository.h"

#include <algorithm>

namespace pdv {

void FiscalDocumentRepository::apply(FiscalDocumentModel document) {
  store_.upsert(std::move(document));
  notifier_.notify(ResourceType::fiscalDocuments);
}

// Stores a "pending" record for a number and returns the stored pointer. Both stamps come from one
// reading of the device clock, so they start equal.
FiscalDocumentRepository::Ptr FiscalDocumentRepository::stagePending(
    std::string documentId, std::int64_t number, std::string orderId, std::int64_t series,
    std::string storeId, std::string tenantId) {
  FiscalDocumentModel document;
  document.id = std::move(documentId);
  document.tenantId = std::move(tenantId);
  document.storeId = std::move(storeId);
  document.orderId = std::move(orderId);
  document.serie = series;
  document.nNf = number;
  document.statusCurrent = "pending";
  document.createdAt = deviceNowUtc();
  document.updatedAt = document.createdAt;
  auto stored = store_.upsert(std::move(document));
  notifier_.notify(ResourceType::fiscalDocuments);
  return stored;
}

std::vector<FiscalDocumentRepository::Ptr> FiscalDocumentRepository::forOrder(
    std::string_view orderId) const {
  auto out = store_.where([&](const FiscalDocumentModel& d) { return d.orderId == orderId; });
  std::stable_sort(out.begin(), out.end(),
                   [](const Ptr& a, const Ptr& b) { return b->createdAt < a->createdAt; });
  return out;
}

// Scans once and keeps the best match by createdAt. The comparison is strict both ways, so on
// equal times the first document in store order stays. Null means no document of the order passed
// the test.
template <typename Test>
FiscalDocumentRepository::Ptr FiscalDocumentRepository::pick(std::string_view orderId, bool newest,
                                                             Test&& test) const {
  Ptr candidate;
  for (const Ptr& document : store_.all()) {
    if (document->orderId != orderId || !test(*document)) {
      continue;
    }
    if (!candidate || (newest ? candidate->createdAt < document->createdAt
                              : document->createdAt < candidate->createdAt)) {
      candidate = document;
    }
  }
  return candidate;
}

FiscalDocumentRepository::Ptr FiscalDocumentRepository::noteForOrder(
    std::string_view orderId) const {
  return pick(orderId, true, [](const FiscalDocumentModel& d) { return d.isSettled(); });
}

FiscalDocumentRepository::Ptr FiscalDocumentRepository::refusedForOrder(
    std::string_view orderId) const {
  return pick(orderId, true,
              [](const FiscalDocumentModel& d) { return d.statusCurrent == "rejected"; });
}

// Unlike the two lookups above, this takes the oldest document that still allows a retry on its
// number.
FiscalDocumentRepository::Ptr FiscalDocumentRepository::openForOrder(
    std::string_view orderId) const {
  return pick(orderId, false,
              [](const FiscalDocumentModel& d) { return d.allowsRetryOnSameNumber(); });
}

// Empty when the series has no document, which a caller can tell apart from a real number. Numbers
// 7 and 9 in the series give 9, whatever their status.
std::optional<std::int64_t> FiscalDocumentRepository::highestNumber(std::int64_t series) const {
  std::optional<std::int64_t> highest;
  for (const Ptr& document : store_.all()) {
    if (document->serie == series && (!highest || *highest < document->nNf)) {
      highest = document->nNf;
    }
  }
  return highest;
}

// Returns the first keyed document found at or above fromNumber, not necessarily the lowest
// number. With fromNumber 10, a keyed document 12 blocks while a keyed 9 does not.
FiscalDocumentRepository::Ptr FiscalDocumentRepository::blockingRestart(std::int64_t fromNumber,
                                                                        std::int64_t series) const {
  for (const Ptr& document : store_.all()) {
    if (document->serie == series && document->nNf >= fromNumber && document->key) {
      return document;
    }
  }
  return nullptr;
}

// Removes the documents from fromNumber up that have no key and leaves keyed ones in place. Ids
// are gathered first, so the store is not changed while it is being walked. The notice goes out
// even when the returned list is empty.
std::vector<std::string> FiscalDocumentRepository::discardUnissued(std::int64_t fromNumber,
                                                                   std::int64_t series) {
  std::vector<std::string> ids;
  for (const Ptr& document : store_.all()) {
    if (document->serie == series && document->nNf >= fromNumber && !document->key) {
      ids.push_back(document->id);
    }
  }
  store_.removeByIds(ids);
  notifier_.notify(ResourceType::fiscalDocuments);
  return ids;
}

}  // namespace pdv
