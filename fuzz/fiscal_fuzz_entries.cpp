// The fiscal readers of files the terminal keeps: the contingency notes kept
// out of the queue, the certificate entry of the secret store, and the
// queue files the transmission health lists.

#include <date/tz.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/time/virtual_time.h"
#include "core/models/json/json_text.h"
#include "core/store/in_memory_secret_store.h"
#include "core/sync/queue/file_queue_store.h"
#include "fuzz/fuzz_entries.h"
#include "fuzz/fuzz_scratch.h"
#include "fuzz/pdv_fuzz_entries.h"
#include "pdv/fiscal/fiscal_certificate_cache.h"
#include "pdv/fiscal/fiscal_pending_texts.h"
#include "pdv/fiscal/fiscal_unqueued_notes.h"

namespace pdv::fuzz {

namespace {

namespace fs = std::filesystem;

constexpr const char* kFuzzTenant = "tenant-1";
constexpr const char* kFuzzDocument = "doc-1";

// Every text the pending-transmissions dialog makes of the health, at a few
// moments around each item's deadline.
void sayHealth(const FiscalTransmissionHealth& health, UtcTime now) {
  static const date::time_zone* const zone = date::locate_zone("America/Sao_Paulo");
  (void)fiscalPendingCard(health, now);
  (void)fiscalDeadlineLine(health, now);
  (void)fiscalPendingReport(health, now, *zone);
  for (const FiscalPendingTransmission& item : health.items) {
    if (item.remaining(now) < std::chrono::milliseconds::zero()) {
      broken("a transmission has less than no time left", item.label());
    }
    if ((item.unreadable || item.notQueued) && !item.isCritical(now)) {
      broken("an unreadable or unqueued note is not critical", item.label());
    }
    (void)fiscalTimeLeft(item.remaining(now));
    (void)fiscalRetryText(item);
    (void)fiscalTileColour(item, now);
    (void)fiscalPendingKindText(item.kind);
  }
}

void sayHealthAround(const FiscalTransmissionHealth& health) {
  const UtcTime start{VirtualTime::kDefaultStart};
  sayHealth(health, start);
  for (const FiscalPendingTransmission& item : health.items) {
    sayHealth(health, item.createdAt);
    sayHealth(health, item.deadline() - FiscalPendingTransmission::kCriticalWindow);
    sayHealth(health, item.deadline() + std::chrono::seconds(1));
  }
}

// The note as the terminal writes it (keep) and as a later start reads it.
FiscalUnqueuedNote keptAndReadBack(const FiscalUnqueuedNote& note,
                                   const std::shared_ptr<VirtualTime>& time) {
  const fs::path root = freshFolder("fiscal_unqueued_again");
  auto writer = std::make_shared<FiscalUnqueuedNotes>(time, time, root);
  if (!writer->keep(note)) {
    broken("a note read from its file cannot be kept again", toJsonText(note.toJson()));
  }
  auto reader = std::make_shared<FiscalUnqueuedNotes>(time, time, root);
  const std::vector<FiscalUnqueuedNote> again = reader->notesOf(note.tenantId);
  if (again.size() != 1) {
    broken("a kept note does not read back", toJsonText(note.toJson()));
  }
  return again.front();
}

}  // namespace

void readUnqueuedNote(std::string_view input) {
  const fs::path root = freshFolder("fiscal_unqueued");
  fs::create_directories(root / kFuzzTenant);
  writeScratchFile(root / kFuzzTenant / (std::string(kFuzzDocument) + ".json"), input);
  auto time = std::make_shared<VirtualTime>();
  auto notes = std::make_shared<FiscalUnqueuedNotes>(time, time, root);
  const std::vector<FiscalUnqueuedNote> read = notes->notesOf(kFuzzTenant);
  if (read.empty()) {
    return;
  }
  const FiscalUnqueuedNote& note = read.front();
  if (read.size() != 1 || note.tenantId != kFuzzTenant || note.documentId != kFuzzDocument) {
    broken("a kept note is not the one of its file", toJsonText(note.toJson()));
  }
  sayHealthAround(FiscalTransmissionHealth{{note.transmission()}, UtcTime{}});
  // Kept again it is stamped anew; the rest must come back as it was.
  FiscalUnqueuedNote expected = note;
  expected.keptAt = std::chrono::floor<std::chrono::microseconds>(time->nowUtc());
  const FiscalUnqueuedNote again = keptAndReadBack(note, time);
  if (!sameJson(expected.toJson(), again.toJson())) {
    broken("a kept note reads back as another",
           toJsonText(expected.toJson()) + "\n" + toJsonText(again.toJson()));
  }
}

void readCachedCertificate(std::string_view input) {
  // The cache logs every entry it refuses: quiet, and under the scratch HOME.
  (void)scratchFolder();
  auto secrets = std::make_shared<InMemorySecretStore>();
  runToEnd(secrets->write(FiscalCertificateCache::kKey, std::string(input)));
  auto time = std::make_shared<VirtualTime>();
  FiscalCertificateCache cache(nullptr, secrets, time);
  const std::optional<CachedCertificate> read = runToEnd(cache.read("store-1"));
  const bool kept = secrets->entries().contains(FiscalCertificateCache::kKey);
  if (!read) {
    if (kept) {
      broken("an unusable certificate entry is kept", input);
    }
    return;
  }
  const UtcTime now = std::chrono::floor<std::chrono::microseconds>(time->nowUtc());
  if (!kept || read->storeId != "store-1" || read->isStale(now) || read->isExpired(now)) {
    broken("a certificate of another store, stale, expired or not kept is used", input);
  }
  (void)read->toPayload();
  const std::string written = toJsonText(read->toJson());
  const std::optional<boost::json::object> again = objectOf(written);
  if (!again || toJsonText(CachedCertificate::fromJson(*again).toJson()) != written) {
    broken("a written certificate entry does not read back the same", written);
  }
}

void readFiscalHealth(std::string_view input) {
  // The health logs every payload it cannot read: quiet, and under the
  // scratch HOME.
  (void)scratchFolder();
  allowingRefusals([&] {
    const SyncQueueItem item = FileQueueStore::decodeItem(input);
    const std::optional<FiscalPendingTransmission> transmission =
        FiscalPendingTransmission::from(item);
    if (transmission.has_value() != (item.resource == "fiscal-documents")) {
      broken("the health lists an item of another resource or skips a fiscal one", item.resource);
    }
    if (transmission) {
      sayHealthAround(FiscalTransmissionHealth{{*transmission, *transmission}, UtcTime{}});
    }
  });
}

}  // namespace pdv::fuzz
